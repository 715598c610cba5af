#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

#include <span>

// The command line, read before any application object exists, so that --help, --version and
// the commands without a window work with no display at all:
//   tolvani [--child]                      the program's windows
//   tolvani --backup FILE                  everything a parent made, into one tar.gz
//   tolvani --restore FILE                 that back in place of the data folder
//   tolvani --export-pack FILE [字…]      a lesson pack: the characters (the whole list when none
//                                          are given) with their recordings and readings
//   tolvani --import-pack FILE             a lesson pack's new characters appended to the list
//   tolvani --print-cards FILE.pdf [字…]   flash cards (the whole list when no characters are
//                                          given); --per-page=12 for twelve a page, --grid for 田字格,
//                                          --next N for the next N characters to teach
// A command prints one line: what was done, or why not (then the exit status is 1). What is not
// an option, or an option without its argument, is refused with status 2 before anything is done.
namespace CommandLine {

enum class Command { Window, Help, Version, Backup, Restore, ExportPack, ImportPack, PrintCards };

// One row a known option: its name, the name of its argument (empty when it takes none), the
// command it starts or belongs to, its line in --help and the manual page, and what its
// argument must be (a refusal for a wrong one; none: anything but empty).
struct Option
{
    QStringView name;
    QStringView argument;
    Command command;
    bool starts;      // the option is the command itself, not a setting of it
    const char *help; // in the "CommandLine" translation context
    QString (*check)(const QString &value) = nullptr;
};

// Every option the program knows, in the order --help lists them. The toolkit's own options
// (-platform …) are passed on to it when the windows start.
std::span<const Option> options();

struct Parsed
{
    Command command = Command::Window;
    QString file;                    // the file of --backup, --restore or --print-cards
    QStringList characters;          // each character after --print-cards's or --export-pack's file
    QMap<QString, QString> settings; // the command's other options given: name → argument ("" for none)
    QString error;                   // not empty: refused, nothing is done
};

// The arguments after the program's name.
Parsed parse(const QStringList &arguments);

QString helpText();
QString versionText();

// The arguments of main(), as the system hands them (without the program's name).
QStringList argumentsOf(int argc, char *argv[]);

// Prints the help or the version, or the refusal, and returns the exit status; nothing for
// the window program (returns -1).
int answer(const Parsed &parsed);

// Runs a command that needs no window; a QCoreApplication exists (a QGuiApplication for
// PrintCards). Returns the exit status.
int run(const Parsed &parsed);

}
