#pragma once
#include "maintenance/bulkadd.h"

#include <QDialog>
#include <QMap>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// Asks the parent for a text (a pasted list of the week, a poem, anything) and shows, before
// anything happens, the characters it would add with their pinyin, and what it would skip and
// why. Each character to add can be unticked; punctuation starts unticked. A character with
// several readings shows the chosen or most frequent one; a right-click on it chooses another.
// 推荐下一批 writes the next ten common characters not yet in the list into the text, in their
// first-taught order from a start the parent can move.
class BulkAddDialog : public QDialog
{
    Q_OBJECT
public:
    BulkAddDialog(const QStringList &list, QWidget *parent);

    QPlainTextEdit *textBox() const { return m_text; }
    QListWidget *preview() const { return m_preview; }
    QListWidget *skippedList() const { return m_skipped; }
    QDialogButtonBox *buttons() const { return m_buttons; }
    QPushButton *recommendButton() const { return m_recommend; }
    QSpinBox *recommendStart() const { return m_start; }

    // Shows the menu of readings of the preview's entry `row` at `at` (the preview's
    // right-click); each choice takes effect at once.
    void chooseReading(int row, const QPoint &at);
    // The reading of each character shown, as chosen here or before.
    QString reading(const QString &character) const;
    // The readings chosen here, to be remembered once the characters are added.
    const QMap<QChar, QString> &chosenReadings() const { return m_readings; }

    // The ticked characters, in the text's order.
    QStringList chosen() const;
    // What the text gives, the unticked characters included.
    const BulkAdd::Plan &plan() const { return m_plan; }

private:
    void textChanged();
    void updateAddButton();
    void recommendNextBatch();
    QString previewText(const QString &character) const;

    QStringList m_list;
    BulkAdd::Plan m_plan;
    QPlainTextEdit *m_text;
    QListWidget *m_preview;
    QLabel *m_skippedLabel;
    QListWidget *m_skipped;
    QDialogButtonBox *m_buttons;
    QPushButton *m_recommend;
    QSpinBox *m_start;
    QMap<QChar, QString> m_readings;
};
