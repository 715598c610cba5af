// The pictures of concrete characters: one a character, each drawn by the colour emoji face (no
// empty box in its place).
#include "data/characterpictures.h"
#include "data/pinyintable.h"
#include "widgets/look.h"

#include <QFontMetrics>
#include <QImage>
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

    // Each picture drawn as the windows and the printed cards draw it comes out in colour: not a
    // black symbol from a text face (☀ ⬆ ⬇ without the emoji presentation), not an empty square.
    void everyPictureIsInColour_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("saturated"); // a picture known to be mostly in strong colours
        for (const auto &[character, picture] : CharacterPictures::all())
            QTest::newRow(qPrintable(QString(character) + u' ' + picture)) << picture << false;
        // Those that a text face has as black symbols: a yellow sun, a blue square with an arrow.
        QTest::newRow("日's sun") << CharacterPictures::of(u"日"_s) << true;
        QTest::newRow("上's arrow") << CharacterPictures::of(u"上"_s) << true;
        QTest::newRow("☀ without its selector") << u"☀"_s << true;
        QTest::newRow("⬆ without its selector") << u"⬆"_s << true;
    }

    void everyPictureIsInColour()
    {
        QFETCH(QString, picture);
        QFETCH(bool, saturated);
        const int side = 64;
        const QImage image = Look::pictureImage(picture, side);
        QCOMPARE(image.size(), QSize(side, side));
        // A symbol from a text face is drawn in the pen's black alone; the colour face paints its
        // own colours (a white sheep 🐑 and a grey rock 🪨 among them): at least a twentieth of the
        // square in a colour or a light shade.
        int coloured = 0;
        int strong = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() <= 128)
                    continue;
                strong += pixel.hsvSaturation() > 60;
                coloured += pixel.hsvSaturation() > 60 || pixel.value() > 100;
            }
        }
        QVERIFY2(coloured >= side * side / 20, qPrintable(u"%1 coloured pixels"_s.arg(coloured)));
        if (saturated)
            QVERIFY2(strong >= side * side / 20, qPrintable(u"%1 pixels in strong colours"_s.arg(strong)));
    }
};

QTEST_MAIN(TestCharacterPictures)
#include "tst_characterpictures.moc"
