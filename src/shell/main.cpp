#include "fatal.h"
#include "look.h"
#include "module1.h"
#include "programdirectory.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Tolvani"_s);
    QApplication::setWindowIcon(Look::programIcon());
    Fatal::setHandler([](QWidget *parent, const QString &message) {
        QMessageBox::information(parent, u"Tolvani"_s, message);
    });
    const QString notReady = ProgramDirectory::prepare();
    if (!notReady.isEmpty())
        Fatal::fail(nullptr, notReady);
    Main();
    return 0;
}
