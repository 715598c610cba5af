#include "module1.h"
#include "form1.h"
#include "form3.h"
#include "form5.h"
#include "frmsplash.h"

void Main()
{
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
    board.exec();
}
