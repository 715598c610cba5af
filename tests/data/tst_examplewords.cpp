// The example words: the file's lines, the words of a reading, and every word of the build's file
// (where the build has one) made of common characters with tone-marked pinyin.
#include "data/examplewords.h"
#include "data/pinyintable.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestExampleWords : public QObject
{
    Q_OBJECT

    static QByteArray sample()
    {
        return u"# a notice\n"
               "只\t只有 zhǐ yǒu\t一只 yī zhī\t两只 liǎng zhī\n"
               "猫\t小猫 xiǎo māo\n"_s.toUtf8();
    }

private slots:
    void parsesLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("words"); // of 猫
        QTest::newRow("one word") << u"猫\t小猫 xiǎo māo\n"_s.toUtf8() << QStringList{u"小猫 xiǎo māo"_s};
        QTest::newRow("two, no line end") << u"猫\t小猫 xiǎo māo\t熊猫 xióng māo"_s.toUtf8()
                                          << QStringList{u"小猫 xiǎo māo"_s, u"熊猫 xióng māo"_s};
        QTest::newRow("a notice") << u"# 猫\t小猫 xiǎo māo\n"_s.toUtf8() << QStringList();
        QTest::newRow("a word without the character")
                << u"猫\t小狗 xiǎo gǒu\t小猫 xiǎo māo\n"_s.toUtf8() << QStringList{u"小猫 xiǎo māo"_s};
        QTest::newRow("syllables not one a character")
                << u"猫\t小猫 xiǎomāo\t熊猫 xióng māo\n"_s.toUtf8() << QStringList{u"熊猫 xióng māo"_s};
        QTest::newRow("two characters first") << u"猫猫\t小猫 xiǎo māo\n"_s.toUtf8() << QStringList();
        QTest::newRow("no words") << u"猫\n"_s.toUtf8() << QStringList();
    }
    void parsesLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, words);
        QStringList found;
        for (const ExampleWords::Word &word : ExampleWords::parse(line).value(u'猫'))
            found << word.text + u' ' + word.pinyin;
        QCOMPARE(found, words);
    }

    // The menu of readings tells 只 zhī from zhǐ by a word of each; the cards' line puts the
    // shown reading's words first.
    void wordsOfAReading()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(u"words.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sample());
        file.close();
        ExampleWords words(file.fileName());
        QVERIFY(words.available());
        QCOMPARE(words.of(u'只', u"zhī"_s).size(), 2);
        QCOMPARE(words.of(u'只', u"zhī"_s).first().text, u"一只"_s);
        QCOMPARE(words.of(u'只', u"zhǐ"_s).first().text, u"只有"_s);
        QCOMPARE(words.of(u'只').first().reading, u"zhǐ"_s);
        QCOMPARE(words.line(u'只', u"zhī"_s, 2), u"一只 yī zhī　两只 liǎng zhī"_s);
        QCOMPARE(words.line(u'只', u"zhǐ"_s, 2, false), u"只有　一只"_s);
        QCOMPARE(words.line(u'猫', u"māo"_s, 3), u"小猫 xiǎo māo"_s);
        QVERIFY(words.of(u'狗').isEmpty());
        QVERIFY(words.line(u'狗', u"gǒu"_s, 2).isEmpty());
    }

    // A build without the word data: no file, no words, nothing shown.
    void withoutTheFileNoWords()
    {
        QTemporaryDir dir;
        ExampleWords words(dir.filePath(u"words/words.txt"_s));
        QVERIFY(!words.available());
        QVERIFY(words.of(u'只').isEmpty());
        QVERIFY(words.line(u'只', u"zhī"_s, 2).isEmpty());
    }

    // Every word of the build's file: two or three common characters, one syllable each, plain
    // pinyin with at least one tone mark; and at least nine in ten of the first 1,000 characters
    // taught have two words or more.
    void theBuildsWordsAreCommonAndToneMarked()
    {
        QFile file(QStringLiteral(TOLVANI_WORDS_FILE));
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("this build has no example words (no npm, registry or word list)");
        const auto all = ExampleWords::parse(file.readAll());
        const QString common = PinyinTable::firstTaught();
        const QRegularExpression syllable(u"^[a-zü]*[āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ]?[a-zü]*$"_s);
        const QRegularExpression marked(u"[āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ]"_s);
        qsizetype words = 0;
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            QVERIFY2(common.contains(it.key()), qPrintable(QString(it.key())));
            QVERIFY2(it.value().size() <= 3, qPrintable(QString(it.key())));
            for (const ExampleWords::Word &word : it.value()) {
                const QString what = word.text + u' ' + word.pinyin;
                QVERIFY2(word.text.size() >= 2 && word.text.size() <= 3, qPrintable(what));
                for (const QChar c : word.text)
                    QVERIFY2(common.contains(c), qPrintable(what));
                for (const QString &s : word.pinyin.split(u' '))
                    QVERIFY2(syllable.match(s).hasMatch() && !s.isEmpty(), qPrintable(what));
                QVERIFY2(word.pinyin.contains(marked), qPrintable(what));
                ++words;
            }
        }
        qsizetype covered = 0;
        for (const QChar c : common.first(1000))
            covered += all.value(c).size() >= 2;
        QVERIFY2(covered >= 900, qPrintable(u"%1 of the first 1,000 have two words"_s.arg(covered)));
        QVERIFY(words > 6000);
    }
};

QTEST_APPLESS_MAIN(TestExampleWords)
#include "tst_examplewords.moc"
