/*
 * Splits pasted text into characters, keeping a surrogate pair together, and ignores separators.
 * Each remaining character is checked in a fixed order, and the first check that fails gives its
 * skip reason; a character that passes every check is appended to the plan. `reasonText()` and
 * `shown()` then turn a skipped entry into words and a display form for the dialog.
 */
#include "maintenance/bulkadd.h"
#include "data/soundlibrary.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The next character of the text at i: one code unit, or a surrogate pair whole.
QString characterAt(const QString &text, qsizetype i)
{
    // A high surrogate at the end, or one not followed by a low surrogate, is taken alone. It then
    // fails the one-unit test as `NotOneUnit`.
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
}

// What a parent types or pastes between characters.
bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u3000';
}

// Why a child could not see this code unit on a card; nothing when it can be seen.
std::optional<BulkAdd::Reason> unseen(char32_t c)
{
    using BulkAdd::Reason;
    // Noncharacters are tested before the category, so they get this reason whatever category Qt
    // gives them.
    if (QChar::isNonCharacter(c))
        return Reason::Noncharacter;
    switch (QChar::category(c)) {
    case QChar::Other_Control: return Reason::Control;
    case QChar::Other_Format: return Reason::Format;
    case QChar::Other_PrivateUse: return Reason::PrivateUse;
    case QChar::Other_NotAssigned: return Reason::Unassigned;
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return Reason::Blank;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return Reason::LoneMark;
    default: return std::nullopt;
    }
}

}

BulkAdd::Plan BulkAdd::plan(const QString &text, const QStringList &list)
{
    Plan result;
    // Skipped entries are deduplicated by text alone, so the first reason met stays. For example,
    // a character already in the list and pasted three times is listed once, as `AlreadyThere`.
    const auto skip = [&result](const QString &character, Reason reason) {
        if (std::none_of(result.skipped.cbegin(), result.skipped.cend(),
                         [&](const Skipped &s) { return s.text == character; }))
            result.skipped.append({character, reason});
    };
    // The index advances by the length of the character just taken, either 1 or 2 code units.
    for (qsizetype i = 0; i < text.size();) {
        const QString character = characterAt(text, i);
        i += character.size();
        if (character.size() == 1 && isSeparator(character.at(0)))
            continue;
        // The length test comes first because `unseen` and the later tests look only at the first
        // code unit. Checking `AlreadyThere` before `Repeated` means a list character is never
        // reported as repeated.
        if (character.size() != 1 || character.at(0).isSurrogate())
            skip(character, Reason::NotOneUnit);
        else if (const std::optional<Reason> reason = unseen(character.at(0).unicode()))
            skip(character, *reason);
        else if (!SoundLibrary::isUsableName(character))
            skip(character, Reason::NotAFileName);
        else if (list.contains(character))
            skip(character, Reason::AlreadyThere);
        else if (result.characters.contains(character))
            skip(character, Reason::Repeated);
        else
            result.characters.append(character);
    }
    return result;
}

QString BulkAdd::reasonText(Reason reason)
{
    switch (reason) {
    case Reason::AlreadyThere: return QCoreApplication::translate("BulkAdd", "已经在字表里");
    case Reason::Repeated: return QCoreApplication::translate("BulkAdd", "粘贴的文字里重复出现，只加入一次");
    case Reason::NotOneUnit:
        return QCoreApplication::translate("BulkAdd", "字表存不下（只能存 U+0000 到 U+FFFF 内的单个字）");
    case Reason::NotAFileName: return QCoreApplication::translate("BulkAdd", "不能用作声音文件的名字");
    case Reason::Format: return QCoreApplication::translate("BulkAdd", "看不见的格式字符");
    case Reason::Control: return QCoreApplication::translate("BulkAdd", "看不见的控制字符");
    case Reason::Noncharacter: return QCoreApplication::translate("BulkAdd", "不是字符");
    case Reason::PrivateUse: return QCoreApplication::translate("BulkAdd", "私用区字符，没有通用的字形");
    case Reason::Unassigned: return QCoreApplication::translate("BulkAdd", "还没有分配的码位");
    case Reason::Blank: return QCoreApplication::translate("BulkAdd", "空白");
    case Reason::LoneMark: return QCoreApplication::translate("BulkAdd", "单独的附加符号，没有跟在字后面");
    }
    // This return is reached only for a value outside the enumerators handled above.
    return {};
}

QString BulkAdd::shown(const Skipped &skipped)
{
    const QString &text = skipped.text;
    const bool pair = text.size() == 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate();
    const bool single = text.size() == 1 && !text.at(0).isSurrogate();
    if (!pair && !single) // half of a pair, shown by its code unit
        return u"U+"_s + QString::number(text.at(0).unicode(), 16).toUpper();
    // A pair is combined into its full code point, so a visible character beyond the Basic
    // Multilingual Plane is shown as itself.
    const char32_t codePoint = pair ? QChar::surrogateToUcs4(text.at(0), text.at(1)) : text.at(0).unicode();
    if (!unseen(codePoint))
        return text;
    // The code point is padded to four hex digits, so U+0007 is shown as "U+0007" and not "U+7".
    // Code points above U+FFFF keep all their digits, for example "U+1F600".
    return u"U+"_s + QString::number(uint(codePoint), 16).toUpper().rightJustified(4, u'0');
}
