#pragma once
#include "backup/restore.h"
#include "data/voices.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A lesson pack: characters with their recordings, the recordings of their example words and
// the readings chosen for them, to hand to another family. It is a backup holding only those (the
// list of the pack's characters, Tolvani.readings, sound/<character>.wav,
// sound/<character>.word.wav, the other voices sound/<character>.v<n>.wav with Tolvani.voices
// naming them), written by Backup::write and read with the restore's checks, so a pack is refused
// for every reason a backup is, and for any member that is not one of those kinds: a pack never
// carries a child's memory, history, the children or the settings.
// Importing merges: characters not yet in the list are appended in the pack's order with their
// recordings and readings; a character already there keeps the family's recording and reading,
// and each of the pack's recordings of it that the family does not hold yet (the same bytes)
// becomes another voice of it, under the pack's name for that voice (its first voice unnamed:
// 课程包); a word recording comes in only where the family has none. Every file the import adds or
// replaces is first written whole into a staging folder of its own inside the data folder, which
// is then marked; only after the mark are the files moved into place, the list last. A kill
// before the mark leaves the family's files as they were (recover() removes the staging folder),
// a kill after it leaves an import that recover() finishes: as before or as after, never a mix.
// Before anything is staged, every place the import fills is checked (a regular file or free,
// no link on the way, a folder it may write in): one it may not write refuses the whole import,
// so a mark is only written for an import that can be finished.
namespace Pack {

struct Written
{
    QString error; // empty on success, else why not, in the parent's words
    int characters = 0;
    int recordings = 0;
    int words = 0; // recordings of example words
    bool ok() const { return error.isEmpty(); }
};

// Writes the characters `chosen` of the list (the whole list when empty), in the list's order,
// from the data folder `root` (the program directory when empty) into `archive`.
Written write(const QString &archive, const QStringList &chosen = {}, const QString &root = {});

// What an import would do, read from the whole pack before anything is written.
struct Plan
{
    QString refusal;               // empty when the pack may be imported; else why not
    QStringList added;             // characters the list does not hold yet, in the pack's order
    QStringList kept;              // characters already in the list: the family's recording stays
    QStringList withRecording;     // of `added`, those the pack brings a recording for
    QMap<QChar, QString> readings; // of `added`, the readings chosen in the pack
    QStringList withWord;          // the pack's word recordings of characters the family has none for
    QMap<QString, QString> voices; // the pack's recordings that become family voices: member → place
    bool voiceNames = false;       // whether Tolvani.voices changes, to `voiceBook`
    Voices::Book voiceBook;
    bool ok() const { return refusal.isEmpty(); }
    bool changesNothing() const { return added.isEmpty() && withWord.isEmpty() && voices.isEmpty() && !voiceNames; }
    // What the parent is shown before importing, and told after.
    QString summary() const;
};

Plan inspect(const QString &archive, const QString &root = {}, const Restore::Limits &limits = {});
// The same for a pack in memory, against a list of `family` (the fuzzer's way in).
Plan inspectBytes(const QByteArray &bytes, const QStringList &family, const Restore::Limits &limits = {});

struct Imported
{
    QString error; // empty on success
    Plan plan;     // what was added
    bool ok() const { return error.isEmpty(); }
};

// Merges the pack into the data folder `root` (the program directory when empty).
Imported import(const QString &archive, const QString &root = {}, const Restore::Limits &limits = {});

// Settles what an import cut short left in `root` (the program directory when empty): finishes it
// when it was marked, else removes what it staged. A marked import whose rest can never be moved
// in (a place of it is a link or no regular file now) is given up: what it moved in stays, the
// rest is removed and the text says so, once. Empty on success, else what the parent is told.
// Called at every start beside Restore::recover(), and by import() before it begins.
QString recover(const QString &root = {});

// Tests stop an import or a recovery at its step number `step` as a kill would (that step and
// every later one is never taken; none: -1). The staging folder made, every file staged, the mark,
// every file moved in and the staging folder removed are one step each.
void stopAtStepForTesting(int step);
int stepsForTesting();

}
