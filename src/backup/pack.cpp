#include "backup/pack.h"
#include "backup/backup.h"
#include "data/datafiles.h"
#include "data/datafolder.h"
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "data/readingchoices.h"
#include "data/soundlibrary.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString readingsName = DataFiles::name(DataFiles::Role::Readings);
// The sound library, the folder of the recordings.
const QString soundName = DataFiles::name(DataFiles::Role::Sounds);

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

// The recording of an example word of the character (SoundLibrary::wordPath).
QString wordMember(const QString &character)
{
    return soundName + u'/' + character + u".word.wav"_s;
}

// An import lays every file it adds or replaces in this folder of its own inside the data folder,
// under the file's path relative to the data folder, and then marks it: from the mark on, the
// import is finished even if cut short (recover() moves the rest in); before it, the folder is
// all there is of the import, and recover() removes it.
const QString stagingFolder = DataFiles::name(DataFiles::Role::PackNew);
const QString committedMark = u".committed"_s;

// The list of the data folder: none yet is an empty list.
ListFile::ReadResult familyList(const QString &root)
{
    const QString path = root + u'/' + ProgramDirectory::listFileName();
    if (!QFileInfo::exists(path))
        return {};
    return ListFile::read(path);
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
    QByteArray voices;
    QSet<QString> recordings; // the names of sound/<name>.wav
    QSet<QString> words;      // the names of sound/<name>.word.wav
};

// The family's recordings, each read and hashed once, and only when one of the pack's has its
// size: the pack's own are known from its manifest, which the reader checked every member against.
class FamilySums
{
public:
    explicit FamilySums(const QString &root)
        : m_root(root)
    {}
    bool same(const QString &member, const Manifest::Member &packed)
    {
        const QFileInfo info(m_root + u'/' + member);
        if (!info.isFile() || info.size() != packed.size)
            return false;
        auto it = m_sums.constFind(member);
        if (it == m_sums.cend()) {
            QFile file(info.filePath());
            QCryptographicHash hash(QCryptographicHash::Sha256);
            const bool read = file.open(QIODevice::ReadOnly) && hash.addData(&file);
            it = m_sums.insert(member, read ? hash.result().toHex() : QByteArray());
        }
        return !it->isEmpty() && *it == packed.sha256;
    }

private:
    QString m_root;
    QHash<QString, QByteArray> m_sums;
};

// The name a pack's voice takes in the family: the pack's own name for it; its first voice
// unnamed is the pack's.
QString packVoiceName(const Voices::Book &pack, int number)
{
    if (number == 1 && !pack.names.contains(1))
        return QCoreApplication::translate("Pack", "课程包");
    return Voices::shownName(pack, number);
}

// Which of the pack's recordings become voices of the family's characters: each one the family
// does not hold yet, byte for byte, under the family's voice of the same name (a new voice when
// none has it). Those the family holds already only lend their names, so that an import cut short
// after placing them and done again ends exactly as one import.
void planVoices(Pack::Plan &plan, const Contents &contents, const Manifest &manifest, const QStringList &characters,
                const QString &root)
{
    QHash<QString, Manifest::Member> packed;
    for (const Manifest::Member &member : manifest.members)
        packed.insert(member.path, member);
    FamilySums sums(root);
    const Voices::Book pack = Voices::parse(contents.voices).book;
    const Voices::Book family = Voices::load(root);
    Voices::Book book = family;
    struct Candidate
    {
        QString character;
        QString member;
        QString name;
    };
    QList<Candidate> candidates;
    for (const QString &character : characters) {
        const QList<int> mines = Voices::of(character, root);
        for (int number = 1; number <= Voices::Most; ++number) {
            const QString member = Voices::member(character, number);
            const auto packedMember = packed.constFind(member);
            if (packedMember == packed.cend() || (number == 1 && plan.added.contains(character)))
                continue;
            const QString name = packVoiceName(pack, number);
            bool held = false;
            for (const int mine : mines) {
                if (!sums.same(Voices::member(character, mine), *packedMember))
                    continue;
                held = true;
                if (mine > 1 && !book.names.contains(mine) && Voices::numberOf(book, name) == 0)
                    book.names.insert(mine, name);
            }
            if (!held)
                candidates << Candidate{character, member, name};
        }
    }
    for (const Candidate &candidate : std::as_const(candidates)) {
        int number = Voices::numberOf(book, candidate.name);
        if (number == 0 && (number = Voices::freeNumber(book, root)) == 0)
            continue; // every voice is taken
        const QString place = Voices::member(candidate.character, number);
        if (number == 1 || QFileInfo(root + u'/' + place).exists() || plan.voices.values().contains(place))
            continue; // the family's own voice of that name stays
        book.names.insert(number, candidate.name);
        plan.voices.insert(candidate.member, place);
    }
    plan.voiceNames = book != family;
    plan.voiceBook = book;
}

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
        if (relative == Voices::fileName()) {
            contents->voices = bytes;
            return {};
        }
        const QStringList parts = relative.split(u'/');
        if (parts.size() == 2 && parts[0] == soundName && SoundLibrary::isWordFileName(parts[1])) {
            contents->words.insert(parts[1].chopped(9));
            return {};
        }
        if (parts.size() == 2 && parts[0] == soundName && parts[1].endsWith(u".wav"_s)) {
            contents->recordings.insert(parts[1].chopped(4));
            return {};
        }
        return QCoreApplication::translate("Pack", "课程包里有“%1”：课程包只带字表、读音和录音，Tolvani 不导入它。")
                .arg(relative);
    };
}

