// The recording conversation on its own, on the test engine: what a take turns into (accepted
// and saved in place, refused with the control ready again, dropped) and what is left on disk.
#include "maintenance/takerecorder.h"
#include "support/fakeaudioengine.h"
#include "support/programfolder.h"
#include "support/testtakes.h"

#include "data/soundlibrary.h"
#include "data/wavefile.h"
#include "widgets/mmcontrol.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Mono 16-bit samples at the test engine's 44100 Hz, as the microphone hands them over.
QByteArray pcm(const TestTakes::Samples &samples)
{
    // Each sample becomes two bytes: it is clamped to [-1, 1] and scaled by 16000, so 1.0 becomes
    // 16000 and -0.5 becomes -8000. Every slot is written, so the uninitialized buffer is fully
    // filled.
    QByteArray bytes(qsizetype(samples.size() * 2), Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(bytes.data());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = qint16(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 16000));
    return bytes;
}

// A file that cannot be opened reads as an empty array. So for a new character, both the snapshot
// before and the check after are empty.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A syllable(400) with frames(300) of silence on each side, so the take carries sound and is not
// all silence.
TestTakes::Samples voice()
{
    TestTakes::Samples take(size_t(TestTakes::frames(300)), 0.0f);
    const TestTakes::Samples syllable = TestTakes::syllable(400);
    take.insert(take.end(), syllable.begin(), syllable.end());
    take.resize(take.size() + size_t(TestTakes::frames(300)), 0.0f);
    return take;
}

}

class TestTakeRecorder : public QObject
{
    Q_OBJECT
private slots:
    void takeTurnsInto_data();
    void takeTurnsInto();
    void noMicrophoneIsReported();
};

// Only the last row answers stillListed with false, standing for an entry deleted while its take
// was being recorded; that row alone expects a refusal that leaves the control closed.
void TestTakeRecorder::takeTurnsInto_data()
{
    QTest::addColumn<bool>("retake");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("stillListed");
    QTest::addColumn<QString>("outcome"); // "accepted", "refused, ready again", "refused"
    QTest::newRow("new character, voice") << false << false << true << u"accepted"_s;
    QTest::newRow("new character, silence") << false << true << true << u"refused, ready again"_s;
    QTest::newRow("retake, voice") << true << false << true << u"accepted"_s;
    QTest::newRow("retake, silence") << true << true << true << u"refused, ready again"_s;
    QTest::newRow("retake of an entry deleted meanwhile") << true << false << false << u"refused"_s;
}

void TestTakeRecorder::takeTurnsInto()
{
    QFETCH(bool, retake);
    QFETCH(bool, silent);
    QFETCH(bool, stillListed);
    QFETCH(QString, outcome);
    FakeDeviceScope scope;
    ProgramFolder folder({u"中"_s}, {u"中"_s});
    // A retake uses 中, which the folder lists and records; a new take uses 语, which has no
    // recording yet.
    const QString character = retake ? u"中"_s : u"语"_s;
    const QString recording = SoundLibrary::characterPath(character);
    // Kept to prove that a refusal leaves the file untouched and that an accepted retake changed
    // it.
    const QByteArray before = bytesOf(recording);

    MMControl control;
    TakeRecorder recorder(control.device());
    // The recorder asks this callback whether the character is still in the list when the take
    // ends.
    recorder.setStillListed([&](const QString &) { return stillListed; });
    QSignalSpy accepted(&recorder, &TakeRecorder::accepted);
    QSignalSpy refused(&recorder, &TakeRecorder::refused);
    retake ? recorder.prepareRetake(character, recording) : recorder.prepare(character, recording);
    // After preparing, the device is open but idle, which is what lets the record button start.
    QCOMPARE(control.device()->mode(), SoundDevice::Mode::Stopped);

    control.recordButton()->click();
    QCOMPARE(control.device()->mode(), SoundDevice::Mode::Recording);
    // The bytes are handed to the fake device only once recording runs; the silent take is
    // frames(1000) of zeros.
    scope.device->captured = pcm(silent ? TestTakes::Samples(size_t(TestTakes::frames(1000)), 0.0f) : voice());
    // The test stops only after some input has arrived, so the take is not empty.
    QTRY_VERIFY(control.device()->length() > 0);
    control.stopButton()->click();

    if (outcome == u"accepted") {
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(accepted.at(0).at(0).toString(), character);
        // The second argument is true only for a character not yet in the list.
        QCOMPARE(accepted.at(0).at(1).toBool(), !retake); // a new character joins the list
        QVERIFY(recorder.isReviewing());
        QCOMPARE(control.fileName(), recording); // open for listening, in its place
        QVERIFY(!WaveFile::read(recording).isEmpty());
        if (retake)
            QVERIFY(bytesOf(recording) != before);
    } else {
        QCOMPARE(accepted.count(), 0);
        QCOMPARE(refused.count(), 1);
        QVERIFY(!refused.at(0).at(0).toString().isEmpty());
        QVERIFY(!recorder.isReviewing());
        // Nothing of the take is kept: a new character has no file, an entry keeps its old one.
        QCOMPARE(SoundLibrary::exists(recording), retake);
        QCOMPARE(bytesOf(recording), before);
        const bool readyAgain = outcome == u"refused, ready again";
        // Ready again leaves the device Stopped so record can be pressed again; a deleted entry
        // leaves it closed.
        QCOMPARE(control.device()->mode(), readyAgain ? SoundDevice::Mode::Stopped : SoundDevice::Mode::NotOpen);
    }
    // No hidden take is left beside the recordings.
    QCOMPARE(QDir(folder.path() + u"/sound"_s).entryList({u"*.new"_s}, QDir::Files | QDir::Hidden), QStringList());
}

void TestTakeRecorder::noMicrophoneIsReported()
{
    FakeDeviceScope scope;
    // Capture fails at once, so clicking record should report the device's own message instead of
    // recording.
    scope.device->captureWorks = false;
    ProgramFolder folder;
    MMControl control;
    TakeRecorder recorder(control.device());
    QSignalSpy noMicrophone(&recorder, &TakeRecorder::noMicrophone);
    recorder.prepare(u"语"_s, SoundLibrary::characterPath(u"语"_s));
    control.recordButton()->click();
    QTRY_COMPARE(noMicrophone.count(), 1);
    QCOMPARE(noMicrophone.at(0).at(0).toString(), u"no microphone here"_s);
    QVERIFY(!SoundLibrary::exists(SoundLibrary::characterPath(u"语"_s)));
}

QTEST_MAIN(TestTakeRecorder)
#include "tst_takerecorder.moc"
