#include "backup/backup.h"
#include "backup/members.h"
#include "backup/restore.h"
#include "data/progressfile.h"
#include "support/programfolder.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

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

// One member of a hand-made archive.
struct Member
{
    QString name;
    QByteArray bytes;
    mode_t type = AE_IFREG;
    QString link; // a symbolic link's target, or a hard link's
    bool hardLink = false;
    bool inManifest = true; // a regular member under Tolvani/ is listed in the manifest
};

Member file(const QString &name, const QByteArray &bytes)
{
    return {name, bytes, AE_IFREG, {}, false, true};
}

Member special(const QString &name, mode_t type, const QString &link = {}, bool hardLink = false)
{
    return {name, {}, type, link, hardLink, true};
}

// A tar.gz of the members, followed by a manifest that lists the regular ones correctly, so that
// an archive is refused for the member a case is about.
QByteArray tarGz(const QList<Member> &members, bool withManifest = true)
{
    QByteArray out;
    archive *a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    archive_write_open2(
            a, &out, nullptr,
            [](archive *, void *sink, const void *buffer, size_t length) -> la_ssize_t {
                static_cast<QByteArray *>(sink)->append(static_cast<const char *>(buffer), qsizetype(length));
                return la_ssize_t(length);
            },
            nullptr, nullptr);
    QByteArray manifest = "tolvani-backup 1\nversion 1.0.0\ndate 2026-12-01T10:00:00Z\ncharacters 1\n";
    const auto add = [a](const Member &member) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, member.name.toUtf8().constData());
        archive_entry_set_filetype(entry, member.type);
        archive_entry_set_perm(entry, 0644);
        if (member.hardLink)
            archive_entry_set_hardlink_utf8(entry, member.link.toUtf8().constData());
        else if (member.type == AE_IFLNK)
            archive_entry_set_symlink_utf8(entry, member.link.toUtf8().constData());
        archive_entry_set_size(entry, member.type == AE_IFREG && !member.hardLink ? member.bytes.size() : 0);
        archive_write_header(a, entry);
        if (member.type == AE_IFREG && !member.hardLink)
            archive_write_data(a, member.bytes.constData(), size_t(member.bytes.size()));
        archive_entry_free(entry);
    };
    for (const Member &member : members) {
        add(member);
        if (member.type == AE_IFREG && !member.hardLink && member.inManifest && member.name.startsWith(u"Tolvani/"_s))
            manifest += "member " + QCryptographicHash::hash(member.bytes, QCryptographicHash::Sha256).toHex() + ' '
                    + QByteArray::number(member.bytes.size()) + ' ' + member.name.mid(8).toUtf8() + '\n';
    }
    if (withManifest)
        add(file(u"Tolvani/manifest.txt"_s, manifest));
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

