/*
 * Holds the parent's gate in two layers. ParentGate keeps the current sum, a count of wrong
 * answers and a lock-out deadline read from a millisecond clock, and ParentGateDialog shows it on
 * two stacked pages. The dialog opens on the hold page, whose held() signal moves it to the sum
 * page, or opens straight on the sum with Start::Sum. Each answer goes through ParentGate::answer:
 * a right one accepts the dialog, a wrong one asks a new sum, and Tries wrong answers in a row
 * lock the pad. An idle timer, restarted by presses and keys inside the dialog, rejects the dialog
 * when nobody works it.
 */
#include "childmode/parentgate.h"

#include "childmode/holdcorner.h"
#include "widgets/look.h"
#include <QApplication>

#include <QApplication>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ParentGate::ParentGate(Clock clock)
    : m_clock(std::move(clock))
{
    // With no clock given, a QElapsedTimer started here counts from construction; the lambda
    // shares ownership of it, so it lives as long as any copy of the clock.
    if (!m_clock) {
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        m_clock = [since] { return since->elapsed(); };
    }
}

ParentGate::Sum ParentGate::ask()
{
    Sum next;
    do {
        // bounded(2, 10) gives 2 to 9 on each side. The loop redraws until the pair differs from
        // the last one, so 3 + 4 is never followed by 3 + 4, though 4 + 3 may be.
        next = {int(QRandomGenerator::global()->bounded(2, 10)), int(QRandomGenerator::global()->bounded(2, 10))};
    } while (next.left == m_sum.left && next.right == m_sum.right);
    m_sum = next;
    return m_sum;
}

bool ParentGate::lockedOut() const
{
    return m_lockedUntil >= 0 && m_clock() < m_lockedUntil;
}

int ParentGate::secondsLeft() const
{
    // Rounds up: 1500 ms left gives (1500 + 999) / 1000 = 2 seconds, so the note never shows 0
    // while the lock still holds.
    return lockedOut() ? int((m_lockedUntil - m_clock() + 999) / 1000) : 0;
}

ParentGate::Answer ParentGate::answer(int value)
{
    if (lockedOut())
        return Answer::LockedOut;
    if (value == m_sum.value()) {
        m_wrong = 0;
        return Answer::Right;
    }
    // The count is cleared only by a right answer or a lock-out, so wrong answers in separate
    // dialogs sharing this gate add up.
    if (++m_wrong >= Tries) {
        m_wrong = 0;
        // No new sum is asked here; askSum asks one when the dialog is opened again after the
        // deadline.
        m_lockedUntil = m_clock() + LockOutMilliseconds;
        return Answer::LockedOut;
    }
    ask();
    return Answer::Wrong;
}

