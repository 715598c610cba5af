#pragma once
#include <QWidget>

// An upright bar that shows the live input level while a recording runs:
// empty when silent or idle, full at the loudest sample.
class LevelMeter : public QWidget
{
    Q_OBJECT
public:
    explicit LevelMeter(QWidget *parent = nullptr);

    qreal level() const { return m_level; }
    bool isActive() const { return m_active; }

    // A level from 0 (silence) to 1 (full scale); values outside are clamped.
    void setLevel(qreal level);
    // Active while recording; an inactive meter shows an empty, greyed track.
    void setActive(bool active);

    QSize sizeHint() const override { return {8, 34}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_level = 0;
    bool m_active = false;
};