const QByteArray listOfOne = QByteArrayLiteral("19968\r\n"); // 一

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
        QVERIFY(writeFile(folder.path() + u"/Tolvani.progress"_s, "一 3 2026-12-01 4 1\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.ini"_s, "[child]\nmode=true\n"));
        // Two children, each with a memory, one with a history; a reading the parent chose.
        QVERIFY(writeFile(folder.path() + u"/Tolvani.children"_s, "1 cat 宝宝\n2 dog 贝贝\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.child-1.progress"_s, "19968 3 4 1 2026-12-01\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.child-1.history"_s, "2026-12-01T10:00:00 19968 r 900 3\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.child-2.progress"_s, "20108 1 0 1 2026-12-02\n"));
        QVERIFY(writeFile(folder.path() + u"/Tolvani.readings"_s, "只 zhī\n"));
        QVERIFY(writeFile(folder.path() + u"/sound/shengmu/b1.wav"_s, "initial b"));
        QVERIFY(writeFile(folder.path() + u"/sound/yunmu/ü1.wav"_s, "final ü"));
        QVERIFY(writeFile(folder.path() + u"/sound/game/happy.wav"_s, "happy"));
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
    void cleanup() { Restore::stopAfterRenamesForTesting(-1); }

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
        QCOMPARE(made.members, 14);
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
        QTest::newRow("too many members")
                << tarGz({list, file(u"Tolvani/sound/二.wav"_s, "2"), file(u"Tolvani/sound/三.wav"_s, "3")})
                << u"超过 2 个"_s << 2;
        QTest::newRow("expansion beyond the ratio")
                << with(file(u"Tolvani/sound/二.wav"_s, QByteArray(40 * 1024 * 1024, '\0'))) << u"倍以上"_s << 0;
        QTest::newRow("no manifest") << tarGz({list}, false) << u"清单"_s << 0;
        Member unlisted = file(u"Tolvani/sound/二.wav"_s, "2");
        unlisted.inManifest = false;
        QTest::newRow("member not in the manifest") << with(unlisted) << u"对不上"_s << 0;
        QTest::newRow("not an archive") << QByteArray("just some text, not a tar.gz") << u"不是 Tolvani 能读"_s << 0;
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
        const Restore::Result result = Restore::restore(sandbox.filePath(u"hostile.tar.gz"_s), data, {}, limits);
        QVERIFY2(result.error.contains(why), qPrintable(u"restore said: "_s + result.error));
        QCOMPARE(snapshot(sandbox.path()), before);
        QVERIFY2(!QFileInfo::exists(u"/tmp/Tolvani.dbf"_s), "an absolute member was written");
    }

    // A rename that fails anywhere in the swap puts the old data back; a kill anywhere in it
    // leaves, after the next start's recover(), the old or the new data whole.
    void swapCutShort_data()
    {
        QTest::addColumn<int>("renames");
        QTest::addColumn<bool>("kill");
        // The old folder has four entries to set aside, the backup three to move in.
        for (int renames = 0; renames <= 6; ++renames) {
            QTest::addRow("failure after %d renames", renames) << renames << false;
            QTest::addRow("kill after %d renames", renames) << renames << true;
        }
    }
    void swapCutShort()
    {
        QFETCH(int, renames);
        QFETCH(bool, kill);
        QTemporaryDir elsewhere;
        const QString archive = elsewhere.filePath(u"backup.tar.gz"_s);
        Snapshot backedUp;
        {
            ProgramFolder folder({u"一"_s});
            QVERIFY(folder.addTones({u"一"_s}));
            QVERIFY(writeFile(folder.path() + u"/Tolvani.progress"_s, "一 2 2026-12-01 1 0\n"));
            backedUp = members(snapshot(folder.path()));
            QVERIFY(Backup::write(archive).ok());
        }
        ProgramFolder folder({u"二"_s});
        fillFamily(folder);
        const Snapshot old = snapshot(folder.path());

        Restore::stopAfterRenamesForTesting(renames, kill ? Restore::Stop::AsKill : Restore::Stop::AsFailure);
        const Restore::Result result = Restore::restore(archive);
        Restore::stopAfterRenamesForTesting(-1);
        QVERIFY(!result.ok());
        if (!kill) {
            QCOMPARE(snapshot(folder.path()), old);
            return;
        }
        QVERIFY2(Restore::recover().isEmpty(), "recover failed");
        const Snapshot after = snapshot(folder.path());
        QVERIFY2(after == old || members(after) == backedUp, "the data folder is a mix of old and new");
    }

    // A kill while unpacking, before anything was swapped: the old data stands, the half-unpacked
    // folder goes.
    void recoverAfterAKillWhileUnpacking()
    {
        ProgramFolder folder({u"一"_s}, {u"一"_s});
        const Snapshot old = snapshot(folder.path());
        QVERIFY(writeFile(folder.path() + u"/.tolvani-restore-new/sound/二.wav"_s, "half"));
        QVERIFY(Restore::recover().isEmpty());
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
        QVERIFY(Restore::recover().isEmpty());
        QCOMPARE(folder.list(), QStringList{u"二"_s});
        QVERIFY(!QFileInfo::exists(folder.path() + u"/.tolvani-restore-old"_s));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
