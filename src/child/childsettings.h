#pragma once
#include <QString>

// The program's settings, in an INI file beside the list file (Tolvani.ini):
//   [child]
//   mode=true     child mode at every start until the parent turns it off
namespace ChildSettings {

// Program directory + "/Tolvani.ini".
QString path();

bool childMode();

// Remembers child mode on or off. An error text for the parent when it could not be written
// (a read-only session, a link in the file's place, a full disk); empty when saved.
QString setChildMode(bool on);

}
