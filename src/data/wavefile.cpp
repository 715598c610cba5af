#include "data/wavefile.h"
#include "data/lazylibrary.h"
#include "data/savefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

int SoundFormat::bytesPerSample() const
{
    switch (kind) {
    case SampleKind::U8:
    case SampleKind::S8: return 1;
    case SampleKind::S16: return 2;
    case SampleKind::S32:
    case SampleKind::F32: return 4;
    }
    return 1;
}

namespace {

// libsndfile, opened at the first wave file read or written.
struct Sndfile
{
    LazyLibrary library{u"sndfile"_s, 1};
    LAZY_FUNCTION(library, sf_open_virtual);
    LAZY_FUNCTION(library, sf_close);
    LAZY_FUNCTION(library, sf_read_raw);
    LAZY_FUNCTION(library, sf_readf_short);
    LAZY_FUNCTION(library, sf_readf_int);
    LAZY_FUNCTION(library, sf_readf_float);
    LAZY_FUNCTION(library, sf_writef_short);
    LAZY_FUNCTION(library, sf_get_string);
    LAZY_FUNCTION(library, sf_set_string);
};

// The library, or null where it cannot be used (a wave file then reads as no sound and cannot
// be written).
const Sndfile *sndfile()
{
    static Sndfile library;
    return library.library.usableOrTell("wave files") ? &library : nullptr;
}

constexpr sf_count_t ChunkFrames = 16384;

// A wave file on disk, read by libsndfile only as far as it asks.
sf_count_t diskLength(void *user)
{
    return static_cast<QFile *>(user)->size();
}

sf_count_t diskSeek(sf_count_t offset, int whence, void *user)
{
    auto *f = static_cast<QFile *>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos() : f->size();
    f->seek(std::max<sf_count_t>(0, base + offset));
    return f->pos();
}

sf_count_t diskRead(void *ptr, sf_count_t count, void *user)
{
    return std::max<sf_count_t>(0, static_cast<QFile *>(user)->read(static_cast<char *>(ptr), count));
}

sf_count_t diskWrite(const void *, sf_count_t, void *)
{
    return 0;
}
sf_count_t diskTell(void *user)
{
    return static_cast<QFile *>(user)->pos();
}

SF_VIRTUAL_IO diskIo = {diskLength, diskSeek, diskRead, diskWrite, diskTell};

// A wave file held in memory, seen by libsndfile as a file.
struct MemoryFile
{
    QByteArray bytes;
    sf_count_t position = 0;
};

sf_count_t memLength(void *user)
{
    return static_cast<MemoryFile *>(user)->bytes.size();
}

sf_count_t memSeek(sf_count_t offset, int whence, void *user)
{
    auto *f = static_cast<MemoryFile *>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->position : f->bytes.size();
    f->position = std::max<sf_count_t>(0, base + offset);
    return f->position;
}

sf_count_t memRead(void *ptr, sf_count_t count, void *user)
{
    auto *f = static_cast<MemoryFile *>(user);
    const sf_count_t n = std::clamp<sf_count_t>(f->bytes.size() - f->position, 0, count);
    std::memcpy(ptr, f->bytes.constData() + f->position, size_t(n));
    f->position += n;
    return n;
}

sf_count_t memWrite(const void *ptr, sf_count_t count, void *user)
{
    auto *f = static_cast<MemoryFile *>(user);
    const sf_count_t end = f->position + count;
    if (end > f->bytes.size())
        f->bytes.resize(qsizetype(end));
    std::memcpy(f->bytes.data() + f->position, ptr, size_t(count));
    f->position = end;
    return count;
}

sf_count_t memTell(void *user)
{
    return static_cast<MemoryFile *>(user)->position;
}

SF_VIRTUAL_IO memoryIo = {memLength, memSeek, memRead, memWrite, memTell};

SampleKind kindFor(int subformat)
{
    switch (subformat) {
    case SF_FORMAT_PCM_U8: return SampleKind::U8;
    case SF_FORMAT_PCM_S8: return SampleKind::S8;
    case SF_FORMAT_PCM_16: return SampleKind::S16;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32: return SampleKind::S32;
    default: return SampleKind::F32;
    }
}

// Reads one chunk of frames in the sound's own kind; the number of frames read.
sf_count_t readFrames(SNDFILE *file, const SoundFormat &format, char *out, sf_count_t frames)
{
    switch (format.kind) {
    case SampleKind::U8:
    case SampleKind::S8: // 8-bit data is read as it lies in the file
        return sndfile()->sf_read_raw(file, out, frames * format.channels) / format.channels;
    case SampleKind::S16: return sndfile()->sf_readf_short(file, reinterpret_cast<short *>(out), frames);
    case SampleKind::S32: return sndfile()->sf_readf_int(file, reinterpret_cast<int *>(out), frames);
    case SampleKind::F32: return sndfile()->sf_readf_float(file, reinterpret_cast<float *>(out), frames);
    }
    return 0;
}

// The sound as 16-bit samples, as a recording is written.
std::vector<short> toShorts(const Sound &sound)
{
    const qint64 count = sound.frames() * sound.format.channels;
    std::vector<short> out(static_cast<size_t>(count));
    const char *in = sound.data.constData();
    for (qint64 i = 0; i < count; ++i) {
        switch (sound.format.kind) {
        case SampleKind::U8: out[i] = short((int(quint8(in[i])) - 128) << 8); break;
        case SampleKind::S8: out[i] = short(int(qint8(in[i])) << 8); break;
        case SampleKind::S16: std::memcpy(&out[i], in + 2 * i, 2); break;
        case SampleKind::S32: {
            qint32 v;
            std::memcpy(&v, in + 4 * i, 4);
            out[i] = short(v >> 16);
            break;
        }
        case SampleKind::F32: {
            float v;
            std::memcpy(&v, in + 4 * i, 4);
            out[i] = short(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
            break;
        }
        }
    }
    return out;
}

// Whether libsndfile's look at the header promises a recording the program plays: a wave file,
// a sane format, at most the longest recording.
bool acceptable(const SF_INFO &info)
{
    const int type = info.format & SF_FORMAT_TYPEMASK;
    const bool wave = type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX || type == SF_FORMAT_RF64;
    const bool sane = info.channels >= 1 && info.channels <= 8 && info.samplerate >= 1000 && info.samplerate <= 384000;
    return wave && sane && info.frames <= sf_count_t(WaveFile::MaxSeconds) * info.samplerate;
}

// A wave file opened by libsndfile from the disk, closed when it goes. sf is null unless the
// path names a regular file (or a link to one) that libsndfile can open: a pipe would hold the
// window, a device never ends.
struct OpenWave
{
    explicit OpenWave(const QString &path)
        : file(path)
    {
        if (!path.isEmpty() && QFileInfo(path).isFile() && sndfile() && file.open(QIODevice::ReadOnly))
            sf = sndfile()->sf_open_virtual(&diskIo, SFM_READ, &info, &file);
    }
    ~OpenWave()
    {
        if (sf)
            sndfile()->sf_close(sf);
    }
    OpenWave(const OpenWave &) = delete;
    OpenWave &operator=(const OpenWave &) = delete;

    QFile file;
    SF_INFO info{};
    SNDFILE *sf = nullptr;
};

}

Sound WaveFile::read(const QString &path)
{
    const OpenWave file(path);
    if (!file.sf)
        return {};
    const SF_INFO &info = file.info;
    Sound sound;
    // The length is known from the header: a recording too long is refused before it is read,
    // and a header that understates it still gets no more than the limit read.
    const sf_count_t maxFrames = sf_count_t(WaveFile::MaxSeconds) * info.samplerate;
    if (acceptable(info)) {
        sound.format = {kindFor(info.format & SF_FORMAT_SUBMASK), info.samplerate, info.channels};
        const qsizetype chunkBytes = qsizetype(ChunkFrames) * sound.format.bytesPerFrame();
        for (sf_count_t total = 0; total <= maxFrames;) {
            const qsizetype at = sound.data.size();
            sound.data.resize(at + chunkBytes);
            const sf_count_t got = readFrames(file.sf, sound.format, sound.data.data() + at, ChunkFrames);
            sound.data.resize(at + qsizetype(std::max<sf_count_t>(got, 0)) * sound.format.bytesPerFrame());
            total += std::max<sf_count_t>(got, 0);
            if (got < ChunkFrames)
                break;
        }
        if (sound.frames() > maxFrames)
            sound.data.clear();
    }
    if (sound.isEmpty())
        return {};
    return sound;
}

bool WaveFile::readable(const QByteArray &bytes)
{
    const Sndfile *sf = sndfile();
    if (!sf)
        return false;
    MemoryFile memory{bytes, 0};
    SF_INFO info{};
    SNDFILE *file = sf->sf_open_virtual(&memoryIo, SFM_READ, &info, &memory);
    if (!file)
        return false;
    const bool playable = acceptable(info) && info.frames > 0;
    sf->sf_close(file);
    return playable;
}

bool WaveFile::write(const QString &path, const Sound &sound, const QString &comment, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const Sndfile *sf = sndfile();
    if (path.isEmpty())
        return fail(QCoreApplication::translate("WaveFile", "没有文件名"));
    if (sound.isEmpty())
        return fail(QCoreApplication::translate("WaveFile", "没有声音"));
    if (!sf)
        return fail(QCoreApplication::translate("WaveFile", "无法使用 libsndfile"));
    MemoryFile memory;
    SF_INFO info{};
    info.samplerate = sound.format.rate;
    info.channels = sound.format.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf->sf_open_virtual(&memoryIo, SFM_WRITE, &info, &memory);
    if (!file)
        return fail(QCoreApplication::translate("WaveFile", "libsndfile 无法生成声音文件"));
    if (!comment.isEmpty() && sf->sf_set_string(file, SF_STR_COMMENT, comment.toUtf8().constData()) != 0) {
        sf->sf_close(file);
        return fail(QCoreApplication::translate("WaveFile", "libsndfile 无法生成声音文件"));
    }
    const std::vector<short> samples = toShorts(sound);
    const sf_count_t frames = sound.frames();
    const bool written = sf->sf_writef_short(file, samples.data(), frames) == frames;
    if (sf->sf_close(file) != 0 || !written)
        return fail(QCoreApplication::translate("WaveFile", "libsndfile 无法生成声音文件"));

    if (const QString refused = SaveFile::write(path, memory.bytes); !refused.isEmpty())
        return fail(refused);
    return true;
}

bool WaveFile::openLibrary()
{
    return sndfile() != nullptr;
}

QString WaveFile::comment(const QString &path)
{
    const OpenWave wave(path);
    const char *text = wave.sf ? sndfile()->sf_get_string(wave.sf, SF_STR_COMMENT) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}
