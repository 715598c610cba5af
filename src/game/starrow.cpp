/*
 * Paints one star per mark, each shaded according to that mark, centred in the widget.
 */
#include "game/starrow.h"
#include "game/gamepictures.h"

#include <QPainter>

void StarRow::setMarks(const QList<ListeningGame::Mark> &marks)
{
    m_marks = marks;
    update();
}

void StarRow::paintEvent(QPaintEvent *)
{
    if (m_marks.isEmpty())
        return;
    QPainter painter(this);
    // A star cell is the smaller of the height and a `RoundLength`-th of the width, so a full
    // round always fits.
    const qreal side = std::min(qreal(height()), qreal(width()) / ListeningGame::RoundLength);
    // The left margin centres only the marks present, so a partial row also sits in the middle.
    const qreal left = (width() - side * m_marks.size()) / 2;
    for (int i = 0; i < m_marks.size(); ++i) {
        using Mark = ListeningGame::Mark;
        const auto kind = m_marks[i] == Mark::RightFirstTry ? GamePictures::Star::Gold
                : m_marks[i] == Mark::RightAfterMiss        ? GamePictures::Star::Pale
                                                            : GamePictures::Star::Empty;
        GamePictures::drawStar(painter, QPointF(left + side * (i + 0.5), height() / 2.0), side * 0.9, kind);
    }
}
