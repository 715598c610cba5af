#include "audio/sdlaudioengine.h"
#include "shell/fatal.h"
#include "shell/module1.h"
#include "widgets/look.h"
#include "widgets/messages.h"
#include "widgets/mmcontrol.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Tolvani"_s);
    QApplication::setWindowIcon(Look::programIcon());
    Fatal::setHandler([](QWidget *parent, const QString &message) { Messages::tell(parent, u"Tolvani"_s, message); });
    MMControl::setEngineFactory([] { return std::make_unique<SdlAudioEngine>(); });
    Main();
    return 0;
}
