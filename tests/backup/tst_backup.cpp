#include "backup/backup.h"
#include "backup/members.h"
#include "backup/pack.h"
#include "backup/restore.h"
#include "data/datafiles.h"
#include "data/listfile.h"
#include "data/memoryfile.h"
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "support/handmadearchive.h"
#include "support/programfolder.h"
#include "support/smalldisk.h"
#include "support/testsounds.h"

#include <archive.h>
#include <archive_entry.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Everything under a folder, links and hidden entries included and never followed: relative
// path → the bytes of a file, "link → target" or "folder".
using Snapshot = QMap<QString, QByteArray>;

Snapshot snapshot(const QString &folder)
{
    Snapshot shot;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relative = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            shot.insert(relative, "link -> " + info.symLinkTarget().toUtf8());
        } else if (info.isDir()) {
            shot.insert(relative, "folder");
        } else {
            QFile file(info.filePath());
            shot.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
    }
    return shot;
}

const QByteArray listOfOne = QByteArrayLiteral("19968\r\n"); // 一

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The regular members of an archive as they lie in it, read with libarchive itself.
QStringList archiveMembers(const QString &path)
{
    QStringList names;
    archive *a = archive_read_new();
    archive_read_support_filter_all(a);
    archive_read_support_format_all(a);
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) == ARCHIVE_OK) {
        archive_entry *entry = nullptr;
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK)
            if (archive_entry_filetype(entry) == AE_IFREG)
                names << QString::fromUtf8(archive_entry_pathname(entry));
    }
    archive_read_free(a);
    names.sort();
    return names;
}

}

