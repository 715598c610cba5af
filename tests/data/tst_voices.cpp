// The voices' file and where a voice's recording lies.
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "support/programfolder.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestVoices : public QObject
{
    Q_OBJECT

private slots:
    // The reader takes what the program writes and refuses anything else whole: a name that
    // could be a path or another line is never read into a book.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("written") << Voices::format({{{1, u"妈妈"_s}, {2, u"爸爸"_s}, {9, u"Grandma Li"_s}}, 9}) << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("crlf") << QByteArray("2\t\xe5\xa5\xb6\xe5\xa5\xb6\r\nplay\t0\r\n") << true;
        QTest::newRow("a path") << QByteArray("2\t../../etc\n") << false;
        QTest::newRow("a slash") << QByteArray("2\ta/b\n") << false;
        QTest::newRow("voice 0") << QByteArray("0\tx\n") << false;
        QTest::newRow("voice 10") << QByteArray("10\tx\n") << false;
        QTest::newRow("twice") << QByteArray("2\tx\n2\ty\n") << false;
        QTest::newRow("no name") << QByteArray("2\t\n") << false;
        QTest::newRow("spaces around") << QByteArray("2\t x\n") << false;
        QTest::newRow("a control character") << QByteArray("2\tx\x01y\n") << false;
        QTest::newRow("too long") << ("2\t" + QByteArray(17, 'x') + "\n") << false;
        QTest::newRow("play beyond") << QByteArray("play\t10\n") << false;
        QTest::newRow("unknown key") << QByteArray("volume\t3\n") << false;
        QTest::newRow("not UTF-8") << QByteArray("2\t\xff\n") << false;
        QTest::newRow("a NUL") << QByteArray("2\tx\0y\n", 7) << false;
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        const Voices::ParseResult read = Voices::parse(bytes);
        QCOMPARE(read.ok(), ok);
        if (ok)
            QCOMPARE(Voices::parse(Voices::format(read.book)).book, read.book);
        else
            QCOMPARE(read.book, Voices::Book{});
    }

    // Voice 1 is the character's own recording; the others lie beside it, and no sweep of the
    // library takes them for recordings the list lacks a character for.
    void placesAndTurns()
    {
        ProgramFolder folder({u"猫"_s}, {u"猫"_s});
        QCOMPARE(Voices::path(u"猫"_s, 1), SoundLibrary::characterPath(u"猫"_s));
        QCOMPARE(Voices::path(u"猫"_s, 3), folder.soundPath(u"猫.v3"_s));
        QVERIFY(Voices::path(u"猫"_s, 10).isEmpty());
        QVERIFY(Voices::path(u"/"_s, 2).isEmpty());
        QVERIFY(Voices::isVoiceFileName(u"猫.v3.wav"_s));
        QVERIFY(!Voices::isVoiceFileName(u"猫.word.wav"_s));
        Voices::resetTurnsForTesting();
        // One voice: always the character's own recording, as before there were voices.
        QCOMPARE(Voices::toPlay(u"猫"_s), SoundLibrary::characterPath(u"猫"_s));
        QCOMPARE(Voices::toPlay(u"猫"_s), SoundLibrary::characterPath(u"猫"_s));
        folder.addRecording(u"猫.v3"_s);
        folder.addRecording(u"猫.v5"_s);
        QCOMPARE(Voices::of(u"猫"_s), (QList<int>{1, 3, 5}));
        const QStringList heard{Voices::toPlay(u"猫"_s), Voices::toPlay(u"猫"_s), Voices::toPlay(u"猫"_s),
                                Voices::toPlay(u"猫"_s)};
        QCOMPARE(heard,
                 (QStringList{Voices::path(u"猫"_s, 1), Voices::path(u"猫"_s, 3), Voices::path(u"猫"_s, 5),
                              Voices::path(u"猫"_s, 1)}));
        QCOMPARE(Voices::freeNumber({{{2, u"爸爸"_s}}, 0}), 4);
        QVERIFY(SoundLibrary::unnamedRecordings({u"猫"_s}).isEmpty());
        QCOMPARE(SoundLibrary::settle({u"猫"_s}, SoundLibrary::Settle::WithoutSave), QString());
        QCOMPARE(Voices::of(u"猫"_s), (QList<int>{1, 3, 5}));
    }
};

QTEST_GUILESS_MAIN(TestVoices)
#include "tst_voices.moc"
