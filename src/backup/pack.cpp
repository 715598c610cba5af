#include "backup/pack.h"
#include "backup/backup.h"
#include "data/datafiles.h"
#include "data/datafolder.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/readingchoices.h"
#include "data/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString readingsName = DataFiles::name(DataFiles::Role::Readings);
// The sound library, the folder of the recordings.
const QString soundName = DataFiles::name(DataFiles::Role::Sounds);
constexpr qint64 readingsMaxBytes = DataFiles::entry(DataFiles::Role::Readings).mostBytes;

int stopAt = -1;
int lastSteps = 0;

QString rootOr(const QString &root)
{
    return QDir::cleanPath(root.isEmpty() ? ProgramDirectory::path() : root);
}

QString recordingMember(const QString &character)
{
    return soundName + u'/' + character + u".wav"_s;
}

// The list of the data folder: none yet is an empty list.
ListFile::ReadResult familyList(const QString &root)
{
    const QString path = root + u'/' + ProgramDirectory::listFileName();
    if (!QFileInfo::exists(path))
        return {};
    return ListFile::read(path);
}

QMap<QChar, QString> readingsIn(const QString &root)
{
    const SaveFile::ReadResult read = SaveFile::read(root + u'/' + readingsName, readingsMaxBytes);
    return read.refusal == SaveFile::Refusal::None ? ReadingChoices::parse(read.bytes) : QMap<QChar, QString>{};
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size();
}

// What a pack holds, kept from the first reading.
struct Contents
{
    QByteArray list;
    QByteArray readings;
    QSet<QString> recordings; // the names of sound/<name>.wav
};

// Keeps what a pack may hold and refuses everything else.
Restore::EachMember keeper(Contents *contents)
{
    return [contents](const QString &relative, const QByteArray &bytes) -> QString {
        if (relative == ProgramDirectory::listFileName()) {
            contents->list = bytes;
            return {};
        }
        if (relative == readingsName) {
            contents->readings = bytes;
            return {};
        }
        const QStringList parts = relative.split(u'/');
        if (parts.size() == 2 && parts[0] == soundName && parts[1].endsWith(u".wav"_s)) {
            contents->recordings.insert(parts[1].chopped(4));
            return {};
        }
        return QCoreApplication::translate("Pack", "课程包里有“%1”：课程包只带字表、读音和录音，Tolvani 不导入它。")
                .arg(relative);
    };
}

Pack::Plan planOf(const Restore::Preview &preview, const Contents &contents, const ListFile::ReadResult &family)
{
    Pack::Plan plan;
    if (!preview.ok()) {
        plan.refusal = preview.refusal;
        return plan;
    }
    if (!family.ok()) {
        plan.refusal = family.error;
        return plan;
    }
    const ListFile::ReadResult pack = ListFile::parse(contents.list, ProgramDirectory::listFileName());
    if (!pack.ok()) {
        plan.refusal = pack.error;
        return plan;
    }
    const QMap<QChar, QString> readings = ReadingChoices::parse(contents.readings);
    for (const QString &character : pack.characters) {
        if (family.characters.contains(character) || plan.kept.contains(character)) {
            if (!plan.kept.contains(character) && !plan.added.contains(character))
                plan.kept << character;
            continue;
        }
        if (plan.added.contains(character))
            continue;
        plan.added << character;
        if (contents.recordings.contains(character))
            plan.withRecording << character;
        if (character.size() == 1 && readings.contains(character.at(0)))
            plan.readings.insert(character.at(0), readings.value(character.at(0)));
    }
    return plan;
}

// The steps of one import, each a change on the disk; counted for the tests' stops.
class Steps
{
public:
    ~Steps() { lastSteps = m_taken; }
    bool take()
    {
        if (m_killed)
            return false;
        m_killed = m_taken++ == stopAt;
        return !m_killed;
    }
    bool killed() const { return m_killed; }

private:
    int m_taken = 0;
    bool m_killed = false;
};

QString temporaryBeside(const QString &path)
{
    static const QString letters = u"abcdefghijklmnopqrstuvwxyz0123456789"_s;
    QString name = path + u".tolvani-save-"_s;
    for (int i = 0; i < 6; ++i)
        name += letters.at(QRandomGenerator::global()->bounded(int(letters.size())));
    return name;
}

