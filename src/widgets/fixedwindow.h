#pragma once
#include <QDialog>
#include <QRect>

// What every window of the program shares: its caption, the program icon, a fixed single border
// with title and close box only, its client area placed and sized in twips, and Esc, which never
// closes a window by itself: it works the window's cancel button, where the window has one.
class FixedWindow : public QDialog
{
    Q_OBJECT
public:
    FixedWindow(const QString &caption, const QRect &twips, QWidget *parent);

protected:
    // What Esc does: nothing, unless the window has a cancel button to click.
    virtual void cancelKey() {}
    void keyPressEvent(QKeyEvent *event) override;
};