ParentGateDialog::ParentGateDialog(ParentGate &gate, Start start, QWidget *parent, int holdMilliseconds,
                                   int idleMilliseconds)
    : QDialog(parent)
    , m_gate(gate)
    , m_idle(new QTimer(this))
{
    // A child who reached the gate by chance is not left in front of it.
    m_idle->setSingleShot(true);
    m_idle->setInterval(idleMilliseconds);
    // A hold in progress postpones the timeout instead of closing the dialog under the parent's
    // finger.
    connect(m_idle, &QTimer::timeout, this, [this] {
        if (m_hold->isHolding())
            m_idle->start();
        else
            reject();
    });
    m_idle->start();
    qApp->installEventFilter(this);

    setWindowTitle(tr("Tolvani——家长"));
    setWindowIcon(Look::programIcon());
    setFont(Look::songFont(14.25));

    auto *outer = new QVBoxLayout(this);
    m_stages = new QStackedWidget(this);
    outer->addWidget(m_stages);

    auto *holdPage = new QWidget(m_stages);
    auto *holdLayout = new QVBoxLayout(holdPage);
    auto *holdText = new QLabel(tr("家长：请按住下面的圆圈三秒"), holdPage);
    holdText->setAlignment(Qt::AlignCenter);
    holdLayout->addWidget(holdText);
    m_hold = new HoldCorner(holdPage, holdMilliseconds);
    m_hold->setFixedSize(96, 96);
    m_hold->setAutoFillBackground(true);
    QPalette dark = m_hold->palette();
    dark.setColor(QPalette::Window, Look::cardGreen);
    m_hold->setPalette(dark);
    holdLayout->addWidget(m_hold, 0, Qt::AlignCenter);
    // The hold page is index 0 and the sum page index 1, the index that asksSum() tests.
    m_stages->addWidget(holdPage);
    connect(m_hold, &HoldCorner::held, this, &ParentGateDialog::askSum);

    auto *sumPage = new QWidget(m_stages);
    auto *layout = new QVBoxLayout(sumPage);
    m_stages->addWidget(sumPage);
    m_question = new QLabel(this);
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setFont(Look::songFont(24, true));
    layout->addWidget(m_question);

    m_answer = new QLineEdit(this);
    m_answer->setAlignment(Qt::AlignCenter);
    // 0 to 99 in at most two characters is enough for the largest sum, 9 + 9 = 18.
    m_answer->setValidator(new QIntValidator(0, 99, m_answer));
    m_answer->setMaxLength(2);
    layout->addWidget(m_answer);
    connect(m_answer, &QLineEdit::returnPressed, this, &ParentGateDialog::check);

    auto *pad = new QGridLayout;
    for (int d = 0; d <= 9; ++d) {
        auto *button = new QPushButton(QString::number(d), this);
        button->setAutoDefault(false);
        button->setMinimumSize(56, 44);
        connect(button, &QPushButton::clicked, this, [this, d] {
            // A third digit from the pad is ignored, the same limit that typing meets.
            if (m_answer->text().size() < m_answer->maxLength())
                m_answer->setText(m_answer->text() + QString::number(d));
        });
        // Digits 1 to 9 fill a 3-by-3 grid at row (d-1)/3, column (d-1)%3, so 7 lands at row 2,
        // column 0; 0 sits at row 3, column 1, between 清除 and 确定.
        pad->addWidget(button, d == 0 ? 3 : (d - 1) / 3, d == 0 ? 1 : (d - 1) % 3);
        m_digits << button;
    }
    auto *erase = new QPushButton(tr("清除"), this);
    erase->setAutoDefault(false);
    connect(erase, &QPushButton::clicked, m_answer, &QLineEdit::clear);
    pad->addWidget(erase, 3, 0);
    m_ok = new QPushButton(tr("确定"), this);
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &ParentGateDialog::check);
    pad->addWidget(m_ok, 3, 2);
    layout->addLayout(pad);

    m_note = new QLabel(this);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->setFont(Look::songFont(10.5));
    layout->addWidget(m_note);
    auto *cancel = new QPushButton(tr("取消"), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    outer->addWidget(cancel);

    if (start == Start::Sum)
        askSum();
}

bool ParentGateDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A press or key in the gate is a parent at work: the time starts again.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        // The filter sees events for every object in the program; only the dialog and its
        // descendants count, so activity elsewhere does not keep the gate open.
        if (watched == this || (watched->isWidgetType() && isAncestorOf(static_cast<QWidget *>(watched))))
            m_idle->start();
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

bool ParentGateDialog::asksSum() const
{
    return m_stages->currentIndex() == 1;
}

void ParentGateDialog::askSum()
{
    m_stages->setCurrentIndex(1);
    // Reaching the sum page during a lock-out shows the wait instead of a fresh sum.
    if (m_gate.lockedOut()) {
        showLockOut();
    } else {
        m_gate.ask();
        showSum();
    }
}

void ParentGateDialog::showSum()
{
    m_question->setText(u"%1 + %2 = ?"_s.arg(m_gate.sum().left).arg(m_gate.sum().right));
    m_answer->clear();
    m_answer->setFocus();
}

void ParentGateDialog::showLockOut()
{
    m_question->setText(tr("请稍后再试"));
    m_note->setText(tr("答错了三次，%1 秒以后才能再试。").arg(m_gate.secondsLeft()));
    m_answer->clear();
    m_answer->setEnabled(false);
    for (QPushButton *button : std::as_const(m_digits))
        button->setEnabled(false);
    m_ok->setEnabled(false);
}

void ParentGateDialog::check()
{
    // An empty field is ignored rather than counted as a wrong answer of 0.
    if (m_answer->text().isEmpty())
        return;
    switch (m_gate.answer(m_answer->text().toInt())) {
    case ParentGate::Answer::Right: accept(); return;
    case ParentGate::Answer::Wrong:
        m_note->setText(tr("不对，请再算一次。"));
        showSum();
        return;
    case ParentGate::Answer::LockedOut: showLockOut(); return;
    }
}
