#include "cards/form1.h"
#include "cards/form2.h"
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "widgets/look.h"
#include "widgets/messages.h"
#include "widgets/songlabel.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A card: a bordered green label that reports a click while it is enabled (a disabled
// widget gets no mouse events), and each paint.
class Card : public SongLabel
{
public:
    Card(QWidget *parent, std::function<void()> onClick, std::function<void()> onPaint)
        : SongLabel(parent)
        , m_onClick(std::move(onClick))
        , m_onPaint(std::move(onPaint))
    {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The single border is black, whatever the colour of the text.
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        paintText(painter);
        m_onPaint();
    }

private:
    std::function<void()> m_onClick;
    std::function<void()> m_onPaint;
};

struct Button
{
    int id; // Command1 index, or -1 for Command2
    const char16_t *caption;
    int left, width;
};

// In keyboard focus order.
constexpr Button buttons[] = {
        {Form1::First, u"首页", 105, 1065},           {Form1::Last, u"末页", 1155, 1065},
        {Form1::Previous, u"上一页", 2205, 1065},     {Form1::Next, u"下一页", 3255, 1065},
        {Form1::Maintenance, u"系统维护", 8820, 960}, {Form1::Help, u"帮助", 9765, 645},
        {Form1::Quit, u"退出", 10395, 645},           {-1, u"学拼音", 4305, 1020},
};
constexpr int buttonTop = 6825;
constexpr int buttonHeight = 435;

constexpr int cardSize = 2115;
constexpr int columnLefts[] = {105, 2310, 4515, 6720, 8925};
constexpr int rowTops[] = {105, 2310, 4515};

}

