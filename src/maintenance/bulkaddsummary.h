#pragma once
#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QScrollArea;

// What a bulk add did, told when it has finished. A message box grows with its text, and the
// summary of a large add (a skipped reason for each of hundreds of characters) grew taller than
// the screen with its OK button out of reach: here the text scrolls, and the window with its
// button always fits on the screen.
class BulkAddSummary : public QDialog
{
    Q_OBJECT
public:
    BulkAddSummary(const QString &title, const QString &text, QWidget *parent);

    QString text() const;
    QScrollArea *scrollArea() const { return m_scroll; }
    QDialogButtonBox *buttons() const { return m_buttons; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_text;
    QScrollArea *m_scroll;
    QDialogButtonBox *m_buttons;
};
