#pragma once
// A fresh program folder in a temporary directory, made the program's folder while it lives:
// the list file, a recording for each given character, and what a test asks of it.
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/soundlibrary.h"
#include "support/testsounds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

using namespace Qt::StringLiterals;

class ProgramFolder
{
public:
    // `recordings` get a few bytes standing for a recording (enough for the files' bookkeeping);
    // tones() lays real, playable ones.
    explicit ProgramFolder(const QStringList &list = {}, const QStringList &recordings = {})
    {
        QDir(m_dir.path()).mkpath(u"sound/game"_s);
        ProgramDirectory::setForTesting(m_dir.path());
        writeList(list);
        for (const QString &character : recordings)
            addRecording(character);
    }
    ~ProgramFolder() { ProgramDirectory::setForTesting({}); }
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString soundPath(const QString &name) const { return m_dir.path() + u"/sound/"_s + name + u".wav"_s; }

    void writeList(const QStringList &list) const
    {
        if (const QString error = ListFile::write(ListFile::path(), list); !error.isEmpty())
            throw std::runtime_error(error.toStdString());
    }
    // The list as the list file holds it now.
    QStringList list() const { return ListFile::read(ListFile::path()).characters; }
    QByteArray listBytes() const
    {
        QFile file(ListFile::path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void addRecording(const QString &name, const QByteArray &bytes = QByteArrayLiteral("RIFF recording of ")) const
    {
        QFile file(soundPath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes + name.toUtf8()) < 0)
            throw std::runtime_error("cannot write a recording");
    }
    // A short real recording (a 20 ms tone) for each character.
    bool addTones(const QStringList &characters) const
    {
        for (const QString &character : characters)
            if (!TestSounds::writeShorts(SoundLibrary::characterPath(character), 22050, 1, TestSounds::tone(441)))
                return false;
        return true;
    }
    // A listening game's folder: the list, and a real recording (a tone) for each of `recorded`.
    bool writeGameList(const QStringList &list, const QStringList &recorded) const
    {
        return ListFile::write(ListFile::path(), list).isEmpty() && addTones(recorded);
    }
    // Characters 一, 丁, 丂 …: distinct and all in the basic plane.
    static QStringList characters(int count, char16_t first = 0x4e00)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QString(QChar(char16_t(first + i)));
        return list;
    }
    // The listening game's right and wrong sounds, as short tones.
    bool addGameSounds() const
    {
        for (const QString &name : {u"happy"_s, u"gentle"_s})
            if (!TestSounds::writeShorts(SoundLibrary::gamePath(name), 22050, 1, TestSounds::tone(441)))
                return false;
        return true;
    }

    QStringList soundFiles() const { return QDir(m_dir.path() + u"/sound"_s).entryList(QDir::Files, QDir::Name); }

private:
    QTemporaryDir m_dir;
};
