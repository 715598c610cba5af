#pragma once
#include <QMap>
#include <QString>

// The reading a parent chose for a character with several (只: zhī, not zhǐ), kept in
// "Tolvani.readings" beside the list file, one character a line in UTF-8:
//   # Tolvani readings: character reading
//   只 zhī
// Wherever the program shows or speaks a character's pinyin it takes the chosen reading, and the
// most frequent one for a character without a choice.
namespace ReadingChoices {

// Program directory + "/Tolvani.readings".
QString path();

// The choices in the file of the data folder `folder` (the program directory when empty); a
// missing or unreadable file is no choice. Lines that name no reading of their character are
// left out.
QMap<QChar, QString> load(const QString &folder = {});

// Remembers the reading of each character (a character's most frequent reading removes its
// choice). An error text for the parent when the file could not be written; empty when saved.
QString choose(const QMap<QChar, QString> &readings);

// The choices in a readings file's bytes, and the bytes of a file of choices (a pack's readings).
QMap<QChar, QString> parse(const QByteArray &bytes);
QByteArray format(const QMap<QChar, QString> &choices);
// The reading to show and speak for a text's only character: the chosen one, or the most
// frequent; empty when the text is not one character with a reading.
QString shown(const QString &text);

}