// hasWord: whether the family has a word recording of the character already; root: the family's
// folder, whose voices the pack's recordings may join (none when empty).
Pack::Plan planOf(const Restore::Preview &preview, const Contents &contents, const ListFile::ReadResult &family,
                  const std::function<bool(const QString &)> &hasWord, const QString &root = {})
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
        if (contents.words.contains(character) && !plan.withWord.contains(character) && !hasWord(character))
            plan.withWord << character;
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
    if (!Voices::parse(contents.voices).ok()) {
        plan.refusal = QCoreApplication::translate("Pack", "课程包里的“%1”读不出来，Tolvani 不导入它。")
                               .arg(Voices::fileName());
        return plan;
    }
    if (!root.isEmpty())
        planVoices(plan, contents, preview.manifest, pack.characters, root);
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

bool exists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The staging folder goes, its files first; a link in it is removed itself, never followed.
bool removeStaging(Steps &steps, const QString &root)
{
    const QString staging = root + u'/' + stagingFolder;
    if (!exists(staging))
        return true;
    if (!steps.take())
        return false;
    const QFileInfo info(staging);
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(staging).removeRecursively() : QFile::remove(staging);
    return removed && syncFolder(root);
}

// Why the files at `places` (relative to the data folder) may not be written, in the parent's
// words; empty when each is free or a regular file, reached without a link, in a folder the
// program may write. An import checks every place it would fill before it stages anything, so
// that its mark is only ever written for an import that can be finished.
QString placesRefusal(const QStringList &places, const QString &root)
{
    QStringList folders;
    for (const QString &place : places) {
        const QString path = root + u'/' + place;
        if (const QString why = DataFolder::refusal(path, DataFolder::Kind::File, root); !why.isEmpty())
            return why;
        const QString folder = QFileInfo(path).path();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString &folder : std::as_const(folders)) {
        const QFileInfo info(folder);
        if (info.exists() && !info.isWritable())
            return QCoreApplication::translate("Pack", "Tolvani 不能在文件夹 %1 里写入。")
                    .arg(QDir::toNativeSeparators(folder));
    }
    return {};
}

// The named files still staged, each moved in whole (a staged recording whose place is taken
// is dropped, never written over).
const QStringList &namedFiles()
{
    static const QStringList names{Voices::fileName(), readingsName, ProgramDirectory::listFileName()};
    return names;
}

