#pragma once
#include "game/listeninggame.h"

#include <QWidget>

// The row of stars of a round: one a question, gold for a character found at the first try,
// pale for one found after a miss, empty for questions still to come.
class StarRow : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    void setMarks(const QList<ListeningGame::Mark> &marks);
    const QList<ListeningGame::Mark> &marks() const { return m_marks; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ListeningGame::Mark> m_marks;
};
