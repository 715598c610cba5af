#pragma once
#include "data/voices.h"

#include <QDialog>

class LevelMeter;
class MMControl;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TakeRecorder;

// The voices a character is recorded in (妈妈, 爸爸, 奶奶, 老师, or a name the parent types), in a
// window of its own opened from the maintenance list's menu: it lists them, records a new voice
// with the take flow of a character's recording (trimmed, levelled, refused and tried again, kept
// only once accepted), records one again, deletes one other than the first (the character's own
// recording, which stays the list's) and plays one. It also holds which voice the child hears:
// all in turn (the default) or one chosen.
class VoicesDialog : public QDialog
{
    Q_OBJECT
public:
    VoicesDialog(const QString &character, QWidget *parent);

    QListWidget *voiceList() const { return m_voices; }
    QComboBox *nameBox() const { return m_name; }
    QComboBox *heardBox() const { return m_heard; }
    QPushButton *newVoiceButton() const { return m_newVoice; }
    QPushButton *retakeButton() const { return m_retake; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *playButton() const { return m_play; }
    MMControl *mediaControl() const { return m_control; }
    LevelMeter *inputLevel() const { return m_level; }

private:
    int selected() const;
    void showVoices();
    void recordNewVoice();
    void recordAgain();
    void deleteVoice();
    void playVoice();
    void heardChanged();
    void takeAccepted();
    void modeChanged();
    void tell(const QString &text);

    QString m_character;
    Voices::Book m_book;
    QListWidget *m_voices;
    QComboBox *m_name;
    QComboBox *m_heard;
    QPushButton *m_newVoice;
    QPushButton *m_retake;
    QPushButton *m_delete;
    QPushButton *m_play;
    QLabel *m_state;
    MMControl *m_control;
    LevelMeter *m_level;
    TakeRecorder *m_recorder;
    int m_recording = 0;     // the voice the prepared take is for; 0: none
    QString m_recordingName; // and its name, remembered once the take is kept
};
