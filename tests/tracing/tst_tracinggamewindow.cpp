// 写一写 in its real window: strokes dragged with the mouse or a finger over our own small stroke
// file, accepted along the median and refused backwards, each with its sound; a dot and an arrow
// show the stroke to draw; two misses and the stroke writes itself, then the child draws it; a
// finished character is spoken, shows its picture, earns a star and the next follows, and goes
// into the history of the child who played.
#include "data/datafolder.h"
#include "data/family.h"
#include "data/historyfile.h"
#include "data/soundlibrary.h"
#include "support/programfolder.h"
#include "tracing/tracingboard.h"
#include "tracing/tracinggamewindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// 二 of our own: a short bar above a long one, both left to right; 丨, one downstroke; and a 上 of
// one downstroke too, for a character with a picture.
constexpr char fixture[] = "# notice\n"
                           "\xe4\xba\x8c\t\tM 300 600 L 700 600 L 700 560 L 300 560 Z;"
                           "M 150 200 L 850 200 L 850 160 L 150 160 Z\t300,580 700,580;150,180 850,180\n"
                           "\xe4\xb8\xa8\t\tM 490 800 L 530 800 L 530 0 L 490 0 Z\t510,800 510,0\n"
                           "\xe4\xb8\x8a\t\tM 490 800 L 530 800 L 530 0 L 490 0 Z\t510,800 510,0\n";

const QDateTime finishedAt(QDate(2024, 5, 6), QTime(18, 30, 0));

}

class TestTracingGameWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<StrokeData> data;

    // Drags the mouse along the points (data units) on the board, as a hand does.
    static void drag(TracingBoard *board, const QPolygonF &line, bool finger = false)
    {
        const QPolygonF pixels = board->dataToWidget().map(line);
        QPolygonF path;
        for (qsizetype i = 1; i < pixels.size(); ++i)
            for (int k = 0; k < 10; ++k)
                path.append(QLineF(pixels[i - 1], pixels[i]).pointAt(k / 10.0));
        path.append(pixels.back());
        if (finger) {
            static QPointingDevice *screen = QTest::createTouchDevice();
            QTest::touchEvent(board, screen).press(0, path.front().toPoint());
            for (qsizetype i = 1; i < path.size() - 1; ++i)
                QTest::touchEvent(board, screen).move(0, path[i].toPoint());
            QTest::touchEvent(board, screen).release(0, path.back().toPoint());
            return;
        }
        QTest::mousePress(board, Qt::LeftButton, {}, path.front().toPoint());
        for (qsizetype i = 1; i < path.size() - 1; ++i)
            QTest::mouseMove(board, path[i].toPoint());
        QTest::mouseRelease(board, Qt::LeftButton, {}, path.back().toPoint());
    }

    // What the window has said, each call's files in turn, and what it does once the last has
    // been heard, held until the test calls it.
    struct Voice
    {
        QList<QStringList> said;
        std::function<void()> afterSpeaking;

        TracingGameWindow::Say say()
        {
            return [this](const QStringList &files, std::function<void()> then) {
                said.append(files);
                afterSpeaking = std::move(then);
            };
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(u"strokes.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture);
        file.close();
        data = std::make_unique<StrokeData>(file.fileName());
    }

    void leavesOutCharactersWithoutStrokes()
    {
        TracingGame game({u"二"_s, u"口"_s, u"丨"_s}, *data);
        QCOMPARE(game.entries().size(), 2);
        QCOMPARE(game.entries()[1].character, u"丨"_s);
        QVERIFY(!TracingGame({u"口"_s}, *data).canPlay());
    }

    // The same stroke with the mouse and with a finger: along its median it stays drawn,
    // backwards it is refused and the board waits for it again.
    void acceptsAStrokeAlongItsMedian_data()
    {
        QTest::addColumn<bool>("finger");
        QTest::newRow("mouse") << false;
        QTest::newRow("finger") << true;
    }

    void acceptsAStrokeAlongItsMedian()
    {
        QFETCH(bool, finger);
        TracingGame game({u"二"_s}, *data);
        TracingGameWindow window(game, {}, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TracingBoard *board = window.board();
        QCOMPARE(window.windowTitle(), u"Tolvani——写一写"_s);

        drag(board, {{700, 580}, {300, 580}}, finger);
        QCOMPARE(game.stroke(), 0);
        QCOMPARE(game.misses(), 1);
        QCOMPARE(board->shownStrokes(), 0);

        drag(board, {{300, 580}, {700, 580}}, finger);
        QCOMPARE(game.stroke(), 1);
        QCOMPARE(game.misses(), 0);
        QCOMPARE(board->shownStrokes(), 1);
        QVERIFY(board->isTracing());
    }

    // Two misses and the stroke writes itself; then the child draws it: nothing is counted
    // written, and no 对了, until the child's own line is taken.
    void secondMissShowsTheStrokeThenTheChildDrawsIt()
    {
        qint64 now = 0;
        TracingGame game({u"二"_s}, *data);
        TracingGameWindow window(game, {}, nullptr);
        window.board()->setClock([&now] { return now; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TracingBoard *board = window.board();

        drag(board, {{700, 580}, {300, 580}}); // backwards
        QVERIFY(!board->isAnimating());
        drag(board, {{300, 100}, {700, 100}}); // too low
        QVERIFY2(board->isAnimating(), "the second miss shows the stroke");
        QVERIFY(!board->isTracing());
        drag(board, {{300, 580}, {700, 580}});
        QCOMPARE(game.stroke(), 0); // no line taken while it shows itself

        now += StrokeView::strokeDuration(game.current().strokes.medians[0]);
        QTRY_VERIFY(!board->isAnimating());
        QTRY_VERIFY(board->isTracing());
        QCOMPARE(game.stroke(), 0);
        QCOMPARE(board->shownStrokes(), 0);
        QCOMPARE(game.misses(), 0);
        QVERIFY2(!window.hintLabel()->text().contains(u"对了"_s), qPrintable(window.hintLabel()->text()));
        QCOMPARE(board->guide(), game.current().strokes.medians[0]);

        drag(board, {{300, 580}, {700, 580}});
        QCOMPARE(game.stroke(), 1);
        QCOMPARE(board->shownStrokes(), 1);
        QCOMPARE(window.hintLabel()->text(), u"对了！写下一笔。"_s);
        QCOMPARE(game.shownStrokes(), 1);
    }

    // The stroke to draw shows where it starts (a dot on its first point) and the way it goes (an
    // arrow along it); none while a stroke writes itself or between characters.
    void startDotAndArrowShowTheNextStroke()
    {
        qint64 now = 0;
        TracingGame game({u"二"_s}, *data);
        TracingGameWindow window(game, {}, nullptr);
        window.board()->setClock([&now] { return now; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TracingBoard *board = window.board();

        QPolygonF marks = board->guideMarks();
        QCOMPARE(marks.size(), 2);
        const QPointF start = board->dataToWidget().map(QPointF(300, 580));
        QVERIFY(QLineF(marks[0], start).length() < 1);
        QVERIFY2(marks[1].x() > marks[0].x() + 20 && qAbs(marks[1].y() - marks[0].y()) < 1, "the arrow points right");
        const QImage drawn = board->grab().toImage();
        const QColor dot = drawn.pixelColor(start.toPoint());
        QVERIFY2(dot.green() > 120 && dot.red() < 80, qPrintable(dot.name()));
        const QColor arrow
                = drawn.pixelColor(((marks[0] + marks[1]) / 2 + QPointF(board->width() / 80.0, 0)).toPoint());
        QVERIFY2(arrow.red() > 200 && arrow.blue() < 80, qPrintable(arrow.name()));

        drag(board, {{300, 580}, {700, 580}});
        marks = board->guideMarks();
        QCOMPARE(marks.size(), 2);
        QVERIFY(QLineF(marks[0], board->dataToWidget().map(QPointF(150, 180))).length() < 1);

        drag(board, {{850, 180}, {150, 180}});
        drag(board, {{850, 180}, {150, 180}});
        QVERIFY(board->isAnimating());
        QVERIFY2(board->guideMarks().isEmpty(), "no guide while the stroke writes itself");
        now += StrokeView::strokeDuration(game.current().strokes.medians[1]);
        QTRY_COMPARE(board->guideMarks().size(), 2);
    }

    // The answer's sounds at once, as the line ends: a short happy one for a stroke taken, a soft
    // one for a miss; a finished character then in the parent's voice.
    void strokesSoundAtOnce()
    {
        TracingGame game({u"二"_s}, *data);
        Voice voice;
        TracingGameWindow window(game, voice.say(), nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString happy = SoundLibrary::gamePath(u"happy"_s);
        const QString gentle = SoundLibrary::gamePath(u"gentle"_s);

        drag(window.board(), {{700, 580}, {300, 580}});
        QCOMPARE(voice.said, (QList<QStringList>{{gentle}}));
        drag(window.board(), {{300, 580}, {700, 580}});
        QCOMPARE(voice.said.last(), QStringList{happy});
        drag(window.board(), {{150, 180}, {850, 180}});
        QCOMPARE(voice.said.last(), (QStringList{happy, SoundLibrary::characterPath(u"二"_s)}));
        QCOMPARE(voice.said.size(), 3);
    }

    void finishedCharacterIsSpokenAndEarnsAStar()
    {
        TracingGame game({u"丨"_s, u"二"_s}, *data);
        Voice voice;
        TracingGameWindow window(game, voice.say(), nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        drag(window.board(), {{510, 800}, {510, 400}, {510, 0}});
        QCOMPARE(voice.said.size(), 1);
        QCOMPARE(voice.said.last().last(), SoundLibrary::characterPath(u"丨"_s));
        QCOMPARE(window.starsLabel()->text(), u"★"_s);
        QVERIFY2(!window.board()->isTracing(), "no line is taken between characters");

        voice.afterSpeaking();
        QTRY_COMPARE(game.currentIndex(), 1);
        QCOMPARE(window.board()->character().strokeCount(), 2);
        QVERIFY(window.board()->isTracing());
    }

    // Each character written to its last stroke is one line in the history handed to the game (the
    // second child's here), saying how many strokes showed themselves and how many lines missed.
    void writesEachFinishedCharacterToTheHistory_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("misses");
        QTest::newRow("without a miss") << u"丨"_s << 0 << 0;
        QTest::newRow("after a miss") << u"丨"_s << 0 << 1;
        QTest::newRow("a stroke shown") << u"二"_s << 1 << 2;
    }

    void writesEachFinishedCharacterToTheHistory()
    {
        QFETCH(QString, character);
        QFETCH(int, shown);
        QFETCH(int, misses);
        ProgramFolder program;
        QVERIFY(program.isValid());
        TracingGame game({character, u"丨"_s}, *data, Family::historyPath(2), [] { return finishedAt; });
        TracingGameWindow window(game, {}, nullptr);
        qint64 now = 0;
        window.board()->setClock([&now] { return now; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TracingBoard *board = window.board();

        const QList<QPolygonF> medians = game.current().strokes.medians;
        for (qsizetype stroke = 0; stroke < medians.size(); ++stroke) {
            const QPolygonF backwards(medians[stroke].crbegin(), medians[stroke].crend());
            if (stroke < shown) {
                drag(board, backwards);
                drag(board, backwards);
                QVERIFY2(board->isAnimating(), "the second miss shows the stroke");
                now += StrokeView::strokeDuration(medians[stroke]);
                QTRY_VERIFY(board->isTracing());
                drag(board, medians[stroke]); // then the child draws it
                QCOMPARE(game.stroke(), stroke + 1);
            } else {
                for (int miss = 0; miss < misses - 2 * shown; ++miss)
                    drag(board, backwards);
                QVERIFY(!HistoryFile::read(Family::historyPath(2)).tracings.size());
                drag(board, medians[stroke]);
            }
        }
        QCOMPARE(window.starsLabel()->text(), u"★"_s);

        const HistoryFile::ReadResult history = HistoryFile::read(Family::historyPath(2));
        QCOMPARE(history.skipped, 0);
        QVERIFY2(history.answers.isEmpty(), "a written character is no answer of 找一找");
        const HistoryFile::Tracing line{finishedAt, character, int(medians.size()), shown, misses};
        QCOMPARE(history.tracings, QList<HistoryFile::Tracing>{line});
        QVERIFY2(!QFile::exists(Family::historyPath(1)), "written into another child's history");
        QVERIFY(!QFile::exists(Family::memoryPath(2)));
        QCOMPARE(game.historyProblem(), QString());

        // The next character starts afresh: written without help, its own line.
        QTRY_COMPARE(game.currentIndex(), 1);
        drag(board, {{510, 800}, {510, 400}, {510, 0}});
        QCOMPARE(HistoryFile::read(Family::historyPath(2)).tracings,
                 (QList<HistoryFile::Tracing>{line, {finishedAt, u"丨"_s, 1, 0, 0}}));
    }

    // Without a history (none handed over, or a session that may only look and listen) nothing is
    // written, and the child writes on to the end all the same.
    void writesNothingWithoutAHistory_data()
    {
        QTest::addColumn<bool>("lookOnly");
        QTest::newRow("no history") << false;
        QTest::newRow("look and listen only") << true;
    }

    void writesNothingWithoutAHistory()
    {
        QFETCH(bool, lookOnly);
        ProgramFolder program;
        QVERIFY(program.isValid());
        const auto writable = qScopeGuard([] { DataFolder::setReadOnly({}); });
        if (lookOnly)
            DataFolder::setReadOnly(u"只能看和听"_s);
        TracingGame game({u"丨"_s, u"上"_s}, *data, lookOnly ? Family::historyPath(1) : QString());
        TracingGameWindow window(game, {}, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        drag(window.board(), {{510, 800}, {510, 400}, {510, 0}});
        QTRY_COMPARE(game.currentIndex(), 1);
        QVERIFY(window.board()->isTracing());
        drag(window.board(), {{510, 800}, {510, 400}, {510, 0}});
        QCOMPARE(window.starsLabel()->text(), u"★★"_s);
        QTRY_VERIFY(game.isOver());
        QCOMPARE(window.hintLabel()->text(), u"写完了！"_s);
        QVERIFY(window.isVisible());

        QCOMPARE(QDir(program.path()).entryList({u"*.history"_s}, QDir::Files), QStringList());
        QCOMPARE(game.historyProblem().isEmpty(), !lookOnly);
    }

    // A finished character shows its reading, and its picture in colour where it names a thing
    // (⬆ drawn from the colour face, not a black arrow); none for one that names nothing.
    void finishedCharacterShowsItsReadingAndPicture()
    {
        TracingGame game({u"上"_s, u"丨"_s}, *data);
        TracingGameWindow window(game, {}, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.pictureLabel()->pixmap().isNull());
        drag(window.board(), {{510, 800}, {510, 400}, {510, 0}});
        QVERIFY2(window.hintLabel()->text().contains(u"shàng"_s), qPrintable(window.hintLabel()->text()));
        const QImage picture = window.pictureLabel()->pixmap().toImage();
        QVERIFY(picture.width() >= 100);
        int coloured = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                coloured += picture.pixelColor(x, y).hsvSaturation() > 60 && picture.pixelColor(x, y).alpha() > 128;
        QVERIFY2(coloured * 20 > picture.width() * picture.height(), qPrintable(QString::number(coloured)));
        QVERIFY(window.pictureLabel()->isVisible());
        QTRY_COMPARE(game.currentIndex(), 1);
        QVERIFY(window.pictureLabel()->pixmap().isNull());
    }
};

QTEST_MAIN(TestTracingGameWindow)
#include "tst_tracinggamewindow.moc"
