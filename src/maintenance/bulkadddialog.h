#pragma once
#include "maintenance/bulkadd.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;

// Asks the parent for a text (a pasted list of the week, a poem, anything) and shows, before
// anything happens, the characters it would add with their pinyin, and what it would skip and
// why. Each character to add can be unticked; punctuation starts unticked.
class BulkAddDialog : public QDialog
{
    Q_OBJECT
public:
    BulkAddDialog(const QStringList &list, QWidget *parent);

    QPlainTextEdit *textBox() const { return m_text; }
    QListWidget *preview() const { return m_preview; }
    QListWidget *skippedList() const { return m_skipped; }
    QDialogButtonBox *buttons() const { return m_buttons; }

    // The ticked characters, in the text's order.
    QStringList chosen() const;
    // What the text gives, the unticked characters included.
    const BulkAdd::Plan &plan() const { return m_plan; }

private:
    void textChanged();
    void updateAddButton();

    QStringList m_list;
    BulkAdd::Plan m_plan;
    QPlainTextEdit *m_text;
    QListWidget *m_preview;
    QLabel *m_skippedLabel;
    QListWidget *m_skipped;
    QDialogButtonBox *m_buttons;
};
