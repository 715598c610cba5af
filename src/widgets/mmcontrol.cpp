/*
 * Builds three tool buttons from a table, each sending its command string to the owned
 * SoundDevice. Their enabled and checked states are worked out again whenever the device reports a
 * mode change or a replaced sound. The device's done signal is passed on unchanged as the
 * control's own. Button icons are drawn at run time as 16-pixel shapes.
 */
#include "widgets/mmcontrol.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

enum class Shape { Circle, Triangle, Square };

QPixmap drawShape(Shape shape, const QColor &colour)
{
    // Transparent, so the shape shows on any button background; each shape keeps a margin of at
    // least 2 pixels.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    switch (shape) {
    case Shape::Circle: painter.drawEllipse(QRectF(2, 2, 12, 12)); break;
    case Shape::Triangle: painter.drawPolygon(QPolygonF({QPointF(3, 2), QPointF(14, 8), QPointF(3, 14)})); break;
    case Shape::Square: painter.drawRect(QRectF(3, 3, 10, 10)); break;
    }
    return pixmap;
}
}

MMControl::MMControl(QWidget *parent)
    : QWidget(parent)
    , m_device(new SoundDevice(this))
{
    // Signal-to-signal connection: done is emitted again with the same notify code.
    connect(m_device, &SoundDevice::done, this, &MMControl::done);
    // Made before any window's own connections: the buttons follow first.
    connect(m_device, &SoundDevice::modeChanged, this, &MMControl::updateButtons);
    connect(m_device, &SoundDevice::soundReplaced, this, &MMControl::updateButtons);

    struct ButtonSpec
    {
        // A pointer to member, so one loop can fill m_record, m_play and m_stop from the table.
        QToolButton *MMControl::*button;
        const char16_t *command;
        const char16_t *name;
        Shape shape;
        QColor colour;
    };
    static const ButtonSpec buttons[] = {
            {&MMControl::m_record, u"record", u"录音", Shape::Circle, QColor(200, 0, 0)},
            {&MMControl::m_play, u"play", u"播放", Shape::Triangle, QColor(0, 110, 0)},
            {&MMControl::m_stop, u"stop", u"停止", Shape::Square, QColor(40, 40, 40)},
    };
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (const ButtonSpec &entry : buttons) {
        auto *button = new QToolButton(this);
        const QString command = QString::fromUtf16(entry.command);
        button->setObjectName(command);
        button->setAccessibleName(QString::fromUtf16(entry.name));
        button->setIcon(QIcon(drawShape(entry.shape, entry.colour)));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The command is captured by value, so each button keeps its own string after the loop
        // ends.
        connect(button, &QToolButton::clicked, this, [this, command] { buttonCommand(command); });
        layout->addWidget(button);
        this->*entry.button = button;
    }
    // Recording shows at a glance: the record button stays down and turns red.
    m_record->setCheckable(true);
    QIcon recording = m_record->icon();
    // A white circle for the checked and disabled state, which updateButtons sets together while
    // recording.
    recording.addPixmap(drawShape(Shape::Circle, Qt::white), QIcon::Disabled, QIcon::On);
    m_record->setIcon(recording);
    m_record->setStyleSheet(u"QToolButton:checked { background-color: rgb(220, 40, 40); }"_s);
    resize(sizeHint());
    // Sets the starting states from the device's mode at construction.
    updateButtons();
}

MMControl::~MMControl() = default;

void MMControl::buttonCommand(const QString &command)
{
    SoundDevice::log(u"Button="_s + command);
    m_device->transport(command);
}

void MMControl::updateButtons()
{
    using Mode = SoundDevice::Mode;
    const Mode mode = m_device->mode();
    // Traced: while Playing, record and stop are enabled and play is not; while NotOpen, all three
    // are disabled.
    const bool open = mode != Mode::NotOpen;
    const bool recording = mode == Mode::Recording;
    m_record->setChecked(recording);
    m_record->setEnabled(open && !recording);
    m_play->setEnabled(open && !recording && mode != Mode::Playing && !m_device->sound().isEmpty());
    m_stop->setEnabled(recording || mode == Mode::Playing);
}
