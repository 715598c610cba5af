#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What adding many characters at once from a pasted text does to the list: every character of
// the text that a child can see, that can be an entry and is not yet in the list is appended, in
// the text's order; the rest is skipped with the reason. Spaces, tabs, line breaks and the
// ideographic space only separate characters.
namespace BulkAdd {

enum class Reason {
    AlreadyThere, // in the list already
    Repeated,     // earlier in the same text
    NotOneUnit,   // a character the list file cannot keep: beyond U+FFFF, or half of a pair
    NotAFileName, // a character that cannot name its recording: a slash, "."
    // Characters no card could show: a blank or tofu card with a silent synthetic recording.
    Format,       // invisible formatting: zero-width spaces and joiners, direction marks, U+FEFF
    Control,      // a control character
    Noncharacter, // U+FFFE, U+FFFF, U+FDD0–U+FDEF: never characters
    PrivateUse,   // a private-use character: no standard glyph
    Unassigned,   // no character yet at that code point
    Blank,        // a space of another width (no-break, thin, …)
    LoneMark,     // a combining mark alone: an entry of its own has nothing to sit on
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

// A skipped character as the parent is shown it: itself when it can be seen, else its code
// point ("U+202E"), so that nothing invisible (a direction mark reordering the text around it)
// reaches a label.
QString shown(const Skipped &skipped);

}