class TestBackup : public QObject
{
    Q_OBJECT

private:
    // A family's folder with every kind of member, and things that are not members beside them.
    void fillFamily(const ProgramFolder &folder)
    {
        QVERIFY(folder.addTones({u"一"_s, u"二"_s, u"人"_s}));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.progress"_s, "19968 3 4 1 2026-12-01\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.ini"_s, "[child]\nmode=true\n"));
        // Two children, each with a memory, one with a history; a reading the parent chose.
        QVERIFY(writeFile(folder.path() + u"/Tolvani.children"_s, "1 cat 宝宝\n2 dog 贝贝\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.child-1.progress"_s, "19968 3 4 1 2026-12-01\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.child-1.history"_s, "2026-12-01T10:00:00 19968 r 900 3\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.child-2.progress"_s, "20108 1 0 1 2026-12-02\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.readings"_s, "只 zhī\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.voices"_s, "1\t妈妈\n2\t奶奶\n"));
        QVERIFY(writeFile(folder.path() + u"/sound/人.v2.wav"_s, toneBytes()));
        for (const QString &prepared : {u"shengmu/b1"_s, u"yunmu/ü1"_s, u"game/happy"_s})
            QVERIFY(writeFile(folder.path() + u"/sound/"_s + prepared + u".wav"_s, toneBytes()));
    }
    void addStrangers(const ProgramFolder &folder)
    {
        QVERIFY(writeFile(folder.path() + u"/Tolvani.lock"_s, "lock"));
        QVERIFY(writeFile(folder.path() + u"/tolvani"_s, "the executable of a portable folder"));
        QVERIFY(writeFile(folder.path() + u"/sound/.deleted/三.wav"_s, "set aside"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.dbf.tolvani-save-abc123"_s, "a save cut short"));
        QVERIFY(QFile::link(u"/etc/hostname"_s, folder.path() + u"/sound/二二.wav"_s));
    }
    static Snapshot members(const Snapshot &all)
    {
        Snapshot kept;
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (BackupMembers::isMember(it.key()) && !it.value().startsWith("link -> "))
                kept.insert(it.key(), it.value());
        return kept;
    }

private slots:
    void cleanup() { Restore::stopAtStepForTesting(-1); }

    // Backup, delete the data, restore: the same bytes in every member; the strangers are
    // neither packed nor touched.
    void roundTripGivesTheSameFolder()
    {
        ProgramFolder folder({u"一"_s, u"二"_s, u"人"_s});
        fillFamily(folder);
        addStrangers(folder);
        const Snapshot before = snapshot(folder.path());
        QTemporaryDir elsewhere;
        const QString archive = elsewhere.filePath(u"backup.tar.gz"_s);
        int calls = 0;
        const Backup::Result made = Backup::write(archive, {}, [&calls](qint64, qint64) { ++calls; });
        QVERIFY2(made.ok(), qPrintable(made.error));
        QCOMPARE(made.members, 16);
        QCOMPARE(made.characters, 3);
        QCOMPARE(made.recordings, 3);
        QVERIFY(calls > 0);

        const Restore::Preview preview = Restore::inspect(archive);
        QVERIFY2(preview.ok(), qPrintable(preview.refusal));
        QCOMPARE(preview.manifest.characters, 3);
        QCOMPARE(preview.manifest.recordings, 3);
        QCOMPARE(preview.manifest.children, 2);

        for (const QString &entry : BackupMembers::topEntries({folder.path()}))
            QVERIFY(QFileInfo(folder.path() + u'/' + entry).isDir()
                            ? QDir(folder.path() + u'/' + entry).removeRecursively()
                            : QFile::remove(folder.path() + u'/' + entry));
        const Restore::Result restored = Restore::restore(archive);
        QVERIFY2(restored.ok(), qPrintable(restored.error));
        const Snapshot after = snapshot(folder.path());
        QCOMPARE(members(after), members(before));
        QCOMPARE(after.value(u"tolvani"_s), before.value(u"tolvani"_s));
        QCOMPARE(after.value(u"Tolvani.lock"_s), before.value(u"Tolvani.lock"_s));
        QVERIFY2(!after.contains(u".tolvani-restore-new"_s) && !after.contains(u".tolvani-restore-old"_s),
                 "the restore's own folders are left behind");
    }

    // Every entry of the data folder's table that is marked for the backup is in it, and no other:
    // a file added to the table is backed up without a word more.
    void backsUpWhatTheTableMarks()
    {
        ProgramFolder folder({u"一"_s});
        QStringList expected{BackupMembers::prefix() + BackupMembers::manifestName()};
        for (const DataFiles::Entry &entry : DataFiles::table) {
            const QString name = entry.kind == DataFiles::Kind::ChildFile ? entry.name.toString().arg(7)
                    : entry.kind == DataFiles::Kind::Folder               ? entry.name + u"/七.wav"_s
                                                                          : entry.name.toString();
            if (entry.role != DataFiles::Role::List)
                QVERIFY(writeFile(folder.path() + u'/' + name,
                                  entry.kind == DataFiles::Kind::Folder ? toneBytes() : "7\n"));
            if (entry.backedUp)
                expected << BackupMembers::prefix() + name;
        }
        expected.sort();
        QTemporaryDir elsewhere;
        const QString archive = elsewhere.filePath(u"backup.tar.gz"_s);
        const Backup::Result made = Backup::write(archive);
        QVERIFY2(made.ok(), qPrintable(made.error));
        QCOMPARE(archiveMembers(archive), expected);
    }

    // The parent's word recordings (小猫 for 猫) go into a backup and come back whole with a
    // restore; they count as no character's recording.
    void wordRecordingsRoundTrip()
    {
        ProgramFolder folder({u"一"_s, u"人"_s});
        QVERIFY(folder.addTones({u"一"_s, u"人"_s}));
        const QString word = SoundLibrary::wordPath(u"人"_s);
        QCOMPARE(QFileInfo(word).fileName(), u"人.word.wav"_s);
        QVERIFY(writeFile(word, toneBytes()));
        QVERIFY(BackupMembers::isMember(u"sound/人.word.wav"_s));
        QTemporaryDir elsewhere;
        const QString archive = elsewhere.filePath(u"backup.tar.gz"_s);
        const Backup::Result made = Backup::write(archive);
        QVERIFY2(made.ok(), qPrintable(made.error));
        QCOMPARE(made.recordings, 2);
        const Restore::Preview preview = Restore::inspect(archive);
        QVERIFY2(preview.ok(), qPrintable(preview.refusal));
        QCOMPARE(preview.counts.recordings, 2);

        QVERIFY(QFile::remove(word));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.dbf"_s, listOfOne));
        const Restore::Result restored = Restore::restore(archive);
        QVERIFY2(restored.ok(), qPrintable(restored.error));
        QCOMPARE(snapshot(folder.path()).value(u"sound/人.word.wav"_s), toneBytes());
        QCOMPARE(ListFile::read(ListFile::path()).characters, (QStringList{u"一"_s, u"人"_s}));
    }

    // A character's other voices and the file naming them go into a backup and come back whole
    // with a restore; the voices count as no character's recording.
    void voicesRoundTrip()
    {
        ProgramFolder folder({u"一"_s, u"人"_s});
        QVERIFY(folder.addTones({u"一"_s, u"人"_s}));
        const QString second = Voices::path(u"人"_s, 2);
        const QString third = Voices::path(u"人"_s, 3);
        QVERIFY(writeFile(second, toneBytes()));
        QVERIFY(writeFile(third, toneBytes()));
        QVERIFY(Voices::save({{{2, u"奶奶"_s}, {3, u"老师"_s}}, 3}).isEmpty());
        const Snapshot before = snapshot(folder.path());
        QTemporaryDir elsewhere;
        const QString archive = elsewhere.filePath(u"backup.tar.gz"_s);
        const Backup::Result made = Backup::write(archive);
        QVERIFY2(made.ok(), qPrintable(made.error));
        QCOMPARE(made.recordings, 2);
        const Restore::Preview preview = Restore::inspect(archive);
        QVERIFY2(preview.ok(), qPrintable(preview.refusal));
        QCOMPARE(preview.counts.recordings, 2);

        QVERIFY(QFile::remove(second) && QFile::remove(third));
        QVERIFY(QFile::remove(folder.path() + u'/' + Voices::fileName()));
        const Restore::Result restored = Restore::restore(archive);
        QVERIFY2(restored.ok(), qPrintable(restored.error));
        QCOMPARE(members(snapshot(folder.path())), members(before));
        QCOMPARE(Voices::of(u"人"_s), (QList<int>{1, 2, 3}));
        QCOMPARE(Voices::load().play, 3);
    }

    // A restore over a folder with other data replaces it: members the backup does not hold are gone.
    void restoreReplacesTheWholeData()
    {
        QTemporaryDir elsewhere;
        const QString archive = elsewhere.filePath(u"backup.tar.gz"_s);
        Snapshot backedUp;
        {
            ProgramFolder folder({u"一"_s});
            QVERIFY(folder.addTones({u"一"_s}));
            backedUp = members(snapshot(folder.path()));
            QVERIFY(Backup::write(archive).ok());
        }
        ProgramFolder folder({u"二"_s, u"三"_s});
        QVERIFY(folder.addTones({u"二"_s, u"三"_s}));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.progress"_s, "二 1 2026-12-01 0 0\n"));
        QVERIFY2(Restore::restore(archive).ok(), "restore failed");
        QCOMPARE(members(snapshot(folder.path())), backedUp);
    }

    void backupWithoutAListIsRefused()
    {
        ProgramFolder folder;
        QFile::remove(ListFile::path());
        QTemporaryDir elsewhere;
        const Backup::Result made = Backup::write(elsewhere.filePath(u"b.tar.gz"_s));
        QVERIFY(!made.ok());
        QVERIFY(!QFileInfo::exists(elsewhere.filePath(u"b.tar.gz"_s)));
    }

    // A backup's file inside the data folder, or reached through a link into it, would replace a
    // file of the family: it is refused before anything is written, and nothing changes.
    void backupIntoTheDataFolderIsRefused_data()
    {
        QTest::addColumn<QString>("target"); // in the folder ("@/…"), or a link outside to "link"
        QTest::addColumn<QString>("link");   // where the link leads; "@" is the data folder
        QTest::newRow("over a recording") << u"@/sound/一.wav"_s << QString();
        QTest::newRow("over the list") << u"@/Tolvani.dbf"_s << QString();
        QTest::newRow("a new file in the folder") << u"@/family.tar.gz"_s << QString();
        QTest::newRow("a new file in a subfolder") << u"@/sound/game/b.tar.gz"_s << QString();
        QTest::newRow("link to the list") << u"b.tar.gz"_s << u"@/Tolvani.dbf"_s;
        QTest::newRow("relative link to the list") << u"b.tar.gz"_s << u"../data/Tolvani.dbf"_s;
        QTest::newRow("link to a recording") << u"b.tar.gz"_s << u"@/sound/一.wav"_s;
        QTest::newRow("dangling link into the folder") << u"b.tar.gz"_s << u"@/new.tar.gz"_s;
        QTest::newRow("through a link to the folder") << u"in/b.tar.gz"_s << u"@"_s;
    }
    void backupIntoTheDataFolderIsRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, link);
        QTemporaryDir sandbox;
        const QString data = sandbox.filePath(u"data"_s);
        const QString outside = sandbox.filePath(u"outside"_s);
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(writeFile(data + u"/Tolvani.dbf"_s, listOfOne));
        QVERIFY(writeFile(data + u"/sound/一.wav"_s, toneBytes()));
        QVERIFY(QDir().mkpath(data + u"/sound/game"_s));
        const auto resolve = [&data](QString path) { return path.replace(u'@', data); };
        QString archive = target.startsWith(u'@') ? resolve(target) : outside + u'/' + target;
        if (!link.isEmpty())
            QVERIFY(QFile::link(resolve(link), outside + u'/' + target.section(u'/', 0, 0)));
        const Snapshot before = snapshot(sandbox.path());

        const Backup::Result made = Backup::write(archive, data);
        QVERIFY(!made.ok());
        QVERIFY2(made.error.contains(u"数据文件夹"_s), qPrintable(made.error));
        QCOMPARE(snapshot(sandbox.path()), before);
    }

