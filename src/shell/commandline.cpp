/*
 * Reads the program's arguments against one table of options and runs the commands that need no
 * window. parse walks the words once, matching each option by name, with its value after "=" or in
 * the next word. It records the command, its settings and any plain words, keeping only the first
 * refusal; a second pass then checks each option against the chosen command. answer prints help,
 * version or the refusal. run hands the other commands to helpers that print one line: on stdout
 * with status 0, or on stderr through failed with status 1.
 */
#include "shell/commandline.h"
#include "backup/backup.h"
#include "backup/cardsheet.h"
#include "backup/pack.h"
#include "backup/restore.h"
#include "data/datafolder.h"
#include "data/listfile.h"
#include "data/pinyintable.h"
#include "data/programdirectory.h"
#include "resources/version.h"
#include "shell/singlecopy.h"

#include <QCoreApplication>
#include <QDir>

#include <array>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

using CommandLine::Command;

// Check for --next; an empty result accepts the value. toInt fails on "abc" or "3x", and "0"
// parses but is below 1: "5" passes, while "0" gets the message.
QString cardsToTeach(const QString &value)
{
    bool number = false;
    const int count = value.toInt(&number);
    return number && count >= 1
            ? QString()
            : QCoreApplication::translate("CommandLine", "--next 后面要给出要印几个字：%1").arg(value);
}

// Accepts only the exact strings "6" and "12". "06" is refused, although toInt would read it as 6.
QString cardsPerPage(const QString &value)
{
    return value == u"6"_s || value == u"12"_s
            ? QString()
            : QCoreApplication::translate("CommandLine", "--per-page 只能是 6 或 12：%1").arg(value);
}

// Adding an option is one row here (and its paragraph in desktop/tolvani.1).
const std::array optionTable{
        CommandLine::Option{
                u"--child",
                {},
                Command::Window,
                false,
                QT_TRANSLATE_NOOP(
                        "CommandLine",
                        "孩子模式：卡片铺满整个屏幕，孩子离不开；家长按住右上角的圈三秒再答一道算术题才能出去")},
        CommandLine::Option{u"--backup", u"FILE", Command::Backup, true,
                            QT_TRANSLATE_NOOP("CommandLine", "把字表、录音、学习情况和设置备份到一个 tar.gz 文件")},
        CommandLine::Option{u"--restore", u"FILE", Command::Restore, true,
                            QT_TRANSLATE_NOOP("CommandLine", "用备份文件替换现在的数据（Tolvani 必须先关掉）")},
        CommandLine::Option{
                u"--export-pack", u"FILE", Command::ExportPack, true,
                QT_TRANSLATE_NOOP(
                        "CommandLine",
                        "把字、它们的录音和读音放进一个课程包（tar.gz）；后面可以给出要放的字，不给就放整个字表")},
        CommandLine::Option{
                u"--import-pack", u"FILE", Command::ImportPack, true,
                QT_TRANSLATE_NOOP("CommandLine", "把课程包里字表还没有的字连同录音加到字表后面（Tolvani 必须先关掉）")},
        CommandLine::Option{
                u"--print-cards", u"FILE", Command::PrintCards, true,
                QT_TRANSLATE_NOOP("CommandLine",
                                  "把生字卡片印到一个 A4 PDF 文件；后面可以给出要印的字，不给就印整个字表")},
        CommandLine::Option{u"--per-page", u"N", Command::PrintCards, false,
                            QT_TRANSLATE_NOOP("CommandLine", "和 --print-cards 一起用：每页 6 张（默认）或 12 张卡片"),
                            cardsPerPage},
        CommandLine::Option{
                u"--next", u"N", Command::PrintCards, false,
                QT_TRANSLATE_NOOP("CommandLine", "和 --print-cards 一起用：印接下来该教的 N 个字（和推荐下一批一样）"),
                cardsToTeach},
        CommandLine::Option{u"--grid",
                            {},
                            Command::PrintCards,
                            false,
                            QT_TRANSLATE_NOOP("CommandLine", "和 --print-cards 一起用：卡片上画田字格")},
        CommandLine::Option{u"--help", {}, Command::Help, true, QT_TRANSLATE_NOOP("CommandLine", "列出所有选项")},
        CommandLine::Option{u"--version", {}, Command::Version, true, QT_TRANSLATE_NOOP("CommandLine", "显示版本")},
        // The toolkit's own, for the windows: a desktop's session manager starts the program
        // again with -session.
        CommandLine::Option{u"-platform", u"NAME", Command::Window, false,
                            QT_TRANSLATE_NOOP("CommandLine", "用这个 Qt 平台插件显示窗口（xcb、wayland……）")},
        CommandLine::Option{u"-style", u"NAME", Command::Window, false,
                            QT_TRANSLATE_NOOP("CommandLine", "用这个 Qt 风格画窗口")},
        CommandLine::Option{
                u"-reverse", {}, Command::Window, false, QT_TRANSLATE_NOOP("CommandLine", "窗口从右到左排列")},
        CommandLine::Option{u"-session", u"ID", Command::Window, false,
                            QT_TRANSLATE_NOOP("CommandLine", "桌面的会话管理器恢复会话时用")},
};

