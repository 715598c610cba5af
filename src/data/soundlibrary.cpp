/*
 * Maps characters, pinyin initials and finals, and game sound names to wave files in the library
 * folders, and moves deleted recordings into a hidden aside folder and back. Every path is built
 * through trimmed and isUsableName, so an unusable text gets the empty path, which exists, remove
 * and hasAside treat as no file. putAside and settle call readyAside before touching the aside
 * folder, so a link or file standing in its place is renamed away rather than followed. putAside
 * collects deletions while the list is edited, and settle then makes the library agree with the
 * saved list.
 */
#include "data/soundlibrary.h"
#include "data/datafiles.h"
#include "data/datafolder.h"
#include "data/savefile.h"
#include "data/wavefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString libraryPath(const QString &text, DataFiles::Role folder, QStringView suffix)
{
    const QString name = SoundLibrary::trimmed(text);
    if (!SoundLibrary::isUsableName(name))
        return {};
    return DataFiles::path(folder) + u'/' + name + suffix;
}

// A dot in front hides the folder, and no character's recording can be named like it.
QString asideFolder()
{
    return DataFiles::path(DataFiles::Role::SetAsideSounds);
}

QString asidePath(const QString &recording)
{
    return asideFolder() + u'/' + QFileInfo(recording).fileName();
}

}

// Only U+0020 is stripped, from both ends: "  猫 " gives "猫", a text of spaces gives the empty
// string, and tabs or full-width spaces stay.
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
        // A high surrogate followed by a low one is a whole character, so both units are stepped
        // over; any other surrogate falls through to the refusal below.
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
    return libraryPath(character, DataFiles::Role::Sounds, u".wav");
}

QString SoundLibrary::wordPath(const QString &character)
{
    return libraryPath(character, DataFiles::Role::Sounds, u".word.wav");
}

bool SoundLibrary::isWordFileName(const QString &fileName)
{
    return fileName.endsWith(u".word.wav"_s);
}

QString SoundLibrary::initialPath(const QString &initial)
{
    return libraryPath(initial, DataFiles::Role::Initials, u"1.wav");
}

QString SoundLibrary::finalPath(const QString &final)
{
    return libraryPath(final, DataFiles::Role::Finals, u"1.wav");
}

QString SoundLibrary::gamePath(const QString &name)
{
    return libraryPath(name, DataFiles::Role::GameSounds, u".wav");
}

// The empty path of an unusable name is refused before QFileInfo sees it; a hidden file, such as a
// new take whose name starts with a dot, does not count.
bool SoundLibrary::exists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

bool SoundLibrary::remove(const QString &path)
{
    return exists(path) && DataFolder::remove(path);
}

QString SoundLibrary::readyAside()
{
    const QString folder = asideFolder();
    const QFileInfo info(folder);
    // A real folder, or nothing at all, needs no action; only a link, a junction or an entry of
    // another kind is renamed below.
    if (info.isDir() && !info.isSymLink() && !info.isJunction())
        return {};
    if (!info.isSymLink() && !info.isJunction() && !info.exists())
        return {};
    // Whatever stands there (a link a folder copied from elsewhere carried, a file) is renamed,
    // never followed: what it leads to is not the program's to empty.
    const QString setAside = folder + u".set-aside-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    const QString shown = QDir::toNativeSeparators(folder);
    // The new name is the folder's own followed by the current time to the second.
    if (!DataFolder::renameEntry(folder, setAside))
        return QCoreApplication::translate("SoundLibrary",
                                           "%1 不是一个普通文件夹（可能是一个链接），Tolvani "
                                           "没有动它，也没有动它指向的东西。删除的字的录音暂时不能放在一边。")
                .arg(shown);
    return QCoreApplication::translate(
                   "SoundLibrary",
                   "%1 不是一个普通文件夹（可能是一个链接），已经改名为 %2 放在一边；它指向的东西没有动。")
            .arg(shown, QDir::toNativeSeparators(setAside));
}

bool SoundLibrary::putAside(const QString &character)
{
    const QString path = characterPath(character);
    // No recording in place means nothing to keep, which counts as success.
    if (!exists(path))
        return true;
    const QString aside = asidePath(path);
    // The one already aside belongs to the saved list, so it is kept and the newer one in place is
    // removed rather than moved over it.
    if (QFileInfo(aside).isFile())
        return remove(path);
    // The move waits until readyAside leaves no notice, so a recording never goes into a link
    // standing where the folder should be.
    return readyAside().isEmpty() && DataFolder::makeFolder(asideFolder()) && DataFolder::move(path, aside);
}

