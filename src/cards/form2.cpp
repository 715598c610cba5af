#include "cards/form2.h"

#include <QLabel>

namespace {
const PronunciationWindow::Design design{u"Tolvani——朗读", {2670, 1425, 6300, 5970}, {210, 105, 5895, 5685}, 279.75};
}

Form2::Form2(const QString &character, const QString &soundFile, QWidget *parent, const QString &wordFile)
    : PronunciationWindow(design, parent)
    , m_soundFile(soundFile)
    , m_wordFile(wordFile)
{
    Label1->setText(character);
}
