#include "cards/form2.h"
#include "data/characterpictures.h"
#include "widgets/look.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
const PronunciationWindow::Design design{u"Tolvani——朗读", {2670, 1425, 6300, 5970}, {210, 105, 5895, 5685}, 279.75};
constexpr int pictureSide = 300; // the character's picture in child mode, in pixels
}

Form2::Form2(const QString &character, const QString &soundFile, QWidget *parent, const QString &wordFile)
    : PronunciationWindow(design, parent)
    , m_soundFile(soundFile)
    , m_wordFile(wordFile)
{
    Label1->setText(character);
    // In child mode a character that names a thing shows its picture, large, in a column of its
    // own right of the character; the window grows by that column.
    if (!FixedWindow::hasPresenter())
        return;
    const QImage picture = Look::pictureImage(CharacterPictures::of(character), pictureSide);
    if (picture.isNull())
        return;
    auto *label = new QLabel(this);
    label->setObjectName(u"picture"_s);
    label->setPixmap(QPixmap::fromImage(picture));
    const int margin = Label1->x();
    label->setGeometry(width(), (height() - pictureSide) / 2, pictureSide, pictureSide);
    setFixedSize(width() + pictureSide + margin, height());
}
