#include "child/childsettings.h"
#include "data/datafolder.h"
#include "data/programdirectory.h"

#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString childModeKey = u"child/mode"_s;

// The file holds a line or two; QSettings reads it whole, at every start. A pipe in its place would
// never end, a device never stop giving bytes.
constexpr qint64 MaxSettingsBytes = 64 * 1024;

// A file QSettings may read: missing (the defaults), or a regular file of at most MaxSettingsBytes.
bool readable(const QString &path)
{
    const QFileInfo info(path);
    return !info.exists() || (info.isFile() && info.size() <= MaxSettingsBytes);
}

}

QString ChildSettings::path()
{
    return ProgramDirectory::path() + u"/Tolvani.ini"_s;
}

bool ChildSettings::childMode()
{
    // A file refused counts as one that cannot be read: the defaults.
    return readable(path()) && QSettings(path(), QSettings::IniFormat).value(childModeKey, false).toBool();
}

QString ChildSettings::setChildMode(bool on)
{
    if (const QString refusal = DataFolder::refusal(path()); !refusal.isEmpty())
        return refusal;
    if (!readable(path()))
        return u"无法保存设置文件 %1。"_s.arg(path());
    QSettings settings(path(), QSettings::IniFormat);
    settings.setValue(childModeKey, on);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return u"无法保存设置文件 %1。"_s.arg(path());
    return {};
}