// Linear search by exact, case-sensitive name. It returns a pointer into the static table, or null
// for a name the table lacks.
const CommandLine::Option *find(QStringView name)
{
    for (const CommandLine::Option &option : optionTable)
        if (option.name == name)
            return &option;
    return nullptr;
}

// Success: the line goes to standard output with a newline, and the status is 0.
int done(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    return 0;
}

// Failure: the line goes to standard error after the program's name, and the status is 1.
int failed(const QString &line)
{
    std::fputs(qPrintable(u"tolvani: "_s + line + u'\n'), stderr);
    return 1;
}

// Resolves a path against the current directory and drops "." and ".." segments: "../b.tar.gz" run
// from /home/a/x becomes /home/a/b.tar.gz. Messages then show the same full path the helpers were
// given.
QString absolute(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// Backup::write gets the full path. On failure its error text becomes the one line on stderr; on
// success the counts come from the result.
int backup(const QString &file)
{
    const Backup::Result result = Backup::write(absolute(file));
    if (!result.ok())
        return failed(result.error);
    return done(QCoreApplication::translate("CommandLine", "已备份到 %1：%2 个字，%3 个字的录音，共 %4 个文件。")
                        .arg(QDir::toNativeSeparators(absolute(file)))
                        .arg(result.characters)
                        .arg(result.recordings)
                        .arg(result.members));
}

int restore(const QString &file)
{
    // mkpath also succeeds when the folder already exists, so this step does no harm on later
    // runs.
    QDir().mkpath(ProgramDirectory::path());
    // A running copy would save its list over the restored one.
    SingleCopy copy;
    // Only Held lets the restore go on. Each other listed state ends with status 1 before
    // Restore::restore is called.
    switch (copy.state()) {
    case SingleCopy::State::Held: break;
    case SingleCopy::State::OtherCopyRuns:
        return failed(QCoreApplication::translate("CommandLine", "Tolvani 正在运行，请先关掉它再恢复。"));
    case SingleCopy::State::OtherComputer:
        return failed(
                QCoreApplication::translate("CommandLine", "另一台电脑“%1”上的 Tolvani 正在使用这个文件夹，没有恢复。")
                        .arg(copy.otherHost()));
    case SingleCopy::State::NoLock: return failed(copy.whyNoLock());
    }
    // copy stays in scope until the function returns, so it is still alive through the restore and
    // the report.
    const Restore::Result result = Restore::restore(absolute(file));
    if (!result.ok())
        return failed(result.error);
    // The backup's date is shown in local time as yyyy-MM-dd HH:mm.
    return done(
            QCoreApplication::translate("CommandLine", "已从 %1 恢复到 %2：%3 个字，%4 个字的录音（备份于 %5）。")
                    .arg(QDir::toNativeSeparators(absolute(file)), QDir::toNativeSeparators(ProgramDirectory::path()))
                    .arg(result.counts.characters)
                    .arg(result.counts.recordings)
                    .arg(result.manifest.date.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s)));
}

