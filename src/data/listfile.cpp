/*
 * Reads and writes the character list, where each record is one UTF-16 code unit written as a
 * signed 16-bit decimal number. read asks SaveFile for the bytes under a size cap and turns each
 * refusal into a translated message. It then hands the bytes to parse, which walks them once,
 * counting lines for its messages, and gives an empty list at the first bad token. write goes the
 * other way: format builds every byte first and refuses the whole list if one entry cannot be
 * stored, so SaveFile::write is reached only when all entries fit.
 */
#include "data/listfile.h"
#include "data/datafiles.h"
#include "data/savefile.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Far more than the longest list the board can page through (32767 records of at most
// 9 bytes); anything larger is not a list this program wrote.
constexpr qint64 MaxListBytes = DataFiles::entry(DataFiles::Role::List).mostBytes;

// A token quoted in a message is cut to its first characters.
constexpr qsizetype ShownTokenLength = 12;

bool isBlank(char c)
{
    // CR counts as blank, so CRLF files read like LF files; only '\n' advances the line count in
    // parse.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool endsNumber(char c)
{
    // A comma ends a number as a blank does, so "12,34" is two tokens.
    return isBlank(c) || c == ',';
}

QString badLine(const QString &fileName, int line, const QString &what)
{
    return QCoreApplication::translate("ListFile", "字表文件 %1 第 %2 行有误：%3").arg(fileName).arg(line).arg(what);
}

// The record's number: a space or minus sign, the digits, one space.
void appendRecord(QByteArray &bytes, qint16 code)
{
    // Every record has a sign slot: 20013 is written " 20013 \r\n" and -1 is written "-1 \r\n".
    bytes += code < 0 ? '-' : ' ';
    // The sign is dropped through int, so -32768 becomes 32768 without overflowing qint16.
    bytes += QByteArray::number(code < 0 ? -int(code) : int(code));
    // The longest record is nine bytes (sign, five digits, space, CR, LF), which is the size
    // format reserves per entry.
    bytes += " \r\n";
}

}

QString ListFile::path()
{
    return DataFiles::path(DataFiles::Role::List);
}

ListFile::ReadResult ListFile::read(const QString &path)
{
    // The cap keeps an oversized file from being read into memory at all.
    const SaveFile::ReadResult file = SaveFile::read(path, MaxListBytes);
    switch (file.refusal) {
    case SaveFile::Refusal::None: break;
    case SaveFile::Refusal::Missing:
        return {{}, QCoreApplication::translate("ListFile", "找不到字表文件：%1").arg(path)};
    case SaveFile::Refusal::NotRegular:
        return {{}, QCoreApplication::translate("ListFile", "字表文件 %1 不是普通文件，无法读取。").arg(path)};
    case SaveFile::Refusal::TooLarge:
        return {{},
                QCoreApplication::translate("ListFile", "字表文件 %1 太大（超过 %2 字节），不是本程序保存的字表。")
                        .arg(path)
                        .arg(MaxListBytes)};
    case SaveFile::Refusal::Unreadable:
        return {{}, QCoreApplication::translate("ListFile", "无法读取字表文件 %1：%2").arg(path, file.why)};
    }
    // Every listed refusal other than None has returned by now, so only bytes that were read whole
    // reach the parser.
    return parse(file.bytes, path);
}

