/*
 * Records the parent's example word for one character at SoundLibrary::wordPath, through a
 * TakeRecorder on the window's own MMControl. The constructor prepares a take at once, and 再录一次
 * prepares another. Each prepare uses a retake when a word recording already exists, so the old
 * one stays until the new take is accepted. In this window the typed or chosen word only feeds the
 * prompt line. modeChanged runs on every device mode change and after every take outcome: it
 * switches between recording and reviewing and rewrites the state line.
 */
#include "maintenance/wordtakedialog.h"
#include "maintenance/takerecorder.h"

#include "data/examplewords.h"
#include "data/soundlibrary.h"
#include "widgets/levelmeter.h"
#include "widgets/look.h"
#include "widgets/messages.h"
#include "widgets/mmcontrol.h"

#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WordTakeDialog::WordTakeDialog(const QString &character, QWidget *parent)
    : QDialog(parent)
    , m_character(character)
    , m_word(new QComboBox(this))
    , m_say(new QLabel(this))
    , m_state(new QLabel(this))
    , m_control(new MMControl(this))
    , m_level(new LevelMeter(this))
    , m_recorder(new TakeRecorder(m_control->device(), this))
    , m_again(new QPushButton(tr("再录一次"), this))
{
    setWindowTitle(tr("Tolvani——录例词"));
    auto *explanation = new QLabel(tr("孩子在词里学字：给“%1”选一个例词，或者自己写一个，"
                                      "然后按录音键说这个词，再按停止键。找一找里找到这个字时，"
                                      "孩子模式里看这个字时，都会在字后面说这个词。")
                                           .arg(character),
                                   this);
    explanation->setWordWrap(true);

    m_word->setEditable(true);
    m_word->setFont(Look::songFont(18));
    m_word->lineEdit()->setPlaceholderText(tr("写一个有“%1”的词").arg(character));
    // Example words are offered only when the character is a single UTF-16 unit; a character
    // outside the BMP has size 2 and gets an empty box for typing.
    if (character.size() == 1) {
        for (const ExampleWords::Word &word : ExampleWords::shared().of(character.at(0))) {
            m_word->addItem(word.text);
            // The word's pinyin becomes the item's tooltip.
            m_word->setItemData(m_word->count() - 1, word.pinyin, Qt::ToolTipRole);
        }
    }
    m_say->setFont(Look::songFont(14));
    m_level->setToolTip(tr("录音音量"));
    m_recorder->setAgainHint(tr("不满意可以按“再录一次”重新录。"));

    auto *closeBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(closeBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // currentTextChanged fires both for a picked item and for typing, so the prompt follows
    // either.
    connect(m_word, &QComboBox::currentTextChanged, this, &WordTakeDialog::showWord);
    connect(m_again, &QPushButton::clicked, this, &WordTakeDialog::prepare);
    connect(m_control->device(), &SoundDevice::levelChanged, m_level, &LevelMeter::setLevel);
    connect(m_control->device(), &SoundDevice::modeChanged, this, &WordTakeDialog::modeChanged);
    // modeChanged runs first, so the buttons already show review mode when the notes box appears.
    connect(m_recorder, &TakeRecorder::accepted, this, [this](const QString &, bool, const QStringList &notes) {
        modeChanged();
        if (!notes.isEmpty())
            Messages::tell(this, windowTitle(), notes.join(u'\n'));
    });
    connect(m_recorder, &TakeRecorder::refused, this, [this](const QString &reason) {
        Messages::tell(this, windowTitle(), reason);
        modeChanged();
    });
    connect(m_recorder, &TakeRecorder::noMicrophone, this, [this](const QString &reason) {
        // The sound system's reason is its own English: the log has it, the parent the sentence.
        if (!reason.isEmpty())
            qWarning().noquote() << u"tolvani: no microphone: %1"_s.arg(reason);
        Messages::tell(this, windowTitle(), tr("没有找到麦克风，无法录音。请接好麦克风后再按录音按钮。"));
    });

    auto *take = new QHBoxLayout;
    take->addWidget(m_control);
    take->addWidget(m_level);
    take->addWidget(m_again);
    take->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(m_word);
    layout->addWidget(m_say);
    layout->addLayout(take);
    layout->addWidget(m_state);
    layout->addWidget(closeBox);
    resize(Look::twipsRect(0, 0, 6000, 3600).size());

    // The prompt is filled before the first take is prepared; prepare's modeChanged then sets the
    // buttons and the state line.
    showWord();
    prepare();
}

// The take goes to the character's word recording; one recorded before stays until the new take
// has been accepted.
void WordTakeDialog::prepare()
{
    const QString path = SoundLibrary::wordPath(m_character);
    // The file's existence is checked anew on every prepare, so after a first take is accepted,
    // 再录一次 records as a retake.
    if (SoundLibrary::exists(path))
        m_recorder->prepareRetake(m_character, path);
    else
        m_recorder->prepare(m_character, path);
    modeChanged();
}

void WordTakeDialog::showWord()
{
    // An empty or all-space word leaves the prompt blank.
    const QString word = m_word->currentText().trimmed();
    m_say->setText(word.isEmpty() ? QString() : tr("录音时说：%1").arg(word));
}

void WordTakeDialog::modeChanged()
{
    const SoundDevice::Mode mode = m_control->device()->mode();
    m_level->setActive(mode == SoundDevice::Mode::Recording);
    // A take kept is only for listening; another starts with 再录一次.
    const bool reviewing = m_recorder->isReviewing() && mode != SoundDevice::Mode::NotOpen;
    m_control->recordButton()->setEnabled(!reviewing && mode != SoundDevice::Mode::NotOpen);
    m_again->setEnabled(reviewing || mode == SoundDevice::Mode::NotOpen);
    // The state line is based on the file on disk, so it changes once an accepted take has been
    // saved.
    m_state->setText(SoundLibrary::exists(SoundLibrary::wordPath(m_character))
                             ? tr("“%1”已经有例词的录音，新的录音会换掉它。").arg(m_character)
                             : tr("“%1”还没有例词的录音。").arg(m_character));
}
