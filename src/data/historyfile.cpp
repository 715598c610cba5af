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

constexpr char header[] = "# Tolvani history: time code r|m milliseconds box\n";
const QString timeFormat = u"yyyy-MM-dd'T'HH:mm:ss"_s;

bool readNumber(const QByteArray &text, int low, int high, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && !text.startsWith('+') && *value >= low && *value <= high;
}

bool parseLine(const QList<QByteArray> &fields, HistoryFile::Answer *answer)
{
    if (fields.size() != 5)
        return false;
    // Local time, to the second, as written: no offset, and no time a clock change skips.
    const QString time = QString::fromLatin1(fields[0]);
    answer->at = QDateTime::fromString(time, timeFormat);
    if (!answer->at.isValid() || answer->at.toString(timeFormat) != time)
        return false;
    int code = 0;
    if (!readNumber(fields[1], -32768, 32767, &code))
        return false;
    const QChar unit(char16_t(code < 0 ? code + 65536 : code));
    if (unit.isSurrogate())
        return false;
    answer->character = QString(unit);
    if (fields[2] != "r" && fields[2] != "m")
        return false;
    answer->right = fields[2] == "r";
    return readNumber(fields[3], 0, 24 * 3600 * 1000, &answer->milliseconds)
            && readNumber(fields[4], 1, 5, &answer->box);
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
    const int unit = answer.character.isEmpty() ? 0 : answer.character.at(0).unicode();
    return answer.at.toString(timeFormat).toLatin1() + ' ' + QByteArray::number(unit > 32767 ? unit - 65536 : unit)
            + ' ' + (answer.right ? "r " : "m ") + QByteArray::number(answer.milliseconds) + ' '
            + QByteArray::number(answer.box) + '\n';
}

HistoryFile::ParseResult HistoryFile::parse(const QByteArray &bytes)
{
    ParseResult result;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The last line without its line feed was cut off by a kill: it is not an answer.
        Answer answer;
        if (n == lines.size() - 1 || !parseLine(line.simplified().split(' '), &answer))
            ++result.skipped;
        else
            result.answers.append(answer);
    }
    return result;
}

QString HistoryFile::append(const QString &path, const Answer &answer)
{
    if (const QString why = DataFolder::refusal(path); !why.isEmpty())
        return why;
    QByteArray bytes = formatLine(answer);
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

HistoryFile::ReadResult HistoryFile::read(const QString &path)
{
    if (QFileInfo(path).isSymLink())
        return {{}, 0, u"%1 is a link"_s.arg(path)};
    const SaveFile::ReadResult file = SaveFile::read(path, MaxHistoryBytes);
    switch (file.refusal) {
    case SaveFile::Refusal::None: break;
    case SaveFile::Refusal::Missing: return {};
    case SaveFile::Refusal::NotRegular: return {{}, 0, u"%1 is not a regular file"_s.arg(path)};
    case SaveFile::Refusal::TooLarge: return {{}, 0, u"%1 is larger than %2 bytes"_s.arg(path).arg(MaxHistoryBytes)};
    case SaveFile::Refusal::Unreadable: return {{}, 0, file.why};
    }
    ParseResult parsed = parse(file.bytes);
    return {parsed.answers, parsed.skipped, {}};
}
