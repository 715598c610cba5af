/*
 * Picks the parent's language from the settings file, or else from the environment, and installs
 * the toolkit's translation for it and, for English, the program's own from resources. A
 * translator that fails to load is deleted instead of installed.
 */
#include "shell/language.h"
#include "data/settingsfile.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

QString systemLanguage()
{
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        // The first variable that is set decides. For example, LANG=en_US.UTF-8 gives en, and
        // LANG=fr_FR gives zh_CN.
        if (!value.isEmpty())
            return value.startsWith(u"en"_s) ? u"en"_s : u"zh_CN"_s;
    }
    return u"zh_CN"_s;
}

void load(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}

QString Language::chosen()
{
    const QString setting = SettingsFile::language();
    return setting.isEmpty() ? systemLanguage() : setting;
}

void Language::install()
{
    const QString language = chosen();
    load(u"qtbase_"_s + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (language != u"zh_CN"_s)
        load(u"tolvani_"_s + language, u":/i18n"_s);
}
