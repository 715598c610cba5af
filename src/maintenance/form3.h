#pragma once
#include "widgets/fixedwindow.h"
#include <array>

class LevelMeter;
class MMControl;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TakeRecorder;

// The maintenance window: the stored characters, adding one by recording it, deleting one
// with its recording, and saving the list, which it then reports (listSaved) to whoever
// opened it. The list box is the working list; the list file changes only on save.
class Form3 : public FixedWindow
{
    Q_OBJECT
public:
    enum Command { Add = 0, Delete = 1, Help = 2, SaveAndReturn = 3 };

    // Opens on the saved list, as its opener read it from the list file.
    explicit Form3(const QStringList &savedList, QWidget *parent = nullptr);

    QGroupBox *Frame1() const { return m_frame; }
    QLabel *Label1() const { return m_label1; }
    QListWidget *List1() const { return m_list; }
    QLabel *Label2() const { return m_label2; }
    QLineEdit *Text1() const { return m_text; }
    QPushButton *Command1(int index) const { return m_commands.at(index); }
    MMControl *MMControl1() const { return m_mmControl; }
    LevelMeter *inputLevel() const { return m_level; }
    // The context menu of List1, anywhere over the list: record the entry under the pointer
    // again ("重新录音"), add many characters at once, open the parent's view (学习情况……).
    QMenu *listMenu() const { return m_listMenu; }
    QAction *addManyAction() const { return m_addMany; }
    // Over an entry: a word with the character in it, in the parent's voice (WordTakeDialog).
    QAction *recordWordAction() const { return m_recordWord; }
    QAction *voicesAction() const { return m_voices; }
    QAction *progressAction() const { return m_progress; }
    // The recordings in the library whose characters the working list does not name, to add
    // their characters or delete them (UnnamedRecordingsDialog).
    QAction *unnamedRecordingsAction() const { return m_unnamed; }
    // After those, the family's data taken along: a backup, a restore, flash cards to print.
    // The window only asks; the shell does them (backupRequested and the others).
    QAction *backupAction() const { return m_backup; }
    QAction *restoreAction() const { return m_restore; }
    QAction *printCardsAction() const { return m_printCards; }
    // Lesson packs: the saved list's characters written into one, or one merged into the list.
    QAction *exportPackAction() const { return m_exportPack; }
    QAction *importPackAction() const { return m_importPack; }
    QAction *childModeAction() const { return m_childMode; }

    // A restore replaced the saved list and its recordings: the window shows the restored list,
    // and what was done here since it opened is gone with the old data.
    void showRestored(const QStringList &savedList);
    // A lesson pack appended `added` to the saved list, with their recordings: the window shows
    // them at the list's end, and what was done here since it opened stays.
    void showImported(const QStringList &added);

    // The help box's text, lines joined by a line feed.
    static QString helpText();

    // Closing without a save puts back the recordings deleted since the window opened.
    void done(int result) override;

signals:
    // The list has been written to the list file; the window closes next.
    void listSaved(const QStringList &characters);
    // The parent asks for the view of what the children have learned; the opener shows it.
    void progressRequested();
    // The parent chose a backup, a restore, or printing the cards of the list as it stands here.
    void backupRequested();
    void restoreRequested();
    void printCardsRequested(const QStringList &characters);
    void exportPackRequested();
    void importPackRequested();
    // The parent turns child mode on; the opener keeps it and shows the child's screen.
    void childModeRequested();
    // The parent chooses the language of the parent's windows; the opener asks and remembers it.
    void languageRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void load(const QStringList &savedList);
    void command1Clicked(int index);
    void text1Changed(const QString &text);
    void deleteSelected();
    void showHelp();
    void saveAndReturn();

    // Recording a new character (form3recording.cpp); the take itself is the recorder's.
    void connectRecording();
    void addCharacter();
    void retakeEntry();
    void recordWord();
    void editVoices();
    void takeAccepted(const QString &character, bool newEntry, const QStringList &notes);
    void mediaModeChanged();
    bool offerKeptRecording(const QString &character);
    void refuseCharacter(const QString &character);
    void reportNoMicrophone(const QString &reason);

    // Adding many characters at once (form3bulkadd.cpp).
    void extendListMenu();
    QStringList entries() const;
    void addMany();

    // Recordings the list does not name (form3unnamed.cpp).
    void showUnnamedRecordings();
    void deleteUnnamed(const QString &character);

    QStringList m_savedList;   // as the list file holds it
    QStringList m_deleted;     // characters whose recordings this window put aside
    QStringList m_asideAtOpen; // recordings that lay aside before: no save here deletes them
    QGroupBox *m_frame = nullptr;
    QLabel *m_label1 = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_label2 = nullptr;
    QLineEdit *m_text = nullptr;
    std::array<QPushButton *, 4> m_commands{};
    QButtonGroup *m_commandGroup = nullptr;
    MMControl *m_mmControl = nullptr;
    TakeRecorder *m_recorder = nullptr;
    LevelMeter *m_level = nullptr;
    QMenu *m_listMenu = nullptr;
    QAction *m_retake = nullptr;
    QAction *m_recordWord = nullptr;
    QAction *m_voices = nullptr;
    QAction *m_addMany = nullptr;
    QAction *m_progress = nullptr;
    QAction *m_unnamed = nullptr;
    QAction *m_backup = nullptr;
    QAction *m_restore = nullptr;
    QAction *m_exportPack = nullptr;
    QAction *m_importPack = nullptr;
    QAction *m_printCards = nullptr;
    QAction *m_childMode = nullptr;

    bool m_doubleClickPending = false; // the release that ends a double-click is no click
};
