#pragma once
// An answerer for the message boxes a window opens.
#include "support/modalwatcher.h"

#include <QAbstractButton>
#include <QList>
#include <QMessageBox>

// Answers every message box that opens while it lives: notes what it showed and presses OK.
class MessageBoxes
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        qsizetype buttonCount;
        bool hasOk;
    };

    QList<Seen> seen;

private:
    ModalWatcher<QMessageBox> m_watcher{[this](QMessageBox *box) {
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        seen.append({box->windowTitle(), box->text(), box->icon(), box->buttons().size(), ok != nullptr});
        if (ok)
            ok->click();
        else
            box->reject();
    }};
};
