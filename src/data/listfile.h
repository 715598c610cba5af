#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The character list file "Tolvani.dbf" in the program directory: one record a line, the
// character's UTF-16 code unit as a signed 16-bit decimal number.
namespace ListFile {

// Program directory + "/Tolvani.dbf".
QString path();

struct ReadResult
{
    QStringList characters;
    QString error; // empty on success; otherwise names the file and, for bad content, the line
    bool ok() const { return error.isEmpty(); }
};

ReadResult read(const QString &path);
ReadResult parse(const QByteArray &bytes, const QString &fileName);

// The bytes of the list; an empty text on success, otherwise why it cannot be stored.
QString format(const QStringList &characters, QByteArray *bytes);

// Replaces the file whole, or leaves it as it was; an empty text on success, otherwise the error.
QString write(const QString &path, const QStringList &characters);

}
