#include "soundlibrary.h"
#include "programdirectory.h"
#include "wavefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

QString libraryPath(const QString &text, QStringView folder, QStringView suffix)
{
    const QString name = SoundLibrary::trimmed(text);
    if (!SoundLibrary::isUsableName(name))
        return {};
    return ProgramDirectory::path() + folder + name + suffix;
}

// A dot in front hides the folder, and no character's recording can be named like it.
QString asideFolder() { return ProgramDirectory::path() + QStringLiteral("/sound/.deleted"); }

}

QString SoundLibrary::trimmed(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

bool SoundLibrary::isUsableName(const QString &text)
{
    const QString name = trimmed(text);
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) // half a character has no spelling in a file name
            return false;
    }
    return true;
}

QString SoundLibrary::characterPath(const QString &character)
{
    return libraryPath(character, u"/sound/", u".wav");
}

QString SoundLibrary::initialPath(const QString &initial)
{
    return libraryPath(initial, u"/sound/shengmu/", u"1.wav");
}

QString SoundLibrary::finalPath(const QString &final)
{
    return libraryPath(final, u"/sound/yunmu/", u"1.wav");
}

QString SoundLibrary::gamePath(const QString &name)
{
    return libraryPath(name, u"/sound/game/", u".wav");
}

bool SoundLibrary::exists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

bool SoundLibrary::remove(const QString &path)
{
    if (!exists(path))
        return false;
    return QFile::remove(path);
}

bool SoundLibrary::putAside(const QString &character)
{
    const QString path = characterPath(character);
    if (!exists(path))
        return true;
    const QString aside = asideFolder() + u'/' + QFileInfo(path).fileName();
    if (QFileInfo::exists(aside))
        return remove(path);
    return QDir().mkpath(asideFolder()) && QFile::rename(path, aside);
}

void SoundLibrary::settleAside(const QStringList &savedList)
{
    QDir aside(asideFolder());
    if (!aside.exists())
        return;
    for (const QString &name : aside.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString character = name.chopped(name.endsWith(QStringLiteral(".wav")) ? 4 : 0);
        const QString path = characterPath(character);
        if (!savedList.contains(character) || path.isEmpty() || QFileInfo::exists(path))
            aside.remove(name);
        else
            QFile::rename(aside.filePath(name), path); // failing, it stays aside for the next start
    }
    aside.rmdir(aside.path());
}

bool SoundLibrary::replace(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isFile())
        return false;
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            error);
    return !error;
}

bool SoundLibrary::takeBack(const QString &character)
{
    const QString path = characterPath(character);
    if (path.isEmpty() || QFileInfo::exists(path))
        return false;
    const QString aside = asideFolder() + u'/' + QFileInfo(path).fileName();
    return QFileInfo(aside).isFile() && QFile::rename(aside, path);
}

QString SoundLibrary::syntheticMark()
{
    return QStringLiteral("Tolvani synthetic voice");
}

bool SoundLibrary::isSynthetic(const QString &path)
{
    return exists(path) && WaveFile::comment(path) == syntheticMark();
}
