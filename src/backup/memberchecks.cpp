#include "backup/memberchecks.h"
#include "data/datafiles.h"
#include "data/family.h"
#include "data/historyfile.h"
#include "data/listfile.h"
#include "data/memoryfile.h"
#include "data/programdirectory.h"
#include "data/soundlibrary.h"
#include "data/voices.h"
#include "data/wavefile.h"

#include <QCoreApplication>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

bool isText(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(bytes);
    return !utf8.hasError();
}

// The readers' own reasons are for developers (English, line numbers): the parent is told which file.
QString unreadable(const QString &relative)
{
    return QCoreApplication::translate("MemberChecks", "备份里的“%1”读不出来，备份可能已经损坏，Tolvani 不恢复它。")
            .arg(relative);
}

QString tooLarge(const QString &relative)
{
    return QCoreApplication::translate("MemberChecks", "备份里的“%1”比 Tolvani 能读的大，Tolvani 不恢复它。")
            .arg(relative);
}

bool isOldMemory(const QString &relative)
{
    return relative == DataFiles::name(DataFiles::Role::OldMemory);
}

bool isChildFile(const QString &relative, DataFiles::Role role)
{
    const std::optional<DataFiles::ChildFile> file = DataFiles::childFile(relative);
    return file && file->role == role;
}

}

QString MemberChecks::Tally::check(const QString &relative, const QByteArray &bytes)
{
    // The most the file's reader takes at a start: a larger member would be refused there.
    if (const qint64 most = DataFiles::mostBytes(relative); most > 0 && bytes.size() > most)
        return tooLarge(relative);
    if (relative == ProgramDirectory::listFileName()) {
        const ListFile::ReadResult list = ListFile::parse(bytes, relative);
        if (!list.ok())
            return QCoreApplication::translate("MemberChecks", "备份里的字表读不出来：%1 Tolvani 不恢复它。")
                    .arg(list.error);
        m_counts.characters = int(list.characters.size());
        return {};
    }
    if (relative == DataFiles::name(DataFiles::Role::Children)) {
        const Family::ParseResult family = Family::parse(bytes);
        if (!family.ok())
            return unreadable(relative);
        m_childrenInFile = int(family.children.size());
        return {};
    }
    if (isOldMemory(relative) || isChildFile(relative, DataFiles::Role::Memory)) {
        const MemoryFile::ParseResult memory = MemoryFile::parse(bytes);
        if (!memory.ok())
            return unreadable(relative);
        ++(isOldMemory(relative) ? m_oldMemories : m_memories);
        return {};
    }
    if (isChildFile(relative, DataFiles::Role::History)) {
        // A torn last line is what a kill leaves; a file of which no line reads is no history.
        const HistoryFile::ParseResult history = HistoryFile::parse(bytes);
        if (!isText(bytes) || (history.skipped > 1 && history.answers.isEmpty() && history.tracings.isEmpty()))
            return unreadable(relative);
        return {};
    }
    if (relative == Voices::fileName()) {
        if (!Voices::parse(bytes).ok())
            return unreadable(relative);
        return {};
    }
    if (relative.endsWith(u".wav"_s)) {
        if (!WaveFile::readable(bytes))
            return QCoreApplication::translate(
                           "MemberChecks", "备份里的“%1”不是 Tolvani 能放的录音，备份可能已经损坏，Tolvani 不恢复它。")
                    .arg(relative);
        if (relative.count(u'/') == 1 && !SoundLibrary::isWordFileName(relative) && !Voices::isVoiceFileName(relative))
            ++m_counts.recordings;
        return {};
    }
    // The readings and the settings: text their readers take.
    if (!isText(bytes))
        return unreadable(relative);
    return {};
}

MemberChecks::Counts MemberChecks::Tally::counts() const
{
    Counts counts = m_counts;
    // The one memory of the versions before children becomes the first child's at the next start.
    counts.children = m_childrenInFile >= 0 ? m_childrenInFile : m_memories > 0 ? m_memories : m_oldMemories;
    return counts;
}
