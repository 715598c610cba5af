/*
 * Gives every window one caption, the program icon, a fixed border and a twips-sized client area,
 * and lets one shared presenter place each window as it turns visible; Esc goes to cancelKey
 * instead of QDialog's default handling.
 */
#include "widgets/fixedwindow.h"
#include "widgets/look.h"

#include <QKeyEvent>

namespace {

FixedWindow::Presenter &presenter()
{
    static FixedWindow::Presenter shared;
    return shared;
}

}

void FixedWindow::setPresenter(Presenter presenter)
{
    ::presenter() = std::move(presenter);
}

bool FixedWindow::hasPresenter()
{
    return bool(presenter());
}

void FixedWindow::setVisible(bool visible)
{
    // Only a hidden window turning visible is presented, before Qt shows it; an empty presenter is
    // skipped.
    if (visible && !isVisible() && presenter())
        presenter()(this);
    QDialog::setVisible(visible);
}

FixedWindow::FixedWindow(const QString &caption, const QRect &twips, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowIcon(Look::programIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    const QRect client = Look::twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    setFixedSize(client.size());
    setGeometry(client);
}

void FixedWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        cancelKey();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
