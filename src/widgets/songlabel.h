#pragma once
#include <QLabel>

#include <optional>

class QPainter;

// A label that lays its text out as a Song face does: the em box starts at the top of the label,
// the baseline 0.88 em below it, whatever line spacing the substitute face brings (the CJK
// faces on Linux have tall ascents that would push a large character out at the bottom).
// Text larger than the glyphs Qt keeps rendered is rendered once and kept, shared by every label,
// so that a page of cards coming back costs a copy, not fifteen outlines filled again. A text can
// also be drawn ahead, before the label shows it.
class SongLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Renders the text as this label would draw it at its next paint, and keeps it, so that
    // showing it then costs a copy. Does nothing before the label's first paint, which tells
    // the device it is drawn on, nor for text drawn as text at every paint.
    void drawAhead(const QString &text);
    // Whether the text is kept rendered as this label would draw it.
    bool keeps(const QString &text) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the text alone, for subclasses that paint their own border.
    void paintText(QPainter &painter);

private:
    // What the last paint that could keep its text was drawn on.
    struct Device
    {
        int scale; // device pixels per device-independent pixel
        int dpi;
        int hints; // the painter's render hints
    };
    std::optional<Device> m_device;
};
