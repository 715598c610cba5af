#pragma once
#include <QDialog>
#include <QRect>

#include <functional>

// What every window of the program shares: its caption, the program icon, a fixed single border
// with title and close box only, its client area placed and sized in twips, and Esc, which never
// closes a window by itself: it works the window's cancel button, where the window has one.
class FixedWindow : public QDialog
{
    Q_OBJECT
public:
    FixedWindow(const QString &caption, const QRect &twips, QWidget *parent);

    // Who places a window just before it shows (child mode draws the child's windows inside its
    // own screen); none by default, and then a window is shown where it was put.
    using Presenter = std::function<void(FixedWindow *)>;
    static void setPresenter(Presenter presenter);
    // Whether a presenter places the windows: child mode, which may show a child more.
    static bool hasPresenter();

    void setVisible(bool visible) override;

protected:
    // What Esc does: nothing, unless the window has a cancel button to click.
    virtual void cancelKey() {}
    void keyPressEvent(QKeyEvent *event) override;
};
