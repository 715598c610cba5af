#include "shell/frmsplash.h"
#include "resources/version.h"
#include "widgets/look.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The frame that closes the window when it is clicked; its children keep their clicks.
class ClickFrame : public QFrame
{
public:
    ClickFrame(QWidget *parent, std::function<void()> onClick)
        : QFrame(parent)
        , m_onClick(std::move(onClick))
    {}

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

enum class Sizing { Fixed, GrowRight, GrowLeft };

struct LabelDesign
{
    QLabel *frmSplash::*label;
    const char16_t *text;
    int left, top, width, height; // twips, inside Frame1
    qreal points;                 // 0: the window's own font
    Sizing sizing;
};

const LabelDesign labels[] = {
        {&frmSplash::lblCompanyProduct, u"公司产品", 2355, 675, 3000, 435, 18, Sizing::GrowRight},
        {&frmSplash::lblProductName, u"产品", 2400, 1200, 2430, 765, 32.25, Sizing::GrowRight},
        {&frmSplash::lblPlatform, u"平台", 6240, 1995, 510, 240, 12, Sizing::GrowLeft},
        {&frmSplash::lblVersion, u"版本", 6240, 2400, 510, 240, 12, Sizing::GrowLeft},
        {&frmSplash::lblCompany, u"Varnholt", 4440, 3240, 2415, 255, 0, Sizing::Fixed},
};

// The installed family a font name stands for: the name itself or the first of its substitutes
// (which come lower-cased) that is installed; empty when none is.
QString installedFamily(const QString &name)
{
    const QStringList families = QFontDatabase::families(); // no alias looked up, unlike hasFamily()
    for (const QString &wanted : QStringList{name} + QFont::substitutes(name)) {
        for (const QString &family : families) {
            if (family.compare(wanted, Qt::CaseInsensitive) == 0)
                return family;
        }
    }
    return {};
}

// The splash's texts are the program's own and the Song face holds every character of them. Told
// so, and given the installed family the Song name stands for, the toolkit draws them without
// first asking the system which fonts to fall back on, the dearest part of the first paint after
// reading the font configuration. Where no family is installed under those names, or the face
// lacks a character, the fallback stays.
QFont withoutFallback(const QFont &font, const QString &family, const QString &text)
{
    if (family.isEmpty())
        return font;
    QFont alone = font;
    alone.setFamily(family);
    alone.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(alone);
    const QList<uint> characters = text.toUcs4();
    const bool holdsAll = std::all_of(characters.begin(), characters.end(),
                                      [&](uint c) { return QChar::isSpace(c) || metrics.inFontUcs4(c); });
    return holdsAll ? alone : font;
}

// A label sizes itself to its text; a right-aligned one keeps its right edge where it was.
void fitToText(QLabel *label, Sizing sizing)
{
    if (sizing == Sizing::Fixed)
        return;
    const int right = label->x() + label->width();
    label->adjustSize();
    if (sizing == Sizing::GrowLeft)
        label->move(right - label->width(), label->y());
}

}

frmSplash::frmSplash(QWidget *parent)
    : QDialog(parent)
{
    // No title bar, no icon, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QString());
    setFont(Look::songFont(9));
    setFixedSize(Look::twipsRect(0, 0, 7380, 4095).size());

    Frame1 = new ClickFrame(this, [this] { close(); });
    Frame1->setGeometry(Look::twipsRect(105, 0, 7155, 4005));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    Picture1 = new QLabel(Frame1);
    Picture1->setGeometry(Look::twipsRect(525, 945, 795, 1530));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(Look::emblem());
    Picture1->setAttribute(Qt::WA_NoMousePropagation);

    for (const LabelDesign &d : labels) {
        auto *label = new QLabel(QString::fromUtf16(d.text), Frame1);
        label->setGeometry(Look::twipsRect(d.left, d.top, d.width, d.height));
        if (d.points > 0)
            label->setFont(Look::songFont(d.points, true));
        label->setAlignment((d.sizing == Sizing::GrowLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        label->setAttribute(Qt::WA_NoMousePropagation);
        this->*d.label = label;
    }

    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);

    // Key preview: the window sees every key before its controls do.
    watchKeys(this);
    for (QWidget *child : findChildren<QWidget *>())
        watchKeys(child);

    Form_Load();
}

void frmSplash::watchKeys(QWidget *widget)
{
    widget->installEventFilter(this);
}

void frmSplash::Form_Load()
{
    lblVersion->setText(u"版本 %1.%2.%3"_s.arg(Version::Major).arg(Version::Minor).arg(Version::Revision));
    lblProductName->setText(QString::fromUtf16(Version::Title));
    lblCompanyProduct->setText(QString::fromUtf16(Version::Company));
    lblPlatform->setText(u"应用于Win98/Win2000等操作系统"_s);
    const QString song = installedFamily(font().family()); // every label's family is the window's
    for (const LabelDesign &d : labels) {
        QLabel *label = this->*d.label;
        label->setFont(withoutFallback(label->font(), song, label->text()));
        fitToText(label, d.sizing);
    }

    Timer1->setInterval(3000);
    Timer1->start();
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Keys that produce a character close the window; arrows, function keys and
        // modifiers alone produce none.
        if (!static_cast<QKeyEvent *>(event)->text().isEmpty())
            close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSplash::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QScreen *screen = this->screen();
    if (screen) {
        QRect centred = rect();
        centred.moveCenter(screen->geometry().center());
        move(centred.topLeft());
    }
}

void frmSplash::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The dialog's own thin border, since the window system draws none without a title bar.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
