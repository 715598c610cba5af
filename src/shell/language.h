#pragma once
#include <QString>

// The language of the parent's windows: Chinese unless the settings file or the system asks for
// English. The child's pages stay Chinese in every language (their texts are never translated).
namespace Language {

// "en" or "zh_CN": the settings file's choice, else the system's (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG: the first one set; English when it starts with "en").
QString chosen();

// Installs the translations of the chosen language into the running application: the program's
// own (built in) and the toolkit's (its file dialogs and standard buttons). Call once an
// application object exists; translators are owned by it.
void install();

}
