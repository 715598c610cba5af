#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What adding many characters at once from a pasted text does to the list: every character of
// the text that can be an entry and is not yet in the list is appended, in the text's order;
// the rest is skipped with the reason. Spaces and line breaks only separate characters.
namespace BulkAdd {

enum class Reason {
    AlreadyThere, // in the list already, or earlier in the same text
    NotOneUnit,   // a character the list file cannot keep: beyond U+FFFF, or half of a pair
    NotAFileName, // a character that cannot name its recording: a slash, a control character, "."
};

struct Skipped
{
    QString text;
    Reason reason;
    friend bool operator==(const Skipped &, const Skipped &) = default;
};

struct Plan
{
    QStringList characters; // to append, in order
    QList<Skipped> skipped; // each text once, in the order first met
};

Plan plan(const QString &text, const QStringList &list);

// The reason in words for the parent.
QString reasonText(Reason reason);

}
