// The pinyin table made at build time from the Unicode Han database.
#include "data/pinyintable.h"

#include <QTest>

using namespace Qt::StringLiterals;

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
        QTest::newRow("a Latin letter") << u"a"_s << QString();
        QTest::newRow("a full-width comma") << u"，"_s << QString();
        QTest::newRow("a private-use character") << QString(QChar(0xE000)) << QString();
        QTest::newRow("half of a surrogate pair") << QString(QChar(0xD840)) << QString();
        QTest::newRow("the last code unit") << QString(QChar(0xFFFF)) << QString();
        QTest::newRow("two characters") << u"中国"_s << QString();
        QTest::newRow("nothing") << QString() << QString();
    }

    void readsFirstReading()
    {
        QFETCH(QString, text);
        QFETCH(QString, reading);
        QCOMPARE(PinyinTable::readingOf(text), reading);
    }

    // Every reading is plain pinyin (lower-case letters, ü and the tone-marked vowels), and
    // the unified ideographs of GB2312 and GBK nearly all have one.
    void readingsCoverTheCommonBlock()
    {
        int missing = 0;
        for (char16_t unit = 0x4E00; unit <= 0x9FA5; ++unit) {
            const QString reading = PinyinTable::reading(QChar(unit));
            missing += reading.isEmpty();
            for (QChar c : reading)
                QVERIFY2(c.isLower() && c.isLetter(),
                         qPrintable(u"U+%1 reads %2"_s.arg(int(unit), 4, 16).arg(reading)));
        }
        QVERIFY2(missing < 200, qPrintable(u"%1 characters without a reading"_s.arg(missing)));
    }
};

QTEST_APPLESS_MAIN(TestPinyinTable)
#include "tst_pinyintable.moc"
