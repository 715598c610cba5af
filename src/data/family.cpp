/*
 * Reads, writes and rebuilds the list of children. parse goes through LineFile::read one line at a
 * time, building Child records; the first bad line's reason discards the whole list. format writes
 * the same form back under a header, and write saves it through SaveFile. settle keeps a list that
 * reads with at least one child; otherwise it sets a broken file aside, rebuilds the list from the
 * memory and history files found in the data folder, and on a first start moves the old single
 * memory to child 1. remove writes the shorter list first, then renames the child's files aside.
 */
#include "data/family.h"
#include "data/datafiles.h"
#include "data/datafolder.h"
#include "data/linefile.h"
#include "data/programdirectory.h"
#include "data/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The header starts with '#', so parse skips it as a comment.
constexpr char header[] = "# Tolvani children: number animal name\n";
// Names are cut to 12 UTF-16 units after cleaning.
constexpr int MaxNameLength = 12;

// The keys are listed in the Animal enum's order, because an animal's value is its index here;
// reordering the keys would change what existing files mean.
const char16_t *const keys[Family::AnimalCount]
        = {u"cat", u"dog", u"rabbit", u"panda", u"tiger", u"monkey", u"fish", u"bird"};

bool present(const QString &path)
{
    // exists() follows links, so a dangling link still counts as present.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

}

QString Family::animalKey(Animal animal)
{
    return QStringView(keys[int(animal)]).toString();
}

QString Family::path()
{
    return DataFiles::path(DataFiles::Role::Children);
}

QString Family::memoryPath(int number)
{
    const QString path = DataFiles::path(DataFiles::Role::Memory, number);
    // Until the old memory has been moved over (a session that may not write), it is the first
    // child's.
    if (number == 1 && !present(path) && present(oldMemoryPath()))
        return oldMemoryPath();
    return path;
}

QString Family::historyPath(int number)
{
    return DataFiles::path(DataFiles::Role::History, number);
}

QString Family::oldMemoryPath()
{
    return DataFiles::path(DataFiles::Role::OldMemory);
}

Family::ParseResult Family::parse(const QByteArray &bytes, const QString &file)
{
    ParseResult result;
    const std::optional<LineFile::RefusedLine> refused
            = LineFile::read(bytes, file, [&result](QByteArrayView text, bool) -> QString {
                  // Blank lines and '#' lines add nothing and refuse nothing.
                  const QString line = QString::fromUtf8(text).trimmed();
                  if (line.isEmpty() || line.startsWith(u'#'))
                      return {};
                  const QStringList fields = line.split(u' ');
                  if (fields.size() < 3)
                      return QCoreApplication::translate("LineFile", "不到 3 项");
                  bool ok = false;
                  Child c;
                  c.number = fields[0].toInt(&ok);
                  // toInt accepts "+3", so the plus sign is refused separately, on top of the 1 to
                  // 9999 range.
                  if (!ok || c.number < 1 || c.number > 9999 || fields[0].startsWith(u'+'))
                      return QCoreApplication::translate("LineFile", "编号“%1”不在 1 到 9999 之间").arg(fields[0]);
                  const auto *key = std::find_if(std::begin(keys), std::end(keys),
                                                 [&](const char16_t *k) { return QStringView(k) == fields[1]; });
                  if (key == std::end(keys))
                      return QCoreApplication::translate("LineFile", "没有“%1”这种动物").arg(fields[1]);
                  c.animal = Animal(key - std::begin(keys));
                  // The name is everything after the animal, so it may hold spaces. "1 cat  Ann"
                  // splits to ["1", "cat", "", "Ann"], and cleaning turns " Ann" into "Ann".
                  c.name = cleanName(fields.mid(2).join(u' '));
                  if (c.name.isEmpty())
                      return QCoreApplication::translate("LineFile", "没有名字");
                  // A number seen twice refuses the whole file.
                  if (std::any_of(result.children.cbegin(), result.children.cend(),
                                  [&](const Child &other) { return other.number == c.number; }))
                      return QCoreApplication::translate("LineFile", "编号 %1 出现了两次").arg(c.number);
                  result.children.append(c);
                  return {};
              });
    // Any refused line gives an empty list with that line's reason.
    if (refused)
        return {{}, refused->text()};
    return result;
}

QByteArray Family::format(const Children &children)
{
    // Names are cleaned again, so a name with a newline cannot break the line it is written on.
    QByteArray bytes(header);
    for (const Child &c : children)
        bytes += QByteArray::number(c.number) + ' ' + animalKey(c.animal).toLatin1() + ' ' + cleanName(c.name).toUtf8()
                + '\n';
    return bytes;
}

QString Family::write(const Children &children)
{
    const QString why = SaveFile::write(path(), format(children));
    // Leftover temporaries are removed only after a successful save.
    if (why.isEmpty())
        SaveFile::removeLeftTemporaries(path());
    return why;
}

int Family::freeNumber(const Children &children)
{
    // Starts above the highest listed number, then skips any number whose files still lie in the
    // folder. With children 1 and 3 and a memory file for 4, the result is 5. For 1, memoryPath
    // may point at the old memory, which also blocks it.
    int number = 1;
    for (const Child &c : children)
        number = std::max(number, c.number + 1);
    while (present(memoryPath(number)) || present(historyPath(number)))
        ++number;
    return number;
}

