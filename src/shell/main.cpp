#include "shell/fatal.h"
#include "shell/module1.h"
#include "widgets/look.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Tolvani"_s);
    QApplication::setWindowIcon(Look::programIcon());
    Fatal::setHandler(
            [](QWidget *parent, const QString &message) { QMessageBox::information(parent, u"Tolvani"_s, message); });
    Main();
    return 0;
}
