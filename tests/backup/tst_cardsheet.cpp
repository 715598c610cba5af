// Flash cards: the PDF's text (as pdftotext reads it) holds every character and its pinyin, and
// the pages hold 6 or 12 cards.
#include "backup/cardsheet.h"
#include "data/pinyintable.h"
#include "data/strokedata.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}

class TestCardSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(),
                 "pdftotext is missing: bash scripts/install-deps --tests");
    }

    void textHoldsCharactersAndPinyin_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("pages");
        QTest::newRow("6 a page") << 6 << false << 3;
        QTest::newRow("12 a page with grid") << 12 << true << 2;
    }
    void textHoldsCharactersAndPinyin()
    {
        QFETCH(int, perPage);
        QFETCH(bool, grid);
        QFETCH(int, pages);
        const QStringList characters = u"一 二 人 口 中 绿 女 学 我 爱 妈 鱼 水 火"_s.split(u' ');
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"cards.pdf"_s);
        const QString error = CardSheet::write(pdf, characters, {perPage, grid});
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // 一 人 口 水 火 女 我 鱼 share their glyph with a radical (⼀, ⻥): the text must name the
        // character, not the radical.
        const QString text = run(u"pdftotext"_s, {pdf, u"-"_s});
        for (const QString &character : characters) {
            QVERIFY2(text.contains(character), qPrintable(u"no "_s + character + u" in: "_s + text));
            const QString pinyin = PinyinTable::readingOf(character);
            QVERIFY2(text.contains(pinyin), qPrintable(u"no "_s + pinyin + u" in: "_s + text));
        }
        const QString info = run(u"pdfinfo"_s, {pdf});
        QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+%1\\n"_s.arg(pages))), qPrintable(info));
        QVERIFY2(info.contains(u"(A4)"_s), qPrintable(u"not A4: "_s + info));
    }

    // The seam for the stroke strip and the picture: given, they are drawn; the text stays.
    void extrasAreDrawn()
    {
        QTemporaryDir dir;
        int strips = 0;
        int pictures = 0;
        CardSheet::Extras extras;
        extras.strokeStages = [&strips](const QString &) {
            ++strips;
            QPainterPath stroke;
            stroke.addRect(100, 450, 800, 100);
            return QList<QPainterPath>{stroke};
        };
        extras.picture = [&pictures](const QString &) {
            ++pictures;
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            return picture;
        };
        const QString pdf = dir.filePath(u"cards.pdf"_s);
        QVERIFY(CardSheet::write(pdf, {u"一"_s, u"鱼"_s}, {}, extras).isEmpty());
        QCOMPARE(strips, 2);
        QCOMPARE(pictures, 2);
        QVERIFY(run(u"pdftotext"_s, {pdf, u"-"_s}).contains(u"yú"_s));
    }

    // The example words: one line under the pinyin, as searchable text, its characters named as
    // themselves (女 and 日 share their glyphs with the radicals ⼥ and ⽇); no line where a
    // character has no words, as in a build without the word data.
    void exampleWordsUnderThePinyin()
    {
        QTemporaryDir dir;
        CardSheet::Extras extras;
        extras.words = [](const QString &character) {
            return character == u"儿"_s ? u"儿子 ér zi　女儿 nǚ ér"_s : QString();
        };
        const QString pdf = dir.filePath(u"cards.pdf"_s);
        QVERIFY(CardSheet::write(pdf, {u"儿"_s, u"鱼"_s}, {12, true}, extras).isEmpty());
        const QString text = run(u"pdftotext"_s, {pdf, u"-"_s});
        for (const QString &expected : {u"儿子 ér zi"_s, u"女儿 nǚ ér"_s, u"ér"_s, u"yú"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" not in "_s + text));
        QVERIFY2(!text.contains(QChar(0x2F25)), qPrintable(text)); // ⼥
    }

    // The parent's cards: a stage for each stroke where the stroke data was built in (中: 4, the
    // last the whole character, inside the card's box with y down), and a picture only for a
    // concrete character (水, not 的).
    void programExtrasFromTheProgramsData()
    {
        StrokeData::shared().setFile(QString::fromUtf8(TOLVANI_STROKE_FILE)); // the build's packed file
        const auto restore = qScopeGuard([] { StrokeData::shared().setFile(StrokeData::programFile()); });
        const CardSheet::Extras extras = CardSheet::programExtras();
        QVERIFY(!extras.picture(u"水"_s).isNull());
        QVERIFY(extras.picture(u"的"_s).isNull());
        QVERIFY(extras.words); // empty where the program has no words beside it
        if (!StrokeData::shared().available())
            QSKIP("this build has no stroke data");
        const QList<QPainterPath> stages = extras.strokeStages(u"中"_s);
        QCOMPARE(stages.size(), 4);
        QVERIFY(stages.first().boundingRect().height() < stages.last().boundingRect().height() + 1);
        QVERIFY(QRectF(-62, -62, 1148, 1148).contains(stages.last().boundingRect()));
        QVERIFY(extras.strokeStages(u"a"_s).isEmpty());
    }

    // The parent's cards as a printer gets them (rendered by pdftoppm): each card's picture in
    // colour in a place of its own beside the 田字格, the stroke strip in its own row under the
    // pinyin with each step at least 8 mm, and no cut outline round a place without a card.
    void printedCardsShowPicturesBesideTheGrid_data()
    {
        QTest::addColumn<int>("perPage");
        QTest::newRow("6 a page") << 6;
        QTest::newRow("12 a page") << 12;
    }
    void printedCardsShowPicturesBesideTheGrid()
    {
        QFETCH(int, perPage);
        QVERIFY2(!QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty(),
                 "pdftoppm is missing: bash scripts/install-deps --tests");
        StrokeData::shared().setFile(QString::fromUtf8(TOLVANI_STROKE_FILE));
        const auto restore = qScopeGuard([] { StrokeData::shared().setFile(StrokeData::programFile()); });
        const CardSheet::Extras extras = CardSheet::programExtras();
        const QStringList characters = u"日 上 下 水 火"_s.split(u' ');
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"cards.pdf"_s);
        const QString error = CardSheet::write(pdf, characters, {perPage, true}, extras);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        constexpr int dpi = 100;
        run(u"pdftoppm"_s,
            {u"-r"_s, QString::number(dpi), u"-png"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, dir.filePath(u"page"_s)});
        const QImage page(dir.filePath(u"page-1.png"_s));
        QVERIFY2(!page.isNull(), "pdftoppm made no page");

        // The page's units as pixels of the rendering: A4 with margins of 10 mm.
        const qreal perMm = CardSheet::dotsPerInch / 25.4;
        const qreal scale = qreal(dpi) / CardSheet::dotsPerInch;
        const QTransform toPixels
                = QTransform::fromTranslate(10 * perMm, 10 * perMm) * QTransform::fromScale(scale, scale);
        const int columns = perPage == 6 ? 2 : 3;
        const int rows = perPage == 6 ? 3 : 4;
        const QSizeF cell((210 - 20) * perMm / columns, (297 - 20) * perMm / rows);
        const auto cardAt = [&](int place) {
            return QRectF(QPointF(cell.width() * (place % columns), cell.height() * (place / columns)), cell);
        };
        const auto count = [&page](const QRect &pixels, auto &&counts) {
            int n = 0;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x)
                    n += counts(page.pixelColor(x, y)) ? 1 : 0;
            return n;
        };
        for (int place = 0; place < characters.size(); ++place) {
            const QString &character = characters.at(place);
            const qsizetype stages = extras.strokeStages(character).size();
            const CardSheet::CardLayout layout = CardSheet::layOut(cardAt(place), stages, true, perMm);
            QVERIFY2(!layout.picture.intersects(layout.box), qPrintable(character + u": the picture over the grid"_s));
            QVERIFY(cardAt(place).contains(layout.picture));
            const QRect picture = toPixels.mapRect(layout.picture).toAlignedRect();
            const int coloured = count(picture, [](const QColor &c) { return c.hsvSaturation() > 60; });
            QVERIFY2(coloured * 20 >= picture.width() * picture.height(),
                     qPrintable(character + u": %1 coloured pixels in its picture"_s.arg(coloured)));
            QCOMPARE(layout.stages.size(), stages);
            for (const QRectF &stage : layout.stages) {
                QVERIFY2(stage.width() >= 8 * perMm - 0.01, qPrintable(character + u": a step under 8 mm"_s));
                QVERIFY2(stage.top() >= layout.pinyin.bottom(), qPrintable(character + u": the strip in the pinyin"_s));
                QVERIFY(cardAt(place).contains(stage));
            }
        }
        // The places after the last card: not a mark, their edges included.
        for (int place = int(characters.size()); place < perPage; ++place) {
            const QRect empty = toPixels.mapRect(cardAt(place)).toAlignedRect().adjusted(2, 2, 0, 0);
            const int ink = count(empty.intersected(page.rect()), [](const QColor &c) { return c.value() < 235; });
            QVERIFY2(ink == 0, qPrintable(u"place %1 has %2 marked pixels"_s.arg(place).arg(ink)));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QString>("folder");
        QTest::newRow("nothing to print") << QStringList{} << 6 << u""_s;
        QTest::newRow("8 a page") << QStringList{u"一"_s} << 8 << u""_s;
        QTest::newRow("a missing folder") << QStringList{u"一"_s} << 6 << u"/missing"_s;
    }
    void refusals()
    {
        QFETCH(QStringList, characters);
        QFETCH(int, perPage);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString pdf = dir.path() + folder + u"/cards.pdf"_s;
        QVERIFY(!CardSheet::write(pdf, characters, {perPage, false}).isEmpty());
        QVERIFY(!QFileInfo::exists(pdf));
    }
};

QTEST_MAIN(TestCardSheet)
#include "tst_cardsheet.moc"