// An empty parsed.characters is passed on as is; the option's help line says the whole list is
// then packed.
int exportPack(const CommandLine::Parsed &parsed)
{
    const QString file = absolute(parsed.file);
    const Pack::Written written = Pack::write(file, parsed.characters);
    if (!written.ok())
        return failed(written.error);
    return done(QCoreApplication::translate("CommandLine", "已把 %1 个字（%2 个带录音）放进课程包 %3。")
                        .arg(written.characters)
                        .arg(written.recordings)
                        .arg(QDir::toNativeSeparators(file)));
}

int importPack(const QString &file)
{
    // As in restore: the folder is made, then the same four lock states are checked before the
    // pack touches the list.
    QDir().mkpath(ProgramDirectory::path());
    // A running copy would save its list over the merged one.
    SingleCopy copy;
    switch (copy.state()) {
    case SingleCopy::State::Held: break;
    case SingleCopy::State::OtherCopyRuns:
        return failed(QCoreApplication::translate("CommandLine", "Tolvani 正在运行，请先关掉它再导入。"));
    case SingleCopy::State::OtherComputer:
        return failed(
                QCoreApplication::translate("CommandLine", "另一台电脑“%1”上的 Tolvani 正在使用这个文件夹，没有导入。")
                        .arg(copy.otherHost()));
    case SingleCopy::State::NoLock: return failed(copy.whyNoLock());
    }
    const Pack::Imported imported = Pack::import(absolute(file));
    if (!imported.ok())
        return failed(imported.error);
    // A pack whose characters are all in the list already gets its own message rather than a count
    // of 0 added.
    if (imported.plan.changesNothing())
        return done(QCoreApplication::translate("CommandLine", "课程包 %1 里的字都已经在字表里了，什么也没有改。")
                            .arg(QDir::toNativeSeparators(absolute(file))));
    // The added characters follow the counts, joined by spaces: two characters, one with a
    // recording, gives 2, 1 and "天 地".
    return done(QCoreApplication::translate("CommandLine", "已从课程包 %1 加入 %2 个字（%3 个带录音）：%4")
                        .arg(QDir::toNativeSeparators(absolute(file)))
                        .arg(imported.plan.added.size())
                        .arg(imported.plan.withRecording.size())
                        .arg(imported.plan.added.join(u' ')));
}

int printCards(const CommandLine::Parsed &parsed)
{
    CardSheet::Options options;
    // Without --per-page the value is "6". When parse checked the value, only 6 or 12 can arrive
    // here, so the page division below never divides by 0.
    options.perPage = parsed.settings.value(u"--per-page"_s, u"6"_s).toInt();
    options.grid = parsed.settings.contains(u"--grid"_s);
    QStringList characters = parsed.characters;
    // A missing --next gives an empty string, which toInt reads as 0, so the whole list is
    // printed.
    const int next = parsed.settings.value(u"--next"_s).toInt();
    // Characters given on the line take precedence. parse refuses them together with --next, so
    // next only matters when none are given.
    if (characters.isEmpty()) {
        const ListFile::ReadResult read = ListFile::read(ListFile::path());
        if (!read.ok())
            return failed(read.error);
        characters = next > 0 ? PinyinTable::nextToTeach(read.characters, next) : read.characters;
    }
    const QString file = absolute(parsed.file);
    if (const QString error = CardSheet::write(file, characters, options, CardSheet::programExtras()); !error.isEmpty())
        return failed(error);
    // Ceiling division: 13 cards at 6 a page give (13+5)/6 = 3 pages, and an empty list gives 0.
    const int pages = int((characters.size() + options.perPage - 1) / options.perPage);
    return done(QCoreApplication::translate("CommandLine", "已把 %1 张卡片印到 %2（%3 页）。")
                        .arg(characters.size())
                        .arg(QDir::toNativeSeparators(file))
                        .arg(pages));
}

