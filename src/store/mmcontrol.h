#pragma once
#include <QString>
#include <QWidget>

// The multimedia control: a wave-audio device driven by properties and commands.
// Setting Command sends that command to the device at once. With Wait set, the command
// returns only when it has finished ("play": when the last sample has left the device).
// With Notify set, the command reports its completion through done().
// On a window the control may be visible, with transport buttons for the user.
class MMControl : public QWidget
{
    Q_OBJECT
public:
    enum NotifyCode { Successful = 1, Superseded = 2, Aborted = 4, Failure = 8 };

    explicit MMControl(QWidget *parent = nullptr);
    ~MMControl() override;

    void setDeviceType(const QString &type);
    QString deviceType() const;
    void setFileName(const QString &path);
    QString fileName() const;
    void setWait(bool wait);
    bool wait() const;
    void setNotify(bool notify);
    bool notify() const;

    // "open", "play", "record", "stop", "save", "close".
    void setCommand(const QString &command);

signals:
    // The completion of a command sent with Notify set, or of a recording the user stopped.
    void done(int notifyCode);
};
