#pragma once
#include "data/progressfile.h"
#include "widgets/fixedwindow.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

// The parent's view of what the child has learned: every character of the list with its pinyin,
// its box (as stars), how often it was found and missed, the last day it was asked and whether it
// has a recording (合成 for the synthetic voice); the weakest first. One button gives every
// character without a recording the synthetic voice. Esc and its close button close it.
class ProgressWindow : public FixedWindow
{
    Q_OBJECT
public:
    struct Row
    {
        QString character;
        ProgressFile::Entry entry;
        bool recorded = false;
        bool synthetic = false;
    };
    // The list's distinct characters, weakest first: lowest box, then most missed, then fewest
    // right; characters alike stay in list order.
    static QList<Row> rows(const QStringList &list, const ProgressFile::Table &progress);

    // `problem`: what went wrong with the progress file, shown under the table.
    ProgressWindow(const QStringList &list, const ProgressFile::Table &progress, QWidget *parent,
                   const QString &problem = {});

    QTableWidget *table() const { return m_table; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *voiceButton() const { return m_voice; }
    QLabel *problemLabel() const { return m_problem; }

protected:
    void cancelKey() override;

private:
    void fill();
    void giveVoices();

    QStringList m_list;
    ProgressFile::Table m_progress;
    QTableWidget *m_table = nullptr;
    QPushButton *m_voice = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_close = nullptr;
};