Form1::Form1(const QStringList &characters, QWidget *parent)
    : FixedWindow(u"Tolvani"_s, {480, 555, 11130, 7545}, parent)
{
    setFont(Look::songFont(9));

    QPalette cardColours = palette();
    cardColours.setColor(QPalette::Window, Look::cardGreen);
    cardColours.setColor(QPalette::WindowText, Look::cardText);
    for (int k = 0; k < PageSize; ++k) {
        auto *card = new Card(
                this, [this, k] { cardClicked(k); }, [this] { cardPainted(); });
        card->setGeometry(Look::twipsRect(columnLefts[k % 5], rowTops[k / 5], cardSize, cardSize));
        card->setContentsMargins(1, 1, 1, 1); // room for the border drawn by the card
        card->setAutoFillBackground(true);
        card->setPalette(cardColours);
        card->setFont(Look::songFont(99.75));
        card->setToolTip(u"鼠标按下后发音"_s);
        m_cards[k] = card;
    }

    m_commands = new QButtonGroup(this);
    QWidget *previous = nullptr;
    for (const Button &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setGeometry(Look::twipsRect(b.left, buttonTop, b.width, buttonHeight));
        button->setAutoDefault(false);
        button->setDefault(false);
        if (b.id >= 0)
            m_commands->addButton(button, b.id);
        else
            m_pinyin = button;
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    // The listening game's way in, in the free space between the page indicator and "系统维护".
    m_game = new QPushButton(u"找一找"_s, this);
    m_game->setGeometry(Look::twipsRect(7845, buttonTop, 915, buttonHeight));
    m_game->setAutoDefault(false);
    setTabOrder(previous, m_game);
    connect(m_game, &QPushButton::clicked, this, &Form1::gameRequested);

    connect(m_commands, &QButtonGroup::idClicked, this, &Form1::command1Clicked);
    connect(m_pinyin, &QPushButton::clicked, this, &Form1::pinyinRequested);

    m_indicator = new QLabel(u"共一页|第一页"_s, this);
    m_indicator->setGeometry(Look::twipsRect(5520, 6840, 2295, 435));
    m_indicator->setFont(Look::songFont(14.25));
    m_indicator->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_drawAhead.setInterval(0);
    connect(&m_drawAhead, &QTimer::timeout, this, &Form1::drawNextCharacterAhead);

    Init_Me(characters);
}

QPushButton *Form1::Command1(int index) const
{
    return qobject_cast<QPushButton *>(m_commands->button(index));
}

void Form1::Init_Me(const QStringList &characters)
{
    // The counters are 16-bit: a longer file is shown up to the limit and left as it is.
    m_chars = characters.mid(0, MaxCharacters);
    m_charCount = qint16(m_chars.size());
    m_curPage = m_charCount == 0 ? 0 : 1;
    m_pageCount = qint16((m_charCount + PageSize - 1) / PageSize);
    ShowPage();
}

void Form1::ShowPage()
{
    int n = PageSize;
    if (m_curPage >= m_pageCount) {
        n = m_charCount % PageSize;
        if (n == 0 && m_charCount > 0)
            n = PageSize;
    }
    const int first = (m_curPage - 1) * PageSize;
    for (int i = 0; i < PageSize; ++i) {
        const bool filled = i < n;
        m_cards[i]->setText(filled ? m_chars.at(first + i) : QString());
        m_cards[i]->setEnabled(filled);
    }
    Command1(Next)->setEnabled(m_curPage < m_pageCount);
    Command1(Previous)->setEnabled(m_curPage > 1);
    // First and last lead somewhere exactly when there is a page. This departs on purpose from
    // the older rule, which disabled them on an empty list and never enabled them again, so that
    // after a save of an empty list they stayed dead even once the list had characters again.
    Command1(First)->setEnabled(m_curPage > 0);
    Command1(Last)->setEnabled(m_curPage > 0);
    m_indicator->setText(u"共%1页|第%2页"_s.arg(m_pageCount).arg(m_curPage));

    m_drawAhead.stop();
    m_ahead.clear();
    for (int page : {m_curPage + 1, m_curPage - 1}) {
        if (page < 1 || page > m_pageCount)
            continue;
        const int pageFirst = (page - 1) * PageSize;
        for (int i = 0; i < PageSize && pageFirst + i < m_charCount; ++i)
            m_ahead.append({i, m_chars.at(pageFirst + i)});
    }
    m_pageToBePainted = true;
}

void Form1::cardPainted()
{
    if (!m_pageToBePainted)
        return;
    m_pageToBePainted = false;
    if (!m_ahead.isEmpty())
        m_drawAhead.start(); // its first tick comes once this paint is over
    emit pagePainted();
}

void Form1::drawNextCharacterAhead()
{
    const auto [card, text] = m_ahead.takeFirst();
    m_cards[card]->drawAhead(text);
    if (m_ahead.isEmpty())
        m_drawAhead.stop();
}

void Form1::command1Clicked(int index)
{
    switch (index) {
    case First: m_curPage = 1; break;
    case Last: m_curPage = m_pageCount; break;
    case Previous: m_curPage = qint16(m_curPage - 1); break;
    case Next: m_curPage = qint16(m_curPage + 1); break;
    case Maintenance: emit maintenanceRequested(); return;
    case Help: showHelp(); return;
    case Quit: close(); return;
    }
    ShowPage();
}

void Form1::cardClicked(int index)
{
    IndIi1 = qint16(index);
    const QString character = m_chars.value((m_curPage - 1) * PageSize + index);
    const QString word = SoundLibrary::wordPath(character);
    const bool sayWord = m_childMode && SoundLibrary::exists(word);
    // The character's own recording, or with several voices the chosen one or the next in turn.
    Form2 window(character, Voices::toPlay(character), this, sayWord ? word : QString());
    window.exec();
}

QString Form1::helpText()
{
    return u"1. 用鼠标在显示的字上按以下，将自动发音三次！\n"
           u"2. 可用系统维护按钮进行生字的添加、删除等操作！\n"_s;
}

void Form1::showHelp()
{
    Messages::tell(this, u"Tolvani——帮助"_s, helpText());
}

void Form1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    for (const Button &b : buttons) {
        QPushButton *button = b.id >= 0 ? Command1(b.id) : m_pinyin;
        if (button->isEnabled()) {
            button->setFocus(Qt::ActiveWindowFocusReason);
            break;
        }
    }
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: // no default button: Enter works the button that has the focus
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    default: FixedWindow::keyPressEvent(event);
    }
}
