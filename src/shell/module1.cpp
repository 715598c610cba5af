#include "module1.h"
#include "form1.h"
#include "form3.h"
#include "form5.h"
#include "frmsplash.h"
#include "listeninggamewindow.h"
#include "listfile.h"
#include "sdlaudioengine.h"
#include "singlecopy.h"
#include "soundlibrary.h"
#include "wavefile.h"

#include <QMessageBox>
#include <QThreadPool>

using namespace Qt::StringLiterals;

void Main()
{
    const SingleCopy copy;
    if (copy.otherCopyRuns()) {
        QMessageBox box(QMessageBox::Information, u"Tolvani"_s,
                        u"Tolvani 已经打开了，请使用已经打开的窗口。"_s, QMessageBox::Ok);
        box.exec();
        return;
    }
    // Recordings a killed copy kept aside go back if the saved list still names them.
    if (const ListFile::ReadResult saved = ListFile::read(ListFile::path()); saved.ok())
        SoundLibrary::settleAside(saved.characters);

    {
        frmSplash splash;
        splash.exec();
    }

    Form1 board;
    QObject::connect(&board, &Form1::pinyinRequested, &board, [&board] {
        Form5 window(&board);
        window.exec();
    });
    QObject::connect(&board, &Form1::maintenanceRequested, &board, [&board] {
        Form3 window(&board, &board);
        window.exec();
    });
    QObject::connect(&board, &Form1::gameRequested, &board, [&board] { ListeningGameWindow::play(&board); });
    // The sound libraries are opened at their first use; once the board is up, they are opened
    // in the background, so that the first card clicked does not wait for them either.
    QObject::connect(&board, &Form1::pagePainted, &board, [] {
        QThreadPool::globalInstance()->start([] {
            WaveFile::openLibrary();
            SdlAudioEngine::openLibrary();
        });
    }, Qt::SingleShotConnection);
    board.exec();
}
