#pragma once
#include <QMessageBox>
#include <QString>

class QWidget;

namespace Messages {

// Shows a message box with an OK button over `parent` (or on its own) and waits until it is
// closed: what every window tells the parent (an error, a notice, its help).
void tell(QWidget *parent, const QString &title, const QString &text,
          QMessageBox::Icon icon = QMessageBox::Information);

}
