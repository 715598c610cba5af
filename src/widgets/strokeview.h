#pragma once
#include "data/strokedata.h"

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <functional>

// A character written stroke by stroke on a 田字格 (a square with its middle lines dashed): the
// whole outline in light grey underneath, each stroke drawn by a broad pen travelling along its
// median and clipped to the stroke's own outline, the radical's strokes in a second colour.
// Everything is drawn as paths in paintEvent, so it is crisp at any size and pixel density.
//
// A stroke takes (median length + 600) / 3 ms, the median measured in the data's 1024 units;
// strokes are `strokeGap` ms apart, long enough for a small child to see each one end.
class StrokeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int strokeGap = 400;

    explicit StrokeView(QWidget *parent = nullptr);

    void setCharacter(const StrokeCharacter &character);
    const StrokeCharacter &character() const { return m_character; }

    // The first `count` strokes drawn whole, the rest as outline only; stops any animation.
    void setShownStrokes(qsizetype count);
    qsizetype shownStrokes() const { return m_shown; }

    // Writes the strokes from the first shown one to the last; finished() at the end.
    void animate();
    // Writes the one stroke after the shown ones (a stroke showing itself while tracing).
    void animateNextStroke();
    // Ends the animation at once, every stroke it was to write drawn whole.
    void finish();
    bool isAnimating() const { return m_timer.isActive(); }

    // The child's ink while tracing, in widget coordinates; empty to clear it.
    void setInk(const QPolygonF &ink);
    // The data's 1024-unit box (y up) onto the widget's square.
    QTransform dataToWidget() const;

    // The milliseconds a stroke takes to write.
    static int strokeDuration(const QPolygonF &median);
    // Where an animation of strokes [from, to) stands `elapsed` ms after it started: the stroke
    // being written and how much of it (0..1); {to, 0} once it is over.
    struct Position
    {
        qsizetype stroke;
        qreal part;
    };
    static Position positionAt(const StrokeCharacter &character, qsizetype from, qsizetype to, qint64 elapsed);

    // The clock the animation reads, in milliseconds; tests put their own.
    void setClock(std::function<qint64()> clock);
    // Moves the animation to the clock's present; the view's timer does so every 16 ms.
    void advance();

    QSize sizeHint() const override { return {400, 400}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

    static const QColor strokeColour;
    static const QColor radicalColour;
    static const QColor outlineColour;

signals:
    void strokeWritten(qsizetype stroke);
    void finished();
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void start(qsizetype to);
    QRectF square() const;

    StrokeCharacter m_character;
    qsizetype m_shown = 0; // strokes drawn whole
    qsizetype m_until = 0; // the animation writes strokes up to here
    Position m_position{0, 0};
    qint64 m_started = 0;
    QPolygonF m_ink;
    QTimer m_timer;
    QElapsedTimer m_monotonic;
    std::function<qint64()> m_clock;
};