bool writeSynced(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return false;
#ifndef Q_OS_WIN
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

// The folder's entries on the disk: the renamed recordings before the list that names them.
bool syncFolder(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true; // NTFS journals its renames itself
#else
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    ::close(handle);
    return synced;
#endif
}

const QString stoppedForTesting = u"（测试）导入在这里被中断。"_s;

}

QString Pack::Plan::summary() const
{
    QStringList lines;
    if (added.isEmpty())
        lines << QCoreApplication::translate("Pack", "课程包里的字都已经在字表里了，没有要加入的。");
    else
        lines << QCoreApplication::translate("Pack", "要加入 %1 个字：%2").arg(added.size()).arg(added.join(u' '))
              << QCoreApplication::translate("Pack", "其中 %1 个带录音。").arg(withRecording.size());
    if (!kept.isEmpty())
        lines << QCoreApplication::translate("Pack", "已经在字表里的 %1 个字保留你们自己的录音和读音：%2")
                         .arg(kept.size())
                         .arg(kept.join(u' '));
    return lines.join(u'\n');
}

Pack::Written Pack::write(const QString &archive, const QStringList &chosen, const QString &rootOrEmpty)
{
    Written written;
    const QString root = rootOr(rootOrEmpty);
    const ListFile::ReadResult list = ListFile::read(root + u'/' + ProgramDirectory::listFileName());
    if (!list.ok()) {
        written.error = list.error;
        return written;
    }
    QStringList characters = list.characters;
    if (!chosen.isEmpty()) {
        QStringList missing = chosen;
        missing.removeIf([&list](const QString &c) { return list.characters.contains(c); });
        if (!missing.isEmpty()) {
            written.error = QCoreApplication::translate("Pack", "字表里没有这些字：%1").arg(missing.join(u' '));
            return written;
        }
        characters.removeIf([&chosen](const QString &c) { return !chosen.contains(c); });
    }
    if (characters.isEmpty()) {
        written.error = QCoreApplication::translate("Pack", "字表是空的，没有可以放进课程包的字。");
        return written;
    }
    if (const QString refusal = Backup::targetRefusal(archive, root); !refusal.isEmpty()) {
        written.error = refusal;
        return written;
    }
    // The pack's folder is laid out apart and backed up whole by the backup's own writer.
    QTemporaryDir staging;
    QByteArray listBytes;
    if (const QString why = ListFile::format(characters, &listBytes); !why.isEmpty()) {
        written.error = why;
        return written;
    }
    const QString lay = staging.path();
    if (!staging.isValid() || !QDir(lay).mkpath(soundName)
        || !writeWhole(lay + u'/' + ProgramDirectory::listFileName(), listBytes)) {
        written.error = QCoreApplication::translate("Pack", "无法在临时文件夹 %1 里准备课程包。")
                                .arg(QDir::toNativeSeparators(QDir::tempPath()));
        return written;
    }
    QMap<QChar, QString> readings = readingsIn(root);
    readings.removeIf([&characters](const auto &it) { return !characters.contains(QString(it.key())); });
    if (!readings.isEmpty() && !writeWhole(lay + u'/' + readingsName, ReadingChoices::format(readings))) {
        written.error = QCoreApplication::translate("Pack", "无法在临时文件夹 %1 里准备课程包。")
                                .arg(QDir::toNativeSeparators(QDir::tempPath()));
        return written;
    }
    for (const QString &character : std::as_const(characters)) {
        const QFileInfo recording(root + u'/' + recordingMember(character));
        if (!recording.isFile() || recording.isSymLink())
            continue;
        if (!QFile::copy(recording.filePath(), lay + u'/' + recordingMember(character))) {
            written.error = QCoreApplication::translate("Pack", "无法读取 %1。")
                                    .arg(QDir::toNativeSeparators(recording.filePath()));
            return written;
        }
        ++written.recordings;
    }
    const Backup::Result result = Backup::write(archive, lay, {}, Backup::Kind::Pack);
    written.error = result.error;
    written.characters = int(characters.size());
    return written;
}

Pack::Plan Pack::inspect(const QString &archive, const QString &rootOrEmpty, const Restore::Limits &limits)
{
    Contents contents;
    const Restore::Preview preview = Restore::readMembers(archive, keeper(&contents), limits);
    return planOf(preview, contents, familyList(rootOr(rootOrEmpty)));
}

Pack::Plan Pack::inspectBytes(const QByteArray &bytes, const QStringList &family, const Restore::Limits &limits)
{
    Contents contents;
    const Restore::Preview preview = Restore::readMemberBytes(bytes, keeper(&contents), limits);
    ListFile::ReadResult list;
    list.characters = family;
    return planOf(preview, contents, list);
}

