#pragma once
#include "backup/restore.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A lesson pack: characters with their recordings and the readings chosen for them, to hand to
// another family. It is a backup holding only those (the list of the pack's characters, the
// readings file, a recording a character in the sound library), written by Backup::write and read with the restore's
// checks, so a pack is refused for every reason a backup is, and for any member that is not one
// of those three kinds: a pack never carries a child's memory, history, the children or the
// settings. Importing merges: characters not yet in the list are appended in the pack's order
// with their recordings and readings; a character already there keeps the family's recording
// and reading. New recordings are written first, each beside its place under the save's mark
// and then renamed in; the readings and last the list are saved whole, so the list never names a
// recording that is not in place. A kill before the list is saved leaves the list as it was
// (the recordings put in place by then are recordings the list does not name, and the next
// import of the same pack uses them).
namespace Pack {

struct Written
{
    QString error; // empty on success, else why not, in the parent's words
    int characters = 0;
    int recordings = 0;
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
    bool ok() const { return refusal.isEmpty(); }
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

// Tests stop an import at its step number `step` as a kill would (that step and every later one
// is never taken; none: -1). Every recording written, renamed, and each file saved is one step.
void stopAtStepForTesting(int step);
int stepsForTesting();

}
