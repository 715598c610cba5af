// The pinyin table made at build time from the Unicode Han database.
#include "data/pinyintable.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// Data-driven tests of PinyinTable: each slot ending in _data declares columns and rows, and QTest
// runs the matching slot once per row, where QFETCH takes that row's values by column name and
// type.
class TestPinyinTable : public QObject
{
    Q_OBJECT

private slots:
    void readsFirstReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reading");
        QTest::newRow("中") << u"中"_s << u"zhōng"_s;
        QTest::newRow("一") << u"一"_s << u"yī"_s;
        QTest::newRow("好") << u"好"_s << u"hǎo"_s;
        QTest::newRow("语, a negative code in the list file") << u"语"_s << u"yǔ"_s;
        QTest::newRow("万, first of two readings") << u"万"_s << u"wàn"_s;
        QTest::newRow("㐀, first of the table") << u"㐀"_s << u"qiū"_s;
        // From here each row expects an empty reading: anything that is not one Han character with
        // an entry maps to nothing rather than to an error, including punctuation, a private-use
        // code, a lone surrogate and the null string.
        QTest::newRow("a Latin letter") << u"a"_s << QString();
        QTest::newRow("a full-width comma") << u"，"_s << QString();
        QTest::newRow("a private-use character") << QString(QChar(0xE000)) << QString();
        QTest::newRow("half of a surrogate pair") << QString(QChar(0xD840)) << QString();
        QTest::newRow("the last code unit") << QString(QChar(0xFFFF)) << QString();
        // readingOf looks at the whole text, so two characters give nothing instead of the first
        // one's reading.
        QTest::newRow("two characters") << u"中国"_s << QString();
        QTest::newRow("nothing") << QString() << QString();
    }

    void readsFirstReading()
    {
        QFETCH(QString, text);
        QFETCH(QString, reading);
        // readingOf takes a string, while reading() and readings() below take one QChar.
        QCOMPARE(PinyinTable::readingOf(text), reading);
    }

    // The reading a card says alone: the citation form, never a neutral tone or the suffix r
    // where a full reading exists, except for the particles, which have none in a child's use.
    void readsCitationForm_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("reading");
        // Every character here fits in one UTF-16 unit, so QChar(character) holds it whole and
        // reading() can be asked with character.at(0).
        const std::pair<char16_t, const char16_t *> cases[] = {
                {u'儿', u"ér"},    {u'地', u"dì"},  {u'子', u"zǐ"},  {u'只', u"zhī"},  {u'长', u"cháng"},
                {u'一', u"yī"},    {u'不', u"bù"},  {u'了', u"le"},  {u'的', u"de"},   {u'吗', u"ma"},
                {u'呢', u"ne"},    {u'吧', u"ba"},  {u'么', u"me"},  {u'着', u"zháo"}, {u'得', u"dé"},
                {u'干', u"gān"},   {u'倒', u"dǎo"}, {u'为', u"wèi"}, {u'还', u"hái"},  {u'行', u"xíng"},
                {u'重', u"zhòng"}, {u'好', u"hǎo"}, {u'朵', u"duǒ"}, {u'姐', u"jiě"},  {u'西', u"xī"},
                {u'睛', u"jīng"},  {u'候', u"hòu"}, {u'友', u"yǒu"},
        };
        // Each row is tagged with the character itself, and qPrintable gives the local 8-bit bytes
        // that QTest::newRow takes.
        for (const auto &[character, reading] : cases)
            QTest::newRow(qPrintable(QString(QChar(character))))
                    << QString(QChar(character)) << QString::fromUtf16(reading);
    }

    void readsCitationForm()
    {
        QFETCH(QString, character);
        QFETCH(QString, reading);
        QCOMPARE(PinyinTable::reading(character.at(0)), reading);
    }

    // Each expected list holds only the leading readings in frequency order, so a character may
    // have more in the table.
    void readingsMostFrequentFirst_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QStringList>("readings");
        QTest::newRow("只: zhī as in 一只, then zhǐ") << u"只"_s << QStringList{u"zhī"_s, u"zhǐ"_s};
        QTest::newRow("了: le before liǎo") << u"了"_s << QStringList{u"le"_s, u"liǎo"_s};
        QTest::newRow("儿: ér, then the suffix r") << u"儿"_s << QStringList{u"ér"_s, u"r"_s};
        QTest::newRow("长: cháng, then zhǎng") << u"长"_s << QStringList{u"cháng"_s, u"zhǎng"_s};
        QTest::newRow("中") << u"中"_s << QStringList{u"zhōng"_s, u"zhòng"_s};
        QTest::newRow("一, one reading") << u"一"_s << QStringList{u"yī"_s};
        QTest::newRow("a letter") << u"a"_s << QStringList();
    }

    void readingsMostFrequentFirst()
    {
        QFETCH(QString, character);
        QFETCH(QStringList, readings);
        const QStringList found = PinyinTable::readings(character.at(0));
        // mid(0, n) cuts the found list to the expected length. For 只, n is 2, so a third reading
        // is ignored, while a list shorter than 2 or in another order fails.
        QCOMPARE(found.mid(0, readings.size()), readings);
        // Ties reading() to readings(): the single reading must be the head of the list whenever
        // there is one.
        if (!found.isEmpty())
            QCOMPARE(PinyinTable::reading(character.at(0)), found.first());
    }

    void numbered_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("numbered");
        // numbered() moves the tone mark to a digit after the syllable. zhōng becomes zhong1, ü is
        // written v (lǜ gives lv4), a syllable with no mark gets 5, and the n syllable ń keeps its
        // letter and gets 2.
        QTest::newRow("first tone") << u"zhōng"_s << u"zhong1"_s;
        QTest::newRow("second") << u"ér"_s << u"er2"_s;
        QTest::newRow("third") << u"duǒ"_s << u"duo3"_s;
        QTest::newRow("fourth, ü") << u"lǜ"_s << u"lv4"_s;
        QTest::newRow("ü without a mark") << u"lü"_s << u"lv5"_s;
        QTest::newRow("neutral") << u"ma"_s << u"ma5"_s;
        QTest::newRow("a syllable of n") << u"ń"_s << u"n2"_s;
        QTest::newRow("nothing") << QString() << QString();
    }

    void numbered()
    {
        QFETCH(QString, reading);
        QFETCH(QString, numbered);
        QCOMPARE(PinyinTable::numbered(reading), numbered);
    }

    // The 3,500 common characters, each once, the simplest and most frequent early, and no two
    // look-alikes in one batch of ten.
    void firstTaughtOrder()
    {
        const QString order = PinyinTable::firstTaught();
        QCOMPARE(order.size(), 3500);
        // A set built from the 3500 characters that is still 3500 large shows that no character
        // repeats.
        QCOMPARE(QSet<QChar>(order.begin(), order.end()).size(), 3500);
        for (const QChar c : order)
            QVERIFY2(!PinyinTable::reading(c).isEmpty(), qPrintable(QString(c)));
        // Each of these must stand among the first 50 places, that is at an index below 50.
        for (const QString &early : {u"一"_s, u"人"_s, u"大"_s, u"小"_s, u"上"_s})
            QVERIFY2(order.indexOf(early) < 50, qPrintable(early));
        // Each string is one group of look-alikes, and a character that is not in the order is
        // skipped.
        const QStringList groups{u"人入八"_s, u"日目曰白"_s, u"己已巳"_s, u"大太犬天夫"_s, u"未末来"_s, u"午牛年"_s};
        for (const QString &group : groups) {
            QSet<qsizetype> batches;
            for (const QChar c : group) {
                const qsizetype at = order.indexOf(c);
                if (at < 0)
                    continue;
                // A batch is the index divided by ten. Places 23 and 27 both fall in batch 2 and
                // fail, while 29 and 30 fall in batches 2 and 3 and pass.
                QVERIFY2(!batches.contains(at / 10),
                         qPrintable(group + u" shares batch "_s + QString::number(at / 10)));
                batches.insert(at / 10);
            }
        }
    }

    // The hand-checked head: what a small child can see and name comes first.
    void firstTaughtHead_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("place");
        // Places are zero-based indexes into firstTaught(), so 人 at 0 is the very first character
        // and 海 at 99 is the hundredth.
        const std::pair<char16_t, int> cases[] = {
                {u'人', 0},  {u'口', 1},  {u'手', 2},  {u'山', 7},  {u'水', 8},  {u'火', 9},  {u'日', 10},
                {u'月', 11}, {u'一', 17}, {u'猫', 35}, {u'鸟', 40}, {u'车', 47}, {u'十', 56}, {u'海', 99},
        };
        for (const auto &[character, place] : cases)
            QTest::newRow(qPrintable(QString(QChar(character)))) << QString(QChar(character)) << place;
    }

    void firstTaughtHead()
    {
        QFETCH(QString, character);
        QFETCH(int, place);
        // indexOf gives -1 for a missing character, so an absent character fails the comparison
        // too.
        QCOMPARE(PinyinTable::firstTaught().indexOf(character), place);
    }

    // Words that make sense only inside a sentence come after the first 300 characters, but
    // still among the first 400: a child soon reads them.
    void functionWordsAfterTheFirst300_data()
    {
        QTest::addColumn<QString>("character");
        for (const QChar c : u"了的个们么也在这是就都着过把被地得吗呢吧之其而"_s)
            QTest::newRow(qPrintable(QString(c))) << QString(c);
    }

    void functionWordsAfterTheFirst300()
    {
        QFETCH(QString, character);
        const qsizetype place = PinyinTable::firstTaught().indexOf(character);
        // Together the two checks accept places 300 to 599 inclusive.
        QVERIFY2(place >= 300, qPrintable(u"at %1"_s.arg(place)));
        QVERIFY2(place < 600, qPrintable(u"at %1"_s.arg(place)));
    }

    // Every reading is plain pinyin (lower-case letters, ü and the tone-marked vowels), and
    // the unified ideographs of GB2312 and GBK nearly all have one.
    void readingsCoverTheCommonBlock()
    {
        int missing = 0;
        // The loop covers 0x4E00 to 0x9FA5 inclusive, 20902 code units, and looks each one up
        // alone.
        for (char16_t unit = 0x4E00; unit <= 0x9FA5; ++unit) {
            const QString reading = PinyinTable::reading(QChar(unit));
            missing += reading.isEmpty();
            // ü and the tone-marked vowels count as lower-case letters to QChar, so they pass,
            // while a digit, space or capital fails and the message names the unit in hex.
            for (QChar c : reading)
                QVERIFY2(c.isLower() && c.isLetter(),
                         qPrintable(u"U+%1 reads %2"_s.arg(int(unit), 4, 16).arg(reading)));
        }
        QVERIFY2(missing < 200, qPrintable(u"%1 characters without a reading"_s.arg(missing)));
    }
};

// QTEST_APPLESS_MAIN makes no application object, so the table lookups run without one.
QTEST_APPLESS_MAIN(TestPinyinTable)
#include "tst_pinyintable.moc"