// Moves every staged file in (the recordings, the readings, the list last), then removes the
// mark and the staging folder. A recording that is in place already is the family's and stays.
QString finish(Steps &steps, const QString &root)
{
    const QString staging = root + u'/' + stagingFolder;
    const QStringList sounds
            = QDir(staging + u"/sound"_s).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (!sounds.isEmpty() && !DataFolder::makeFolder(root + u"/sound"_s, root))
        return DataFolder::refusal(root + u"/sound"_s, DataFolder::Kind::Folder, root);
    for (const QString &name : sounds) {
        const QString from = staging + u"/sound/"_s + name;
        const QString to = root + u"/sound/"_s + name;
        if (!steps.take())
            return stoppedForTesting;
        if (exists(to) ? !QFile::remove(from) : !DataFolder::renameEntry(from, to, root))
            return QCoreApplication::translate("Pack", "无法把录音放到 %1。").arg(QDir::toNativeSeparators(to));
    }
    if (!sounds.isEmpty() && !syncFolder(root + u"/sound"_s))
        return QCoreApplication::translate("Pack", "无法把录音写到磁盘上。");
    for (const QString &name : namedFiles()) {
        const QString from = staging + u'/' + name;
        if (!QFileInfo::exists(from))
            continue;
        if (!steps.take())
            return stoppedForTesting;
        if (!DataFolder::move(from, root + u'/' + name, root))
            return QCoreApplication::translate("Pack", "无法写入 %1。")
                    .arg(QDir::toNativeSeparators(root + u'/' + name));
    }
    if (!syncFolder(root))
        return QCoreApplication::translate("Pack", "无法把录音写到磁盘上。");
    if (!steps.take())
        return stoppedForTesting;
    if (!QFile::remove(staging + u'/' + committedMark) || !syncFolder(staging) || !removeStaging(steps, root))
        return steps.killed() ? stoppedForTesting
                              : QCoreApplication::translate("Pack", "无法删除导入课程包留下的文件夹 %1。")
                                        .arg(QDir::toNativeSeparators(staging));
    return {};
}

// Why what a marked import still has staged can never be moved in: a place of it became a link,
// a folder or something else that is no regular file since the import checked it (or an import
// of an older Tolvani never checked). Empty when the rest may be moved in.
QString restRefusal(const QString &root)
{
    const QString staging = root + u'/' + stagingFolder;
    QStringList places;
    for (const QString &name : namedFiles())
        if (QFileInfo::exists(staging + u'/' + name))
            places << name;
    if (const QString why = placesRefusal(places, root); !why.isEmpty())
        return why;
    if (!QDir(staging + u'/' + soundName).isEmpty(QDir::Files | QDir::Hidden | QDir::System))
        return DataFolder::refusal(root + u'/' + soundName, DataFolder::Kind::Folder, root);
    return {};
}

// What an import cut short left: finished when it was marked, removed when not. A marked import
// whose rest can never be moved in is given up: what it had moved in stays, the rest is removed
// and the parent is told once, instead of at every start.
QString settle(Steps &steps, const QString &root)
{
    const QString staging = root + u'/' + stagingFolder;
    if (!exists(staging))
        return {};
    if (!DataFolder::readOnlyReason().isEmpty())
        return DataFolder::readOnlyReason(); // another copy owns the folder: it settles it
    const QFileInfo info(staging);
    QString givenUp;
    if (info.isDir() && !info.isSymLink() && QFileInfo(staging + u'/' + committedMark).isFile()) {
        givenUp = restRefusal(root);
        if (givenUp.isEmpty())
            return finish(steps, root);
    }
    if (!removeStaging(steps, root))
        return steps.killed() ? stoppedForTesting
                              : QCoreApplication::translate("Pack", "无法删除导入课程包留下的文件夹 %1。")
                                        .arg(QDir::toNativeSeparators(staging));
    if (!givenUp.isEmpty())
        return QCoreApplication::translate("Pack",
                                           "上次导入的课程包没能全部放进去：%1\n没放进去的部分已经放弃，"
                                           "处理好以后可以把课程包再导入一次。")
                .arg(givenUp);
    return {};
}

}