Pack::Imported Pack::import(const QString &archive, const QString &rootOrEmpty, const Restore::Limits &limits)
{
    Imported imported;
    Steps steps;
    const QString root = rootOr(rootOrEmpty);
    imported.plan = inspect(archive, root, limits);
    if (!imported.plan.ok()) {
        imported.error = imported.plan.refusal;
        return imported;
    }
    if (imported.plan.added.isEmpty())
        return imported; // nothing new: nothing is written

    // The new recordings, each under the save's mark beside its place. A recording already in
    // place (one the list does not name) is the family's and stays.
    if (!imported.plan.withRecording.isEmpty() && !DataFolder::makeFolder(root + u'/' + soundName, root)) {
        imported.error = DataFolder::refusal(root + u'/' + soundName, DataFolder::Kind::Folder, root);
        return imported;
    }
    QHash<QString, QString> temporaries; // place → temporary file
    const auto removeTemporaries = [&temporaries] {
        for (const QString &temporary : std::as_const(temporaries))
            QFile::remove(temporary);
    };
    const Restore::Preview second = Restore::readMembers(
            archive,
            [&](const QString &relative, const QByteArray &bytes) -> QString {
                if (!relative.startsWith(soundName + u'/'))
                    return {};
                const QString character = relative.mid(soundName.size() + 1).chopped(4);
                const QString place = root + u'/' + relative;
                if (!imported.plan.withRecording.contains(character) || QFileInfo(place).exists()
                    || QFileInfo(place).isSymLink() || temporaries.contains(place))
                    return {};
                SaveFile::removeLeftTemporaries(place);
                const QString temporary = temporaryBeside(place);
                if (const QString refusal = DataFolder::refusal(temporary, DataFolder::Kind::File, root);
                    !refusal.isEmpty())
                    return refusal;
                if (!steps.take())
                    return stoppedForTesting;
                temporaries.insert(place, temporary);
                if (!writeSynced(temporary, bytes))
                    return QCoreApplication::translate("Pack", "无法写入 %1。")
                            .arg(QDir::toNativeSeparators(temporary));
                return {};
            },
            limits);
    if (steps.killed()) {
        imported.error = stoppedForTesting;
        return imported; // as a kill leaves it
    }
    if (!second.ok()) {
        removeTemporaries();
        imported.error = second.refusal;
        return imported;
    }
    for (auto it = temporaries.cbegin(); it != temporaries.cend(); ++it) {
        if (!steps.take()) {
            imported.error = stoppedForTesting;
            return imported;
        }
        if (!DataFolder::renameEntry(it.value(), it.key(), root)) {
            removeTemporaries();
            imported.error = QCoreApplication::translate("Pack", "无法把录音放到 %1。")
                                     .arg(QDir::toNativeSeparators(it.key()));
            return imported;
        }
    }

    if (!temporaries.isEmpty() && !syncFolder(root + u'/' + soundName)) {
        imported.error = QCoreApplication::translate("Pack", "无法把录音写到磁盘上。");
        return imported;
    }

    // The readings, then the list, each saved whole: the list names the new characters last.
    QMap<QChar, QString> readings = readingsIn(root);
    const QMap<QChar, QString> before = readings;
    for (auto it = imported.plan.readings.cbegin(); it != imported.plan.readings.cend(); ++it)
        if (!readings.contains(it.key()))
            readings.insert(it.key(), it.value());
    if (readings != before) {
        if (!steps.take()) {
            imported.error = stoppedForTesting;
            return imported;
        }
        if (const QString why = SaveFile::write(root + u'/' + readingsName, ReadingChoices::format(readings));
            !why.isEmpty()) {
            imported.error = why;
            return imported;
        }
    }
    if (!steps.take()) {
        imported.error = stoppedForTesting;
        return imported;
    }
    const ListFile::ReadResult family = familyList(root);
    if (const QString why
        = ListFile::write(root + u'/' + ProgramDirectory::listFileName(), family.characters + imported.plan.added);
        !family.ok() || !why.isEmpty()) {
        imported.error = family.ok() ? why : family.error;
        return imported;
    }
    return imported;
}

void Pack::stopAtStepForTesting(int step)
{
    stopAt = step;
}

int Pack::stepsForTesting()
{
    return lastSteps;
}
