#pragma once
#include <QDialog>

class LevelMeter;
class MMControl;
class QComboBox;
class QLabel;
class QPushButton;
class TakeRecorder;

// The parent records a word with a character in it (小猫 for 猫) in the parent's own voice, for
// the listening game and child mode to say after the character. The parent chooses one of the
// character's example words or types another, then records it on the window's own media control
// with the take flow of a character's recording (trimmed, levelled, refused and tried again,
// listened to, recorded again). One word a character: a new take replaces the word recorded
// before, only once it has been accepted.
class WordTakeDialog : public QDialog
{
    Q_OBJECT
public:
    WordTakeDialog(const QString &character, QWidget *parent);

    QComboBox *wordBox() const { return m_word; }
    MMControl *mediaControl() const { return m_control; }
    LevelMeter *inputLevel() const { return m_level; }
    QPushButton *againButton() const { return m_again; }
    QLabel *stateLabel() const { return m_state; }

private:
    void prepare();
    void showWord();
    void modeChanged();

    QString m_character;
    QComboBox *m_word;
    QLabel *m_say;
    QLabel *m_state;
    MMControl *m_control;
    LevelMeter *m_level;
    TakeRecorder *m_recorder;
    QPushButton *m_again;
};
