#include "data/historyfile.h"
#include "data/datafolder.h"
#include "data/savefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Years of answers: a line is about 30 bytes, a busy day a few hundred answers.
constexpr qint64 MaxHistoryBytes = 64 * 1024 * 1024;

constexpr char header[] = "# Tolvani history: time code r|m milliseconds box, or time code t strokes shown misses\n";
const QString timeFormat = u"yyyy-MM-dd'T'HH:mm:ss"_s;

bool readNumber(const QByteArray &text, int low, int high, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && !text.startsWith('+') && *value >= low && *value <= high;
}

// The first two fields of either kind of line: the moment and the character.
bool readMomentAndCharacter(const QList<QByteArray> &fields, QDateTime *at, QString *character)
{
    // Local time, to the second, as written: no offset, and no time a clock change skips.
    const QString time = QString::fromLatin1(fields[0]);
    *at = QDateTime::fromString(time, timeFormat);
    if (!at->isValid() || at->toString(timeFormat) != time)
        return false;
    int code = 0;
    if (!readNumber(fields[1], -32768, 32767, &code))
        return false;
    const QChar unit(char16_t(code < 0 ? code + 65536 : code));
    if (unit.isSurrogate())
        return false;
    *character = QString(unit);
    return true;
}

bool parseAnswer(const QList<QByteArray> &fields, HistoryFile::Answer *answer)
{
    if (fields.size() != 5 || (fields[2] != "r" && fields[2] != "m"))
        return false;
    if (!readMomentAndCharacter(fields, &answer->at, &answer->character))
        return false;
    answer->right = fields[2] == "r";
    return readNumber(fields[3], 0, 24 * 3600 * 1000, &answer->milliseconds)
            && readNumber(fields[4], 1, 5, &answer->box);
}

bool parseTracing(const QList<QByteArray> &fields, HistoryFile::Tracing *tracing)
{
    using HistoryFile::Tracing;
    if (fields.size() != 6 || fields[2] != "t")
        return false;
    return readMomentAndCharacter(fields, &tracing->at, &tracing->character)
            && readNumber(fields[3], 1, Tracing::MostStrokes, &tracing->strokes)
            && readNumber(fields[4], 0, tracing->strokes, &tracing->shown)
            && readNumber(fields[5], 0, Tracing::MostMisses, &tracing->misses);
}

QByteArray codeOf(const QString &character)
{
    const int unit = character.isEmpty() ? 0 : character.at(0).unicode();
    return QByteArray::number(unit > 32767 ? unit - 65536 : unit);
}

#ifndef Q_OS_WIN
// One write of the whole text, unless the system cuts it; then the rest follows.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
#endif

}

QByteArray HistoryFile::formatLine(const Answer &answer)
{
    return answer.at.toString(timeFormat).toLatin1() + ' ' + codeOf(answer.character) + ' '
            + (answer.right ? "r " : "m ") + QByteArray::number(answer.milliseconds) + ' '
            + QByteArray::number(answer.box) + '\n';
}

QByteArray HistoryFile::formatLine(const Tracing &tracing)
{
    return tracing.at.toString(timeFormat).toLatin1() + ' ' + codeOf(tracing.character) + " t "
            + QByteArray::number(tracing.strokes) + ' ' + QByteArray::number(tracing.shown) + ' '
            + QByteArray::number(tracing.misses) + '\n';
}

HistoryFile::ParseResult HistoryFile::parse(const QByteArray &bytes)
{
    ParseResult result;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The last line without its line feed was cut off by a kill: it is neither kind.
        if (n == lines.size() - 1) {
            ++result.skipped;
            continue;
        }
        const QList<QByteArray> fields = line.simplified().split(' ');
        Answer answer;
        Tracing tracing;
        if (parseAnswer(fields, &answer))
            result.answers.append(answer);
        else if (parseTracing(fields, &tracing))
            result.tracings.append(tracing);
        else
            ++result.skipped;
    }
    return result;
}

namespace {

// One write of the whole line, after the file's first note when it is new, on a line of its own
// after a torn one.
QString appendLine(const QString &path, QByteArray bytes)
{
    if (const QString why = DataFolder::refusal(path); !why.isEmpty())
        return why;
#ifdef Q_OS_WIN
    QFile file(path);
    const bool fresh = !file.exists();
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return file.errorString();
    if (fresh)
        bytes.prepend(header);
    else if (file.size() > 0 && file.seek(file.size() - 1) && file.read(1) != "\n")
        bytes.prepend('\n');
    file.seek(file.size());
    if (file.write(bytes) != bytes.size() || !file.flush())
        return file.errorString();
    return {};
#else
    // O_NOFOLLOW: a link put in the file's place after the check is still not followed.
    const int fd
            = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last = '\n';
    if (size == 0)
        bytes.prepend(header);
    else if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n')
        bytes.prepend('\n'); // after a torn line, a line of its own
    const bool written = writeAll(fd, bytes);
    const int error = errno;
    ::close(fd);
    if (!written)
        return error == ENOSPC ? u"磁盘已满，请先腾出一些空间。"_s : QString::fromLocal8Bit(std::strerror(error));
    return {};
#endif
}

}

QString HistoryFile::append(const QString &path, const Answer &answer)
{
    return appendLine(path, formatLine(answer));
}

QString HistoryFile::append(const QString &path, const Tracing &tracing)
{
    return appendLine(path, formatLine(tracing));
}

HistoryFile::ReadResult HistoryFile::read(const QString &path)
{
    if (QFileInfo(path).isSymLink())
        return {{}, {}, 0, u"%1 is a link"_s.arg(path)};
    const SaveFile::ReadResult file = SaveFile::read(path, MaxHistoryBytes);
    switch (file.refusal) {
    case SaveFile::Refusal::None: break;
    case SaveFile::Refusal::Missing: return {};
    case SaveFile::Refusal::NotRegular: return {{}, {}, 0, u"%1 is not a regular file"_s.arg(path)};
    case SaveFile::Refusal::TooLarge:
        return {{}, {}, 0, u"%1 is larger than %2 bytes"_s.arg(path).arg(MaxHistoryBytes)};
    case SaveFile::Refusal::Unreadable: return {{}, {}, 0, file.why};
    }
    ParseResult parsed = parse(file.bytes);
    return {parsed.answers, parsed.tracings, parsed.skipped, {}};
}
