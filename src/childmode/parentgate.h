#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// What stands between a child and the parent's tools once the corner has been held: a sum of
// two numbers, new every time, answered by typing or on a digit pad. Three wrong answers in a
// row close the gate for 30 seconds, across openings.
class ParentGate
{
public:
    static constexpr int Tries = 3;
    static constexpr qint64 LockOutMilliseconds = 30'000;

    using Clock = std::function<qint64()>; // milliseconds, only ever growing
    explicit ParentGate(Clock clock = {});

    struct Sum
    {
        int left = 0, right = 0;
        int value() const { return left + right; }
    };
    // A new sum of two numbers from 2 to 9, never the one before.
    Sum ask();
    const Sum &sum() const { return m_sum; }

    enum class Answer { Right, Wrong, LockedOut };
    Answer answer(int value);

    bool lockedOut() const;
    // Whole seconds until the gate opens again (0 when it is open).
    int secondsLeft() const;

private:
    Clock m_clock;
    Sum m_sum;
    int m_wrong = 0;
    qint64 m_lockedUntil = -1;
};

class HoldCorner;
class QStackedWidget;

// The gate's window: the sum, a box for the answer and a digit pad. Opened from a button the
// child can reach, it first asks for the three-second hold; opened from the held corner, it starts
// at the sum.
class ParentGateDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Start { Hold, Sum };
    // Left without a parent's press or key this long, the gate closes by itself.
    static constexpr int IdleMilliseconds = 20'000;
    ParentGateDialog(ParentGate &gate, Start start, QWidget *parent = nullptr, int holdMilliseconds = 3000,
                     int idleMilliseconds = IdleMilliseconds);

    HoldCorner *hold() const { return m_hold; }
    bool asksSum() const;

    QLabel *question() const { return m_question; }
    QLineEdit *answerBox() const { return m_answer; }
    QPushButton *digit(int d) const { return m_digits.at(d); }
    QPushButton *okButton() const { return m_ok; }
    QLabel *noteLabel() const { return m_note; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSum();
    void askSum();
    void check();
    void showLockOut();

    ParentGate &m_gate;
    QStackedWidget *m_stages = nullptr;
    HoldCorner *m_hold = nullptr;
    QLabel *m_question = nullptr;
    QLineEdit *m_answer = nullptr;
    QList<QPushButton *> m_digits;
    QPushButton *m_ok = nullptr;
    QLabel *m_note = nullptr;
    QTimer *m_idle = nullptr;
};
