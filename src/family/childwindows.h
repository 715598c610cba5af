#pragma once
#include "data/family.h"
#include "widgets/fixedwindow.h"

#include <QList>

#include <memory>

class SoundDevice;
class QButtonGroup;
class Speaker;
class SyntheticVoice;
class QLineEdit;
class QPushButton;

// Who plays: with two or more children, 找一找 first shows their pictures, big, with their names;
// the child clicks its own. For a child who cannot read, the window says its question, and each
// name as its picture is pointed at (the synthetic voice). Esc and the close box play no game.
class ChildPickerWindow : public FixedWindow
{
    Q_OBJECT
public:
    ChildPickerWindow(const Family::Children &children, QWidget *parent);
    ~ChildPickerWindow() override;

    QPushButton *childButton(int index) const { return m_buttons.at(index); }
    // The number of the child picked; 0 before a pick.
    int chosen() const { return m_chosen; }
    SoundDevice *MMControl1 = nullptr; // the window's wave-audio device, with no control shown
    // The base name of the game sound that says a child's name ("who" says the question).
    static QString nameVoice(const QString &name);

protected:
    void cancelKey() override { reject(); }
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void say(const QString &name, const QString &text);

    QList<QPushButton *> m_buttons;
    Family::Children m_children;
    int m_chosen = 0;
    std::unique_ptr<SyntheticVoice> m_voice;
    Speaker *m_speaker = nullptr;
};

// A child's name and picture, for the parent adding or renaming a child.
class ChildDialog : public FixedWindow
{
    Q_OBJECT
public:
    ChildDialog(const QString &caption, const Family::Child &child, QWidget *parent);

    QLineEdit *nameEdit() const { return m_name; }
    QPushButton *animalButton(int index) const { return m_animals.at(index); }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The child as the parent left it: the name cleaned (Family::cleanName).
    Family::Child child() const;

protected:
    void cancelKey() override;

private:
    Family::Child m_child;
    QLineEdit *m_name = nullptr;
    QList<QPushButton *> m_animals;
    QButtonGroup *m_group = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
