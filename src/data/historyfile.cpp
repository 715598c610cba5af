#include "data/historyfile.h"
#include "data/datafiles.h"
#include "data/datafolder.h"
#include "data/linefile.h"
#include "data/savefile.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Years of answers: a line is about 30 bytes, a busy day a few hundred answers.
constexpr qint64 MaxHistoryBytes = DataFiles::entry(DataFiles::Role::History).mostBytes;

constexpr char header[] = "# Tolvani history: time code r|m milliseconds box, or time code t strokes shown misses\n";
const QString timeFormat = u"yyyy-MM-dd'T'HH:mm:ss"_s;

// At most this many fields are looked at: a line of either kind has five or six.
constexpr int MostFields = 7;

// A line's fields, split at runs of white space; more than MostFields count as MostFields + 1.
struct Fields
{
    std::array<QByteArrayView, MostFields> at;
    int size = 0;
    QByteArrayView operator[](int n) const { return at[size_t(n)]; }
};

Fields split(QByteArrayView line)
{
    Fields fields;
    qsizetype n = 0;
    while (n < line.size()) {
        while (n < line.size() && std::isspace(static_cast<unsigned char>(line[n])))
            ++n;
        const qsizetype start = n;
        while (n < line.size() && !std::isspace(static_cast<unsigned char>(line[n])))
            ++n;
        if (n == start)
            break;
        if (fields.size == MostFields) {
            ++fields.size;
            break;
        }
        fields.at[size_t(fields.size++)] = line.sliced(start, n - start);
    }
    return fields;
}

bool readNumber(QByteArrayView text, int low, int high, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && !text.startsWith('+') && *value >= low && *value <= high;
}

// Digits at [from, from + count) of the text, as a number.
bool digits(QByteArrayView text, qsizetype from, qsizetype count, int *value)
{
    *value = 0;
    for (qsizetype n = from; n < from + count; ++n) {
        if (text[n] < '0' || text[n] > '9')
            return false;
        *value = *value * 10 + (text[n] - '0');
    }
    return true;
}

// The offset from UTC of the day's local time, when the clock does not change that day. The
// answers of a day come together: the last day asked is kept.
std::optional<int> steadyOffset(QDate date)
{
    thread_local QDate lastDay;
    thread_local std::optional<int> lastOffset;
    if (date != lastDay) {
        const QDateTime start(date, QTime(0, 0));
        const QDateTime end(date, QTime(23, 59, 59));
        const bool steady = start.isValid() && end.isValid() && start.time() == QTime(0, 0)
                && start.offsetFromUtc() == end.offsetFromUtc();
        lastDay = date;
        lastOffset = steady ? std::optional<int>(start.offsetFromUtc()) : std::nullopt;
    }
    return lastOffset;
}

// yyyy-MM-ddTHH:mm:ss exactly as written, local time, to the second: no offset, and no time a
// clock change skips.
bool readMoment(QByteArrayView text, QDateTime *at)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':'
        || !digits(text, 0, 4, &year) || !digits(text, 5, 2, &month) || !digits(text, 8, 2, &day)
        || !digits(text, 11, 2, &hour) || !digits(text, 14, 2, &minute) || !digits(text, 17, 2, &second))
        return false;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return false;
    // Asking the system for the local time's offset costs more than the rest of the line: on a
    // day with no clock change it is asked once.
    if (const std::optional<int> offset = steadyOffset(date)) {
        *at = QDateTime(date, time, Qt::OffsetFromUTC, *offset);
        return true;
    }
    *at = QDateTime(date, time);
    // A time the clock skipped comes back moved.
    return at->isValid() && at->date() == date && at->time() == time;
}