// A word that names an option, or tries to: "-" alone is a plain word (a file name some
// programs read as standard input), and so is every word after "--".
bool looksLikeOption(const QString &word)
{
    return word.size() > 1 && word.startsWith(u'-');
}

}

// The span views the static table, which lives for the whole program.
std::span<const CommandLine::Option> CommandLine::options()
{
    return optionTable;
}

// refuse keeps only the first message. Later problems do not replace the one the user sees, and
// the loop still runs to the end so --help or --version can override everything.
CommandLine::Parsed CommandLine::parse(const QStringList &arguments)
{
    Parsed parsed;
    QStringList seen;
    QStringList words;
    bool onlyWords = false;
    const auto refuse = [&parsed](const QString &why) {
        if (parsed.error.isEmpty())
            parsed.error = why;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        // After "--", or for any word not shaped like an option, the word is collected as a plain
        // word and judged after the loop.
        if (onlyWords || !looksLikeOption(word)) {
            words << word;
            continue;
        }
        if (word == u"--"_s) {
            onlyWords = true;
            continue;
        }
        // Only long options split on "=": "--per-page=12" gives the name "--per-page" and the
        // value "12". "-style=x" stays whole and fails the lookup.
        const qsizetype equals = word.startsWith(u"--"_s) ? word.indexOf(u'=') : -1;
        const QString name = equals > 0 ? word.left(equals) : word;
        const Option *option = find(name);
        if (!option) {
            refuse(QCoreApplication::translate("CommandLine", "不认识的选项：%1").arg(word));
            continue;
        }
        QString value;
        // An option without an argument refuses "=value". One with an argument takes its value
        // from "=", or else from the next word unless that word looks like an option: "--next
        // --grid" leaves --next without a value.
        if (option->argument.isEmpty()) {
            if (equals > 0)
                refuse(QCoreApplication::translate("CommandLine", "选项 %1 不带参数：%2").arg(name, word));
        } else if (equals > 0) {
            value = word.mid(equals + 1);
        } else if (i + 1 < arguments.size() && !looksLikeOption(arguments.at(i + 1))) {
            value = arguments.at(++i);
        }
        // An empty value counts as missing, so "--next=" is refused the same way as a bare
        // "--next".
        if (!option->argument.isEmpty() && value.isEmpty()) {
            refuse(QCoreApplication::translate("CommandLine", "选项 %1 缺少参数 %2")
                           .arg(name, option->argument.toString()));
            continue;
        }
        // A repeat is refused, yet parsing goes on and the later value replaces the earlier one;
        // the refusal stops anything from running.
        if (seen.contains(name))
            refuse(QCoreApplication::translate("CommandLine", "选项 %1 给了两次").arg(name));
        seen << name;
        // A second, different command is refused; the same command twice is already caught as a
        // repeat. Help and Version skip the file, since neither takes an argument.
        if (option->starts) {
            if (parsed.command != Command::Window && parsed.command != option->command)
                refuse(QCoreApplication::translate("CommandLine", "一次只能做一件事：%1").arg(name));
            parsed.command = option->command;
            if (option->command == Command::Help || option->command == Command::Version)
                continue;
            parsed.file = value;
        } else if (const QString wrong = option->check ? option->check(value) : QString(); !wrong.isEmpty()) {
            refuse(wrong);
        } else {
            parsed.settings.insert(name, value);
        }
    }
    // --help and --version answer whatever else was given.
    if (seen.contains(u"--help"_s) || seen.contains(u"--version"_s)) {
        // When both are given, --help wins over --version, and any earlier refusal is dropped.
        parsed.command = seen.contains(u"--help"_s) ? Command::Help : Command::Version;
        parsed.error.clear();
        return parsed;
    }
    // Each option belongs to one command: --grid without --print-cards is a mistake, not a wish.
    for (const QString &name : seen) {
        // find cannot return null here: a name is added to seen only after the table knew it.
        const Option *option = find(name);
        // Command options pass this test unless a second command was refused. "--grid" alone
        // leaves the command at Window, so it is told to go with --print-cards; "--child --backup
        // x" gets --child refused as useful only with the window. The second message always names
        // --print-cards, the only command with settings of its own.
        if (option->command != parsed.command)
            refuse(option->command == Command::Window
                           ? QCoreApplication::translate("CommandLine", "选项 %1 只在打开窗口时有用").arg(name)
                           : QCoreApplication::translate("CommandLine", "选项 %1 要和 %2 一起用")
                                     .arg(name, u"--print-cards"_s));
    }
    // Each non-space character of each plain word becomes one entry, so "天 地" and "天地" both give
    // 天, 地.
    if (parsed.command == Command::PrintCards || parsed.command == Command::ExportPack) {
        for (const QString &word : words)
            for (const QChar c : word)
                if (!c.isSpace())
                    parsed.characters << QString(c);
        if (parsed.settings.contains(u"--next"_s) && !parsed.characters.isEmpty())
            refuse(QCoreApplication::translate("CommandLine", "要么给出字，要么用 --next，不能两样都给。"));
    } else if (!words.isEmpty()) {
        // The other commands take no plain words.
        refuse(QCoreApplication::translate("CommandLine", "多余的参数：%1").arg(words.join(u' ')));
    }
    return parsed;
}

