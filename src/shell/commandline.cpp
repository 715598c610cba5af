#include "shell/commandline.h"
#include "backup/backup.h"
#include "backup/cardsheet.h"
#include "backup/restore.h"
#include "data/datafolder.h"
#include "data/listfile.h"
#include "data/pinyintable.h"
#include "data/programdirectory.h"
#include "shell/singlecopy.h"

#include <QDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int done(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    return 0;
}

int failed(const QString &line)
{
    std::fputs(qPrintable(u"tolvani: "_s + line + u'\n'), stderr);
    return 1;
}

// The word after the option, or empty.
QString valueOf(const QStringList &arguments, const QString &option)
{
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

QString absolute(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

int backup(const QString &file)
{
    const Backup::Result result = Backup::write(absolute(file));
    if (!result.ok())
        return failed(result.error);
    return done(u"已备份到 %1：%2 个字，%3 个字的录音，共 %4 个文件。"_s.arg(QDir::toNativeSeparators(absolute(file)))
                        .arg(result.characters)
                        .arg(result.recordings)
                        .arg(result.members));
}

int restore(const QString &file)
{
    QDir().mkpath(ProgramDirectory::path());
    // A running copy would save its list over the restored one.
    SingleCopy copy;
    switch (copy.state()) {
    case SingleCopy::State::Held: break;
    case SingleCopy::State::OtherCopyRuns: return failed(u"Tolvani 正在运行，请先关掉它再恢复。"_s);
    case SingleCopy::State::OtherComputer:
        return failed(u"另一台电脑“%1”上的 Tolvani 正在使用这个文件夹，没有恢复。"_s.arg(copy.otherHost()));
    case SingleCopy::State::NoLock: return failed(copy.whyNoLock());
    }
    const Restore::Result result = Restore::restore(absolute(file));
    if (!result.ok())
        return failed(result.error);
    return done(
            u"已从 %1 恢复到 %2：%3 个字，%4 个字的录音（备份于 %5）。"_s
                    .arg(QDir::toNativeSeparators(absolute(file)), QDir::toNativeSeparators(ProgramDirectory::path()))
                    .arg(result.manifest.characters)
                    .arg(result.manifest.recordings)
                    .arg(result.manifest.date.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s)));
}

int printCards(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(u"--print-cards"_s);
    CardSheet::Options options;
    QStringList characters;
    QString file;
    qsizetype next = 0;
    for (qsizetype i = at + 1; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (word == u"--grid"_s)
            options.grid = true;
        else if (word == u"--next"_s) {
            bool number = false;
            next = i + 1 < arguments.size() ? arguments.at(++i).toInt(&number) : 0;
            if (!number || next < 1)
                return failed(u"--next 后面要给出要印几个字：tolvani --print-cards 卡片.pdf --next 20"_s);
        } else if (word.startsWith(u"--per-page="_s))
            options.perPage = word.mid(11).toInt();
        else if (file.isEmpty())
            file = word;
        else
            for (const QChar c : word)
                if (!c.isSpace())
                    characters << QString(c);
    }
    if (file.isEmpty())
        return failed(u"请给出 PDF 文件名：tolvani --print-cards 卡片.pdf [字…]"_s);
    if (next > 0 && !characters.isEmpty())
        return failed(u"要么给出字，要么用 --next，不能两样都给。"_s);
    if (characters.isEmpty()) {
        const ListFile::ReadResult read = ListFile::read(ListFile::path());
        if (!read.ok())
            return failed(read.error);
        characters = next > 0 ? PinyinTable::nextToTeach(read.characters, next) : read.characters;
    }
    if (const QString error = CardSheet::write(absolute(file), characters, options, CardSheet::programExtras());
        !error.isEmpty())
        return failed(error);
    const int pages = int((characters.size() + options.perPage - 1) / options.perPage);
    return done(u"已把 %1 张卡片印到 %2（%3 页）。"_s.arg(characters.size())
                        .arg(QDir::toNativeSeparators(absolute(file)))
                        .arg(pages));
}

}

CommandLine::Command CommandLine::commandIn(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView word(argv[i]);
        if (word == "--backup")
            return Command::Backup;
        if (word == "--restore")
            return Command::Restore;
        if (word == "--print-cards")
            return Command::PrintCards;
    }
    return Command::None;
}

int CommandLine::run(const QStringList &arguments)
{
    if (arguments.contains(u"--backup"_s)) {
        const QString file = valueOf(arguments, u"--backup"_s);
        return file.isEmpty() ? failed(u"请给出备份文件名：tolvani --backup 文件.tar.gz"_s) : backup(file);
    }
    if (arguments.contains(u"--restore"_s)) {
        const QString file = valueOf(arguments, u"--restore"_s);
        return file.isEmpty() ? failed(u"请给出备份文件名：tolvani --restore 文件.tar.gz"_s) : restore(file);
    }
    if (arguments.contains(u"--print-cards"_s))
        return printCards(arguments);
    return failed(u"不认识的命令。"_s);
}
