#pragma once
#include <QString>

// The folder that holds the executable, its list file and its sound library.
// Every path the program builds starts here; nothing else looks up this folder.
namespace ProgramDirectory {

// The folder, without a trailing separator.
QString path();

// Tests point the program at a temporary folder; an empty text restores the real one.
void setForTesting(const QString &folder);

}
