/*
 * Sets up the pronunciation window from a fixed design and shows the syllable. It keeps the file
 * that soundFile() returns.
 */
#include "pinyin/form9.h"

#include <QLabel>

namespace {
const PronunciationWindow::Design design{u"Tolvani——拼音朗读", {4185, 3405, 3330, 1770}, {210, 210, 2955, 1380}, 72};
}

Form9::Form9(const QString &syllable, const QString &filename, QWidget *parent)
    : PronunciationWindow(design, parent)
    , Filename(filename)
{
    Label1->setText(syllable);
}
