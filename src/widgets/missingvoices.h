#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// Gives characters that have no recording the synthetic voice, one after another, with a
// progress window the parent can stop. A character whose recording exists is left as it is; one
// whose recording was deleted since the last save gets that recording back instead.
namespace MissingVoices {

struct Result
{
    int handled = 0;      // characters gone through, from the first; fewer when stopped
    QStringList voiced;   // those that got the synthetic voice
    QStringList restored; // those that got their deleted recording back
    QStringList unvoiced; // those that needed it and did not get it
    QString error;        // why not, for the last of them
    bool stopped = false; // the parent stopped before the end
};

Result fill(const QStringList &characters, QWidget *parent);

// What happened, in sentences for the parent; empty when nothing needed a voice.
QString summary(const Result &result);

}
