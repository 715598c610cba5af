#pragma once
// A program directory for the listening game's tests: a list file, recordings for some of its
// characters and, when asked, a progress file.
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/progressfile.h"
#include "data/soundlibrary.h"
#include "support/testsounds.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

struct GameFixture
{
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();

    GameFixture()
    {
        ProgramDirectory::setForTesting(dir->path());
        QDir(dir->path()).mkpath(u"sound/game"_s);
    }
    ~GameFixture() { ProgramDirectory::setForTesting({}); }

    // Writes the list; the characters of `recorded` get a short recording each.
    bool put(const QStringList &list, const QStringList &recorded) const
    {
        if (!ListFile::write(ListFile::path(), list).isEmpty())
            return false;
        for (const QString &character : recorded)
            if (!TestSounds::writeShorts(SoundLibrary::characterPath(character), 22050, 1, TestSounds::tone(441)))
                return false;
        return true;
    }

    bool putGameSounds() const
    {
        return TestSounds::writeShorts(SoundLibrary::gamePath(u"happy"_s), 22050, 1, TestSounds::tone(441))
                && TestSounds::writeShorts(SoundLibrary::gamePath(u"gentle"_s), 22050, 1, TestSounds::tone(441));
    }
};

// Characters 一, 丁, 丂 …: distinct and all in the basic plane.
inline QStringList gameCharacters(int count, char16_t first = 0x4e00)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString(QChar(char16_t(first + i)));
    return list;
}
