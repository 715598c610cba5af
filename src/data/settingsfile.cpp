#include "data/settingsfile.h"
#include "data/datafiles.h"
#include "data/datafolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString childModeKey = u"child/mode"_s;
const QString languageKey = u"parent/language"_s;

// The file holds a line or two; QSettings reads it whole, at every start. A pipe in its place would
// never end, a device never stop giving bytes.
constexpr qint64 MaxSettingsBytes = DataFiles::entry(DataFiles::Role::Settings).mostBytes;

// A file QSettings may read: missing (the defaults), or a regular file of at most MaxSettingsBytes.
bool readable(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || (info.isFile() && info.size() <= MaxSettingsBytes);
}

QString saveSetting(const QString &key, const QVariant &value)
{
    if (const QString refusal = DataFolder::refusal(SettingsFile::path()); !refusal.isEmpty())
        return refusal;
    if (!readable(SettingsFile::path()))
        return QCoreApplication::translate("SettingsFile", "无法保存设置文件 %1。").arg(SettingsFile::path());
    QSettings settings(SettingsFile::path(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return QCoreApplication::translate("SettingsFile", "无法保存设置文件 %1。").arg(SettingsFile::path());
    return {};
}

}

QString SettingsFile::path()
{
    return DataFiles::path(DataFiles::Role::Settings);
}

bool SettingsFile::childMode()
{
    // A file refused counts as one that cannot be read: the defaults.
    return readable(path()) && QSettings(path(), QSettings::IniFormat).value(childModeKey, false).toBool();
}

QString SettingsFile::setChildMode(bool on)
{
    return saveSetting(childModeKey, on);
}

QString SettingsFile::language()
{
    if (!readable(path()))
        return {};
    const QString language = QSettings(path(), QSettings::IniFormat).value(languageKey).toString();
    return language == u"en"_s || language == u"zh_CN"_s ? language : QString();
}

QString SettingsFile::setLanguage(const QString &language)
{
    return saveSetting(languageKey, language);
}
