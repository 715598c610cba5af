/*
 * Serves the word lists of each character from a words file that is read lazily. The constructor
 * and setFile only record a path. The first query calls load(), which reads and parses the file
 * once and remembers that it tried, even when the open failed. line() puts the words of the asked
 * reading first, then the character's other words.
 */
#include "data/examplewords.h"
#include "data/programdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

ExampleWords::ExampleWords(const QString &file)
    : path(file)
{}

QString ExampleWords::programFile()
{
    const ProgramDirectory::Place place = ProgramDirectory::locate(QCoreApplication::applicationDirPath());
    // An installed program takes the shipped data's folder; otherwise the executable's own folder
    // is used.
    const QString base = place.shipped.isEmpty() ? QCoreApplication::applicationDirPath() : place.shipped;
    return QDir(base).filePath(u"words/words.txt"_s);
}

ExampleWords &ExampleWords::shared()
{
    // A function-local static, created at the first call and shared from then on.
    static ExampleWords data(programFile());
    return data;
}

void ExampleWords::setFile(const QString &file)
{
    path = file;
    // Resetting `loaded` makes the next query read the new file.
    loaded = false;
    words.clear();
}

void ExampleWords::load() const
{
    if (loaded)
        return;
    // `loaded` is set before the open, so a missing or unreadable file is not tried again at every
    // query.
    loaded = true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        words = parse(file.readAll());
}

bool ExampleWords::available() const
{
    load();
    return !words.isEmpty();
}

QList<ExampleWords::Word> ExampleWords::of(QChar character) const
{
    load();
    return words.value(character);
}

QList<ExampleWords::Word> ExampleWords::of(QChar character, const QString &reading) const
{
    QList<Word> found = of(character);
    // Readings must match exactly, tone mark included.
    found.removeIf([&reading](const Word &word) { return word.reading != reading; });
    return found;
}

QString ExampleWords::line(QChar character, const QString &reading, qsizetype count, bool withPinyin) const
{
    // With 只 having 只有 (zhǐ) and then 一只 (zhī), asking for zhī with count 1 orders the list [一只,
    // 只有] and gives "一只 yī zhī".
    QList<Word> ordered = of(character, reading);
    for (const Word &word : of(character)) {
        if (!ordered.contains(word))
            ordered.append(word);
    }
    QStringList shown;
    for (const Word &word : ordered.first(std::min(count, ordered.size())))
        shown << (withPinyin ? word.text + u' ' + word.pinyin : word.text);
    // The words are joined with an ideographic space.
    return shown.join(u"\u3000"_s);
}

QHash<QChar, QList<ExampleWords::Word>> ExampleWords::parse(const QByteArray &bytes)
{
    QHash<QChar, QList<Word>> parsed;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith('#'))
            continue;
        const QStringList fields = QString::fromUtf8(line).split(u'\t');
        // The first field must be exactly one UTF-16 unit, the character itself.
        if (fields.size() < 2 || fields.first().size() != 1)
            continue;
        const QChar character = fields.first().at(0);
        QList<Word> found;
        for (const QString &field : fields.mid(1)) {
            // For "小猫 xiǎo māo": the space is at 2, the text is 小猫, the syllables are [xiǎo, māo],
            // and 猫 is at 1, so the reading is māo. A field with no space (−1) or a one-character
            // word fails the space < 2 test.
            const qsizetype space = field.indexOf(u' ');
            const QString text = field.left(space);
            const QStringList syllables = field.mid(space + 1).split(u' ');
            const qsizetype at = text.indexOf(character);
            // There must be one syllable for each UTF-16 unit of the text, and the character must
            // appear in the word.
            if (space < 2 || at < 0 || syllables.size() != text.size())
                continue;
            found.append({text, syllables.join(u' '), syllables.at(at)});
        }
        // A line with no usable word is dropped; a later line for the same character replaces an
        // earlier one.
        if (!found.isEmpty())
            parsed.insert(character, found);
    }
    return parsed;
}
