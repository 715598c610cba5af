// Nothing outside the data folder: a folder copied from elsewhere may carry links (sound/.deleted
// pointing at a home folder, a recording pointing at a file elsewhere), and no save, add,
// re-record, delete, start or lay of shipped data writes, moves or deletes through them.
#include "data/datafolder.h"
#include "data/listfile.h"
#include "data/memoryfile.h"
#include "data/programdirectory.h"
#include "data/shippeddata.h"
#include "data/soundlibrary.h"
#include "data/wavefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Snapshot = QMap<QString, QByteArray>;

// Every entry below the folder: files with their bytes, folders and links by name.
Snapshot snapshot(const QString &folder)
{
    Snapshot result;
    // Hidden and system entries are listed too, because the outside folder holds dot files; links
    // are checked before isDir, so a link to a folder is stored by its target instead of being
    // counted as a folder.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            result.insert(relative, "link to " + info.symLinkTarget().toUtf8());
        } else if (info.isDir()) {
            result.insert(relative, "folder");
        } else {
            QFile file(info.filePath());
            // A file that cannot be opened still gets an entry, so a lost read right also shows as
            // a change.
            result.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
        }
    }
    return result;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Makes any missing parent folders first, and returns true only when every byte was written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

Sound tone()
{
    // Mono 16-bit samples at 8000 per second: 1600 bytes are 800 samples, a tenth of a second.
    return Sound{{SampleKind::S16, 8000, 1}, QByteArray(1600, '\x20')};
}

QString recording(const QString &character)
{
    // Links are placed through the library's own path rule, so they stand exactly where the
    // library writes.
    return SoundLibrary::characterPath(character);
}

// What each place of the program does to the folder.
struct Place
{
    QString link;       // relative to the data folder
    bool leadsToFolder; // the link stands where a folder is expected
    std::function<void()> act;
};

const QMap<QString, Place> &places()
{
    // Built once and shared by the data rows and the test; each act runs against the program
    // directory set in init.
    static const QMap<QString, Place> table{
            {u"list saved"_s, {u"Tolvani.dbf"_s, false, [] { ListFile::write(ListFile::path(), {u"中"_s}); }}},
            {u"progress saved"_s,
             {u"Tolvani.progress"_s, false,
              [] {
                  MemoryFile::write(MemoryFile::path(), {{u"中"_s, MemoryFile::Entry{}}});
              }}},
            {u"progress loaded"_s,
             {u"Tolvani.progress"_s, false,
              [] { MemoryFile::load(MemoryFile::path(), QDateTime::currentDateTime()); }}},
            {u"recording added"_s, {u"sound/春.wav"_s, false, [] { WaveFile::write(recording(u"春"_s), tone()); }}},
            {u"new take of an entry"_s,
             {u"sound/.中.wav.new"_s, false,
              [] {
                  // The new take is written beside the entry under a hidden name, where the link
                  // stands, then replaces the entry.
                  const QString fresh = QFileInfo(recording(u"中"_s)).path() + u"/.中.wav.new"_s;
                  WaveFile::write(fresh, tone());
                  SoundLibrary::replace(fresh, recording(u"中"_s));
              }}},
            {u"new take over a linked recording"_s,
             {u"sound/春.wav"_s, false,
              [] {
                  // Here the link stands at the recording being replaced, so the replace meets the
                  // link itself.
                  const QString fresh = QFileInfo(recording(u"春"_s)).path() + u"/.春.wav.new"_s;
                  WaveFile::write(fresh, tone());
                  SoundLibrary::replace(fresh, recording(u"春"_s));
              }}},
            {u"linked recording deleted"_s,
             {u"sound/春.wav"_s, false,
              [] {
                  // A linked recording is put aside first, then removed; neither step may reach
                  // the link's target.
                  SoundLibrary::putAside(u"春"_s);
                  SoundLibrary::remove(recording(u"春"_s));
              }}},
            {u"recording set aside on delete"_s, {u"sound/.deleted"_s, true, [] { SoundLibrary::putAside(u"中"_s); }}},
            {u"set-aside folder at start"_s,
             {u"sound/.deleted"_s, true, [] { SoundLibrary::settle({u"中"_s}, SoundLibrary::Settle::WithoutSave); }}},
            {u"set-aside folder after save"_s,
             {u"sound/.deleted"_s, true, [] { SoundLibrary::settle({}, SoundLibrary::Settle::AfterSave); }}},
            {u"sound folder"_s,
             {u"sound"_s, true,
              [] {
                  // The whole sound folder is a link, so the write, the set-aside and the settle
                  // all start from it.
                  WaveFile::write(recording(u"春"_s), tone());
                  SoundLibrary::putAside(u"中"_s);
                  SoundLibrary::settle({}, SoundLibrary::Settle::AfterSave);
              }}},
            {u"shipped sounds laid"_s,
             {u"sound/game"_s, true,
              [] {
                  // The shipped folder is the one init fills beside the data folder.
                  ShippedData::lay(ProgramDirectory::path() + u"/../shipped"_s, ProgramDirectory::path(),
                                   ProgramDirectory::listFileName());
              }}},
    };
    return table;
}

}