QString SoundLibrary::settle(const QStringList &savedList, Settle how, const QStringList &deletedHere)
{
    // A nonempty notice means the aside place was just set aside or could not be, so both the
    // sweep of leftovers and the return of recordings are skipped.
    const QString notice = readyAside();
    const QDir library(DataFiles::path(DataFiles::Role::Sounds));
    const QDir::Filters files = QDir::Files | QDir::NoSymLinks;

    // What a take left unfinished (a kill while it was saved) is set aside under its own name,
    // never deleted and never in the way: no parent's file is named like it.
    if (notice.isEmpty()) {
        for (const QString &name : library.entryList(files | QDir::Hidden | QDir::System)) {
            // A new take is hidden and named ".<character>.wav.new"; a save's leftover has ".wav."
            // before SaveFile's mark, as in "猫.wav.tolvani-save-" followed by six letters.
            const bool retake = name.startsWith(u'.') && name.endsWith(u".wav.new"_s);
            const bool savedHalf = name.contains(u".wav."_s) && SaveFile::isLeftTemporary(name);
            if ((retake || savedHalf) && DataFolder::makeFolder(asideFolder()))
                DataFolder::renameEntry(library.filePath(name), asideFolder() + u'/' + name);
        }
    }

    QDir aside(asideFolder());
    if (!notice.isEmpty() || !aside.exists())
        return notice;
    for (const QString &name : aside.entryList(files | QDir::Hidden | QDir::System)) {
        if (!name.endsWith(u".wav"_s))
            continue; // an unfinished take stays aside
        // Chopping ".wav" gives the base name: "猫.wav" gives 猫, and "猫.word.wav" gives "猫.word",
        // whose characterPath is that word recording's own place.
        const QString character = name.chopped(4);
        const QString path = characterPath(character);
        const QString kept = aside.filePath(name);
        if (path.isEmpty())
            continue;
        const bool named = savedList.contains(character);
        // A dangling link counts as taken, so nothing is moved onto it.
        const bool placeFree = !QFileInfo(path).isFile() && !QFileInfo(path).isSymLink();
        // After a save that deleted 猫: if the saved list no longer names 猫, or a new 猫.wav is in
        // place, the one aside is removed; if the list names 猫 and the place is free, the next
        // branch moves it back.
        if (how == Settle::AfterSave && deletedHere.contains(character) && (!named || !placeFree))
            DataFolder::remove(kept); // deleted with this save, or replaced by the one in place
        else if (placeFree)
            DataFolder::move(kept, path); // failing, it stays aside for the next start
        else if (how == Settle::WithoutSave && named)
            // Without a save the one aside belonged to the saved list; the one in place is a take
            // that was never saved.
            DataFolder::move(kept, path);
    }
    // rmdir removes only an empty folder, so the aside folder stays while anything is left in it.
    aside.rmdir(aside.path());
    return notice;
}

QStringList SoundLibrary::unnamedRecordings(const QStringList &list)
{
    QStringList unnamed;
    const QDir library(DataFiles::path(DataFiles::Role::Sounds));
    // Without QDir::Hidden, hidden files such as new takes are not listed; the size check below
    // also skips "猫.word" and "猫.v2".
    for (const QString &name : library.entryList({u"*.wav"_s}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QString character = name.chopped(4);
        // A voice beside a character's recording (猫.v2.wav) is the program's own, never unnamed.
        if (character.size() == 1 && !character.at(0).isSurrogate() && isUsableName(character)
            && trimmed(character) == character && !list.contains(character))
            unnamed.append(character);
    }
    return unnamed;
}

QStringList SoundLibrary::asideCharacters()
{
    QStringList characters;
    // Hidden files are included here, and a word recording yields its base name, such as "猫.word".
    for (const QString &name :
         QDir(asideFolder()).entryList({u"*.wav"_s}, QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        characters.append(name.chopped(4));
    return characters;
}

bool SoundLibrary::hasAside(const QString &character)
{
    const QString path = characterPath(character);
    return !path.isEmpty() && QFileInfo(asidePath(path)).isFile() && !QFileInfo(asidePath(path)).isSymLink();
}

bool SoundLibrary::replace(const QString &from, const QString &to)
{
    return DataFolder::move(from, to);
}

bool SoundLibrary::takeBack(const QString &character)
{
    const QString path = characterPath(character);
    // A place already taken, even by a dangling link, is never overwritten.
    if (path.isEmpty() || QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return false;
    return hasAside(character) && DataFolder::move(asidePath(path), path);
}

QString SoundLibrary::syntheticMark()
{
    return u"Tolvani synthetic voice"_s;
}

// The wave comment is read only for an existing visible file, so an unusable name reads nothing.
bool SoundLibrary::isSynthetic(const QString &path)
{
    return exists(path) && WaveFile::comment(path) == syntheticMark();
}
