#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class SoundDevice;

// One take of a character on the maintenance window's media control, driven through its device
// (MMControl::device()), from the moment add (or 重新录音) fixes its name to the moment the
// parent has it back to listen to: the control is prepared for the recording; when the parent
// stops it, the take is trimmed and levelled and then refused (the control ready for another try
// at once) or saved in its place and left open for listening. A new take of an entry is recorded
// beside the old recording, under a hidden name, and takes its place only once accepted. The
// window keeps the list and the buttons; it hears the outcome by signal and tells the parent.
class TakeRecorder : public QObject
{
    Q_OBJECT
public:
    explicit TakeRecorder(SoundDevice *device, QObject *parent = nullptr);

    // Whether the character a take is for is still in the working list when the take ends (an
    // entry deleted meanwhile has nothing left to replace). Default: always.
    void setStillListed(std::function<bool(const QString &character)> stillListed);

    // What a note on a kept take tells the parent to do for another take, where that is not
    // 重新录音 in the list's menu (a window of its own); empty for that default.
    void setAgainHint(const QString &hint) { m_againHint = hint; }

    // A new character's take, saved as `path`.
    void prepare(const QString &character, const QString &path);
    // A new take of an entry whose recording is `recording`.
    void prepareRetake(const QString &character, const QString &recording);

    QString character() const { return m_character; }
    bool isRetake() const { return !m_replacing.isEmpty(); }
    // The control holds a saved take for listening: a new one starts with add.
    bool isReviewing() const { return m_reviewing; }

signals:
    // The take is saved in its place and open for listening. `newEntry`: it was a new
    // character's, which joins the list now. `notes`: what the parent should know about it
    // (stopped at the longest sound kept, clipped, not levelled); empty when all went well.
    void accepted(const QString &character, bool newEntry, const QStringList &notes);
    // Nothing of the take is kept, and why. A take that could not serve (silence, too short)
    // leaves the control ready for another try; one that could not be saved, or whose entry
    // was deleted meanwhile, leaves it closed.
    void refused(const QString &reason);
    // "record" found no microphone; nothing was recorded.
    void noMicrophone(const QString &reason);

private:
    void prepareControl(const QString &path);
    void finish(int notifyCode);
    void refuse(const QString &reason, bool readyAgain);
    void closeControl();

    SoundDevice *m_device;
    std::function<bool(const QString &)> m_stillListed;
    bool m_finishing = false;     // inside the save and close of a finished recording
    bool m_reviewing = false;     // the control holds a saved recording for listening
    bool m_recordingFull = false; // the take ended by itself at the longest sound kept
    QString m_path;               // the name fixed when the take was prepared
    QString m_character;          // the character that take is for
    QString m_replacing;          // a new take of an entry: the recording it replaces once accepted
    QString m_againHint;          // the note's way to another take; empty: 重新录音
};
