#pragma once
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

// Short words a child says with a character (猫: 小猫 xiǎo māo, 熊猫 xióng māo), two or three a
// common character, the easiest first, read from words/words.txt beside the program at the
// first question. A build without the word data has no file: `available()` says so and every
// character has no words, so nothing shows them.
class ExampleWords
{
public:
    struct Word
    {
        QString text;    // 小猫
        QString pinyin;  // xiǎo māo
        QString reading; // the character's own syllable in it: māo
        bool operator==(const Word &) const = default;
    };

    explicit ExampleWords(const QString &file);

    // words/words.txt in the shipped data's folder (installed) or beside the executable.
    static QString programFile();
    // The program's words, from programFile().
    static ExampleWords &shared();
    // Another file, read at the next question (tests).
    void setFile(const QString &file);

    bool available() const;
    // The character's words, the easiest first.
    QList<Word> of(QChar character) const;
    // Those in which the character has this reading (只 zhǐ: 只有; zhī: 一只).
    QList<Word> of(QChar character, const QString &reading) const;

    // Up to `count` words, those of this reading first, as one line: "小猫 xiǎo māo　熊猫 xióng māo"
    // (without their pinyin when `withPinyin` is false); empty without words.
    QString line(QChar character, const QString &reading, qsizetype count, bool withPinyin = true) const;

    // The lines of a words file: character TAB "word pinyin" TAB …; lines starting with # and
    // lines that are not so are left out.
    static QHash<QChar, QList<Word>> parse(const QByteArray &bytes);

private:
    void load() const;

    QString path;
    mutable bool loaded = false;
    mutable QHash<QChar, QList<Word>> words;
};