Family::Animal Family::freeAnimal(const Children &children)
{
    std::array<int, AnimalCount> uses{};
    for (const Child &c : children)
        ++uses[size_t(c.animal)];
    // min_element takes the first least-used animal: if cat is used twice and the rest never, the
    // result is dog.
    return Animal(std::min_element(uses.cbegin(), uses.cend()) - uses.cbegin());
}

QString Family::cleanName(const QString &name)
{
    QString clean = name;
    // Control characters and the line and paragraph separators become spaces; simplified collapses
    // runs of spaces, and the final trimmed removes a space that the cut to 12 may leave at the
    // end.
    clean.replace(QRegularExpression(u"[\\x00-\\x1f\\x7f\\x{2028}\\x{2029}]"_s), u" "_s);
    return clean.simplified().left(MaxNameLength).trimmed();
}

Family::SettleResult Family::settle(const QDateTime &now)
{
    // The read is bounded by the table's most-bytes value for the children file.
    const LineFile::Contents file = LineFile::readFile(path(), DataFiles::entry(DataFiles::Role::Children).mostBytes);
    SettleResult result;
    QString why = file.error;
    if (file.ok() && !file.missing) {
        const ParseResult parsed = parse(file.bytes, path());
        // A list that parses but holds no child leaves an empty reason, so it is rebuilt without
        // being set aside.
        if (parsed.ok() && !parsed.children.isEmpty())
            return {parsed.children, {}};
        why = parsed.error;
    }
    if (!why.isEmpty()) {
        const QString aside = LineFile::asideName(path(), u".bad-"_s, now);
        // If the broken file cannot be renamed, settle returns a single default child at once,
        // writing nothing and scanning nothing.
        if (!DataFolder::renameEntry(path(), aside))
            return {{{1, Animal::Cat, u"宝宝"_s}},
                    QCoreApplication::translate("Family", "孩子名单读不出来（%1），这次只有一个孩子。").arg(why)};
        result.notice = QCoreApplication::translate("Family",
                                                    "孩子名单读不出来，已经改名为 %1 留着；孩子们的学习情况都还在。")
                                .arg(aside);
    }

    // Found again from the files: every child's memory or history that lies in the folder.
    QList<int> numbers;
    // Hidden and system files are listed too, so no child's file is missed because of its
    // attributes.
    for (const QString &name : QDir(ProgramDirectory::path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<DataFiles::ChildFile> found = DataFiles::childFile(name);
        // A child's memory and history yield the same number, and that number is kept once.
        if (found && !numbers.contains(found->number))
            numbers.append(found->number);
    }
    std::sort(numbers.begin(), numbers.end());
    // Animals are given in turn by position (the third child found gets rabbit); child 1 gets the
    // default name, and the others get a name with their number.
    for (int number : numbers)
        result.children.append({number, Animal(int(result.children.size()) % AnimalCount),
                                number == 1 ? u"宝宝"_s : u"孩子%1"_s.arg(number)});
    // No child's file exists, so one default child is made.
    if (result.children.isEmpty()) {
        // The first start of a version with children: the one memory there was becomes the first
        // child's, moved whole.
        result.children.append({1, Animal::Cat, u"宝宝"_s});
        const QString first = DataFiles::path(DataFiles::Role::Memory, 1);
        // The move handles a regular file; renameEntry moves whatever else the entry is, a link
        // included. If both fail, memoryPath(1) keeps pointing at the old memory.
        if (present(oldMemoryPath()) && !present(first) && !DataFolder::move(oldMemoryPath(), first)
            && !DataFolder::renameEntry(oldMemoryPath(), first))
            qWarning("%s stays the first child's memory: it cannot be renamed to %s", qPrintable(oldMemoryPath()),
                     qPrintable(first));
    }
    // The rebuilt list is still returned when the write fails; the failure is only logged.
    if (const QString why = write(result.children); !why.isEmpty())
        qWarning("cannot write %s: %s", qPrintable(path()), qPrintable(why));
    return result;
}

QString Family::remove(Children &children, int number, const QDateTime &now)
{
    const qsizetype index
            = std::find_if(children.cbegin(), children.cend(), [number](const Child &c) { return c.number == number; })
            - children.cbegin();
    // An unknown number changes nothing and reports no reason.
    if (index == children.size())
        return {};
    Children left = children;
    left.removeAt(index);
    // The shorter list is written before the caller's list is changed, so a failed write leaves
    // both the file and `children` as they were.
    if (const QString why = write(left); !why.isEmpty())
        return why;
    children = left;
    // The files are renamed aside, not deleted; for child 1 memoryPath may give the old memory,
    // which is set aside in the same way.
    for (const QString &file : {memoryPath(number), historyPath(number)})
        if (present(file) && !DataFolder::renameEntry(file, LineFile::asideName(file, u".removed-"_s, now)))
            return QCoreApplication::translate("Family", "%1 没能改名留着。").arg(file);
    return {};
}
