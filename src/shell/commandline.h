#pragma once
#include <QStringList>

// What the program does without a window, for a terminal or a script:
//   tolvani --backup FILE                  everything a parent made, into one tar.gz
//   tolvani --restore FILE                 that back in place of the data folder
//   tolvani --print-cards FILE.pdf [字…]   flash cards (the whole list when no characters are
//                                          given); --per-page=12 for twelve a page, --grid for 田字格,
//                                          --next N for the next N characters to teach
// Each prints one line: what was done, or why not (then the exit status is not zero).
namespace CommandLine {

enum class Command { None, Backup, Restore, PrintCards };

// The command asked for, looked up before any application object exists.
Command commandIn(int argc, char *argv[]);

// Runs the command in the arguments; a QCoreApplication exists (a QGuiApplication for
// PrintCards). Returns the exit status.
int run(const QStringList &arguments);

}
