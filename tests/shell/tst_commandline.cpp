// The command-line forms, run as the real executable in a portable folder of its own with no
// display: one line of result, and a non-zero status with the reason on failure.
#include "backup/pack.h"
#include "backup/restore.h"
#include "data/characterpictures.h"
#include "data/listfile.h"
#include "data/pinyintable.h"
#include "support/checksums.h"

#include <QDataStream>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Locale = QMap<QString, QString>; // LANG and LC_* for the program

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

}

class TestCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program;

    // locale: the LANG and LC_* the program runs under, none inherited; empty: the test's own.
    Run run(const QStringList &arguments, const QMap<QString, QString> &locale = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
            environment.remove(name);
        if (!locale.isEmpty()) {
            for (const QString &name : environment.keys())
                if (name == u"LANG"_s || name == u"LANGUAGE"_s || name.startsWith(u"LC_"_s))
                    environment.remove(name);
            for (auto it = locale.cbegin(); it != locale.cend(); ++it)
                environment.insert(it.key(), it.value());
        }
        environment.insert(u"HOME"_s, m_dir.filePath(u"home"_s)); // never the real user's data folder
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_dir.path());
        process.start(m_program, arguments);
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
    QString data() const { return m_dir.filePath(u"program"_s); }

    // The text of a PDF of the test's folder, as a reader finds it.
    QString pdfText(const QString &pdf) const
    {
        QProcess process;
        process.start(u"pdftotext"_s, {m_dir.filePath(pdf), u"-"_s});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private slots:
    // A portable program folder: the executable beside a copy of the shipped data.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_program = data() + u"/tolvani"_s;
        QVERIFY(QDir().mkpath(data()));
        QVERIFY(QFile::copy(QStringLiteral(TOLVANI_EXECUTABLE), m_program));
        QDirIterator it(QStringLiteral(TOLVANI_DATA_DIR), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = data() + u'/' + QDir(QStringLiteral(TOLVANI_DATA_DIR)).relativeFilePath(from);
            QVERIFY(QDir().mkpath(QFileInfo(to).path()));
            QVERIFY(QFile::copy(from, to));
        }
        // The build's example words, where it has them, beside the program as they are laid.
        if (const QString words = QStringLiteral(TOLVANI_WORDS_FILE); QFileInfo::exists(words)) {
            QVERIFY(QDir().mkpath(data() + u"/words"_s));
            QVERIFY(QFile::copy(words, data() + u"/words/words.txt"_s));
        }
    }

    // --backup, the data deleted, --restore: the same folder, byte for byte.
    void backupThenRestoreGivesTheSameFolder()
    {
        const auto before = checksums(data());
        const Run backup = run({u"--backup"_s, u"family.tar.gz"_s});
        QCOMPARE(backup.status, 0);
        QCOMPARE(backup.out.count(u'\n'), 1);
        QVERIFY2(backup.out.contains(u"20 个字"_s), qPrintable(backup.out));

        QVERIFY(QFile::remove(data() + u"/Tolvani.dbf"_s));
        QVERIFY(QDir(data() + u"/sound"_s).removeRecursively());
        // Without its list the folder is no longer portable: point the program back at it by
        // laying an empty list, which the restore replaces.
        QFile list(data() + u"/Tolvani.dbf"_s);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.close();

        const Run restore = run({u"--restore"_s, u"family.tar.gz"_s});
        QVERIFY2(restore.status == 0, qPrintable(restore.err));
        QCOMPARE(restore.out.count(u'\n'), 1);
        auto after = checksums(data());
        after.remove(u"Tolvani.lock"_s);
        auto expected = before;
        expected.remove(u"Tolvani.lock"_s);
        QCOMPARE(after, expected);
    }

    // The archives' member names (sound/一.wav) are UTF-8 whatever locale the program finds: a
    // plain C locale, or one the system does not have, backs up, exports, imports and restores
    // like any other (libarchive's writer crashed converting 一 to ASCII).
    void commandsWorkUnderAnyLocale_data()
    {
        QTest::addColumn<Locale>("locale");
        QTest::newRow("LANG=C") << Locale{{u"LANG"_s, u"C"_s}};
        QTest::newRow("LC_ALL=C") << Locale{{u"LC_ALL"_s, u"C"_s}, {u"LANG"_s, u"zh_CN.UTF-8"_s}};
        QTest::newRow("POSIX") << Locale{{u"LC_CTYPE"_s, u"POSIX"_s}};
        QTest::newRow("not installed") << Locale{{u"LANG"_s, u"xx_YY.UTF-8"_s}};
        QTest::newRow("C.UTF-8") << Locale{{u"LANG"_s, u"C.UTF-8"_s}};
    }
    void commandsWorkUnderAnyLocale()
    {
        QFETCH(Locale, locale);
        const auto before = checksums(data());
        const Run backup = run({u"--backup"_s, u"locale.tar.gz"_s}, locale);
        QVERIFY2(backup.status == 0, qPrintable(backup.err));
        const Run exported = run({u"--export-pack"_s, u"locale-pack.tar.gz"_s}, locale);
        QVERIFY2(exported.status == 0, qPrintable(exported.err));
        const Run imported = run({u"--import-pack"_s, u"locale-pack.tar.gz"_s}, locale);
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        const Run restore = run({u"--restore"_s, u"locale.tar.gz"_s}, locale);
        QVERIFY2(restore.status == 0, qPrintable(restore.err));
        auto after = checksums(data());
        auto expected = before;
        after.remove(u"Tolvani.lock"_s);
        expected.remove(u"Tolvani.lock"_s);
        QCOMPARE(after, expected);
        QVERIFY(QFile::remove(m_dir.filePath(u"locale.tar.gz"_s)));
        QVERIFY(QFile::remove(m_dir.filePath(u"locale-pack.tar.gz"_s)));
    }

    // A restore killed while it unpacks, or while it swaps: after the next start's recover()
    // the folder holds the old data or the restored data, whole, never a mix.
    void killedRestoreLeavesOldOrNew_data()
    {
        QTest::addColumn<QString>("killWhen");
        QTest::addColumn<bool>("alwaysCaught"); // the swap is a few renames: it may be over first
        QTest::newRow("unpacking") << u".tolvani-restore-new"_s << true;
        QTest::newRow("swapping") << u".tolvani-restore-old"_s << false;
    }
    void killedRestoreLeavesOldOrNew()
    {
        QFETCH(QString, killWhen);
        QFETCH(bool, alwaysCaught);
        QTemporaryDir place;
        const QString folder = place.filePath(u"program"_s);
        QVERIFY(QDir().mkpath(folder + u"/sound"_s));
        QVERIFY(QFile::copy(QStringLiteral(TOLVANI_EXECUTABLE), folder + u"/tolvani"_s));
        const auto lay = [&folder](int count, quint32 seed) {
            QFile list(folder + u"/Tolvani.dbf"_s);
            if (!list.open(QIODevice::WriteOnly))
                return false;
            QRandomGenerator noise(seed);
            for (int i = 0; i < count; ++i) {
                list.write(QByteArray::number(0x4E00 + i) + "\r\n");
                QFile take(folder + u"/sound/"_s + QChar(char16_t(0x4E00 + i)) + u".wav"_s);
                // Noise behind a wave header: a recording of about 1.5 s that a restore reads.
                QByteArray bytes(64 * 1024, Qt::Uninitialized);
                noise.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
                QDataStream header(&bytes, QIODevice::WriteOnly);
                header.setByteOrder(QDataStream::LittleEndian);
                header.writeRawData("RIFF", 4);
                header << quint32(bytes.size() - 8);
                header.writeRawData("WAVEfmt ", 8);
                header << quint32(16) << quint16(1) << quint16(1) << quint32(22050) << quint32(44100) << quint16(2)
                       << quint16(16);
                header.writeRawData("data", 4);
                header << quint32(bytes.size() - 44);
                if (!take.open(QIODevice::WriteOnly) || take.write(bytes) != bytes.size())
                    return false;
            }
            return true;
        };
        QVERIFY(lay(400, 1));
        const QString archive = place.filePath(u"family.tar.gz"_s);
        m_program = folder + u"/tolvani"_s;
        const auto restoreProgram = qScopeGuard([this] { m_program = data() + u"/tolvani"_s; });
        QCOMPARE(run({u"--backup"_s, archive}).status, 0);
        auto restored = checksums(folder);
        QVERIFY(QDir(folder + u"/sound"_s).removeRecursively());
        QVERIFY(QDir().mkpath(folder + u"/sound"_s));
        QVERIFY(lay(50, 2));
        auto old = checksums(folder);

        QProcess process;
        process.start(m_program, {u"--restore"_s, archive});
        QVERIFY(process.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(folder + u'/' + killWhen) && process.state() == QProcess::Running
               && !waited.hasExpired(30000))
            QThread::usleep(200);
        const bool caught = process.state() == QProcess::Running;
        process.kill();
        process.waitForFinished();
        QVERIFY2(caught || !alwaysCaught, "the restore ended before it could be killed");
        if (caught)
            QVERIFY2(QFileInfo::exists(folder + u'/' + killWhen), "killed before it began");

        QVERIFY(Restore::recover(folder).error.isEmpty());
        auto after = checksums(folder);
        for (auto *sums : {&restored, &old, &after})
            sums->remove(u"Tolvani.lock"_s);
        QVERIFY2(after == old || after == restored,
                 qPrintable(u"a mix: %1 files, %2 of them as before"_s.arg(after.size())
                                    .arg(std::count_if(after.keyBegin(), after.keyEnd(), [&](const QString &key) {
                                        return old.value(key) == after.value(key);
                                    }))));
    }

    // A restore killed in its swap, after the old list went aside and before the new one came in,
    // leaves a portable folder without Tolvani.dbf: the next start still takes the folder for the
    // family's (not for an installed program's, whose shipped data it lacks), settles the restore
    // there and restores into it.
    void restoreCutShortInItsSwapKeepsThePortableFolder()
    {
        QTemporaryDir place;
        const QString folder = place.filePath(u"program"_s);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(QStringLiteral(TOLVANI_EXECUTABLE), folder + u"/tolvani"_s));
        QDirIterator it(QStringLiteral(TOLVANI_DATA_DIR), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = folder + u'/' + QDir(QStringLiteral(TOLVANI_DATA_DIR)).relativeFilePath(from);
            QVERIFY(QDir().mkpath(QFileInfo(to).path()));
            QVERIFY(QFile::copy(from, to));
        }
        const QString archive = place.filePath(u"family.tar.gz"_s);
        m_program = folder + u"/tolvani"_s;
        const auto restoreProgram = qScopeGuard([this] { m_program = data() + u"/tolvani"_s; });
        QCOMPARE(run({u"--backup"_s, archive}).status, 0);
        auto whole = checksums(folder);

        const auto listAside = [&folder] {
            return !QFileInfo::exists(folder + u"/Tolvani.dbf"_s)
                    && QFileInfo::exists(folder + u"/.tolvani-restore-old/Tolvani.dbf"_s);
        };
        for (int step = 0; !listAside(); ++step) {
            QVERIFY2(step < 1000, "no step of the restore leaves the list aside");
            QVERIFY(Restore::recover(folder).error.isEmpty());
            Restore::stopAtStepForTesting(step, Restore::Stop::AsKill);
            Restore::restore(archive, folder);
            Restore::stopAtStepForTesting(-1);
        }

        const Run restore = run({u"--restore"_s, archive});
        QVERIFY2(restore.status == 0, qPrintable(restore.err));
        QVERIFY2(restore.out.contains(QDir::toNativeSeparators(folder)), qPrintable(restore.out));
        QVERIFY2(!QFileInfo::exists(place.filePath(u"home"_s)) && !QFileInfo::exists(m_dir.filePath(u"home/.local"_s)),
                 "restored into a user's data folder");
        auto after = checksums(folder);
        after.remove(u"Tolvani.lock"_s);
        whole.remove(u"Tolvani.lock"_s);
        QCOMPARE(after, whole);
    }

    // --export-pack of two characters, --import-pack into another family's portable folder: they
    // are appended with their recordings and the line says so; a second import changes nothing,
    // and a file that is no pack is refused with the folder untouched. A link in the place of a
    // recording the import would bring refuses it first, in one line, with nothing changed.
    void packExportedThenImported()
    {
        const Run exported = run({u"--export-pack"_s, u"pack.tar.gz"_s, u"三"_s, u"人"_s});
        QVERIFY2(exported.status == 0, qPrintable(exported.err));
        QCOMPARE(exported.out.count(u'\n'), 1);
        QVERIFY2(exported.out.contains(u"2 个字"_s), qPrintable(exported.out));

        QTemporaryDir place;
        const QString folder = place.filePath(u"program"_s);
        QVERIFY(QDir().mkpath(folder + u"/sound"_s));
        QVERIFY(QFile::copy(QStringLiteral(TOLVANI_EXECUTABLE), folder + u"/tolvani"_s));
        QByteArray listBytes;
        QVERIFY(ListFile::format({u"一"_s, u"人"_s}, &listBytes).isEmpty());
        QFile listFile(folder + u"/Tolvani.dbf"_s);
        QVERIFY(listFile.open(QIODevice::WriteOnly) && listFile.write(listBytes) == listBytes.size());
        listFile.close();
        QVERIFY(QFile::copy(data() + u"/sound/一.wav"_s, folder + u"/sound/一.wav"_s));
        QVERIFY(QFile::copy(data() + u"/sound/一.wav"_s, folder + u"/sound/人.wav"_s)); // the family's own 人
        const QString program = std::exchange(m_program, folder + u"/tolvani"_s);
        const auto back = qScopeGuard([&] { m_program = program; });

        const QString link = folder + u"/sound/三.wav"_s;
        QVERIFY(QFile::link(place.filePath(u"nowhere.wav"_s), link));
        auto before = checksums(folder);
        const Run linked = run({u"--import-pack"_s, m_dir.filePath(u"pack.tar.gz"_s)});
        QCOMPARE(linked.status, 1);
        QCOMPARE(linked.err.count(u'\n'), 1);
        QVERIFY2(linked.err.contains(u"三.wav"_s), qPrintable(linked.err));
        auto now = checksums(folder);
        now.remove(u"Tolvani.lock"_s);
        before.remove(u"Tolvani.lock"_s);
        QCOMPARE(now, before);
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(!QFileInfo::exists(folder + u"/.tolvani-pack-new"_s));
        QVERIFY(!QFileInfo::exists(place.filePath(u"nowhere.wav"_s)));
        QVERIFY(QFile::remove(link));

        const Run imported = run({u"--import-pack"_s, m_dir.filePath(u"pack.tar.gz"_s)});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        QCOMPARE(imported.out.count(u'\n'), 1);
        QVERIFY2(imported.out.contains(u"1 个字"_s) && imported.out.contains(u"三"_s), qPrintable(imported.out));
        QCOMPARE(ListFile::read(folder + u"/Tolvani.dbf"_s).characters, (QStringList{u"一"_s, u"人"_s, u"三"_s}));
        auto after = checksums(folder);
        QCOMPARE(after.value(u"sound/三.wav"_s), checksums(data()).value(u"sound/三.wav"_s));
        QCOMPARE(after.value(u"sound/人.wav"_s), after.value(u"sound/一.wav"_s));

        const Run again = run({u"--import-pack"_s, m_dir.filePath(u"pack.tar.gz"_s)});
        QCOMPARE(again.status, 0);
        QVERIFY(QFile::copy(folder + u"/tolvani"_s, m_dir.filePath(u"not-a-pack.tar.gz"_s)));
        const Run refused = run({u"--import-pack"_s, m_dir.filePath(u"not-a-pack.tar.gz"_s)});
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err.count(u'\n'), 1);
        now = checksums(folder);
        now.remove(u"Tolvani.lock"_s);
        after.remove(u"Tolvani.lock"_s);
        QCOMPARE(now, after);
    }

    // A pack of 100 characters (every tenth with an example word recorded) imported and killed
    // (SIGKILL) at 20 random moments: once the next start's recovery has run, the whole folder,
    // the recordings and word recordings included, is exactly as before or exactly as after, never
    // a mix; the child's files are untouched; the same import again gives exactly the finished
    // folder.
    void importKilledAtRandomMoments()
    {
        QTemporaryDir place;
        const auto layFolder = [&place](const QString &name, int count, quint32 seed) {
            const QString folder = place.filePath(name);
            if (!QDir().mkpath(folder + u"/sound"_s)
                || !QFile::copy(QStringLiteral(TOLVANI_EXECUTABLE), folder + u"/tolvani"_s))
                return QString();
            QStringList characters;
            QRandomGenerator noise(seed);
            for (int i = 0; i < count; ++i) {
                characters << QString(QChar(char16_t(0x4E00 + i)));
                QByteArray bytes(64 * 1024, Qt::Uninitialized);
                noise.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
                QDataStream header(&bytes, QIODevice::WriteOnly);
                header.setByteOrder(QDataStream::LittleEndian);
                header.writeRawData("RIFF", 4);
                header << quint32(bytes.size() - 8);
                header.writeRawData("WAVEfmt ", 8);
                header << quint32(16) << quint16(1) << quint16(1) << quint32(22050) << quint32(44100) << quint16(2)
                       << quint16(16);
                header.writeRawData("data", 4);
                header << quint32(bytes.size() - 44);
                QFile take(folder + u"/sound/"_s + characters.last() + u".wav"_s);
                if (!take.open(QIODevice::WriteOnly) || take.write(bytes) != bytes.size())
                    return QString();
                QFile word(folder + u"/sound/"_s + characters.last() + u".word.wav"_s);
                if (i % 10 == 0 && (!word.open(QIODevice::WriteOnly) || word.write(bytes) != bytes.size()))
                    return QString();
            }
            QByteArray list;
            QFile listFile(folder + u"/Tolvani.dbf"_s);
            if (!ListFile::format(characters, &list).isEmpty() || !listFile.open(QIODevice::WriteOnly)
                || listFile.write(list) != list.size())
                return QString();
            return folder;
        };
        const QString teacher = layFolder(u"teacher"_s, 100, 1);
        QVERIFY(!teacher.isEmpty());
        const QString pack = place.filePath(u"pack.tar.gz"_s);
        m_program = teacher + u"/tolvani"_s;
        const auto restoreProgram = qScopeGuard([this] { m_program = data() + u"/tolvani"_s; });
        QCOMPARE(run({u"--export-pack"_s, pack}).status, 0);

        // Only what a family sees: temporary files of a save cut short and the lock are not.
        const auto seen = [](QMap<QString, QByteArray> sums) {
            sums.removeIf([](const auto &it) {
                return it.key() == u"Tolvani.lock"_s || it.key().contains(u".tolvani-save-"_s);
            });
            return sums;
        };
        const auto family = [&](int run) {
            const QString folder = layFolder(u"family-%1"_s.arg(run), 5, 2);
            QFile child(folder + u"/Tolvani.child-1.progress"_s);
            if (folder.isEmpty() || !child.open(QIODevice::WriteOnly) || child.write("19968 3 4 1 2026-12-01\n") < 0)
                return QString();
            return folder;
        };
        // The finished import, and how long it takes.
        const QString whole = family(0);
        QVERIFY(!whole.isEmpty());
        const auto before = seen(checksums(whole));
        m_program = whole + u"/tolvani"_s;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(run({u"--import-pack"_s, pack}).status, 0);
        const qint64 took = std::max<qint64>(clock.elapsed(), 50);
        const auto after = seen(checksums(whole));
        // The 95 new characters' recordings, 9 word recordings (the family has 一's), the pack's
        // recordings of the 5 the family has, each another voice beside the family's, and
        // Tolvani.voices naming them.
        QCOMPARE(after.size(), before.size() + 95 + 9 + 5 + 1);

        QRandomGenerator moments(39);
        int cutShort = 0; // runs killed with the import's staging folder left
        for (int i = 1; i <= 20; ++i) {
            const QString folder = family(i);
            QVERIFY(!folder.isEmpty());
            m_program = folder + u"/tolvani"_s;
            QProcess process;
            process.start(m_program, {u"--import-pack"_s, pack});
            QVERIFY(process.waitForStarted());
            // From the staging folder made (after the pack was read through once) on.
            QElapsedTimer waited;
            waited.start();
            while (!QFileInfo::exists(folder + u"/.tolvani-pack-new"_s) && process.state() == QProcess::Running
                   && !waited.hasExpired(30000))
                QThread::usleep(200);
            QThread::usleep(quint32(moments.bounded(took * 1000)));
            process.kill();
            process.waitForFinished();

            if (QFileInfo::exists(folder + u"/.tolvani-pack-new"_s))
                ++cutShort;
            const QString settled = Pack::recover(folder); // as the next start does
            QVERIFY2(settled.isEmpty(), qPrintable(settled));
            const auto now = seen(checksums(folder));
            QVERIFY2(now == before || now == after, qPrintable(u"run %1: a mix of before and after"_s.arg(i)));
            QCOMPARE(now.value(u"Tolvani.child-1.progress"_s), before.value(u"Tolvani.child-1.progress"_s));
            QCOMPARE(run({u"--import-pack"_s, pack}).status, 0);
            QCOMPARE(seen(checksums(folder)), after);
        }
        qInfo("%d of 20 imports were killed with their staging folder left", cutShort);
    }

    void failureSaysWhy_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("backup without a file") << QStringList{u"--backup"_s};
        QTest::newRow("backup into a missing folder") << QStringList{u"--backup"_s, u"no/such/folder/b.tar.gz"_s};
        QTest::newRow("backup over a recording") << QStringList{u"--backup"_s, u"program/sound/一.wav"_s};
        QTest::newRow("backup into the data folder") << QStringList{u"--backup"_s, u"program/family.tar.gz"_s};
        QTest::newRow("restore of a missing file") << QStringList{u"--restore"_s, u"missing.tar.gz"_s};
        QTest::newRow("restore of the list file") << QStringList{u"--restore"_s, u"program/Tolvani.dbf"_s};
        QTest::newRow("cards without a file") << QStringList{u"--print-cards"_s};
        QTest::newRow("cards seven a page") << QStringList{u"--print-cards"_s, u"c.pdf"_s, u"--per-page=7"_s};
        QTest::newRow("next without a number") << QStringList{u"--print-cards"_s, u"c.pdf"_s, u"--next"_s};
        QTest::newRow("next none") << QStringList{u"--print-cards"_s, u"c.pdf"_s, u"--next"_s, u"0"_s};
        QTest::newRow("next and characters")
                << QStringList{u"--print-cards"_s, u"c.pdf"_s, u"山"_s, u"--next"_s, u"3"_s};
    }
    void failureSaysWhy()
    {
        QFETCH(QStringList, arguments);
        const auto before = checksums(data());
        const Run result = run(arguments);
        QVERIFY2(result.status > 0, qPrintable(result.out));
        QVERIFY2(result.err.startsWith(u"tolvani: "_s) && result.err.count(u'\n') == 1, qPrintable(result.err));
        QCOMPARE(checksums(data()), before);
    }

    void printCardsOfTheList()
    {
        const Run result = run({u"--print-cards"_s, u"cards.pdf"_s});
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains(u"20 张"_s) && result.out.contains(u"4 页"_s), qPrintable(result.out));
        QVERIFY(QFileInfo(m_dir.filePath(u"cards.pdf"_s)).size() > 0);
    }

    // A card alone says the character's citation form: never the suffix r or a neutral tone
    // where a full reading exists, and the reading of 一只 and 长短.
    void printedCardsSayTheCitationForm()
    {
        QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(),
                 "pdftotext is missing: bash scripts/install-deps --tests");
        // Without the example words, whose pinyin has neutral tones of its own (儿子 ér zi).
        QDir(data()).rename(u"words"_s, u"words.aside"_s);
        const auto putBack = qScopeGuard([this] { QDir(data()).rename(u"words.aside"_s, u"words"_s); });
        const Run result = run({u"--print-cards"_s, u"readings.pdf"_s, u"儿地子只长一不"_s});
        QVERIFY2(result.status == 0, qPrintable(result.err));
        const QStringList words = pdfText(u"readings.pdf"_s).split(QRegularExpression(u"\\s+"_s));
        for (const QString &reading : {u"ér"_s, u"dì"_s, u"zǐ"_s, u"zhī"_s, u"cháng"_s, u"yī"_s, u"bù"_s})
            QVERIFY2(words.contains(reading), qPrintable(reading + u" not in "_s + words.join(u' ')));
        for (const QString &reading : {u"r"_s, u"de"_s, u"zi"_s, u"zhǐ"_s, u"zhǎng"_s})
            QVERIFY2(!words.contains(reading), qPrintable(reading + u" in "_s + words.join(u' ')));
    }

    // --next N: the cards of the next N characters the family would be offered; on an empty list
    // the head of the first-taught order, with no function word.
    void printNextCards_data()
    {
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<int>("count");
        QTest::newRow("the starter list, 5") << false << 5;
        QTest::newRow("an empty list, 20") << true << 20;
    }
    void printNextCards()
    {
        QFETCH(bool, emptyList);
        QFETCH(int, count);
        QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(),
                 "pdftotext is missing: bash scripts/install-deps --tests");
        const QString listFile = data() + u"/Tolvani.dbf"_s;
        const QStringList list = ListFile::read(listFile).characters;
        QVERIFY(!list.isEmpty());
        QFile file(listFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        const auto putBack = qScopeGuard([&] {
            file.resize(0);
            file.write(bytes);
            file.close();
        });
        if (emptyList)
            QVERIFY(file.resize(0));
        file.flush();

        const Run result = run({u"--print-cards"_s, u"next.pdf"_s, u"--next"_s, QString::number(count)});
        QVERIFY2(result.status == 0, qPrintable(result.err));
        QVERIFY2(result.out.contains(u"已把 %1 张卡片"_s.arg(count)), qPrintable(result.out));
        const QString text = pdfText(u"next.pdf"_s);
        // A card's character stands alone; an example word has two or three.
        QStringList cards = text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
        cards.removeIf([](const QString &word) { return word.size() != 1 || word.at(0).unicode() < 0x3000; });
        const QStringList next = PinyinTable::nextToTeach(emptyList ? QStringList() : list, count);
        QCOMPARE(next.size(), count);
        QCOMPARE(QSet<QString>(cards.cbegin(), cards.cend()), QSet<QString>(next.cbegin(), next.cend()));
        for (const QChar c : u"了的个们么也在这是就都着过把被地得吗呢吧之其而"_s)
            QVERIFY2(!cards.contains(QString(c)), qPrintable(QString(c) + u" printed"_s));
        if (emptyList) { // a young child's first cards: mostly things to point at
            const auto pictured = std::count_if(next.cbegin(), next.cend(), [](const QString &character) {
                return !CharacterPictures::of(character).isEmpty();
            });
            QVERIFY2(pictured >= 12, qPrintable(u"%1 of 20 with a picture"_s.arg(pictured)));
        }
        if (QFileInfo::exists(data() + u"/words/words.txt"_s)) { // each card with a word of it
            for (const QString &character : next)
                QVERIFY2(text.count(character) >= 2, qPrintable(character + u" without a word in "_s + text));
        }
        if (!emptyList) {
            for (const QString &character : list)
                QVERIFY2(!cards.contains(character), qPrintable(character + u" is in the list already"_s));
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
