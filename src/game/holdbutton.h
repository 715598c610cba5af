#pragma once
#include <QElapsedTimer>
#include <QPushButton>

class QTimer;

// A button for the parent that works only when held down for two seconds, so a child's clicks
// never work it. While it is held a bar fills across it.
class HoldButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int HoldMilliseconds = 2000;

    explicit HoldButton(const QString &text, QWidget *parent = nullptr);

    bool isHolding() const;

signals:
    void held();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void release();

    QTimer *m_hold = nullptr;
    QTimer *m_repaint = nullptr;
    QElapsedTimer m_since;
};
