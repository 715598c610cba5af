/*
 * Walks the characters in order under a window-modal progress dialog and sorts each one into
 * restored, voiced or unvoiced; summary then turns that Result into translated lines. A deleted
 * recording is taken back before any synthesis is tried. The synthetic voice starts only at the
 * first character that needs one.
 */
#include "widgets/missingvoices.h"

#include "audio/syntheticvoice.h"
#include "data/soundlibrary.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <optional>

using namespace Qt::StringLiterals;

MissingVoices::Result MissingVoices::fill(const QStringList &characters, QWidget *parent)
{
    Result result;
    QProgressDialog progress(QCoreApplication::translate("MissingVoices", "正在用合成语音给没有录音的字录音……"),
                             QCoreApplication::translate("MissingVoices", "停止"), 0, int(characters.size()), parent);
    progress.setWindowTitle(u"Tolvani"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Created on first need, so a run where every recording exists or is restored never starts the
    // voice.
    std::optional<SyntheticVoice> voice; // started only when a character needs it
    for (const QString &character : characters) {
        // For a modal dialog, setValue processes events, so a click on stop is seen here before
        // the next character starts.
        progress.setValue(result.handled);
        if (progress.wasCanceled()) {
            result.stopped = true;
            break;
        }
        const QString path = SoundLibrary::characterPath(character);
        if (SoundLibrary::takeBack(character)) {
            result.restored.append(character);
        } else if (!path.isEmpty() && !SoundLibrary::exists(path)) {
            if (!voice)
                voice.emplace();
            if (const QString error = voice->record(character, path); error.isEmpty()) {
                result.voiced.append(character);
            } else {
                result.unvoiced.append(character);
                // Overwritten at each failure, so only the last failing character's error reaches
                // the summary.
                result.error = error;
            }
        }
        ++result.handled;
    }
    progress.setValue(int(characters.size()));
    return result;
}

QString MissingVoices::summary(const Result &result)
{
    QStringList lines;
    if (!result.voiced.isEmpty())
        lines << QCoreApplication::translate("MissingVoices",
                                             "%1 个字用合成语音录了音：%2。您有空时可以换成自己的声音。")
                         .arg(result.voiced.size())
                         .arg(result.voiced.join(u' '));
    if (!result.restored.isEmpty())
        lines << QCoreApplication::translate("MissingVoices", "%1 个字找回了删除前的录音：%2。")
                         .arg(result.restored.size())
                         .arg(result.restored.join(u' '));
    if (!result.unvoiced.isEmpty())
        lines << QCoreApplication::translate("MissingVoices", "%1 个字没有录上音：%2。\n%3")
                         .arg(result.unvoiced.size())
                         .arg(result.unvoiced.join(u' '), result.error);
    return lines.join(u'\n');
}
