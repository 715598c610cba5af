#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// The parent's way in: a marked corner that works only when pressed and held for three seconds.
// Any other click, key or touch anywhere in the program during the hold cancels it, so a child
// leaning on it while pressing other things never gets through. A ring fills while it is held.
class HoldCorner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int HoldMilliseconds = 3000;

    explicit HoldCorner(QWidget *parent = nullptr, int holdMilliseconds = HoldMilliseconds);

    bool isHolding() const { return m_hold.isActive(); }
    QSize sizeHint() const override { return {72, 72}; }

signals:
    void held();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void start();
    void cancel();
    void complete();

    int m_holdMilliseconds;
    QTimer m_hold;
    QTimer m_repaint;
    QElapsedTimer m_since;
};