QString Pack::Plan::summary() const
{
    QStringList lines;
    if (added.isEmpty())
        lines << QCoreApplication::translate("Pack", "课程包里的字都已经在字表里了，没有要加入的。");
    else
        lines << QCoreApplication::translate("Pack", "要加入 %1 个字：%2").arg(added.size()).arg(added.join(u' '))
              << QCoreApplication::translate("Pack", "其中 %1 个带录音。").arg(withRecording.size());
    if (!withWord.isEmpty())
        lines << QCoreApplication::translate("Pack", "课程包带来 %1 个字的例词录音：%2")
                         .arg(withWord.size())
                         .arg(withWord.join(u' '));
    if (!kept.isEmpty())
        lines << QCoreApplication::translate("Pack", "已经在字表里的 %1 个字保留你们自己的录音和读音：%2")
                         .arg(kept.size())
                         .arg(kept.join(u' '));
    if (!voices.isEmpty())
        lines << QCoreApplication::translate("Pack", "课程包里的 %1 个录音加为另一个声音，放在你们的录音旁边。")
                         .arg(voices.size());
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
    QMap<QChar, QString> readings = ReadingChoices::load(root);
    readings.removeIf([&characters](const auto &it) { return !characters.contains(QString(it.key())); });
    if (!readings.isEmpty() && !writeWhole(lay + u'/' + readingsName, ReadingChoices::format(readings))) {
        written.error = QCoreApplication::translate("Pack", "无法在临时文件夹 %1 里准备课程包。")
                                .arg(QDir::toNativeSeparators(QDir::tempPath()));
        return written;
    }
    for (const QString &character : std::as_const(characters)) {
        for (const QString &member : {recordingMember(character), wordMember(character)}) {
            const QFileInfo recording(root + u'/' + member);
            if (!recording.isFile() || recording.isSymLink())
                continue;
            if (!QFile::copy(recording.filePath(), lay + u'/' + member)) {
                written.error = QCoreApplication::translate("Pack", "无法读取 %1。")
                                        .arg(QDir::toNativeSeparators(recording.filePath()));
                return written;
            }
            ++(member == recordingMember(character) ? written.recordings : written.words);
        }
    }
    // The characters' other voices, and the names of those the pack holds.
    const Voices::Book book = Voices::load(root);
    Voices::Book packed;
    for (const QString &character : std::as_const(characters)) {
        for (const int number : Voices::of(character, root)) {
            if (number == 1)
                continue;
            const QString member = Voices::member(character, number);
            if (QFileInfo(root + u'/' + member).isSymLink()
                || !QFile::copy(root + u'/' + member, lay + u'/' + member)) {
                written.error = QCoreApplication::translate("Pack", "无法读取 %1。")
                                        .arg(QDir::toNativeSeparators(root + u'/' + member));
                return written;
            }
            if (book.names.contains(number))
                packed.names.insert(number, book.names.value(number));
        }
    }
    if (book.names.contains(1))
        packed.names.insert(1, book.names.value(1));
    if (packed != Voices::Book{} && !writeWhole(lay + u'/' + Voices::fileName(), Voices::format(packed))) {
        written.error = QCoreApplication::translate("Pack", "无法在临时文件夹 %1 里准备课程包。")
                                .arg(QDir::toNativeSeparators(QDir::tempPath()));
        return written;
    }
    const Backup::Result result = Backup::write(archive, lay, {}, Backup::Kind::Pack);
    written.error = result.error;
    written.characters = int(characters.size());
    return written;
}

Pack::Plan Pack::inspect(const QString &archive, const QString &rootOrEmpty, const Restore::Limits &limits)
{
    Contents contents;
    const QString root = rootOr(rootOrEmpty);
    const Restore::Preview preview = Restore::readMembers(archive, keeper(&contents), limits);
    return planOf(
            preview, contents, familyList(root),
            [&root](const QString &character) { return exists(root + u'/' + wordMember(character)); }, root);
}

Pack::Plan Pack::inspectBytes(const QByteArray &bytes, const QStringList &family, const Restore::Limits &limits)
{
    Contents contents;
    const Restore::Preview preview = Restore::readMemberBytes(bytes, keeper(&contents), limits);
    ListFile::ReadResult list;
    list.characters = family;
    return planOf(preview, contents, list, [](const QString &) { return false; });
}

