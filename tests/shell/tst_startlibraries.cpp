#include "cards/form1.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/shippeddata.h"
#include "data/soundlibrary.h"
#include "shell/frmsplash.h"
#include "shell/module1.h"
#include "widgets/mmcontrol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The files mapped into this process.
QList<QByteArray> mappedFiles()
{
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    QList<QByteArray> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (const qsizetype at = line.indexOf('/'); at >= 0)
            files.append(line.mid(at));
    }
    return files;
}

// Whether a shared library whose file name starts with `name` is mapped into this process.
bool isLoaded(const QString &name)
{
    const QList<QByteArray> files = mappedFiles();
    return std::any_of(files.begin(), files.end(), [&](const QByteArray &file) {
        return file.mid(file.lastIndexOf('/') + 1).startsWith(name.toLatin1());
    });
}

const QStringList soundLibraries{u"libSDL2"_s, u"libsndfile"_s, u"libebur128"_s, u"libespeak-ng"_s};

}

// The program comes up without the shared libraries for sound and the toolkit's image plugins: the splash and
// the board need none. Once the board is up, the program opens the libraries a play needs in the
// background; the loudness meter and the synthetic voice wait for a take or a missing recording. This program links
// them no more than the real one does. The tests run in order, in one process: what the first finds depends on nothing
// run before.
class TestStartLibraries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void splashAndBoardLoadNone();
    void programOpensPlayLibrariesOnceBoardIsUp();
    void playNeedsNeitherMeterNorVoice();

private:
    QTemporaryDir m_dir;
};

void TestStartLibraries::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString error
            = ShippedData::lay(QString::fromUtf8(TOLVANI_DATA_DIR), m_dir.path(), ProgramDirectory::listFileName());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    ProgramDirectory::setForTesting(m_dir.path());
}

void TestStartLibraries::cleanupTestCase()
{
    ProgramDirectory::setForTesting({});
}

void TestStartLibraries::splashAndBoardLoadNone()
{
    frmSplash splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    Form1 board(ListFile::read(ListFile::path()).characters);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QTest::qWait(200); // the board draws the pages beside its own in idle time

    for (const QString &library : soundLibraries)
        QVERIFY2(!isLoaded(library), qPrintable(library + u" was loaded before any sound"_s));
    QVERIFY2(!isLoaded(u"libarchive"_s), "libarchive was loaded before any backup");
    for (const QByteArray &file : mappedFiles())
        QVERIFY2(!file.contains("/imageformats/"), file.constData());
}

void TestStartLibraries::programOpensPlayLibrariesOnceBoardIsUp()
{
    // The splash is closed with a key; the board, once the libraries are there (or after ten
    // seconds, to fail rather than hang).
    bool opened = false;
    QElapsedTimer onBoard;
    QTimer steps;
    connect(&steps, &QTimer::timeout, this, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (auto *splash = qobject_cast<frmSplash *>(top)) {
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
            QApplication::sendEvent(splash, &space);
        } else if (auto *board = qobject_cast<Form1 *>(top)) {
            if (!onBoard.isValid())
                onBoard.start();
            opened = isLoaded(u"libSDL2"_s) && isLoaded(u"libsndfile"_s);
            if (opened || onBoard.hasExpired(10'000))
                board->close();
        }
    });
    steps.start(10);
    Main();

    QVERIFY2(opened, "the board was up for ten seconds without SDL2 and libsndfile");
    QVERIFY(!isLoaded(u"libebur128"_s));
    QVERIFY(!isLoaded(u"libespeak-ng"_s));
}

void TestStartLibraries::playNeedsNeitherMeterNorVoice()
{
    const QString path = SoundLibrary::initialPath(u"b"_s);
    QVERIFY(QFile::exists(path));
    MMControl control;
    control.setDeviceType(u"WaveAudio"_s);
    control.setFileName(path);
    control.setCommand(u"open"_s);
    control.setWait(true);
    control.setCommand(u"play"_s);
    QCOMPARE(control.device()->mode(), SoundDevice::Mode::Stopped);
    control.setCommand(u"close"_s);

    // The loudness meter is for a parent's takes, the synthetic voice for characters without a
    // recording.
    QVERIFY(!isLoaded(u"libebur128"_s));
    QVERIFY(!isLoaded(u"libespeak-ng"_s));
}

QTEST_MAIN(TestStartLibraries)
#include "tst_startlibraries.moc"