    // A backup that cannot be written says why in the parent's words: a missing folder, a full
    // disk, a read-only disk (real ones: a small file system of its own), never "未知错误".
    void backupFailureSaysWhy_data()
    {
        QTest::addColumn<QString>("disk"); // "full", "read-only", or empty: no disk of its own
        QTest::addColumn<QString>("why");
        QTest::newRow("missing folder") << QString() << u"不存在"_s;
        QTest::newRow("full disk") << u"full"_s << u"磁盘已满"_s;
        QTest::newRow("read-only disk") << u"read-only"_s << u"只读"_s;
    }
    void backupFailureSaysWhy()
    {
        QFETCH(QString, disk);
        QFETCH(QString, why);
        ProgramFolder folder({u"一"_s, u"二"_s});
        // Recordings of noise, which gzip cannot make smaller than the small disk.
        QByteArray noise = toneBytes();
        QRandomGenerator random(7);
        for (int i = 0; i < 64 * 1024; ++i)
            noise.append(char(random.bounded(256)));
        QVERIFY(writeFile(folder.soundPath(u"一"_s), noise));
        QVERIFY(writeFile(folder.soundPath(u"二"_s), noise));
        QTemporaryDir elsewhere;
        QString archive = elsewhere.filePath(u"no/such/folder/b.tar.gz"_s);
        std::optional<SmallDisk> small;
        if (!disk.isEmpty()) {
            small.emplace(elsewhere.filePath(u"disk"_s));
            if (!small->mounted())
                QSKIP("no small disk of its own can be mounted here");
            archive = elsewhere.filePath(u"disk/b.tar.gz"_s);
            if (disk == u"full"_s)
                small->fill();
            else
                QVERIFY(small->makeReadOnly());
        }
        const Backup::Result made = Backup::write(archive);
        QVERIFY(!made.ok());
        QVERIFY2(made.error.contains(why) && !made.error.contains(u"未知错误"_s), qPrintable(made.error));
        QVERIFY2(!QFileInfo::exists(archive), "a half backup is left under the parent's name");
    }

