#include "child/childsettings.h"
#include "data/datafolder.h"
#include "data/programdirectory.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString childModeKey = u"child/mode"_s;

}

QString ChildSettings::path()
{
    return ProgramDirectory::path() + u"/Tolvani.ini"_s;
}

bool ChildSettings::childMode()
{
    return QSettings(path(), QSettings::IniFormat).value(childModeKey, false).toBool();
}

QString ChildSettings::setChildMode(bool on)
{
    if (const QString refusal = DataFolder::refusal(path()); !refusal.isEmpty())
        return refusal;
    QSettings settings(path(), QSettings::IniFormat);
    settings.setValue(childModeKey, on);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return u"无法保存设置文件 %1。"_s.arg(path());
    return {};
}
