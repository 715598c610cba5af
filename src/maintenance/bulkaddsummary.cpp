/*
 * Shows the finished bulk-add summary as selectable plain text in a scroll area. The constructor
 * sizes the window once: it measures the text's height at a fixed width and caps it at three
 * quarters of the available screen height. `showEvent()` then pulls the frame back inside the
 * screen's available area.
 */
#include "maintenance/bulkaddsummary.h"

#include "widgets/look.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int TextWidth = 440;

QRect screenRoom(const QWidget *widget)
{
    const QScreen *screen = widget->screen();
    // If the widget has no screen yet, a 640 by 480 area is assumed.
    return screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
}

}

BulkAddSummary::BulkAddSummary(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent)
    , m_text(new QLabel(text))
    , m_scroll(new QScrollArea(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok, this))
{
    setWindowTitle(title);
    setWindowIcon(Look::programIcon());
    // Plain text format stops characters such as "<" in the summary from being read as rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_scroll->setWidget(m_text);
    m_scroll->setWidgetResizable(true);
    // With no horizontal scroll bar, the label wraps at the area's width instead of growing
    // sideways.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // As tall as the text, up to three quarters of the screen; the rest scrolls.
    const int scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
    const int textHeight = m_text->heightForWidth(TextWidth);
    // The chrome is the vertical space outside the text: the top and bottom margins, one spacing
    // and the button row.
    const int chrome = layout->contentsMargins().top() + layout->contentsMargins().bottom() + layout->spacing()
            + m_buttons->sizeHint().height();
    const int most = screenRoom(this).height() * 3 / 4;
    // The minimum width reserves room for the vertical scroll bar, so the text does not rewrap
    // when the bar appears.
    m_scroll->setMinimumWidth(TextWidth + scrollBar);
    resize(TextWidth + scrollBar + layout->contentsMargins().left() + layout->contentsMargins().right(),
           std::min(textHeight + chrome + 4, most));
}

QString BulkAddSummary::text() const
{
    return m_text->text();
}

// Placed over its window, but never with an edge, the OK button included, off the screen.
void BulkAddSummary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QRect room = screenRoom(this);
    QRect frame = frameGeometry();
    // The bottom and right edges are clamped first, then the top and left. For example, a frame
    // ending 100 pixels below the room's bottom is moved up 100 pixels. When the frame is larger
    // than the room, the top-left clamp is applied last and wins.
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveTop(std::max(frame.top(), room.top()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    move(frame.topLeft());
}
