// The readings a parent chose, in their file beside the list file.
#include "data/readingchoices.h"
#include "support/outsidefile.h"
#include "support/programfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

class TestReadingChoices : public QObject
{
    Q_OBJECT
private slots:
    void aChoiceIsShownAndKept();
    void theFirstReadingNeedsNoChoice();
    void foreignLinesAreLeftOut_data();
    void foreignLinesAreLeftOut();
    void noWriteThroughALink();
    void anotherFolderIsReadApart();
};

void TestReadingChoices::aChoiceIsShownAndKept()
{
    ProgramFolder folder;
    QCOMPARE(ReadingChoices::shown(u"只"_s), u"zhī"_s); // no file: the reading alone
    QCOMPARE(ReadingChoices::choose({{u'只', u"zhǐ"_s}, {u'了', u"liǎo"_s}}), QString());
    QCOMPARE(ReadingChoices::shown(u"只"_s), u"zhǐ"_s);
    QCOMPARE(ReadingChoices::shown(u"了"_s), u"liǎo"_s);
    QCOMPARE(ReadingChoices::shown(u"中"_s), u"zhōng"_s);
    QCOMPARE(bytesOf(ReadingChoices::path()),
             QByteArray("# Tolvani readings: character reading\n") + u"了 liǎo\n只 zhǐ\n"_s.toUtf8());
}

void TestReadingChoices::theFirstReadingNeedsNoChoice()
{
    ProgramFolder folder;
    QCOMPARE(ReadingChoices::choose({{u'只', u"zhǐ"_s}}), QString());
    QCOMPARE(ReadingChoices::choose({{u'只', u"zhī"_s}}), QString());
    QCOMPARE(ReadingChoices::load(), (QMap<QChar, QString>()));
    QCOMPARE(ReadingChoices::shown(u"只"_s), u"zhī"_s);
}

void TestReadingChoices::foreignLinesAreLeftOut_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("not a reading of the character") << u"只 hǎo\n"_s.toUtf8();
    QTest::newRow("two characters") << u"只只 zhǐ\n"_s.toUtf8();
    QTest::newRow("no reading") << u"只\n"_s.toUtf8();
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe zh\n");
    QTest::newRow("a letter") << QByteArray("a zhi\n");
}

// A file edited by hand or from an older program: what cannot be a choice is no choice.
void TestReadingChoices::foreignLinesAreLeftOut()
{
    QFETCH(QByteArray, line);
    ProgramFolder folder;
    QFile file(ReadingChoices::path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# Tolvani readings: character reading\n" + line + u"了 liǎo\n"_s.toUtf8());
    file.close();
    QCOMPARE(ReadingChoices::load(), (QMap<QChar, QString>{{u'了', u"liǎo"_s}}));
    QCOMPARE(ReadingChoices::shown(u"只"_s), u"zhī"_s);
}

// A folder from elsewhere with a link in the file's place: the target stays as it was.
void TestReadingChoices::noWriteThroughALink()
{
    ProgramFolder folder;
    const OutsideFile notes;
    QVERIFY(notes.linkFrom(ReadingChoices::path()));
    QVERIFY(!ReadingChoices::choose({{u'只', u"zhǐ"_s}}).isEmpty());
    QCOMPARE(notes.bytes(), QByteArray("mine\n"));
}

// The choices of another data folder (a lesson pack's family) are its own: reading them neither
// takes nor changes the program folder's.
void TestReadingChoices::anotherFolderIsReadApart()
{
    ProgramFolder folder;
    QCOMPARE(ReadingChoices::choose({{u'只', u"zhǐ"_s}}), QString());
    QTemporaryDir other;
    QFile file(other.filePath(u"Tolvani.readings"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(u"# Tolvani readings: character reading\n了 liǎo\n"_s.toUtf8());
    file.close();
    for (int twice = 0; twice < 2; ++twice) {
        QCOMPARE(ReadingChoices::load(other.path()), (QMap<QChar, QString>{{u'了', u"liǎo"_s}}));
        QCOMPARE(ReadingChoices::load(), (QMap<QChar, QString>{{u'只', u"zhǐ"_s}}));
        QCOMPARE(ReadingChoices::load(folder.path()), (QMap<QChar, QString>{{u'只', u"zhǐ"_s}}));
    }
    QTemporaryDir none;
    QCOMPARE(ReadingChoices::load(none.path()), (QMap<QChar, QString>()));
}

QTEST_GUILESS_MAIN(TestReadingChoices)
#include "tst_readingchoices.moc"
