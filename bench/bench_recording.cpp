// Recording stop to file saved, on the real maintenance window and the real SDL2 engine: a
// character is typed, "新增生字" prepares the recording, the record button starts it, and after
// a while the stop button ends it; the figure is the stop click, which saves the wave file,
// appends the character and closes the device before it returns; the figure includes the
// trimming and levelling of the take.
//   build/bench/bench_recording [runs] [seconds recorded]     (default 10 runs of 1 s)
// The microphone hears a syllable at the start of each run (silence would be refused): SDL's
// disk driver reads it from a file (the default); any other driver records what it plays to the
// default output, which must be looped back to the default input (a PulseAudio null sink's
// monitor, as scripts/bench sets up).
#include "audio/sdlaudioengine.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/soundlibrary.h"
#include "maintenance/form3.h"
#include "support/testtakes.h"
#include "widgets/mmcontrol.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "disk");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int milliseconds = argc > 2 ? std::max(1, int(atof(argv[2]) * 1000)) : 1000;

    QTemporaryDir dir;
    ProgramDirectory::setForTesting(dir.path());
    if (!dir.isValid() || !QDir(dir.path()).mkpath(u"sound"_s) || !ListFile::write(ListFile::path(), {}).isEmpty()) {
        std::fprintf(stderr, "bench_recording: cannot lay out a program directory\n");
        return 1;
    }
    const Sound voice = TestTakes::toSound(TestTakes::around(20, TestTakes::atPeak(TestTakes::syllable(300), -20), 0));
    const bool disk = qgetenv("SDL_AUDIODRIVER") == "disk";
    QFile microphone(dir.filePath(u"microphone.raw"_s));
    if (disk) {
        if (!microphone.open(QIODevice::WriteOnly) || microphone.write(voice.data) != voice.data.size())
            return 1;
        microphone.close();
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(microphone.fileName()));
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir.filePath(u"speaker.raw"_s)));
    }
    SdlAudioEngine speaker;
    Form3 window({});
    window.show();
    MMControl *control = window.MMControl1();

    std::vector<double> stops;
    qint64 bytes = 0;
    for (int run = 0; run < runs; ++run) {
        const QString character(QChar(char16_t(0x4E00 + run)));
        window.Text1()->setText(character);
        window.Command1(Form3::Add)->click();
        control->recordButton()->click();
        if (!disk && (!speaker.openOutput(voice.format) || !speaker.startPlayback(voice))) {
            std::fprintf(stderr, "bench_recording: cannot play the voice to record\n");
            return 1;
        }
        QEventLoop wait;
        QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
        wait.exec();

        const int entries = window.List1()->count();
        bool refused = false; // a refused take is told in a message box: closed at once
        QTimer::singleShot(0, &window, [&refused] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                refused = true;
                box->close();
            }
        });
        QElapsedTimer stop;
        stop.start();
        control->stopButton()->click();
        stops.push_back(stop.nsecsElapsed() / 1e6);
        if (refused) {
            std::fprintf(stderr, "bench_recording: the take was refused (did the microphone hear the voice?)\n");
            return 1;
        }

        const QFileInfo file(SoundLibrary::characterPath(character));
        if (!file.exists() || window.List1()->count() != entries + 1) {
            std::fprintf(stderr, "bench_recording: the stop did not save %s (is there a capture device?)\n",
                         qPrintable(file.filePath()));
            return 1;
        }
        bytes = file.size();
    }

    std::sort(stops.begin(), stops.end());
    std::printf("recording stop -> file saved (%d ms recorded, %lld bytes)   median %.2f ms   min %.2f ms   max %.2f "
                "ms   (%d runs)\n",
                milliseconds, static_cast<long long>(bytes), stops[stops.size() / 2], stops.front(), stops.back(),
                runs);
    return 0;
}
