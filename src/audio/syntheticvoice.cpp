#include "audio/syntheticvoice.h"
#include "audio/takeprocessor.h"
#include "data/lazylibrary.h"
#include "data/pinyintable.h"
#include "data/readingchoices.h"
#include "data/soundlibrary.h"
#include "data/wavefile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <espeak-ng/espeak_ng.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr char voiceName[] = "cmn-latn-pinyin";
constexpr int wordsPerMinute = 120; // slower than espeak's 175, for small ears, as the prepared recordings

// espeak-ng, opened by the first voice started.
struct EspeakNg
{
#ifdef Q_OS_WIN
    LazyLibrary library{u"libespeak-ng"_s, 1};
#else
    LazyLibrary library{u"espeak-ng"_s, 1};
#endif
    LAZY_FUNCTION(library, espeak_Info);
    LAZY_FUNCTION(library, espeak_ListVoices);
    LAZY_FUNCTION(library, espeak_SetSynthCallback);
    LAZY_FUNCTION(library, espeak_TextToPhonemes);
    LAZY_FUNCTION(library, espeak_ng_ClearErrorContext);
    LAZY_FUNCTION(library, espeak_ng_GetSampleRate);
    LAZY_FUNCTION(library, espeak_ng_GetStatusCodeMessage);
    LAZY_FUNCTION(library, espeak_ng_Initialize);
    LAZY_FUNCTION(library, espeak_ng_InitializeOutput);
    LAZY_FUNCTION(library, espeak_ng_InitializePath);
    LAZY_FUNCTION(library, espeak_ng_SetParameter);
    LAZY_FUNCTION(library, espeak_ng_SetVoiceByName);
    LAZY_FUNCTION(library, espeak_ng_Synthesize);
};

// Every call but the first comes after the library was found usable.
EspeakNg &espeak()
{
    static EspeakNg library;
    return library;
}

QString folderInUse; // the data folder espeak-ng was started with; empty before the first start
QString folderForTesting;

