// The stroke data: the outline parser, the packed file's lines, the file opened at first use,
// and every character of the packed file built with the program (when the build has it).
#include "data/strokedata.h"
#include "data/strokepath.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A two-stroke character of our own: a bar and a hook, the hook being the radical.
constexpr char fixture[] = "# notice\n"
                           "# another notice line\n"
                           "\xe4\xb8\x80\t\tM 100 400 L 900 400 L 900 360 L 100 360 Z\t100,380 900,380\n"
                           "\xe4\xba\x8c\t1\tM 100 600 L 900 600 L 900 560 Z;"
                           "M 100 200 Q 500 240 900 200 C 900 150 100 150 100 200 Z\t"
                           "100,580 900,580;100,190 500,200 900,190\n";

}

// Qt Test runs each private slot as a test function; a slot ending in _data fills the table that
// its namesake then reads row by row through QFETCH.
class TestStrokeData : public QObject
{
    Q_OBJECT

private slots:
    void parsesOutlines_data()
    {
        // Each row gives an outline and the QPainterPath element count expected from
        // StrokePath::parse, or -1 when parse must give an empty optional.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("elements"); // QPainterPath elements; -1 when refused
        // Four elements: the move, two lines, and the line that Z adds back to 0,0, because
        // QPainterPath closes a subpath with a line when the pen is not already at its start.
        QTest::newRow("lines and close") << u"M 0 0 L 10 0 L 10 10 Z"_s << 4;
        // Five elements: the move (1), the curve stored as a cubic, which is a curveTo plus two
        // data elements (3), and the closing line from 10,0 back to 0,0 (1).
        QTest::newRow("quadratic") << u"M 0 0 Q 5 5 10 0 Z"_s << 5; // kept as a cubic
        QTest::newRow("cubic, commas, negatives") << u"M 0,-124 C 1,2 3,4 5,6 Z"_s << 5;
        QTest::newRow("decimals") << u"M 0.5 1.25 L 3 4"_s << 2;
        // Only absolute M, L, Q, C and Z pass, and the path must start with M; relative letters
        // and arcs refuse the whole outline.
        QTest::newRow("no M first") << u"L 1 2"_s << -1;
        QTest::newRow("relative command") << u"M 0 0 l 1 2"_s << -1;
        QTest::newRow("arc") << u"M 0 0 A 1 1 0 0 1 5 5"_s << -1;
        QTest::newRow("missing number") << u"M 0 0 L 5"_s << -1;
        // After L, a second pair is refused rather than read as a further line, so each command
        // takes exactly its own count of numbers.
        QTest::newRow("implicit repeat") << u"M 0 0 L 1 1 2 2"_s << -1;
        QTest::newRow("a lone sign") << u"M - 0"_s << -1;
        // Plain decimals within some bound are taken; a coordinate of a million or an exponent is
        // refused.
        QTest::newRow("far outside the box") << u"M 1000000 0"_s << -1;
        QTest::newRow("exponent") << u"M 1e3 0"_s << -1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("Z alone") << u"Z"_s << -1;
    }

    void parsesOutlines()
    {
        QFETCH(QString, text);
        QFETCH(int, elements);
        const auto path = StrokePath::parse(text);
        // The optional must be present exactly when the row's count is not negative, so a refused
        // row fails if parse returns anything at all.
        QCOMPARE(path.has_value(), elements >= 0);
        if (path)
            QCOMPARE(path->elementCount(), elements);
    }

    void outlineKeepsTheDataUnits()
    {
        // The result is 100..900 across and -124..900 down, a width of 800 and a height of 1024,
        // so parse neither flips nor scales the coordinates.
        const auto path = StrokePath::parse(u"M 100 -124 L 900 -124 L 900 900 Z");
        QVERIFY(path);
        QCOMPARE(path->boundingRect(), QRectF(100, -124, 800, 1024));
    }