// The first two fields of either kind of line: the moment and the character.
bool readMomentAndCharacter(const Fields &fields, QDateTime *at, QString *character)
{
    if (!readMoment(fields[0], at))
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

bool parseAnswer(const Fields &fields, HistoryFile::Answer *answer)
{
    if (fields.size != 5 || (fields[2] != "r" && fields[2] != "m"))
        return false;
    if (!readMomentAndCharacter(fields, &answer->at, &answer->character))
        return false;
    answer->right = fields[2] == "r";
    return readNumber(fields[3], 0, 24 * 3600 * 1000, &answer->milliseconds)
            && readNumber(fields[4], 1, 5, &answer->box);
}

bool parseTracing(const Fields &fields, HistoryFile::Tracing *tracing)
{
    using HistoryFile::Tracing;
    if (fields.size != 6 || fields[2] != "t")
        return false;
    return readMomentAndCharacter(fields, &tracing->at, &tracing->character)
            && readNumber(fields[3], 1, Tracing::MostStrokes, &tracing->strokes)
            && readNumber(fields[4], 0, tracing->strokes, &tracing->shown)
            && readNumber(fields[5], 0, Tracing::MostMisses, &tracing->misses);
}

// What one line is to a reader.
enum class LineKind { Nothing, Answer, Tracing, Unreadable };

// One line without its line feed; `ended`: it had one. A last line without its line feed was cut
// off by a kill: it is neither kind.
LineKind readLine(QByteArrayView line, bool ended, HistoryFile::Answer *answer, HistoryFile::Tracing *tracing)
{
    const QByteArrayView text = line.trimmed();
    if (text.isEmpty() || text.startsWith('#'))
        return LineKind::Nothing;
    if (!ended)
        return LineKind::Unreadable;
    const Fields fields = split(text);
    if (parseAnswer(fields, answer))
        return LineKind::Answer;
    if (parseTracing(fields, tracing))
        return LineKind::Tracing;
    return LineKind::Unreadable;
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
    Answer answer;
    Tracing tracing;
    // No line is refused: one that cannot be read is skipped.
    LineFile::read(bytes, {}, [&](QByteArrayView line, bool ended) {
        switch (readLine(line, ended, &answer, &tracing)) {
        case LineKind::Nothing: break;
        case LineKind::Answer: result.answers.append(answer); break;
        case LineKind::Tracing: result.tracings.append(tracing); break;
        case LineKind::Unreadable: ++result.skipped; break;
        }
        return QString();
    });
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
    if (fd < 0) {
        const int error = errno;
        return SaveFile::systemReason(error, QString::fromLocal8Bit(std::strerror(error)));
    }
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
        return SaveFile::systemReason(error, QString::fromLocal8Bit(std::strerror(error)));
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

namespace {

// Why a history is not read at all, or empty when it may be: a link, no regular file, too large.
QString refusal(const QString &path, const QFileInfo &info)
{
    if (info.isSymLink())
        return LineFile::isLink(path);
    if (info.exists() && !info.isFile())
        return LineFile::notRegular(path);
    if (info.size() > MaxHistoryBytes)
        return LineFile::tooLarge(path, MaxHistoryBytes);
    return {};
}

}

HistoryFile::ReadResult HistoryFile::read(const QString &path)
{
    ReadResult result;
    const ScanResult scanned = scan(
            path, [&result](const Answer &answer) { result.answers.append(answer); },
            [&result](const Tracing &tracing) { result.tracings.append(tracing); });
    if (!scanned.error.isEmpty())
        return {{}, {}, 0, scanned.error};
    result.skipped = scanned.skipped;
    return result;
}

HistoryFile::ScanResult HistoryFile::scan(const QString &path, const std::function<void(const Answer &)> &answer,
                                          const std::function<void(const Tracing &)> &tracing)
{
    const QFileInfo info(path);
    if (const QString why = refusal(path, info); !why.isEmpty())
        return {0, why};
    if (!info.exists())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {0, LineFile::unreadable(path, file.errorString())};
    ScanResult result;
    Answer read;
    Tracing written;
    // Longer than any line of ours: what does not fit is a line no reader takes, read to its end.
    std::array<char, 256> buffer;
    qint64 total = 0;
    qint64 n = 0;
    while ((n = file.readLine(buffer.data(), qint64(buffer.size()))) > 0) {
        total += n;
        QByteArrayView line(buffer.data(), n);
        bool ended = line.endsWith('\n');
        if (!ended && n == qint64(buffer.size()) - 1) {
            const bool note = line.trimmed().startsWith('#');
            bool blank = line.trimmed().isEmpty();
            while (!ended && (n = file.readLine(buffer.data(), qint64(buffer.size()))) > 0) {
                total += n;
                const QByteArrayView rest(buffer.data(), n);
                ended = rest.endsWith('\n');
                blank = blank && rest.trimmed().isEmpty();
            }
            if (!note && !blank)
                ++result.skipped;
        } else {
            if (ended)
                line.chop(1);
            switch (readLine(line, ended, &read, &written)) {
            case LineKind::Nothing: break;
            case LineKind::Answer: answer(read); break;
            case LineKind::Tracing: tracing(written); break;
            case LineKind::Unreadable: ++result.skipped; break;
            }
        }
        // A file that grew after the look above is read no further than the limit.
        if (total > MaxHistoryBytes)
            return {0, LineFile::tooLarge(path, MaxHistoryBytes)};
    }
    if (file.error() != QFileDevice::NoError)
        return {0, LineFile::unreadable(path, file.errorString())};
    return result;
}
