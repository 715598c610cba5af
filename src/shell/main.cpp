#include "audio/sdlaudioengine.h"
#include "audio/sounddevice.h"
#include "childmode/childmodescreen.h"
#include "data/settingsfile.h"
#include "shell/commandline.h"
#include "shell/fatal.h"
#include "shell/language.h"
#include "shell/module1.h"
#include "widgets/look.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QScreen>

#include <clocale>
#include <cstdio>
#include <cstring>

#ifndef Q_OS_WIN
#include <langinfo.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Child mode draws every window larger, so that the board fills most of the screen. Qt scales
// crisply (fonts and lines drawn at the larger size) only when told before the application is
// made, so the setting and then the screen are looked at first. Without child mode this costs
// no connection to the display.
void scaleForChildMode(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    {
        QCoreApplication look(argc, argv);
        QCoreApplication::setApplicationName(u"Tolvani"_s);
        if (!look.arguments().contains(u"--child"_s) && !SettingsFile::childMode())
            return;
    }
    QSize screen;
    {
        QGuiApplication look(argc, argv);
        if (!QGuiApplication::primaryScreen())
            return;
        screen = QGuiApplication::primaryScreen()->size();
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(ChildModeScreen::scaleFor(screen)));
}

// File names reach libarchive in UTF-8, and it converts them through the C library's character
// set: under a C locale, or one the system does not have (LANG=C, a locale never generated), that
// set is ASCII, and writing sound/一.wav crashed the archive writer. Every application object sets
// the environment's locale again, so this follows each one; only the character set changes, the
// parent's language is read from the environment as before.
void useUtf8CharacterSet()
{
#ifndef Q_OS_WIN
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}

// The commands that need no window run before any window system is asked for: a backup or
// a restore works over ssh or from a script with no display at all.
int runCommand(const CommandLine::Parsed &parsed, int argc, char *argv[])
{
    // A command prints its one line and nothing else: Qt's notes about the environment (no
    // runtime folder, no display) are not for the parent.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fputs(qPrintable(message + u'\n'), stderr);
    });
    if (parsed.command == CommandLine::Command::PrintCards) {
        // Fonts need a GUI application; it shows nothing, so the display is never needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QGuiApplication::setApplicationName(u"Tolvani"_s);
        useUtf8CharacterSet();
        Language::install();
        return CommandLine::run(parsed);
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"Tolvani"_s);
    useUtf8CharacterSet();
    Language::install();
    return CommandLine::run(parsed);
}

}

int main(int argc, char *argv[])
{
    // The command line is read before anything else: --help, --version and a refusal need no
    // display, and a word that is no option is never taken for something else.
    // Its answers are in the parent's language, which the settings file may name: an application
    // object finds the file and holds the translations while they are read.
    CommandLine::Parsed parsed;
    {
        QCoreApplication reading(argc, argv);
        QCoreApplication::setApplicationName(u"Tolvani"_s);
        Language::install();
        parsed = CommandLine::parse(CommandLine::argumentsOf(argc, argv));
        if (const int status = CommandLine::answer(parsed); status >= 0)
            return status;
    }
    if (parsed.command != CommandLine::Command::Window)
        return runCommand(parsed, argc, argv);
    scaleForChildMode(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Tolvani"_s);
    QApplication::setWindowIcon(Look::programIcon());
    useUtf8CharacterSet();
    Language::install();
    Fatal::setHandler([](QWidget *parent, const QString &message) { Messages::tell(parent, u"Tolvani"_s, message); });
    SoundDevice::setEngineFactory([] { return std::make_unique<SdlAudioEngine>(); });
    Main(QApplication::arguments());
    return 0;
}
