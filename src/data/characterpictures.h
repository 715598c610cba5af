#pragma once
#include <QList>
#include <QString>

#include <utility>

// A picture for a concrete character (水 💧, 马 🐎, 伞 ☂️), drawn from a colour emoji face. Each
// pair is checked by meaning: a picture only where it shows what the character says (not 水 ♨,
// not 人 🤽), and none for a character it would mislead on (田, 面, 包).
namespace CharacterPictures {

// The picture's text (one emoji, with its presentation selector where it needs one); empty for a
// character without a picture.
QString of(const QString &character);

// Every character with its picture, in the table's order.
QList<std::pair<QChar, QString>> all();

}
