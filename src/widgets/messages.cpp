/*
 * Runs a modal OK-only box and returns once it closes.
 */
#include "widgets/messages.h"

void Messages::tell(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}
