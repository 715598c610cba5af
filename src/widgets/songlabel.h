#pragma once
#include <QLabel>

class QPainter;

// A label that lays its text out as a Song face does: the em box starts at the top of the label,
// the baseline 0.88 em below it, whatever line spacing the substitute face brings (the CJK
// faces on Linux have tall ascents that would push a large character out at the bottom).
// Text larger than the glyphs Qt keeps rendered is rendered once and kept, shared by every label,
// so that a page of cards coming back costs a copy, not fifteen outlines filled again.
class SongLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the text alone, for subclasses that paint their own border.
    void paintText(QPainter &painter) const;
};