    // Each hostile archive is refused whole, naming why, with nothing written anywhere.
    void hostileArchiveIsRefused_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("why");
        QTest::addColumn<int>("memberLimit");

        const Member list = file(u"Tolvani/Tolvani.dbf"_s, listOfOne);
        const auto with = [&list](const Member &hostile) { return tarGz({list, hostile}); };
        QTest::newRow("absolute path") << with(file(u"/tmp/Tolvani.dbf"_s, "x")) << u"绝对路径"_s << 0;
        QTest::newRow("absolute Windows path") << with(file(u"C:/Tolvani.dbf"_s, "x")) << u"绝对路径"_s << 0;
        QTest::newRow("dot dot") << with(file(u"Tolvani/../Tolvani.dbf"_s, "x")) << u".."_s << 0;
        QTest::newRow("dot dot deep") << with(file(u"Tolvani/sound/../../../x.wav"_s, "x")) << u".."_s << 0;
        QTest::newRow("symbolic link") << with(special(u"Tolvani/sound/二.wav"_s, AE_IFLNK, u"/etc/passwd"_s))
                                       << u"链接"_s << 0;
        QTest::newRow("hard link") << with(special(u"Tolvani/sound/二.wav"_s, AE_IFREG, u"Tolvani/Tolvani.dbf"_s, true))
                                   << u"链接"_s << 0;
        QTest::newRow("character device") << with(special(u"Tolvani/sound/二.wav"_s, AE_IFCHR)) << u"设备或管道"_s << 0;
        QTest::newRow("block device") << with(special(u"Tolvani/sound/二.wav"_s, AE_IFBLK)) << u"设备或管道"_s << 0;
        QTest::newRow("fifo") << with(special(u"Tolvani/Tolvani.progress"_s, AE_IFIFO)) << u"设备或管道"_s << 0;
        QTest::newRow("outside the prefix") << with(file(u"Tolvani.dbf"_s, "x")) << u"不是 Tolvani 会写的"_s << 0;
        QTest::newRow("unknown file") << with(file(u"Tolvani/autostart.sh"_s, "x")) << u"不是 Tolvani 会写的"_s << 0;
        QTest::newRow("the lock") << with(file(u"Tolvani/Tolvani.lock"_s, "x")) << u"不是 Tolvani 会写的"_s << 0;
        QTest::newRow("hidden recording")
                << with(file(u"Tolvani/sound/.deleted/二.wav"_s, "x")) << u"不是 Tolvani 会写的"_s << 0;
        QTest::newRow("not a wave file") << with(file(u"Tolvani/sound/二.exe"_s, "x")) << u"不是 Tolvani 会写的"_s << 0;
        QTest::newRow("unknown folder") << with(special(u"Tolvani/bin/"_s, AE_IFDIR)) << u"不是 Tolvani 会写的"_s << 0;
        QTest::newRow("duplicated name") << tarGz({list, file(u"Tolvani/Tolvani.dbf"_s, listOfOne)}) << u"不止一次"_s
                                         << 0;
        QTest::newRow("member over the limit")
                << with(file(u"Tolvani/sound/二.wav"_s, QByteArray(65 * 1024 * 1024, 'a') + "b")) << u"超过 64 MB"_s
                << 0;
        const QByteArray tone = toneBytes();
        QTest::newRow("too many members")
                << tarGz({list, file(u"Tolvani/sound/二.wav"_s, tone), file(u"Tolvani/sound/三.wav"_s, tone)})
                << u"超过 2 个"_s << 2;
        QTest::newRow("expansion beyond the ratio")
                << with(file(u"Tolvani/sound/二.wav"_s, QByteArray(40 * 1024 * 1024, '\0'))) << u"倍以上"_s << 0;
        QTest::newRow("no manifest") << tarGz({list}, false) << u"清单"_s << 0;
        Member unlisted = file(u"Tolvani/sound/二.wav"_s, tone);
        unlisted.inManifest = false;
        QTest::newRow("member not in the manifest") << with(unlisted) << u"对不上"_s << 0;
        QTest::newRow("not an archive") << QByteArray("just some text, not a tar.gz") << u"不是 Tolvani 能读"_s << 0;
        // Members the program's own readers cannot read: the list it could not start with, a
        // memory, the children, a history, a recording, settings that are no text.
        QTest::newRow("garbage list") << tarGz({file(u"Tolvani/Tolvani.dbf"_s, "PK\x03\x04 not a list\n")})
                                      << u"字表读不出来"_s << 0;
        QTest::newRow("list of a character beyond the basic plane")
                << tarGz({file(u"Tolvani/Tolvani.dbf"_s, "19968\r\n99999\r\n")}) << u"字表读不出来"_s << 0;
        QTest::newRow("garbage memory") << with(file(u"Tolvani/Tolvani.child-1.progress"_s, "\x7f\x45LF garbage\n"))
                                        << u"Tolvani.child-1.progress”读不出来"_s << 0;
        QTest::newRow("garbage old memory")
                << with(file(u"Tolvani/Tolvani.progress"_s, "19968 9 9 9 9\n")) << u"Tolvani.progress”读不出来"_s << 0;
        QTest::newRow("garbage children")
                << with(file(u"Tolvani/Tolvani.children"_s, "x elephant\n")) << u"Tolvani.children”读不出来"_s << 0;
        QTest::newRow("garbage history") << with(
                file(u"Tolvani/Tolvani.child-1.history"_s, "garbage\nmore garbage\nand more\n"))
                                         << u"Tolvani.child-1.history”读不出来"_s << 0;
        QTest::newRow("recording that is no wave file")
                << with(file(u"Tolvani/sound/二.wav"_s, "RIFF but nothing else")) << u"不是 Tolvani 能放的录音"_s << 0;
        QTest::newRow("prepared sound that is no wave file")
                << with(file(u"Tolvani/sound/game/happy.wav"_s, QByteArray(4096, 'x'))) << u"不是 Tolvani 能放的录音"_s
                << 0;
        QTest::newRow("voices that name a path")
                << with(file(u"Tolvani/Tolvani.voices"_s, "2\t../../x\n")) << u"Tolvani.voices”读不出来"_s << 0;
        QTest::newRow("settings that are no text")
                << with(file(u"Tolvani/Tolvani.ini"_s, QByteArray("[child]\0mode=true\n", 19)))
                << u"Tolvani.ini”读不出来"_s << 0;
        // Found: settings larger than the program reads were restored, and then read as none and
        // never saved again.
        QTest::newRow("settings larger than the program reads")
                << with(file(u"Tolvani/Tolvani.ini"_s, "[child]\nmode=true\n" + QByteArray(100 * 1024, '\n')))
                << u"Tolvani.ini”比 Tolvani 能读的大"_s << 0;
        QTest::newRow("cut short") << with(file(u"Tolvani/sound/二.wav"_s, QByteArray(200000, 'x'))).left(300)
                                   << u"损坏"_s << 0;
    }
    void hostileArchiveIsRefused()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, why);
        QFETCH(int, memberLimit);
        QTemporaryDir sandbox; // the data folder and the archive, so that any write shows
        const QString data = sandbox.filePath(u"data"_s);
        QVERIFY(writeFile(data + u"/Tolvani.dbf"_s, "20108\r\n")); // 二
        QVERIFY(writeFile(data + u"/sound/二.wav"_s, "the parent's voice"));
        QVERIFY(writeFile(sandbox.filePath(u"hostile.tar.gz"_s), archive));
        Restore::Limits limits;
        if (memberLimit > 0)
            limits.members = memberLimit;
        const Snapshot before = snapshot(sandbox.path());

        const Restore::Preview preview = Restore::inspect(sandbox.filePath(u"hostile.tar.gz"_s), limits);
        QVERIFY2(preview.refusal.contains(why), qPrintable(u"refused with: "_s + preview.refusal));
        static const QRegularExpression english(u"[A-Za-z]{3,} [A-Za-z]{3,}"_s);
        QVERIFY2(!preview.refusal.contains(english), qPrintable(u"libarchive's English: "_s + preview.refusal));
        const Restore::Result result = Restore::restore(sandbox.filePath(u"hostile.tar.gz"_s), data, {}, limits);
        QVERIFY2(result.error.contains(why), qPrintable(u"restore said: "_s + result.error));
        QCOMPARE(snapshot(sandbox.path()), before);
        // The same archive as a lesson pack: refused whole by the import, nothing written.
        const Pack::Imported imported = Pack::import(sandbox.filePath(u"hostile.tar.gz"_s), data, limits);
        QVERIFY2(!imported.ok() && !imported.error.contains(english), qPrintable(u"import said: "_s + imported.error));
        QCOMPARE(snapshot(sandbox.path()), before);
        QVERIFY2(!QFileInfo::exists(u"/tmp/Tolvani.dbf"_s), "an absolute member was written");
    }

    // A restore cut short at each of its steps (every folder made, member unpacked, rename, mark
    // and delete), in a real folder on the disk and on a RAM disk: a failing step puts the old
    // data back at once (or, after the swap, leaves the restored data); a kill at any step, and
    // then a kill of the next start's recovery at any of its steps, leaves after one more
    // recovery the old family or the restored one, byte for byte, never a mix. The parent is
    // told once.
    void restoreCutShortAtEveryStep_data()
    {
        QTest::addColumn<QString>("place"); // empty: the temporary folder on the disk
        QTest::addColumn<bool>("kill");
        const QStringList places = {QString(), u"/dev/shm"_s};
        for (const QString &place : places) {
            if (!place.isEmpty() && !QFileInfo(place).isDir())
                continue;
            const char *where = place.isEmpty() ? "disk" : "RAM disk";
            QTest::addRow("%s, failing step", where) << place << false;
            QTest::addRow("%s, kill", where) << place << true;
        }
    }
    void restoreCutShortAtEveryStep()
    {
        QFETCH(QString, place);
        QFETCH(bool, kill);
        // The backup: a family of its own, with entries the old family lacks (a third child, a
        // recording of 三) and lacking some it has (the settings, the readings, the pinyin).
        QTemporaryDir elsewhere;
        const QString archive = elsewhere.filePath(u"backup.tar.gz"_s);
        {
            ProgramFolder family({u"一"_s, u"三"_s});
            QVERIFY(family.addTones({u"一"_s, u"三"_s}));
            QVERIFY(family.addGameSounds());
            QVERIFY(writeFile(family.path() + u"/Tolvani.children"_s, "3 panda 小三\n"));
            QVERIFY(writeFile(family.path() + u"/Tolvani.child-3.progress"_s, "19968 2 1 0 2026-12-01\n"));
            QVERIFY(writeFile(family.path() + u"/Tolvani.child-3.history"_s, "2026-12-01T10:00:00 19968 r 900 2\n"));
            QVERIFY(Backup::write(archive).ok());
        }
        const QString base = place.isEmpty() ? QDir::tempPath() : place;
        // Every folder of the test on the same file system, so that one is renamed into place.
        const QByteArray oldTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(base));
        const auto back
                = qScopeGuard([&] { oldTemporary.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTemporary); });
        // The old family, laid afresh for each cut.
        const auto layOld = [this](const QString &root) {
            ProgramFolder folder({u"二"_s});
            fillFamily(folder);
            addStrangers(folder);
            QDir(root).removeRecursively();
            return QDir().rename(folder.path(), root);
        };
        QTemporaryDir work(base + u"/tolvani-cut-XXXXXX"_s);
        QVERIFY(work.isValid());
        const QString root = work.filePath(u"family"_s);
        QVERIFY(layOld(root));
        const Snapshot old = snapshot(root);
        const Restore::Result whole = Restore::restore(archive, root);
        QVERIFY2(whole.ok(), qPrintable(whole.error));
        const int steps = Restore::stepsForTesting();
        const Snapshot restored = snapshot(root);
        QVERIFY(restored != old);
        const auto wholeFamily = [&](const QString &when) {
            const Snapshot now = snapshot(root);
            return now == old || now == restored ? QString() : when + u": a mix of the old and the restored family"_s;
        };

        int recoverySteps = 0;
        for (int step = 0; step < steps; ++step) {
            QVERIFY(layOld(root));
            Restore::stopAtStepForTesting(step, kill ? Restore::Stop::AsKill : Restore::Stop::AsFailure);
            const Restore::Result cut = Restore::restore(archive, root);
            Restore::stopAtStepForTesting(-1);
            if (!kill) {
                // Before the swap's last mark the restore fails and the old family is back; after
                // it the restore has succeeded, and what is left is cleared at the next start.
                if (!cut.ok())
                    QVERIFY2(snapshot(root) == old, qPrintable(u"failing step %1: %2"_s.arg(step).arg(cut.error)));
                QVERIFY2(Restore::recover(root).error.isEmpty(), "the recovery failed");
                QVERIFY2(snapshot(root) == (cut.ok() ? restored : old), qPrintable(u"failing step %1"_s.arg(step)));
                continue;
            }
            QVERIFY(!cut.ok());
            const bool left = QFileInfo::exists(root + u"/.tolvani-restore-new"_s)
                    || QFileInfo::exists(root + u"/.tolvani-restore-old"_s);
            // The next start is killed too, at each step of its recovery, then the one after runs.
            Restore::stopAtStepForTesting(-1);
            const Restore::Recovery first = Restore::recover(root);
            const int stepsOfRecovery = Restore::stepsForTesting();
            QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
            const QString error = wholeFamily(u"kill at step %1"_s.arg(step));
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY2(first.message().isEmpty() != left,
                     qPrintable(u"kill at step %1: the parent is not told"_s.arg(step)));
            QVERIFY2(Restore::recover(root).message().isEmpty(), "the parent is told twice");
            const Snapshot settled = snapshot(root);
            // On the disk each step waits for it: the recovery's steps are cut on the RAM disk.
            for (int again = 0; again < (place.isEmpty() ? 0 : stepsOfRecovery); ++again) {
                QVERIFY(layOld(root));
                Restore::stopAtStepForTesting(step, Restore::Stop::AsKill);
                Restore::restore(archive, root);
                Restore::stopAtStepForTesting(again, Restore::Stop::AsKill);
                Restore::recover(root);
                Restore::stopAtStepForTesting(-1);
                QVERIFY2(Restore::recover(root).error.isEmpty(), "the recovery after a killed one failed");
                QVERIFY2(
                        snapshot(root) == settled,
                        qPrintable(u"kill at step %1, then the recovery killed at its step %2"_s.arg(step).arg(again)));
                ++recoverySteps;
            }
        }
        qInfo("%d steps of a restore cut, %d steps of recoveries cut", steps, recoverySteps);
    }

    // A backup without the prepared sounds (pinyin, game) keeps the family's own: no restore
    // leaves the pinyin boards or the game silent.
    void preparedSoundsTheBackupLacksAreKept()
    {
        QTemporaryDir elsewhere;
        const QString archive = elsewhere.filePath(u"backup.tar.gz"_s);
        QVERIFY(writeFile(
                archive,
                tarGz({file(u"Tolvani/Tolvani.dbf"_s, listOfOne), file(u"Tolvani/sound/一.wav"_s, toneBytes())})));
        ProgramFolder folder({u"二"_s});
        fillFamily(folder);
        const Snapshot before = snapshot(folder.path());
        const Restore::Result result = Restore::restore(archive);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const Snapshot after = snapshot(folder.path());
        for (const QString &prepared : {u"sound/shengmu/b1.wav"_s, u"sound/yunmu/ü1.wav"_s, u"sound/game/happy.wav"_s})
            QVERIFY2(after.value(prepared) == before.value(prepared), qPrintable(prepared + u" is gone"_s));
        QCOMPARE(folder.list(), QStringList{u"一"_s});
        QVERIFY(!after.contains(u"sound/二.wav"_s));
    }

    // What the parent is shown is counted from the archive's members, not its manifest's claims.
    void countsAreTheArchives()
    {
        QTemporaryDir elsewhere;
        const QString archive = elsewhere.filePath(u"backup.tar.gz"_s);
        QVERIFY(writeFile(archive,
                          tarGz({file(u"Tolvani/Tolvani.dbf"_s, "19968\r\n20108\r\n"),
                                 file(u"Tolvani/sound/一.wav"_s, toneBytes()),
                                 file(u"Tolvani/sound/game/happy.wav"_s, toneBytes()),
                                 file(u"Tolvani/Tolvani.children"_s, "1 cat 宝宝\n2 dog 贝贝\n")},
                                true, "characters 20\nrecordings 20\nchildren 5\n")));
        ProgramFolder folder({u"二"_s});
        const Restore::Preview preview = Restore::inspect(archive);
        QVERIFY2(preview.ok(), qPrintable(preview.refusal));
        const MemberChecks::Counts counted{2, 1, 2};
        QCOMPARE(preview.counts, counted);
        const Restore::Result result = Restore::restore(archive);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.counts, counted);
    }

    // A kill while unpacking, before anything was swapped: the old data stands, the half-unpacked
    // folder goes.
    void recoverAfterAKillWhileUnpacking()
    {
        ProgramFolder folder({u"一"_s}, {u"一"_s});
        const Snapshot old = snapshot(folder.path());
        QVERIFY(writeFile(folder.path() + u"/.tolvani-restore-new/sound/二.wav"_s, "half"));
        QVERIFY(Restore::recover().error.isEmpty());
        QCOMPARE(snapshot(folder.path()), old);
    }

    // A kill after the swap but before the old data was removed keeps the new data.
    void recoverAfterTheSwapKeepsTheNewData()
    {
        QTemporaryDir elsewhere;
        const QString archive = elsewhere.filePath(u"backup.tar.gz"_s);
        ProgramFolder folder({u"一"_s});
        QVERIFY(folder.addTones({u"一"_s}));
        const Snapshot backedUp = members(snapshot(folder.path()));
        QVERIFY(Backup::write(archive).ok());
        folder.writeList({u"二"_s});
        QVERIFY(writeFile(folder.path() + u"/.tolvani-restore-old/Tolvani.dbf"_s, "old"));
        QVERIFY(writeFile(folder.path() + u"/.tolvani-restore-old/.swapped"_s, ""));
        QVERIFY(Restore::recover().error.isEmpty());
        QCOMPARE(folder.list(), QStringList{u"二"_s});
        QVERIFY(!QFileInfo::exists(folder.path() + u"/.tolvani-restore-old"_s));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
