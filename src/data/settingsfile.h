#pragma once
#include <QString>

// The program's settings, in an INI file beside the list file (DataFiles::Role::Settings):
//   [child]
//   mode=true     child mode at every start until the parent turns it off
//   [parent]
//   language=en   the parent's windows in English ("zh_CN": Chinese; missing: as the system says)
namespace SettingsFile {

// The settings file in the program directory.
QString path();

bool childMode();

// Remembers child mode on or off. An error text for the parent when it could not be written
// (a read-only session, a link in the file's place, a full disk); empty when saved.
QString setChildMode(bool on);

// The language the parent chose for the parent's windows ("en", "zh_CN"), empty when none.
QString language();

// Remembers the parent's language; an error text as setChildMode's.
QString setLanguage(const QString &language);

}