Pack::Imported Pack::import(const QString &archive, const QString &rootOrEmpty, const Restore::Limits &limits)
{
    Imported imported;
    Steps steps;
    const QString root = rootOr(rootOrEmpty);
    if (const QString why = settle(steps, root); !why.isEmpty()) {
        imported.error = why;
        return imported;
    }
    imported.plan = inspect(archive, root, limits);
    if (!imported.plan.ok()) {
        imported.error = imported.plan.refusal;
        return imported;
    }
    if (imported.plan.changesNothing())
        return imported; // nothing new: nothing is written

    // The readings as they will be, and every place the import fills, checked before anything
    // is staged: a place it could not write refuses the whole import.
    QMap<QChar, QString> readings = ReadingChoices::load(root);
    const QMap<QChar, QString> before = readings;
    for (auto it = imported.plan.readings.cbegin(); it != imported.plan.readings.cend(); ++it)
        if (!readings.contains(it.key()))
            readings.insert(it.key(), it.value());
    QStringList places;
    for (const QString &character : std::as_const(imported.plan.withRecording))
        places << recordingMember(character);
    for (const QString &character : std::as_const(imported.plan.withWord))
        places << wordMember(character);
    places << imported.plan.voices.values();
    if (imported.plan.voiceNames)
        places << Voices::fileName();
    if (readings != before)
        places << readingsName;
    if (!imported.plan.added.isEmpty())
        places << ProgramDirectory::listFileName();
    if (const QString why = placesRefusal(places, root); !why.isEmpty()) {
        imported.error = QCoreApplication::translate("Pack", "课程包没有导入，字表和录音都没有改动：%1").arg(why);
        return imported;
    }

    // Every file the import adds or replaces, laid out in the staging folder first.
    const QString staging = root + u'/' + stagingFolder;
    const auto failed = [&](const QString &why) {
        if (!steps.killed())
            removeStaging(steps, root);
        imported.error = steps.killed() ? stoppedForTesting : why;
        return imported;
    };
    if (!steps.take())
        return failed(stoppedForTesting);
    if (!DataFolder::makeFolder(staging + u"/sound"_s, root))
        return failed(DataFolder::refusal(staging + u"/sound"_s, DataFolder::Kind::Folder, root));
    // The pack's recordings of the characters added, and its word recordings the family has
    // none of; a recording already in place (one the list does not name) is the family's.
    const Restore::Preview second = Restore::readMembers(
            archive,
            [&](const QString &relative, const QByteArray &bytes) -> QString {
                if (!relative.startsWith(soundName + u'/'))
                    return {};
                const QString name = relative.mid(6);
                const bool word = SoundLibrary::isWordFileName(name);
                const QString character = name.chopped(word ? 9 : 4);
                const QString voice
                        = word ? QString() : imported.plan.voices.value(relative); // another voice of the family's
                const QString staged = staging + u'/' + (voice.isEmpty() ? relative : voice);
                const bool wanted = word  ? imported.plan.withWord.contains(character)
                        : voice.isEmpty() ? imported.plan.withRecording.contains(character)
                                          : true;
                if (!wanted || exists(root + u'/' + (voice.isEmpty() ? relative : voice)) || exists(staged))
                    return {};
                if (!steps.take())
                    return stoppedForTesting;
                if (!writeSynced(staged, bytes))
                    return QCoreApplication::translate("Pack", "无法写入 %1。").arg(QDir::toNativeSeparators(staged));
                return {};
            },
            limits);
    if (steps.killed() || !second.ok())
        return failed(second.refusal);

    // The voices' names, the readings and the list as they will be, each whole.
    if (imported.plan.voiceNames) {
        if (!steps.take())
            return failed(stoppedForTesting);
        if (!writeSynced(staging + u'/' + Voices::fileName(), Voices::format(imported.plan.voiceBook)))
            return failed(QCoreApplication::translate("Pack", "无法写入 %1。")
                                  .arg(QDir::toNativeSeparators(staging + u'/' + Voices::fileName())));
    }
    if (readings != before) {
        if (!steps.take())
            return failed(stoppedForTesting);
        if (!writeSynced(staging + u'/' + readingsName, ReadingChoices::format(readings)))
            return failed(QCoreApplication::translate("Pack", "无法写入 %1。")
                                  .arg(QDir::toNativeSeparators(staging + u'/' + readingsName)));
    }
    if (!imported.plan.added.isEmpty()) {
        const ListFile::ReadResult family = familyList(root);
        QByteArray list;
        if (!family.ok())
            return failed(family.error);
        if (const QString why = ListFile::format(family.characters + imported.plan.added, &list); !why.isEmpty())
            return failed(why);
        if (!steps.take())
            return failed(stoppedForTesting);
        if (!writeSynced(staging + u'/' + ProgramDirectory::listFileName(), list))
            return failed(QCoreApplication::translate("Pack", "无法写入 %1。")
                                  .arg(QDir::toNativeSeparators(staging + u'/' + ProgramDirectory::listFileName())));
    }

    // The mark: from here on the import counts as done, and whatever cuts it short, the next
    // start (or import) moves the rest in.
    if (!syncFolder(staging + u"/sound"_s) || !syncFolder(staging))
        return failed(QCoreApplication::translate("Pack", "无法把录音写到磁盘上。"));
    if (!steps.take())
        return failed(stoppedForTesting);
    if (!writeSynced(staging + u'/' + committedMark, {}) || !syncFolder(staging))
        return failed(QCoreApplication::translate("Pack", "无法把录音写到磁盘上。"));
    imported.error = finish(steps, root);
    return imported;
}

QString Pack::recover(const QString &root)
{
    Steps steps;
    return settle(steps, rootOr(root));
}

void Pack::stopAtStepForTesting(int step)
{
    stopAt = step;
}

int Pack::stepsForTesting()
{
    return lastSteps;
}
