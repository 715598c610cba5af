// The pictures of concrete characters: one a character, each drawn by the colour emoji face (no
// empty box in its place).
#include "data/characterpictures.h"
#include "data/pinyintable.h"
#include "widgets/look.h"

#include <QFontMetrics>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class TestCharacterPictures : public QObject
{
    Q_OBJECT
private slots:
    void lookUp_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("picture");
        QTest::newRow("水, a drop, not hot springs") << u"水"_s << u"💧"_s;
        QTest::newRow("人, a person, not a water polo player") << u"人"_s << u"🧑"_s;
        QTest::newRow("伞 with its presentation selector") << u"伞"_s << u"☂️"_s;
        QTest::newRow("田 misleads as grain: none") << u"田"_s << QString();
        QTest::newRow("an abstract character") << u"的"_s << QString();
        QTest::newRow("two characters") << u"水火"_s << QString();
    }

    void lookUp()
    {
        QFETCH(QString, character);
        QFETCH(QString, picture);
        QCOMPARE(CharacterPictures::of(character), picture);
    }

    // About a hundred pairs, each character once and a common one with a reading, each picture
    // drawn by the installed emoji face.
    void everyPictureCanBeDrawn()
    {
        const auto pairs = CharacterPictures::all();
        QVERIFY(pairs.size() >= 90);
        QSet<QChar> seen;
        const QFontMetrics metrics(Look::pictureFont(48));
        QVERIFY2(QFontInfo(Look::pictureFont(48)).family() == u"Noto Color Emoji"_s,
                 "the colour emoji face is missing (fonts-noto-color-emoji)");
        for (const auto &[character, picture] : pairs) {
            QVERIFY2(!seen.contains(character), qPrintable(QString(character) + u" twice"_s));
            seen.insert(character);
            QVERIFY2(!PinyinTable::reading(character).isEmpty(), qPrintable(QString(character)));
            QVERIFY2(metrics.inFontUcs4(picture.toUcs4().first()), qPrintable(QString(character) + picture));
        }
    }
};

QTEST_MAIN(TestCharacterPictures)
#include "tst_characterpictures.moc"
