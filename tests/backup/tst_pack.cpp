#include "backup/backup.h"
#include "backup/pack.h"
#include "backup/restore.h"
#include "data/listfile.h"
#include "data/readingchoices.h"
#include "data/voices.h"
#include "support/programfolder.h"
#include "support/testsounds.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every file under a folder, hidden ones included: relative path → bytes.
using Snapshot = QMap<QString, QByteArray>;

Snapshot snapshot(const QString &folder)
{
    Snapshot shot;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        QFile file(info.filePath());
        shot.insert(QDir(folder).relativeFilePath(info.filePath()),
                    file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return shot;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeList(const QString &folder, const QStringList &characters)
{
    QByteArray bytes;
    return ListFile::format(characters, &bytes).isEmpty() && writeFile(folder + u"/Tolvani.dbf"_s, bytes);
}

// A recording of `samples` samples: the family's and the pack's differ in length. `kind` is
// ".wav" for the character's own, ".word.wav" for that of an example word.
bool writeRecording(const QString &folder, const QString &character, int samples, const QString &kind = u".wav"_s)
{
    QDir().mkpath(folder + u"/sound"_s);
    return TestSounds::writeShorts(folder + u"/sound/"_s + character + kind, 22050, 1, TestSounds::tone(samples));
}

const QStringList childFiles = {u"Tolvani.children"_s, u"Tolvani.child-1.progress"_s, u"Tolvani.child-1.history"_s,
                                u"Tolvani.progress"_s, u"Tolvani.ini"_s};

}

class TestPack : public QObject
{
    Q_OBJECT

private:
    // The family: 一 二 长 recorded, a word of 长 too, 长 read zhǎng, a child with a memory and a
    // history.
    static void fillFamily(const ProgramFolder &family)
    {
        QVERIFY(writeList(family.path(), {u"一"_s, u"二"_s, u"长"_s}));
        for (const QString &character : {u"一"_s, u"二"_s, u"长"_s})
            QVERIFY(writeRecording(family.path(), character, 441));
        QVERIFY(writeRecording(family.path(), u"长"_s, 441, u".word.wav"_s));
        QVERIFY(writeFile(family.path() + u"/Tolvani.readings"_s, "长 zhǎng\n"));
        QVERIFY(writeFile(family.path() + u"/Tolvani.children"_s, "1 cat 宝宝\n"));
        QVERIFY(writeFile(family.path() + u"/Tolvani.child-1.progress"_s, "19968 3 4 1 2026-12-01\n"));
        QVERIFY(writeFile(family.path() + u"/Tolvani.child-1.history"_s, "2026-12-01T10:00:00 19968 r 900 3\n"));
        QVERIFY(writeFile(family.path() + u"/Tolvani.progress"_s, "19968 3 4 1 2026-12-01\n"));
        QVERIFY(writeFile(family.path() + u"/Tolvani.ini"_s, "[child]\nmode=true\n"));
    }
    // The teacher's pack: 二 三 长 只 人, all recorded but 人, words of 二 三 长 recorded, 长 read
    // cháng and 只 zhī; her own child's files are never packed.
    static void makePack(const QString &teacher, const QString &archive)
    {
        QVERIFY(writeList(teacher, {u"二"_s, u"三"_s, u"长"_s, u"只"_s, u"人"_s}));
        for (const QString &character : {u"二"_s, u"三"_s, u"长"_s, u"只"_s})
            QVERIFY(writeRecording(teacher, character, 882));
        for (const QString &character : {u"二"_s, u"三"_s, u"长"_s})
            QVERIFY(writeRecording(teacher, character, 1323, u".word.wav"_s));
        QVERIFY(writeFile(teacher + u"/Tolvani.readings"_s, "长 cháng\n只 zhī\n"));
        QVERIFY(writeFile(teacher + u"/Tolvani.child-1.progress"_s, "20108 1 0 1 2026-12-02\n"));
        const Pack::Written written = Pack::write(archive, {}, teacher);
        QVERIFY2(written.ok(), qPrintable(written.error));
        QCOMPARE(written.characters, 5);
        QCOMPARE(written.recordings, 4);
        QCOMPARE(written.words, 3);
    }
    // The family after importing the teacher's pack: the words of 二 (the family had none) and
    // of 三 come in, the family's own word of 长 stays; the teacher's recordings of the characters
    // the family has already are another voice of them, under the pack's name.
    static Snapshot merged(Snapshot before, const QString &teacher)
    {
        for (const QString &character : {u"二"_s, u"长"_s}) {
            QFile recording(teacher + u"/sound/"_s + character + u".wav"_s);
            if (recording.open(QIODevice::ReadOnly))
                before[u"sound/"_s + character + u".v2.wav"_s] = recording.readAll();
        }
        before[Voices::fileName()] = Voices::format({{{2, u"课程包"_s}}, Voices::TakeTurns});
        QByteArray list;
        ListFile::format({u"一"_s, u"二"_s, u"长"_s, u"三"_s, u"只"_s, u"人"_s}, &list);
        before[u"Tolvani.dbf"_s] = list;
        before[u"Tolvani.readings"_s] = "# Tolvani readings: character reading\n只 zhī\n长 zhǎng\n";
        for (const QString &member :
             {u"sound/三.wav"_s, u"sound/只.wav"_s, u"sound/二.word.wav"_s, u"sound/三.word.wav"_s}) {
            QFile recording(teacher + u'/' + member);
            if (recording.open(QIODevice::ReadOnly))
                before[member] = recording.readAll();
        }
        return before;
    }

private slots:
    void cleanup() { Pack::stopAtStepForTesting(-1); }

    // A pack holds the chosen characters, their recordings and readings, and nothing of a child.
    void exportHoldsOnlyWhatIsShared_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("members");
        QTest::newRow("the whole list") << QStringList() << QStringList{u"Tolvani.dbf"_s,  u"Tolvani.readings"_s,
                                                                        u"sound/一.wav"_s, u"sound/二.wav"_s,
                                                                        u"sound/长.wav"_s, u"sound/长.word.wav"_s};
        QTest::newRow("one character without a reading")
                << QStringList{u"二"_s} << QStringList{u"Tolvani.dbf"_s, u"sound/二.wav"_s};
        QTest::newRow("one with a reading and a word")
                << QStringList{u"长"_s}
                << QStringList{u"Tolvani.dbf"_s, u"Tolvani.readings"_s, u"sound/长.wav"_s, u"sound/长.word.wav"_s};
    }
    void exportHoldsOnlyWhatIsShared()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, members);
        ProgramFolder family;
        fillFamily(family);
        QTemporaryDir away;
        const QString archive = away.filePath(u"pack.tar.gz"_s);
        const Snapshot before = snapshot(family.path());
        const Pack::Written written = Pack::write(archive, chosen);
        QVERIFY2(written.ok(), qPrintable(written.error));
        QCOMPARE(snapshot(family.path()), before);
        const Restore::Preview preview
                = Restore::readMembers(archive, [](const QString &, const QByteArray &) { return QString(); });
        QVERIFY2(preview.ok(), qPrintable(preview.refusal));
        QVERIFY(preview.manifest.pack);
        QStringList packed;
        for (const Manifest::Member &member : preview.manifest.members)
            packed << member.path;
        packed.sort();
        members.sort();
        QCOMPARE(packed, members);
        QCOMPARE(preview.counts.children, 0);
    }

    void exportRefusesWhatIsNotThere()
    {
        ProgramFolder family;
        fillFamily(family);
        QTemporaryDir away;
        const Pack::Written missing = Pack::write(away.filePath(u"p.tar.gz"_s), {u"龙"_s});
        QVERIFY2(missing.error.contains(u"龙"_s), qPrintable(missing.error));
        const Snapshot before = snapshot(family.path());
        const Pack::Written inside = Pack::write(family.path() + u"/sound/一.wav"_s);
        QVERIFY(!inside.ok());
        QCOMPARE(snapshot(family.path()), before);
    }

    // Merged: the new characters appended in the pack's order with their recordings and
    // readings, the family's own recordings and readings kept, a child's files untouched; the
    // preview says so before, and a second import changes nothing.
    void importMergesAndTwiceChangesNothing()
    {
        QTemporaryDir teacher;
        QTemporaryDir away;
        const QString archive = away.filePath(u"pack.tar.gz"_s);
        makePack(teacher.path(), archive);
        ProgramFolder family;
        fillFamily(family);
        const Snapshot before = snapshot(family.path());

        const Pack::Plan plan = Pack::inspect(archive);
        QVERIFY2(plan.ok(), qPrintable(plan.refusal));
        QCOMPARE(plan.added, (QStringList{u"三"_s, u"只"_s, u"人"_s}));
        QCOMPARE(plan.kept, (QStringList{u"二"_s, u"长"_s}));
        QCOMPARE(plan.withWord, (QStringList{u"二"_s, u"三"_s}));
        QCOMPARE(plan.voices,
                 (QMap<QString, QString>{{u"sound/二.wav"_s, u"sound/二.v2.wav"_s},
                                         {u"sound/长.wav"_s, u"sound/长.v2.wav"_s}}));
        QVERIFY2(plan.summary().contains(u"三 只 人"_s), qPrintable(plan.summary()));
        QVERIFY2(plan.summary().contains(u"2 个字的例词录音：二 三"_s), qPrintable(plan.summary()));
        QCOMPARE(snapshot(family.path()), before);

        const Pack::Imported imported = Pack::import(archive);
        QVERIFY2(imported.ok(), qPrintable(imported.error));
        const Snapshot after = merged(before, teacher.path());
        QCOMPARE(snapshot(family.path()), after);
        for (const QString &name : childFiles)
            QCOMPARE(snapshot(family.path()).value(name), before.value(name));

        const Pack::Imported again = Pack::import(archive);
        QVERIFY2(again.ok(), qPrintable(again.error));
        QVERIFY(again.plan.added.isEmpty());
        QVERIFY(again.plan.voices.isEmpty());
        QCOMPARE(snapshot(family.path()), after);
    }

    // A pack carries its characters' voices with their names; imported into a family that has
    // the character in a voice of its own, each of the pack's voices joins the family's beside
    // them under its name, and a second import changes nothing.
    void packVoicesJoinTheFamilysVoices()
    {
        QTemporaryDir teacher;
        QVERIFY(writeList(teacher.path(), {u"二"_s}));
        QVERIFY(writeRecording(teacher.path(), u"二"_s, 882));
        QVERIFY(writeRecording(teacher.path(), u"二.v2"_s, 1323));
        QVERIFY(writeFile(teacher.path() + u'/' + Voices::fileName(),
                          Voices::format({{{1, u"老师"_s}, {2, u"奶奶"_s}}, 2})));
        QTemporaryDir away;
        const QString archive = away.filePath(u"pack.tar.gz"_s);
        const Pack::Written written = Pack::write(archive, {}, teacher.path());
        QVERIFY2(written.ok(), qPrintable(written.error));
        QStringList packed;
        const Restore::Preview preview
                = Restore::readMembers(archive, [&packed](const QString &member, const QByteArray &) {
                      packed << member;
                      return QString();
                  });
        QVERIFY2(preview.ok(), qPrintable(preview.refusal));
        packed.sort();
        QCOMPARE(packed, (QStringList{u"Tolvani.dbf"_s, Voices::fileName(), u"sound/二.v2.wav"_s, u"sound/二.wav"_s}));

        ProgramFolder family;
        fillFamily(family);
        QVERIFY(writeRecording(family.path(), u"二.v2"_s, 220));
        QVERIFY(Voices::save({{{2, u"爸爸"_s}}, Voices::TakeTurns}).isEmpty());
        const Snapshot before = snapshot(family.path());
        const Pack::Imported imported = Pack::import(archive);
        QVERIFY2(imported.ok(), qPrintable(imported.error));
        Snapshot after = snapshot(family.path());
        QCOMPARE(after.value(u"sound/二.wav"_s), before.value(u"sound/二.wav"_s));
        QCOMPARE(after.value(u"sound/二.v2.wav"_s), before.value(u"sound/二.v2.wav"_s));
        QCOMPARE(after.value(u"sound/二.v3.wav"_s), snapshot(teacher.path()).value(u"sound/二.wav"_s));
        QCOMPARE(after.value(u"sound/二.v4.wav"_s), snapshot(teacher.path()).value(u"sound/二.v2.wav"_s));
        QCOMPARE(Voices::load().names, (QMap<int, QString>{{2, u"爸爸"_s}, {3, u"老师"_s}, {4, u"奶奶"_s}}));
        QCOMPARE(Voices::load().play, Voices::TakeTurns); // the pack's choice is its family's own
        QCOMPARE(family.list(), (QStringList{u"一"_s, u"二"_s, u"长"_s}));
        for (const QString &name : childFiles)
            QCOMPARE(after.value(name), before.value(name));

        const Pack::Imported again = Pack::import(archive);
        QVERIFY2(again.ok(), qPrintable(again.error));
        QCOMPARE(snapshot(family.path()), after);
    }

    // The family's recording of a character is the pack's only when it is the same, byte for
    // byte: one of the same length with other samples becomes another voice.
    void aRecordingIsTheFamilysOnlyByItsBytes_data()
    {
        QTest::addColumn<bool>("altered");
        QTest::newRow("the same bytes") << false;
        QTest::newRow("the same length, one sample other") << true;
    }
    void aRecordingIsTheFamilysOnlyByItsBytes()
    {
        QFETCH(bool, altered);
        QTemporaryDir teacher;
        QVERIFY(writeList(teacher.path(), {u"二"_s}));
        QVERIFY(writeRecording(teacher.path(), u"二"_s, 882));
        QTemporaryDir away;
        const QString archive = away.filePath(u"pack.tar.gz"_s);
        QVERIFY(Pack::write(archive, {}, teacher.path()).ok());
        ProgramFolder family;
        fillFamily(family);
        QByteArray mine = snapshot(teacher.path()).value(u"sound/二.wav"_s);
        if (altered)
            mine[mine.size() - 1] = char(mine.back() ^ 1);
        QVERIFY(writeFile(family.path() + u"/sound/二.wav"_s, mine));
        const Pack::Plan plan = Pack::inspect(archive);
        QVERIFY2(plan.ok(), qPrintable(plan.refusal));
        const QMap<QString, QString> another{{u"sound/二.wav"_s, u"sound/二.v2.wav"_s}};
        QCOMPARE(plan.voices, altered ? another : decltype(another)());
    }

    // An empty data folder (no list yet) takes the whole pack.
    void importIntoAnEmptyFolder()
    {
        QTemporaryDir teacher;
        QTemporaryDir away;
        const QString archive = away.filePath(u"pack.tar.gz"_s);
        makePack(teacher.path(), archive);
        ProgramFolder family;
        QFile::remove(family.path() + u"/Tolvani.dbf"_s);
        const Pack::Imported imported = Pack::import(archive);
        QVERIFY2(imported.ok(), qPrintable(imported.error));
        QCOMPARE(family.list(), (QStringList{u"二"_s, u"三"_s, u"长"_s, u"只"_s, u"人"_s}));
    }

    // A whole backup is no pack: its children's files refuse it, with nothing written.
    void backupIsNoPack()
    {
        QTemporaryDir other;
        QVERIFY(writeList(other.path(), {u"三"_s}));
        QVERIFY(writeFile(other.path() + u"/Tolvani.child-1.progress"_s, "19968 3 4 1 2026-12-01\n"));
        QTemporaryDir away;
        const QString archive = away.filePath(u"backup.tar.gz"_s);
        QVERIFY(Backup::write(archive, other.path()).ok());
        ProgramFolder family;
        fillFamily(family);
        const Snapshot before = snapshot(family.path());
        const Pack::Imported imported = Pack::import(archive);
        QVERIFY2(imported.error.contains(u"Tolvani.child-1.progress"_s), qPrintable(imported.error));
        QCOMPARE(snapshot(family.path()), before);
    }

    // A word recording the program could not play refuses the pack whole, as any recording does,
    // with nothing written: for a character added and for one the family has.
    void hostileWordRecordingIsRefused_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no wave file, a character added") << u"三"_s << QByteArray("RIFF but nothing else");
        QTest::newRow("no wave file, a character kept") << u"二"_s << QByteArray("RIFF but nothing else");
        QTest::newRow("a program, a character added") << u"三"_s
                                                      << QByteArray("\x7f"
                                                                    "ELF\x02\x01\x01",
                                                                    7);
    }
    void hostileWordRecordingIsRefused()
    {
        QFETCH(QString, character);
        QFETCH(QByteArray, bytes);
        QTemporaryDir teacher;
        QTemporaryDir away;
        const QString archive = away.filePath(u"pack.tar.gz"_s);
        QVERIFY(writeList(teacher.path(), {u"二"_s, u"三"_s}));
        QVERIFY(writeRecording(teacher.path(), u"三"_s, 882));
        QVERIFY(writeFile(teacher.path() + u"/sound/"_s + character + u".word.wav"_s, bytes));
        QVERIFY(Pack::write(archive, {}, teacher.path()).ok());
        ProgramFolder family;
        fillFamily(family);
        const Snapshot before = snapshot(family.path());
        QVERIFY(!Pack::inspect(archive).ok());
        const Pack::Imported imported = Pack::import(archive);
        QVERIFY2(imported.error.contains(character + u".word.wav"_s), qPrintable(imported.error));
        QCOMPARE(snapshot(family.path()), before);
    }

    // A place the import would fill that it may not write (a link, live or dangling, a folder
    // where a file goes, a folder it may not write in) refuses the whole import before anything
    // is staged: the family's folder stays as it was, a file a link leads to outside it too, and
    // the next start finds nothing to settle.
    void importRefusesAPlaceItMayNotWrite_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("what");
        QTest::newRow("voices' names a dangling link") << Voices::fileName() << u"dangling"_s;
        QTest::newRow("voices' names a link elsewhere") << Voices::fileName() << u"elsewhere"_s;
        QTest::newRow("voices' names a folder") << Voices::fileName() << u"folder"_s;
        QTest::newRow("list a dangling link") << u"Tolvani.dbf"_s << u"dangling"_s;
        QTest::newRow("list a link elsewhere") << u"Tolvani.dbf"_s << u"elsewhere"_s;
        QTest::newRow("list a folder") << u"Tolvani.dbf"_s << u"folder"_s;
        QTest::newRow("readings a link elsewhere") << u"Tolvani.readings"_s << u"elsewhere"_s;
        QTest::newRow("a new voice's place a dangling link") << u"sound/二.v2.wav"_s << u"dangling"_s;
        QTest::newRow("a new recording's place a folder") << u"sound/三.wav"_s << u"folder"_s;
        QTest::newRow("sound folder not writable") << u"sound"_s << u"unwritable"_s;
    }
    void importRefusesAPlaceItMayNotWrite()
    {
        QFETCH(QString, place);
        QFETCH(QString, what);
        QTemporaryDir teacher;
        QTemporaryDir away;
        const QString archive = away.filePath(u"pack.tar.gz"_s);
        makePack(teacher.path(), archive);
        ProgramFolder family;
        fillFamily(family);
        const QString path = family.path() + u'/' + place;
        // Elsewhere: the family's own file moved out of the folder and linked to, or a file there.
        const QString elsewhere = away.filePath(u"elsewhere"_s);
        if (what == u"dangling"_s || what == u"elsewhere"_s) {
            if (QFileInfo::exists(path))
                QVERIFY(QFile::rename(path, elsewhere));
            else
                QVERIFY(writeFile(elsewhere, "not the family's\n"));
            if (what == u"dangling"_s)
                QVERIFY(QFile::remove(elsewhere));
            QVERIFY(QFile::link(elsewhere, path));
        } else if (what == u"folder"_s) {
            QFile::remove(path);
            QVERIFY(writeFile(path + u"/kept"_s, "kept\n"));
        } else {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        }
        const auto writable = qScopeGuard(
                [&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        if (what == u"unwritable"_s && QFileInfo(path).isWritable())
            QSKIP("this user writes into any folder");
        const QByteArray outside = snapshot(away.path()).value(u"elsewhere"_s);
        const Snapshot before = snapshot(family.path());

        const Pack::Imported imported = Pack::import(archive);
        QVERIFY(!imported.ok());
        QVERIFY2(imported.error.contains(QFileInfo(place).fileName()), qPrintable(imported.error));
        QCOMPARE(snapshot(family.path()), before);
        QCOMPARE(snapshot(away.path()).value(u"elsewhere"_s), outside);
        QVERIFY(!QFileInfo::exists(family.path() + u"/.tolvani-pack-new"_s));
        if (what != u"folder"_s && what != u"unwritable"_s)
            QCOMPARE(QFileInfo(path).symLinkTarget(), elsewhere);
        QCOMPARE(Pack::recover(family.path()), QString());
        QCOMPARE(snapshot(family.path()), before);
    }

    // A marked import whose rest a place no longer lets in (it became a link or a folder after
    // the import checked it, or an older import never checked) is given up: what it had moved in
    // stays, the rest is removed, and the parent is told once, not at every start.
    void markedImportThatCannotFinishIsGivenUpOnce_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("moved"); // the steps taken after the mark
        QTest::newRow("voices' names a dangling link, right after the mark") << Voices::fileName() << false << 0;
        QTest::newRow("voices' names a dangling link, a recording moved in") << Voices::fileName() << false << 1;
        QTest::newRow("list a folder, every recording moved in") << u"Tolvani.dbf"_s << true << 6;
        QTest::newRow("readings a dangling link, the voices' names moved in") << u"Tolvani.readings"_s << false << 7;
    }
    void markedImportThatCannotFinishIsGivenUpOnce()
    {
        QFETCH(QString, place);
        QFETCH(bool, folder);
        QFETCH(int, moved);
        QTemporaryDir teacher;
        QTemporaryDir away;
        const QString archive = away.filePath(u"pack.tar.gz"_s);
        makePack(teacher.path(), archive);
        // The step after the mark: the first import stopped there leaves it.
        int afterMark = 0;
        for (;; ++afterMark) {
            ProgramFolder family;
            fillFamily(family);
            Pack::stopAtStepForTesting(afterMark);
            QVERIFY(!Pack::import(archive).ok());
            if (QFileInfo::exists(family.path() + u"/.tolvani-pack-new/.committed"_s))
                break;
            QVERIFY(afterMark < 100);
        }
        ProgramFolder family;
        fillFamily(family);
        Pack::stopAtStepForTesting(afterMark + moved);
        QVERIFY(!Pack::import(archive).ok());
        Pack::stopAtStepForTesting(-1);
        QVERIFY(QFileInfo::exists(family.path() + u"/.tolvani-pack-new/.committed"_s));
        const QString path = family.path() + u'/' + place;
        QFile::remove(path);
        if (folder)
            QVERIFY(writeFile(path + u"/kept"_s, "kept\n"));
        else
            QVERIFY(QFile::link(away.filePath(u"none"_s), path));
        Snapshot before = snapshot(family.path());
        before.removeIf([](const auto &it) { return it.key().startsWith(u".tolvani-pack-new/"_s); });

        const QString told = Pack::recover(family.path());
        QVERIFY2(told.contains(QFileInfo(place).fileName()), qPrintable(told));
        QCOMPARE(snapshot(family.path()), before);
        QVERIFY(!QFileInfo::exists(family.path() + u"/.tolvani-pack-new"_s));
        QVERIFY(!QFileInfo::exists(away.filePath(u"none"_s)));
        QCOMPARE(Pack::recover(family.path()), QString());
        QCOMPARE(snapshot(family.path()), before);
    }

    // A pack handed to a restore is refused: it would replace the family's data by a few
    // characters. A backup it is not.
    void packIsNoBackup()
    {
        QTemporaryDir teacher;
        QTemporaryDir away;
        const QString archive = away.filePath(u"pack.tar.gz"_s);
        makePack(teacher.path(), archive);
        ProgramFolder family;
        fillFamily(family);
        const Snapshot before = snapshot(family.path());
        QVERIFY2(Restore::inspect(archive).refusal.contains(u"课程包"_s),
                 qPrintable(Restore::inspect(archive).refusal));
        const Restore::Result restored = Restore::restore(archive);
        QVERIFY2(restored.error.contains(u"课程包"_s), qPrintable(restored.error));
        QCOMPARE(snapshot(family.path()), before);
    }

    // An import killed at each of its steps, and the next start's recovery killed at each of its
    // own, leaves after one more recovery the family's folder exactly as before or exactly as
    // after, the recordings and the word recordings included: never a mix. A kill before the
    // import's mark leaves the family's own files as they were even before any recovery. The
    // same import once more then finishes it exactly.
    void importKilledAtEveryStep()
    {
        QTemporaryDir teacher;
        QTemporaryDir away;
        const QString archive = away.filePath(u"pack.tar.gz"_s);
        makePack(teacher.path(), archive);
        int steps = 0;
        {
            ProgramFolder family;
            fillFamily(family);
            QVERIFY(Pack::import(archive).ok());
            steps = Pack::stepsForTesting();
        }
        QVERIFY(steps >= 4);
        int sawBefore = 0;
        int sawAfter = 0;
        for (int step = 0; step < steps; ++step) {
            int recoverySteps = 0;
            for (int recoveryStep = -1; recoveryStep < recoverySteps; ++recoveryStep) {
                const QString where = u"import stopped at step %1, its recovery at %2"_s.arg(step).arg(recoveryStep);
                ProgramFolder family;
                fillFamily(family);
                const Snapshot before = snapshot(family.path());
                const Snapshot after = merged(before, teacher.path());
                Pack::stopAtStepForTesting(step);
                QVERIFY(!Pack::import(archive).ok());
                Snapshot outside = snapshot(family.path());
                outside.removeIf([](const auto &it) { return it.key().startsWith(u".tolvani-pack-new/"_s); });
                // Marked, or past the mark's removal with every file in place.
                const bool marked
                        = QFileInfo::exists(family.path() + u"/.tolvani-pack-new/.committed"_s) || outside == after;
                if (!marked)
                    QVERIFY2(outside == before, qPrintable(where));
                Pack::stopAtStepForTesting(recoveryStep);
                Pack::recover(family.path());
                if (recoveryStep < 0)
                    recoverySteps = Pack::stepsForTesting();
                Pack::stopAtStepForTesting(-1);
                const QString settled = Pack::recover(family.path());
                QVERIFY2(settled.isEmpty(), qPrintable(where + u": "_s + settled));
                const Snapshot now = snapshot(family.path());
                QVERIFY2(now == before || now == after, qPrintable(where + u": a mix"_s));
                QCOMPARE(now == after, marked);
                ++(marked ? sawAfter : sawBefore);
                const Pack::Imported finished = Pack::import(archive);
                QVERIFY2(finished.ok(), qPrintable(finished.error));
                QCOMPARE(snapshot(family.path()), after);
            }
        }
        QVERIFY2(sawBefore > 0 && sawAfter > 0, "every stop fell on the same side of the mark");
    }
};

QTEST_GUILESS_MAIN(TestPack)
#include "tst_pack.moc"