QString CommandLine::helpText()
{
    QStringList lines{
            QCoreApplication::translate("CommandLine", "用法：tolvani [选项]"),
            QCoreApplication::translate("CommandLine", "帮助小宝宝和父母一起学汉字。不带选项时打开 Tolvani 的窗口。"),
            QString(), QCoreApplication::translate("CommandLine", "选项：")};
    for (const Option &option : optionTable) {
        QString name = option.name.toString();
        if (!option.argument.isEmpty())
            name += u' ' + option.argument.toString();
        // The option name, with its argument after a space, is padded on the right to 20 columns
        // (negative field width), then the translated help follows.
        lines << u"  %1  %2"_s.arg(name, -20).arg(QCoreApplication::translate("CommandLine", option.help));
    }
    return lines.join(u'\n') + u'\n';
}

QString CommandLine::versionText()
{
    // Title, then Major.Minor.Revision with a trailing newline: "Title 1.2.3".
    return u"%1 %2.%3.%4\n"_s.arg(QStringView(Version::Title))
            .arg(Version::Major)
            .arg(Version::Minor)
            .arg(Version::Revision);
}

QStringList CommandLine::argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    // Starts at 1 to skip the program's name; fromLocal8Bit decodes in the system's local
    // encoding.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int CommandLine::answer(const Parsed &parsed)
{
    // A refusal comes first and gives status 2, whatever the command.
    if (!parsed.error.isEmpty()) {
        // One line, as every command's answer: scripts read it.
        std::fputs(qPrintable(u"tolvani: "_s + parsed.error
                              + QCoreApplication::translate("CommandLine", "（tolvani --help 列出所有选项）") + u'\n'),
                   stderr);
        return 2;
    }
    switch (parsed.command) {
    case Command::Help: std::fputs(qPrintable(helpText()), stdout); return 0;
    case Command::Version: std::fputs(qPrintable(versionText()), stdout); return 0;
    // Every other command, Window included, prints nothing here.
    default: return -1;
    }
}

int CommandLine::run(const Parsed &parsed)
{
    // Only the windowless commands are dispatched. Window, Help and Version fall to default and
    // are reported as an unknown command with status 1.
    switch (parsed.command) {
    case Command::Backup: return backup(parsed.file);
    case Command::Restore: return restore(parsed.file);
    case Command::PrintCards: return printCards(parsed);
    case Command::ExportPack: return exportPack(parsed);
    case Command::ImportPack: return importPack(parsed.file);
    default: return failed(QCoreApplication::translate("CommandLine", "不认识的命令。"));
    }
}
