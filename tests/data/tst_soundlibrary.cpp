// The sound library's names, its literal existence test, its one-file delete and its replace.
#include "data/programdirectory.h"
#include "data/soundlibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Tests SoundLibrary against a temporary folder that init empties and sets as the program
// directory, so every path the library builds lies under m_dir and no test sees another test's
// files.
class TestSoundLibrary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Makes a four-byte file under m_dir, creating any missing folders, and returns its full path.
    // It returns an empty string if the file could not be written, and callers check that with
    // QVERIFY.
    QString touch(const QString &relative)
    {
        const QString path = m_dir.path() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("RIFF") != 4)
            return {};
        return path;
    }

private slots:
    // Runs before each test function and each data row. It removes the whole temporary folder,
    // lets mkpath build it again with the two sound subfolders, and points ProgramDirectory at it.
    void init()
    {
        QVERIFY2(m_dir.isValid(), "no temporary folder");
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path() + u"/sound/shengmu"_s);
        QDir().mkpath(m_dir.path() + u"/sound/yunmu"_s);
        ProgramDirectory::setForTesting(m_dir.path());
    }
    // Once every test has run, the program directory override is cleared.
    void cleanupTestCase() { ProgramDirectory::setForTesting({}); }

    // When a name is usable, relative is appended to the folder path. An empty relative means the
    // builder must refuse the text and return an empty path.
    void paths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("relative");
        QTest::newRow("character") << u"character"_s << u"我"_s << u"/sound/我.wav"_s;
        // Spaces are trimmed at both ends before the name is built, so "  我 " and " b  " give the
        // same files as 我 and b.
        QTest::newRow("character with spaces") << u"character"_s << u"  我 "_s << u"/sound/我.wav"_s;
        // Initials and finals go to their own subfolder with a 1 after the name, as in
        // shengmu/b1.wav and yunmu/ang1.wav.
        QTest::newRow("initial") << u"initial"_s << u"b"_s << u"/sound/shengmu/b1.wav"_s;
        QTest::newRow("initial with spaces") << u"initial"_s << u" b  "_s << u"/sound/shengmu/b1.wav"_s;
        QTest::newRow("final") << u"final"_s << u"ang"_s << u"/sound/yunmu/ang1.wav"_s;
        QTest::newRow("final with umlaut") << u"final"_s << u"ü"_s << u"/sound/yunmu/ü1.wav"_s;
        QTest::newRow("star stays a star") << u"character"_s << u"*"_s << u"/sound/*.wav"_s;
        // 𠀀 is a surrogate pair and is accepted, while the lone surrogates below are refused.
        QTest::newRow("character beyond 16 bits") << u"character"_s << u"𠀀"_s << u"/sound/𠀀.wav"_s;
        // Every row from here is refused: path separators, control characters, empty or all-space
        // text, dot names and lone surrogates.
        QTest::newRow("tab is not trimmed but refused") << u"character"_s << u"\t我"_s << QString();
        QTest::newRow("slash") << u"character"_s << u"/"_s << QString();
        QTest::newRow("backslash") << u"character"_s << u"\\"_s << QString();
        QTest::newRow("nul") << u"character"_s << QString(QChar(0)) << QString();
        QTest::newRow("newline") << u"initial"_s << u"b\n"_s << QString();
        QTest::newRow("delete character") << u"final"_s << QString(QChar(0x7f)) << QString();
        QTest::newRow("empty") << u"character"_s << QString() << QString();
        QTest::newRow("only spaces") << u"final"_s << u"   "_s << QString();
        QTest::newRow("dot") << u"character"_s << u" . "_s << QString();
        QTest::newRow("dot dot") << u"initial"_s << u".."_s << QString();
        QTest::newRow("lone high surrogate") << u"character"_s << QString(QChar(0xd800)) << QString();
        QTest::newRow("lone low surrogate") << u"character"_s << QString(QChar(0xdc00)) << QString();
    }

    void paths()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, relative);
        // Any kind other than character or initial is sent to finalPath.
        const QString path = kind == u"character" ? SoundLibrary::characterPath(text)
                : kind == u"initial"              ? SoundLibrary::initialPath(text)
                                                  : SoundLibrary::finalPath(text);
        QCOMPARE(path, relative.isEmpty() ? QString() : m_dir.path() + relative);
        // isUsableName is asked with the untrimmed text and must agree with whether a path came
        // back.
        QCOMPARE(SoundLibrary::isUsableName(text), !relative.isEmpty());
    }

    void existenceIsLiteral_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("exists");
        QTest::newRow("present") << QStringList{u"sound/我.wav"_s} << u"我"_s << true;
        QTest::newRow("absent") << QStringList{u"sound/你.wav"_s} << u"我"_s << false;
        // exists must name one file literally. * and ? must not match a.wav the way wildcards
        // would, but a file really named *.wav counts.
        QTest::newRow("star matches no other file") << QStringList{u"sound/a.wav"_s} << u"*"_s << false;
        QTest::newRow("question mark matches no other file") << QStringList{u"sound/a.wav"_s} << u"?"_s << false;
        QTest::newRow("star names its own file") << QStringList{u"sound/*.wav"_s, u"sound/a.wav"_s} << u"*"_s << true;
        // Here 我.wav is a folder holding x, and a folder is not a recording.
        QTest::newRow("a folder is no recording") << QStringList{u"sound/我.wav/x"_s} << u"我"_s << false;
        QTest::newRow("unusable name") << QStringList{u"sound/a.wav"_s} << u"/"_s << false;
    }

    void existenceIsLiteral()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, character);
        QFETCH(bool, exists);
        for (const QString &file : present)
            QVERIFY2(!touch(file).isEmpty(), qPrintable(file));
        // An unusable name gives an empty path, so exists is then asked about an empty string.
        QCOMPARE(SoundLibrary::exists(SoundLibrary::characterPath(character)), exists);
    }

    // .x.wav lies in sound/ but begins with a dot, so exists and remove both reject it and the
    // file stays.
    void hiddenFileIsNoRecording()
    {
        const QString path = touch(u"sound/.x.wav"_s);
        QVERIFY(!path.isEmpty());
        QVERIFY2(!SoundLibrary::exists(path), "a hidden file counts as a recording");
        QVERIFY2(!SoundLibrary::remove(path), "a hidden file was removed");
        QVERIFY(QFile::exists(path));
    }

    void removeTakesExactlyOneFile_data()
    {
        QTest::addColumn<QString>("character");
        QTest::newRow("star") << u"*"_s;
        QTest::newRow("question mark") << u"?"_s;
        QTest::newRow("plain") << u"我"_s;
    }

    void removeTakesExactlyOneFile()
    {
        QFETCH(QString, character);
        // a.wav and ab.wav are what ? and * would match as patterns, and shengmu/b1.wav lies one
        // folder down; all three must survive.
        const QStringList others{u"sound/a.wav"_s, u"sound/ab.wav"_s, u"sound/shengmu/b1.wav"_s};
        for (const QString &file : others)
            QVERIFY(!touch(file).isEmpty());
        const QString target = touch(u"sound/"_s + character + u".wav"_s);
        QVERIFY(!target.isEmpty());

        // The leading space is trimmed, so this is the same path that touch made.
        QVERIFY2(SoundLibrary::remove(SoundLibrary::characterPath(u" "_s + character)),
                 "the recording was not removed");
        QVERIFY(!QFile::exists(target));
        for (const QString &file : others)
            QVERIFY2(QFile::exists(m_dir.path() + u'/' + file), qPrintable(file + u" was removed too"_s));
        // The file is already gone, so a second remove reports failure.
        QVERIFY2(!SoundLibrary::remove(SoundLibrary::characterPath(character)), "removing twice reported success");
    }

    // Names that would leave sound/ or point at it, and an empty path, must remove nothing.
    void unusableNameRemovesNothing()
    {
        const QString sound = touch(u"sound/a.wav"_s);
        QVERIFY(!SoundLibrary::remove(SoundLibrary::characterPath(u".."_s)));
        QVERIFY(!SoundLibrary::remove(SoundLibrary::characterPath(u"/"_s)));
        QVERIFY(!SoundLibrary::remove(QString()));
        QVERIFY(QFile::exists(sound));
        QVERIFY(QDir(m_dir.path() + u"/sound"_s).exists());
    }

    // The one rule for a save, a close and a start. Files are named by where they lie: "in place"
    // (sound/), "aside" (sound/.deleted/); the list is the saved one, "deleted" what the window
    // that saves deleted itself. A new take a kill left behind (.中.wav.new) lies in place before.
    void settleMakesLibraryAgreeWithList_data()
    {
        QTest::addColumn<QStringList>("inPlace");
        QTest::addColumn<QStringList>("aside");
        QTest::addColumn<bool>("afterSave");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QStringList>("inPlaceAfter");
        QTest::addColumn<QStringList>("asideAfter");
        // leftover is the new take .中.wav.new. In every row it ends in sound/.deleted and no
        // longer in sound/, as each asideAfter and inPlaceAfter shows.
        const QStringList none;
        const QString leftover = u".中.wav.new"_s;
        // A recording no entry names is the parent's: copied in, or a list edited by hand.
        QTest::newRow("unnamed at start or close") << QStringList{u"中"_s, u"马"_s} << none << false << none
                                                   << QStringList{u"中"_s, u"马"_s} << QStringList{leftover};
        // 马 is not in the list {中}, yet a save leaves it in sound/ just as a start or close does.
        QTest::newRow("unnamed at save") << QStringList{u"中"_s, u"马"_s} << none << true << none
                                         << QStringList{u"中"_s, u"马"_s} << QStringList{leftover};
        // 马 is in deleted and the call is AfterSave, so its aside copy is gone afterwards and
        // sound/ keeps only 中.
        QTest::newRow("deleted here, then saved")
                << QStringList{u"中"_s} << QStringList{u"马"_s} << true << QStringList{u"马"_s} << QStringList{u"中"_s}
                << QStringList{leftover};
        // The same files without a save: 马 comes back from sound/.deleted into sound/.
        QTest::newRow("deleted here, then closed")
                << QStringList{u"中"_s} << QStringList{u"马"_s} << false << QStringList{u"马"_s}
                << QStringList{u"中"_s, u"马"_s} << QStringList{leftover};
        // Set aside before this window opened (a start of an older version): no save deletes it.
        QTest::newRow("aside before, saved") << QStringList{u"中"_s} << QStringList{u"马"_s} << true << none
                                             << QStringList{u"中"_s, u"马"_s} << QStringList{leftover};
        // 马 is both in place and aside and was not deleted here, so the copy in sound/ stays and
        // the aside copy is kept too.
        QTest::newRow("aside before, its place taken")
                << QStringList{u"中"_s, u"马"_s} << QStringList{u"马"_s} << true << none
                << QStringList{u"中"_s, u"马"_s} << QStringList{leftover, u"马"_s};
        // 中 lies only aside and the saved list names it, so it comes back into sound/; the check
        // at the end reads its bytes.
        QTest::newRow("aside, its character saved") << QStringList{} << QStringList{u"中"_s} << true << none
                                                    << QStringList{u"中"_s} << QStringList{leftover};
        // Deleted, added again with a new take: a save keeps the new one, a close the original.
        QTest::newRow("new take saved") << QStringList{u"中"_s} << QStringList{u"中"_s} << true << QStringList{u"中"_s}
                                        << QStringList{u"中"_s} << QStringList{leftover};
        // 中 has a new take in sound/ and the original aside. Without a save the original comes
        // back over the new take, and the check at the end confirms this.
        QTest::newRow("new take closed") << QStringList{u"中"_s} << QStringList{u"中"_s} << false
                                         << QStringList{u"中"_s} << QStringList{u"中"_s} << QStringList{leftover};
        // bird song is not a character, and settle leaves it. It comes first in the expected list
        // because QDir::Name sorts it before 中.
        QTest::newRow("a parent's own file stays") << QStringList{u"中"_s, u"bird song"_s} << none << true << none
                                                   << QStringList{u"bird song"_s, u"中"_s} << QStringList{leftover};
    }

    void settleMakesLibraryAgreeWithList()
    {
        QFETCH(QStringList, inPlace);
        QFETCH(QStringList, aside);
        QFETCH(bool, afterSave);
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, inPlaceAfter);
        QFETCH(QStringList, asideAfter);
        for (const QString &name : inPlace)
            QVERIFY(!touch(u"sound/"_s + name + u".wav"_s).isEmpty());
        for (const QString &name : aside) {
            const QString path = m_dir.path() + u"/sound/.deleted/"_s + name + u".wav"_s;
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            // Aside files hold "RIFF original" rather than touch's four bytes, so the end check
            // can tell a restored original from a new take.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("RIFF original") > 0);
        }
        QVERIFY(!touch(u"sound/.中.wav.new"_s).isEmpty()); // a new take a kill left behind

        // The saved list is {中} in every row, and afterSave picks the settle mode.
        SoundLibrary::settle({u"中"_s}, afterSave ? SoundLibrary::Settle::AfterSave : SoundLibrary::Settle::WithoutSave,
                             deleted);

        // Lists the files, hidden ones included, sorted by name, and cuts off a trailing .wav. A
        // name such as .中.wav.new does not end in .wav, so it stays whole.
        const auto names = [](const QString &folder) {
            QStringList result = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
            for (QString &name : result)
                if (name.endsWith(u".wav"_s))
                    name.chop(4);
            return result;
        };
        QCOMPARE(names(m_dir.path() + u"/sound"_s), inPlaceAfter);
        QCOMPARE(names(m_dir.path() + u"/sound/.deleted"_s), asideAfter);
        // The original of 中 must be back in place when it was aside and either no save happened or
        // no new take was in sound/. Two rows meet this: "aside, its character saved" and "new
        // take closed".
        if (aside.contains(u"中"_s) && (!afterSave || !inPlace.contains(u"中"_s))) {
            QFile back(SoundLibrary::characterPath(u"中"_s));
            QVERIFY(back.open(QIODevice::ReadOnly));
            QCOMPARE(back.readAll(), QByteArray("RIFF original"));
        }
    }

    // The characters whose recordings no entry names, and nothing else.
    void unnamedRecordingsAreTheCharactersOnly()
    {
        // 马 and 山 are the unnamed characters. bird song, the hidden .鸟, a file whose name goes on
        // past .wav and the initial in shengmu/ must all be left out.
        for (const QString &name : {u"中"_s, u"马"_s, u"山"_s, u"bird song"_s, u".鸟"_s})
            QVERIFY(!touch(u"sound/"_s + name + u".wav"_s).isEmpty());
        QVERIFY(!touch(u"sound/水.wav.tolvani-save-a1b2c3"_s).isEmpty());
        QVERIFY(!touch(u"sound/shengmu/b1.wav"_s).isEmpty());
        // The result comes back sorted, 山 before 马, and 中 is dropped because the list names it.
        QCOMPARE(SoundLibrary::unnamedRecordings({u"中"_s}), (QStringList{u"山"_s, u"马"_s}));
        QCOMPARE(SoundLibrary::unnamedRecordings({u"中"_s, u"马"_s, u"山"_s}), QStringList());
    }

    // A new recording takes the place of the old one by a rename; without a new one, nothing changes.
    void replacePutsTheNewFileInPlace()
    {
        // old holds touch's four bytes and fresh holds eight, so the size check at the end tells
        // which content sits at old.
        const QString old = touch(u"sound/一.wav"_s);
        const QString fresh = m_dir.path() + u"/sound/.一.wav.new"_s;
        QFile file(fresh);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("RIFF new") == 8);
        file.close();
        // replace renames fresh over old, so fresh disappears and old now reads the new bytes.
        QVERIFY(SoundLibrary::replace(fresh, old));
        QVERIFY(!QFile::exists(fresh));
        QFile replaced(old);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QCOMPARE(replaced.readAll(), QByteArray("RIFF new"));

        // With fresh gone, or with no source at all, replace returns false and old keeps its eight
        // bytes.
        QVERIFY(!SoundLibrary::replace(fresh, old));
        QVERIFY(!SoundLibrary::replace(QString(), old));
        QCOMPARE(QFileInfo(old).size(), 8);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSoundLibrary)
#include "tst_soundlibrary.moc"