QString message(espeak_ng_STATUS status)
{
    char text[512] = {};
    espeak().espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// Whether the data folder holds the voice (its file is sit/cmn-Latn-pinyin).
bool hasVoice()
{
    for (const espeak_VOICE **voice = espeak().espeak_ListVoices(nullptr); voice && *voice; ++voice) {
        if ((*voice)->identifier
            && QString::fromLatin1((*voice)->identifier).endsWith(QLatin1StringView(voiceName), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int collect(short *samples, int count, espeak_EVENT *events)
{
    auto *out = static_cast<std::vector<short> *>(events ? events->user_data : nullptr);
    if (out && samples && count > 0)
        out->insert(out->end(), samples, samples + count);
    return 0; // go on
}

// Starts espeak-ng on the folder (once per folder) with the Mandarin voice; an empty text on success.
QString start(const QString &folder)
{
    if (folder == folderInUse)
        return {};
    if (!espeak().library.usable()) {
        qWarning().noquote() << u"tolvani: no espeak-ng (%1)"_s.arg(espeak().library.problem());
        return QCoreApplication::translate("SyntheticVoice", "合成语音无法启动（%1）：找不到能用的 espeak-ng 库。")
                .arg(QString::fromLatin1(voiceName));
    }
    if (!QFileInfo(folder + u"/phondata"_s).isFile())
        return QCoreApplication::translate("SyntheticVoice", "找不到合成语音的数据（%1）：请安装 espeak-ng-data。")
                .arg(folder);
    folderInUse.clear(); // from here until it succeeds, espeak-ng holds no usable voice
    const QByteArray path = QFile::encodeName(folder);
    espeak().espeak_ng_InitializePath(path.constData());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak().espeak_ng_Initialize(&context);
    espeak().espeak_ng_ClearErrorContext(&context);
    if (status == ENS_OK)
        status = espeak().espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    if (status == ENS_OK && !hasVoice())
        status = ENS_VOICE_NOT_FOUND; // asked by name, espeak-ng may keep the voice it had
    if (status == ENS_OK)
        status = espeak().espeak_ng_SetVoiceByName(voiceName);
    if (status != ENS_OK) {
        // espeak-ng's own message is English: the log has it, the parent a sentence of their own.
        qWarning().noquote() << u"tolvani: espeak-ng: %1"_s.arg(message(status));
        const QString why = status == ENS_VOICE_NOT_FOUND
                ? QCoreApplication::translate("SyntheticVoice", "数据里没有这个声音。")
                : QCoreApplication::translate("SyntheticVoice", "espeak-ng 报告了错误（错误号 %1）。")
                          .arg(QString::number(uint(status), 16));
        return QCoreApplication::translate("SyntheticVoice", "合成语音无法启动（%1，%2）：%3")
                .arg(folder, QString::fromLatin1(voiceName), why);
    }
    espeak().espeak_ng_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak().espeak_SetSynthCallback(collect);
    folderInUse = folder;
    return {};
}

// The spoken character gets what a parent's take gets before it is kept: trimmed to its voice
// and levelled to the same loudness. The checks for a bad take are for microphones: a light
// neutral-tone syllable (们 men) can fall under the shortest voice they accept, and is then kept
// as the synthesiser spoke it.
Sound asTake(const Sound &spoken)
{
    const TakeProcessor::Result take = TakeProcessor::process(spoken);
    return take.verdict == TakeProcessor::Verdict::Ok ? take.sound : spoken;
}

}

// Its environment variable, then its built-in path.
QString SyntheticVoice::libraryDataFolder()
{
    if (!espeak().library.usable())
        return {};
    espeak().espeak_ng_InitializePath(nullptr);
    const char *home = nullptr;
    espeak().espeak_Info(&home);
    const QString folder = home ? QString::fromLocal8Bit(home) : QString();
    if (!folderInUse.isEmpty()) // the voice in use goes on reading its own folder
        espeak().espeak_ng_InitializePath(QFile::encodeName(folderInUse).constData());
    return folder;
}

void SyntheticVoice::setDataFolderForTesting(const QString &folder)
{
    folderForTesting = folder;
}

SyntheticVoice::SyntheticVoice(const QString &dataFolder)
    : m_error(start(!dataFolder.isEmpty()                 ? dataFolder
                            : !folderForTesting.isEmpty() ? folderForTesting
                                                          : libraryDataFolder()))
{}

Sound SyntheticVoice::speak(const QString &text)
{
    if (!isReady() || text.trimmed().isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    std::vector<short> samples;
    const espeak_ng_STATUS status = espeak().espeak_ng_Synthesize(
            utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
    if (status != ENS_OK || samples.empty())
        return {};
    Sound sound{{SampleKind::S16, espeak().espeak_ng_GetSampleRate(), 1}, {}};
    sound.data = QByteArray(reinterpret_cast<const char *>(samples.data()), qsizetype(samples.size() * sizeof(short)));
    return sound;
}

QString SyntheticVoice::phonemes(const QString &text)
{
    if (!isReady())
        return {};
    const QByteArray utf8 = text.toUtf8();
    const void *rest = utf8.constData();
    QString result;
    while (rest) {
        const char *clause = espeak().espeak_TextToPhonemes(&rest, espeakCHARS_UTF8, 0);
        if (!clause)
            break;
        result += QString::fromUtf8(clause);
    }
    return result;
}

QString SyntheticVoice::record(const QString &character, const QString &path)
{
    if (!isReady())
        return m_error;
    // The reading the program shows, spoken with its tone as a number: handed the character
    // itself, espeak-ng reads about one common character in a hundred otherwise (朵 without a tone).
    const QString reading = PinyinTable::numbered(ReadingChoices::shown(character));
    const Sound sound = asTake(speak(reading.isEmpty() ? character : reading));
    if (sound.isEmpty())
        return QCoreApplication::translate("SyntheticVoice", "合成语音读不出“%1”。").arg(character);
    if (!WaveFile::write(path, sound, SoundLibrary::syntheticMark()))
        return QCoreApplication::translate("SyntheticVoice", "无法写入声音文件 %1。").arg(path);
    return {};
}
