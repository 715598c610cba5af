#include "look.h"
#include "module1.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Tolvani"_s);
    QApplication::setWindowIcon(Look::programIcon());
    Main();
    return 0;
}
