#include "cards/form2.h"
#include "cards/form1.h"
#include "data/soundlibrary.h"

#include <QLabel>

namespace {
const PronunciationWindow::Design design{u"Tolvani——朗读", {2670, 1425, 6300, 5970}, {210, 105, 5895, 5685}, 279.75};
}

Form2::Form2(const Form1 &board, QWidget *parent)
    : PronunciationWindow(design, parent)
{
    Label1->setText(board.Label1(board.IndIi1)->text());
}

QString Form2::soundFile() const
{
    return SoundLibrary::characterPath(Label1->text());
}
