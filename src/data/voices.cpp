/*
 * Keeps the voice book in a UTF-8 text file: the names given to voice numbers and the voice the
 * child hears. Each character and voice number is mapped to its recording in the sound library.
 * parse and format turn the file into a Book and back, load and save move it through SaveFile, and
 * member, path and of find recordings. toPlay joins both: on each call it reads the recordings
 * and, when needed, the book, and keeps in turns the voice each character last played, for the
 * whole process.
 */
#include "data/voices.h"
#include "data/datafiles.h"
#include "data/programdirectory.h"
#include "data/savefile.h"
#include "data/soundlibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MaxBytes = DataFiles::entry(DataFiles::Role::Voices).mostBytes;
const QString playKey = u"play"_s;

QHash<QString, int> turns; // character → the voice it was last heard in

QString rootOr(const QString &root)
{
    return root.isEmpty() ? ProgramDirectory::path() : root;
}

int voiceNumber(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // Only a single digit from 1 to Most counts. "3" gives 3, while "0", "10", "+3" and " 3" give
    // 0, which callers take as no voice.
    return ok && text.size() == 1 && number >= 1 && number <= Voices::Most ? number : 0;
}

}

QString Voices::fileName()
{
    return DataFiles::name(DataFiles::Role::Voices);
}

bool Voices::isUsableName(const QString &text)
{
    const QString name = SoundLibrary::trimmed(text);
    // The name is judged after trimming, and ".." is refused anywhere in it, not only on its own.
    if (name.isEmpty() || name.size() > LongestName || name.contains(u".."_s))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return false;
        default: break;
        }
        if (c == u'/' || c == u'\\')
            return false;
        // A high surrogate followed by a low one is one character, and both are passed; any other
        // surrogate is refused.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return false;
    }
    return true;
}

Voices::ParseResult Voices::parse(const QByteArray &bytes)
{
    ParseResult result;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // A NUL byte is valid UTF-8 but is refused as well.
    if (utf8.hasError() || bytes.contains('\0')) {
        result.error = u"not UTF-8 text"_s;
        return result;
    }
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // A line without a tab gives the whole line as the key and an empty value, which no branch
        // accepts, so that line is an error.
        const QString key = line.left(tab);
        const QString value = tab < 0 ? QString() : line.mid(tab + 1);
        // play takes "0" or a single digit from 1 to 9, and a later play line overrides an earlier
        // one.
        if (key == playKey && (value == u"0"_s || voiceNumber(value) > 0)) {
            result.book.play = value.toInt();
            continue;
        }
        const int number = voiceNumber(key);
        // A name must already be trimmed, and each number may appear only once, so a second "2"
        // line is an error rather than a rename.
        if (number > 0 && isUsableName(value) && SoundLibrary::trimmed(value) == value
            && !result.book.names.contains(number)) {
            result.book.names.insert(number, value);
            continue;
        }
        result.error = u"line %1 is not a voice"_s.arg(i + 1);
        // The book is emptied so that an error never comes with some of the lines kept.
        result.book = {};
        return result;
    }
    return result;
}

QByteArray Voices::format(const Book &book)
{
    QString text = u"# Tolvani voices: number name\n"_s;
    for (auto it = book.names.cbegin(); it != book.names.cend(); ++it)
        text += QString::number(it.key()) + u'\t' + it.value() + u'\n';
    if (book.play != TakeTurns)
        text += playKey + u'\t' + QString::number(book.play) + u'\n';
    return text.toUtf8();
}

Voices::Book Voices::load(const QString &root)
{
    const SaveFile::ReadResult read = SaveFile::read(rootOr(root) + u'/' + fileName(), MaxBytes);
    // A refused file and one that does not parse both give an empty book, since parse empties the
    // book on error.
    return read.refusal == SaveFile::Refusal::None ? parse(read.bytes).book : Book{};
}

QString Voices::save(const Book &book, const QString &root)
{
    return SaveFile::write(rootOr(root) + u'/' + fileName(), format(book));
}

QString Voices::shownName(const Book &book, int number)
{
    if (const QString name = book.names.value(number); !name.isEmpty())
        return name;
    return number == 1 ? QCoreApplication::translate("Voices", "第一个声音")
                       : QCoreApplication::translate("Voices", "声音 %1").arg(number);
}

int Voices::numberOf(const Book &book, const QString &name)
{
    // The query is trimmed before comparing, and the lowest matching number wins.
    for (auto it = book.names.cbegin(); it != book.names.cend(); ++it)
        if (it.value() == SoundLibrary::trimmed(name))
            return it.key();
    return 0;
}

int Voices::freeNumber(const Book &book, const QString &root)
{
    const QDir library(rootOr(root) + u"/sound"_s);
    // Starts at 2 because voice 1 is the character's own recording. A number is free only when it
    // is unnamed and no file in the sound folder matches *.v<n>.wav.
    for (int number = 2; number <= Most; ++number) {
        const QString pattern = u"*.v"_s + QString::number(number) + u".wav"_s;
        if (!book.names.contains(number) && library.entryList({pattern}, QDir::Files | QDir::Hidden).isEmpty())
            return number;
    }
    return 0;
}

QString Voices::member(const QString &character, int number)
{
    const QString name = SoundLibrary::trimmed(character);
    if (number < 1 || number > Most || !SoundLibrary::isUsableName(name))
        return {};
    return DataFiles::name(DataFiles::Role::Sounds) + u'/' + name
            + (number == 1 ? u".wav"_s : u".v"_s + QString::number(number) + u".wav"_s);
}

QString Voices::path(const QString &character, int number)
{
    const QString relative = member(character, number);
    return relative.isEmpty() ? QString() : ProgramDirectory::path() + u'/' + relative;
}

bool Voices::isVoiceFileName(const QString &fileName)
{
    // Matches only numbers 2 to 9 after at least one character, so a voice-1 file such as x.wav
    // never matches.
    static const QRegularExpression pattern(u"^.+\\.v[2-9]\\.wav$"_s);
    return pattern.match(fileName).hasMatch();
}

QList<int> Voices::of(const QString &character, const QString &root)
{
    QList<int> numbers;
    for (int number = 1; number <= Most; ++number) {
        const QString relative = member(character, number);
        if (!relative.isEmpty() && SoundLibrary::exists(rootOr(root) + u'/' + relative))
            numbers << number;
    }
    return numbers;
}

QString Voices::toPlay(const QString &character)
{
    const QList<int> voices = of(character);
    if (voices.isEmpty())
        return SoundLibrary::characterPath(character);
    if (voices.size() == 1)
        return path(character, voices.first());
    // With two or more voices, the book is read from disk on every call.
    const int chosen = load().play;
    int number = chosen;
    // When the chosen voice is recorded, it plays and turns is left as it is; otherwise play moves
    // on from the last voice heard. With voices 1, 3 and 5 and nothing heard yet, indexOf gives -1
    // and 1 plays, then 3, then 5, and then (2 + 1) % 3 brings back 1.
    if (!voices.contains(chosen)) {
        const qsizetype last = voices.indexOf(turns.value(character));
        number = voices.at(last < 0 ? 0 : (last + 1) % voices.size());
        turns.insert(character, number);
    }
    return path(character, number);
}

void Voices::resetTurnsForTesting()
{
    turns.clear();
}
