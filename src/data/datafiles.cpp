/*
 * Answers name and path questions from the one table in the header. A name comes straight from the
 * role's entry; for a child's file, QString::arg fills %1 with the number; a path puts
 * ProgramDirectory::path() in front. childFile does the reverse: it matches the text around %1 and
 * checks the number in between. mostBytes depends on childFile to recognise the files of children.
 */
#include "data/datafiles.h"
#include "data/programdirectory.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// 1 to 9999 as the program writes it: digits, no leading zero.
int childNumber(QStringView digits)
{
    // Zero means "not a child's number": "12" gives 12, while "", "012" and "12345" give 0.
    if (digits.isEmpty() || digits.size() > 4 || digits.front() == u'0')
        return 0;
    // Only ASCII digits get through, so toInt never sees a sign or any other character.
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    return digits.toInt();
}

}

QString DataFiles::name(Role role)
{
    return entry(role).name.toString();
}

QString DataFiles::name(Role role, int child)
{
    // For example, Memory with child 3 gives "Tolvani.child-3.progress".
    return name(role).arg(child);
}

QString DataFiles::path(Role role)
{
    return ProgramDirectory::path() + u'/' + name(role);
}

QString DataFiles::path(Role role, int child)
{
    return ProgramDirectory::path() + u'/' + name(role, child);
}

std::optional<DataFiles::ChildFile> DataFiles::childFile(QStringView name)
{
    for (const Entry &e : table) {
        if (e.kind != Kind::ChildFile)
            continue;
        // For "Tolvani.child-12.history", the text before %1 is "Tolvani.child-" and the text
        // after it is ".history". The Memory line fails on its ".progress" ending, and the History
        // line leaves "12" in the middle.
        const qsizetype mark = e.name.indexOf(u"%1");
        const QStringView before = e.name.left(mark);
        const QStringView after = e.name.sliced(mark + 2);
        // The strict size test requires at least one character between the prefix and the suffix.
        if (name.size() <= before.size() + after.size() || !name.startsWith(before) || !name.endsWith(after))
            continue;
        if (const int number = childNumber(name.sliced(before.size(), name.size() - before.size() - after.size())))
            return ChildFile{e.role, number};
    }
    return std::nullopt;
}

QStringList DataFiles::childFilesWildcards()
{
    QStringList wildcards;
    for (const Entry &e : table)
        if (e.kind == Kind::ChildFile)
            wildcards << e.name.toString().replace(u"%1"_s, u"*"_s);
    return wildcards;
}

QStringList DataFiles::backedUp(Kind kind)
{
    QStringList names;
    for (const Entry &e : table)
        if (e.kind == kind && e.backedUp)
            names << e.name.toString();
    return names;
}

qint64 DataFiles::mostBytes(QStringView relative)
{
    // Child files are tried first, because their table names hold %1 and can never equal a real
    // name.
    if (const std::optional<ChildFile> file = childFile(relative))
        return entry(file->role).mostBytes;
    // Only plain files are compared, so a folder's name, or any name outside the table, gets 0.
    for (const Entry &e : table)
        if (e.kind == Kind::File && e.name == relative)
            return e.mostBytes;
    return 0;
}