class TestDataFolder : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;    // the program directory
    QString m_outside; // someone else's files, beside it

private slots:
    void init()
    {
        // Each row gets a fresh temporary folder; replacing the pointer destroys the old one along
        // with its links.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY2(m_dir->isValid(), "no temporary folder");
        m_data = m_dir->filePath(u"data"_s);
        m_outside = m_dir->filePath(u"home"_s);
        QVERIFY(QDir().mkpath(m_data));
        ProgramDirectory::setForTesting(m_data);
        // Four files stand outside, one named like a recording, so a write that strays through a
        // link would change or hit one of them.
        for (const QString &name : {u".bashrc"_s, u".profile"_s, u"notes.txt"_s, u"中.wav"_s})
            QVERIFY(writeFile(m_outside + u'/' + name, "someone else's " + name.toUtf8()));
        // An empty returned text means the list was written; a refused write returns its reason
        // instead.
        QVERIFY(ListFile::write(ListFile::path(), {u"中"_s}).isEmpty());
        QVERIFY(writeFile(recording(u"中"_s), "RIFF 中"));
        QVERIFY(writeFile(m_dir->filePath(u"shipped/Tolvani.dbf"_s), " 20013 \r\n"));
        QVERIFY(writeFile(m_dir->filePath(u"shipped/sound/game/happy.wav"_s), "RIFF happy"));
    }
    void cleanup()
    {
        ProgramDirectory::setForTesting({});
        // Clears any read-only state a test set, so the next test can write again.
        DataFolder::setReadOnly({});
    }

    void nothingOutsideChanges_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<bool>("dangling");
        // Each place runs with an absolute and a relative link, each live or dangling: 12 places
        // give 48 rows.
        for (auto it = places().cbegin(); it != places().cend(); ++it) {
            for (const bool absolute : {false, true}) {
                for (const bool dangling : {false, true}) {
                    const QString row = it.key() + (absolute ? u", absolute"_s : u", relative"_s)
                            + (dangling ? u" dangling link"_s : u" live link"_s);
                    QTest::newRow(qPrintable(row)) << it.key() << absolute << dangling;
                }
            }
        }
    }

    void nothingOutsideChanges()
    {
        QFETCH(QString, place);
        QFETCH(bool, absolute);
        QFETCH(bool, dangling);
        const Place &p = places().value(place);
        const QString at = m_data + u'/' + p.link;
        // A live link leads to the outside folder or to notes.txt in it; a dangling one leads to
        // gone or evil.wav, which do not exist.
        QString target = p.leadsToFolder ? m_outside : m_outside + u"/notes.txt"_s;
        if (dangling)
            target = m_outside + (p.leadsToFolder ? u"/gone"_s : u"/evil.wav"_s);
        // A link cannot be made where a folder stands, so the sound folder goes first for this
        // place.
        if (p.link == u"sound"_s) // the library's own files move out of the way of the link
            QVERIFY(QDir(m_data + u"/sound"_s).removeRecursively());
        // Removes a file already at the link's place, such as the recording init wrote, since
        // QFile::link does not overwrite.
        QFile::remove(at);
        QVERIFY(QDir().mkpath(QFileInfo(at).path()));
        // A relative link is written from the link's own folder: for sound/春.wav it reads
        // ../../home/notes.txt.
        const QString written = absolute ? target : QFileInfo(at).dir().relativeFilePath(target);
        QVERIFY2(QFile::link(written, at), qPrintable(u"cannot make the link "_s + at));
        // Only the outside folder is compared, because the data folder itself may change.
        const Snapshot before = snapshot(m_outside);

        p.act();

        QCOMPARE(snapshot(m_outside), before);
        // These two checks say which kind of write went through a dangling link.
        QVERIFY2(!QFileInfo::exists(m_outside + u"/gone"_s), "a folder was made through a dangling link");
        QVERIFY2(!QFileInfo::exists(m_outside + u"/evil.wav"_s), "a file was written through a dangling link");
    }

    // The set-aside folder that is a link is itself set aside, with a notice, and a real folder
    // takes its place for the next delete.
    void linkedSetAsideFolderIsSetAside()
    {
        QVERIFY(QFile::link(m_outside, m_data + u"/sound/.deleted"_s));
        // Settling must report the linked set-aside folder in its returned notice.
        const QString notice = SoundLibrary::settle({u"中"_s}, SoundLibrary::Settle::WithoutSave);
        QVERIFY2(notice.contains(u".deleted"_s), qPrintable(notice));
        QVERIFY2(!QFileInfo(m_data + u"/sound/.deleted"_s).isSymLink(), "the link still stands in the way");
        // The link is kept once under a name starting .deleted.set-aside- and is still a link, so
        // nothing outside was moved.
        const QStringList setAside
                = QDir(m_data + u"/sound"_s)
                          .entryList({u".deleted.set-aside-*"_s}, QDir::AllEntries | QDir::Hidden | QDir::System);
        QCOMPARE(setAside.size(), 1);
        QVERIFY(QFileInfo(m_data + u"/sound/"_s + setAside.first()).isSymLink());

        // With a real folder in place, the next set-aside succeeds and the recording lands inside
        // it.
        QVERIFY2(SoundLibrary::putAside(u"中"_s), "a delete after the clean-up failed");
        QVERIFY(QFileInfo(m_data + u"/sound/.deleted/中.wav"_s).isFile());
        // The outside folder still holds only the four files from init.
        QCOMPARE(snapshot(m_outside).size(), 4);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("refusal"); // a word of it; empty when allowed
        QTest::newRow("a new file") << u"sound/春.wav"_s << QString();
        QTest::newRow("a new folder's file") << u"sound/new/春.wav"_s << QString();
        QTest::newRow("a file in place") << u"sound/中.wav"_s << QString();
        QTest::newRow("outside") << u"../home/notes.txt"_s << u"不在"_s;
        // An empty path names the data folder itself, which is refused as a place for a file.
        QTest::newRow("the folder itself for a file") << QString() << u"不在"_s;
        QTest::newRow("a folder for a file") << u"sound"_s << u"不是普通文件"_s;
        // A path that runs through a file as if it were a folder is refused.
        QTest::newRow("a file on the way") << u"sound/中.wav/x"_s << u"不是文件夹"_s;
    }

    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QString, refusal);
        const QString said = DataFolder::refusal(m_data + u'/' + path);
        // Allowed rows expect no refusal text; other rows only need the given word somewhere in
        // it.
        if (refusal.isEmpty())
            QVERIFY2(said.isEmpty(), qPrintable(said));
        else
            QVERIFY2(said.contains(refusal), qPrintable(said));
    }

    // A session without the folder's lock writes nothing, and says why.
    void readOnlySessionWritesNothing()
    {
        const Snapshot before = snapshot(m_data);
        // The reason given here must come back in the refusal of each write.
        DataFolder::setReadOnly(u"只能看和听"_s);
        const QString refused = ListFile::write(ListFile::path(), {u"语"_s});
        QVERIFY2(refused.contains(u"只能看和听"_s), qPrintable(refused));
        // A refused recording write reports false instead of a text.
        QVERIFY(!WaveFile::write(recording(u"春"_s), tone()));
        QVERIFY(!SoundLibrary::putAside(u"中"_s));
        SoundLibrary::settle({}, SoundLibrary::Settle::AfterSave);
        // The whole data folder, bytes included, is unchanged after all four attempts.
        QCOMPARE(snapshot(m_data), before);
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