    void parsesMedians_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points"); // -1 when refused
        // A median is a list of space-separated x,y pairs; a lone trailing number, letters or no
        // text refuse the whole median.
        QTest::newRow("two points") << u"1,2 3,4"_s << 2;
        QTest::newRow("odd number") << u"1,2 3"_s << -1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("letters") << u"1,2 a,b"_s << -1;
    }

    void parsesMedians()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        const auto median = StrokePath::parseMedian(text);
        QCOMPARE(median.has_value(), points >= 0);
        if (median)
            QCOMPARE(median->size(), points);
    }

    void parsesLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("strokes"); // -1 when refused
        // The fields are the radical strokes, the outlines joined by ';' and the medians joined by
        // ';', with tabs between them; an empty first field means no radical strokes.
        QTest::newRow("one stroke") << "\tM 0 0 L 1 1\t0,0 1,1"_ba << 1;
        QTest::newRow("radical") << "0\tM 0 0 L 1 1;M 2 2 L 3 3\t0,0 1,1;2,2 3,3"_ba << 2;
        // The line is refused when there are fewer medians than strokes, when radical index 2
        // names a stroke that does not exist among one, when the medians field is missing, or when
        // any single outline is bad.
        QTest::newRow("fewer medians than strokes") << "\tM 0 0 L 1 1;M 2 2 L 3 3\t0,0 1,1"_ba << -1;
        QTest::newRow("radical out of range") << "2\tM 0 0 L 1 1\t0,0 1,1"_ba << -1;
        QTest::newRow("missing field") << "\tM 0 0 L 1 1"_ba << -1;
        QTest::newRow("bad outline") << "\tM 0 0 X\t0,0"_ba << -1;
    }

    void parsesLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, strokes);
        // parseLine is given the line without its character column, just as
        // parsesEveryPackedCharacter slices it after the first tab.
        const auto character = StrokeData::parseLine(line);
        QCOMPARE(character.has_value(), strokes >= 0);
        if (character)
            QCOMPARE(character->strokeCount(), strokes);
    }

    void readsCharactersFromTheFile()
    {
        // The folder and the file are removed when the function returns; the fixture's two '#'
        // lines are notices that the reader must skip.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(u"strokes.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture);
        file.close();

        // The fixture's second line has radical field 1, so stroke 1, the hook, is radical and
        // stroke 0 is not; its second median holds the three points 100,190, 500,200 and 900,190.
        StrokeData data(file.fileName());
        QVERIFY(data.available());
        const auto yi = data.character(u'一');
        QVERIFY2(yi, "一 is the fixture's first character");
        QCOMPARE(yi->strokeCount(), 1);
        QVERIFY(yi->radicalStrokes.isEmpty());
        const auto er = data.character(u'二');
        QVERIFY(er);
        QCOMPARE(er->strokeCount(), 2);
        QVERIFY(er->isRadicalStroke(1) && !er->isRadicalStroke(0));
        QCOMPARE(er->medians[1].size(), 3);
        QVERIFY2(!data.character(u'三'), "a character missing from the file has no strokes");
    }

    void missingFileHidesTheStrokes()
    {
        QTemporaryDir folder;
        // No file is created here; available stays false both before and after a lookup, so a
        // failed open is not retried into success.
        StrokeData data(folder.filePath(u"strokes.txt"_s));
        QVERIFY(!data.available());
        QVERIFY(!data.character(u'一'));
        QVERIFY(!data.available());
    }

    // What is no stroke file of ours is never opened: a pipe would hold the window for good, a
    // file of gigabytes for seconds (and map all of it). The strokes are hidden, as without data.
    void refusesWhatIsNoStrokeFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << u"pipe"_s;
        QTest::newRow("link to an endless device") << u"/dev/zero"_s;
        QTest::newRow("3 GB") << u"3 GB"_s;
        QTest::newRow("one byte over 64 MB") << u"64 MB + 1"_s;
    }

    void refusesWhatIsNoStrokeFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(u"strokes.txt"_s);
        // A named pipe would block a plain read until some writer came, and a symbolic link to
        // /dev/zero points at a device that never ends.
        if (kind == u"pipe")
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (kind == u"/dev/zero")
            QVERIFY(QFile::link(kind, path));
        else {
            // The fixture's lines at the start, the rest a hole: sparse, so nothing much is written.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fixture);
            // That is 3221225472 bytes, or 67108865 bytes for the second row, which places the
            // size limit at or below 64 MiB.
            QVERIFY(file.resize(kind == u"3 GB" ? 3LL * 1024 * 1024 * 1024 : 64LL * 1024 * 1024 + 1));
        }
        StrokeData data(path);
        // Both checks of available, one before a lookup and one after it, must stay false, so the
        // size or kind test is applied on first use as well.
        QVERIFY2(!data.available(), "the strokes are offered");
        QVERIFY2(!data.character(u'一'), "a character was read from it");
        QVERIFY(!data.available());
    }

    // The packed file of the build: every character parses and has a median for each stroke.
    void parsesEveryPackedCharacter()
    {
        // TOLVANI_STROKE_FILE is a path that the build defines; the test is skipped when the file
        // is not there.
        QFile file(QStringLiteral(TOLVANI_STROKE_FILE));
        if (!file.exists())
            QSKIP("this build has no stroke data (npm could not fetch it, or TOLVANI_FETCH_STROKES is off)");
        QVERIFY(file.open(QIODevice::ReadOnly));
        int characters = 0;
        while (!file.atEnd()) {
            // chopped(1) drops the newline that readLine keeps, and lines starting with '#' are
            // notices.
            const QByteArray line = file.readLine().chopped(1);
            if (line.startsWith('#'))
                continue;
            // A tab at index 0 would mean an empty character column; everything from tab + 1
            // onward is what parseLine takes.
            const qsizetype tab = line.indexOf('\t');
            QVERIFY2(tab > 0, line.left(40).constData());
            const auto character = StrokeData::parseLine(QByteArrayView(line).sliced(tab + 1));
            QVERIFY2(character, line.left(tab).constData());
            // Each stroke needs exactly one median.
            QCOMPARE(character->medians.size(), character->strokeCount());
            ++characters;
        }
        QVERIFY2(characters > 9000, "the package holds 9,574 characters");
        // The same file is then read through StrokeData's own lookup, and a character known to
        // have four strokes must come back with four.
        StrokeData data(file.fileName());
        const auto zhong = data.character(u'中');
        QVERIFY(zhong);
        QCOMPARE(zhong->strokeCount(), 4);
    }
};

QTEST_GUILESS_MAIN(TestStrokeData)
#include "tst_strokedata.moc"