ListFile::ReadResult ListFile::parse(const QByteArray &bytes, const QString &fileName)
{
    ReadResult result;
    int line = 1;
    qsizetype i = 0;
    const qsizetype size = bytes.size();
    // Each pass skips blanks, takes one token up to a blank or comma, checks its sign, digits,
    // range and surrogate status, appends the character, then eats trailing spaces or tabs and at
    // most one comma.
    while (true) {
        for (; i < size && isBlank(bytes[i]); ++i)
            line += bytes[i] == '\n';
        // Reaching the end after blanks is the only way to succeed, so empty or all-blank input
        // gives an empty list with no error.
        if (i == size)
            return result;

        // The token is read where it lies: its text is copied out only for an error message.
        const qsizetype start = i;
        while (i < size && !endsNumber(bytes[i]))
            ++i;
        // A token is empty only when a comma stands where a number should be, as in ",5" or
        // "1,,2".
        if (i == start)
            return {{}, badLine(fileName, line, QCoreApplication::translate("ListFile", "缺少数字"))};
        // The text is built only on an error path. A 20-byte token shows its first 12 bytes and
        // then an ellipsis.
        const auto shown = [&] {
            const qsizetype length = i - start;
            const QString head = QString::fromUtf8(bytes.constData() + start, std::min(length, ShownTokenLength));
            return length > ShownTokenLength ? head + u"…"_s : head;
        };

        const bool negative = bytes[start] == '-';
        // A leading '+' is accepted and skipped; a lone "-" or "+" leaves no digits and is
        // refused.
        const qsizetype firstDigit = negative || bytes[start] == '+' ? start + 1 : start;
        if (firstDigit == i)
            return {{}, badLine(fileName, line, QCoreApplication::translate("ListFile", "“%1”不是数字").arg(shown()))};
        // Any run of digits is a number; once past the range its exact size does not matter.
        qint32 magnitude = 0;
        for (qsizetype d = firstDigit; d < i; ++d) {
            const char c = bytes[d];
            if (c < '0' || c > '9')
                return {{},
                        badLine(fileName, line, QCoreApplication::translate("ListFile", "“%1”不是数字").arg(shown()))};
            // Clamping at 32769 keeps a long digit run from overflowing qint32, and 32769 lies
            // outside the range for either sign: "99999" clamps to 32769, and "-99999" gives
            // -32769, so both are refused.
            magnitude = std::min(magnitude * 10 + (c - '0'), 32769);
        }
        const qint32 value = negative ? -magnitude : magnitude;
        // "-0" is accepted as 0.
        if (value < -32768 || value > 32767)
            return {{},
                    badLine(fileName, line,
                            QCoreApplication::translate("ListFile", "%1 超出 -32768 到 32767 的范围").arg(shown()))};

        // Negative numbers map back to the upper half of the code units: -1 + 65536 = 65535, which
        // is U+FFFF.
        const QChar unit(char16_t(value < 0 ? value + 65536 : value));
        // One record holds exactly one code unit, so half of a surrogate pair cannot stand for a
        // character.
        if (unit.isSurrogate())
            return {{},
                    badLine(fileName, line,
                            QCoreApplication::translate("ListFile", "%1 是半个代理对，不是一个字").arg(value))};
        result.characters.append(QString(unit));

        // The spaces and the one comma behind the number belong to it.
        while (i < size && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;
        // Only one comma is eaten; a second comma becomes an empty token and is refused. A newline
        // is left for the next pass, which counts it.
        if (i < size && bytes[i] == ',')
            ++i;
    }
}

QString ListFile::format(const QStringList &characters, QByteArray *bytes)
{
    // The result is built locally and moved into *bytes only after every entry has passed, so on a
    // refusal the caller's array is untouched.
    QByteArray out;
    out.reserve(characters.size() * 9);
    for (qsizetype n = 0; n < characters.size(); ++n) {
        const QString &entry = characters.at(n);
        // One empty entry refuses the whole list; nothing is skipped.
        if (entry.isEmpty())
            return QCoreApplication::translate("ListFile", "第 %1 项是空的，字表里不能保存没有字的项").arg(n + 1);
        // Only the entry's first code unit is written; any further units in the entry are not
        // stored.
        const QChar unit = entry.at(0);
        // A high surrogate is quoted with the unit after it, so the message shows the whole
        // character; a lone low surrogate is quoted alone.
        if (unit.isSurrogate())
            return QCoreApplication::translate("ListFile",
                                               "第 %1 项“%2”不在基本多文种平面内，字表只能保存 U+0000 到 U+FFFF 的字")
                    .arg(n + 1)
                    .arg(entry.left(unit.isHighSurrogate() ? 2 : 1));
        // Units above 0x7FFF become negative, so U+FFFF is written as -1, which is the inverse of
        // what parse does.
        appendRecord(out, qint16(unit.unicode()));
    }
    *bytes = std::move(out);
    return {};
}

QString ListFile::write(const QString &path, const QStringList &characters)
{
    QByteArray bytes;
    // Formatting comes first, so a refused list never touches the file on disk.
    if (const QString refused = format(characters, &bytes); !refused.isEmpty())
        return QCoreApplication::translate("ListFile", "字表文件 %1 未保存：%2").arg(path, refused);

    if (const QString why = SaveFile::write(path, bytes); !why.isEmpty())
        return QCoreApplication::translate("ListFile", "无法写入字表文件 %1：%2").arg(path, why);
    // Leftover temporaries are cleared only after a successful write.
    SaveFile::removeLeftTemporaries(path);
    return {};
}
