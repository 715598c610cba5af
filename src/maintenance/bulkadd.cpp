#include "maintenance/bulkadd.h"
#include "data/soundlibrary.h"

using namespace Qt::StringLiterals;

namespace {

// The next character of the text at i: one code unit, or a surrogate pair whole.
QString characterAt(const QString &text, qsizetype i)
{
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
}

}

BulkAdd::Plan BulkAdd::plan(const QString &text, const QStringList &list)
{
    Plan result;
    const auto skip = [&result](const QString &character, Reason reason) {
        const Skipped skipped{character, reason};
        if (!result.skipped.contains(skipped))
            result.skipped.append(skipped);
    };
    for (qsizetype i = 0; i < text.size();) {
        const QString character = characterAt(text, i);
        i += character.size();
        if (character.size() == 1 && character.at(0).isSpace())
            continue;
        if (character.size() != 1 || character.at(0).isSurrogate())
            skip(character, Reason::NotOneUnit);
        else if (!SoundLibrary::isUsableName(character))
            skip(character, Reason::NotAFileName);
        else if (list.contains(character) || result.characters.contains(character))
            skip(character, Reason::AlreadyThere);
        else
            result.characters.append(character);
    }
    return result;
}

QString BulkAdd::reasonText(Reason reason)
{
    switch (reason) {
    case Reason::AlreadyThere: return u"已经在字表里"_s;
    case Reason::NotOneUnit: return u"字表存不下（只能存 U+0000 到 U+FFFF 内的单个字）"_s;
    case Reason::NotAFileName: return u"不能用作声音文件的名字"_s;
    }
    return {};
}
