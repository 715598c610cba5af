#pragma once
#include <QString>
#include <QStringList>

// The sound library beside the program: one recording a character, prepared recordings of the
// pinyin initials and finals. Every name is built from the text trimmed of leading and trailing
// spaces. A text that cannot be part of a file name (a path separator, a control character, a
// lone surrogate, "." or "..", or nothing at all) has no path: the empty path names no file, exists() is false for
// it, remove() removes nothing and playing it is silent.
namespace SoundLibrary {

// The text without leading and trailing spaces (spaces only, as typed or shown on a caption).
QString trimmed(const QString &text);

// Whether the trimmed text can be used inside a file name.
bool isUsableName(const QString &text);

// Program directory + "/sound/" + character + ".wav".
QString characterPath(const QString &character);
// Program directory + "/sound/" + character + ".word.wav": the parent's recording of an example
// word of the character (小猫 for 猫), beside the character's own. The list keeps one UTF-16 code
// unit a character, so no character's recording is ever named like it; the readers of the
// library take it as any recording (a backup carries it, a restore checks its header, a new take
// of it is recorded under the hidden name of any new take).
QString wordPath(const QString &character);
// Whether a file name of the library (no folder) is that of a word recording.
bool isWordFileName(const QString &fileName);
// Program directory + "/sound/shengmu/" + initial + "1.wav".
QString initialPath(const QString &initial);
// Program directory + "/sound/yunmu/" + final + "1.wav".
QString finalPath(const QString &final);
// Program directory + "/sound/game/" + name + ".wav": the listening game's own sounds.
QString gamePath(const QString &name);

// The path, taken literally (* and ? are ordinary characters), names an existing regular file
// that is not hidden.
bool exists(const QString &path);

// Removes exactly the one file the path names; false when nothing was removed. Like every
// change below, only a regular file inside the data folder reached without a link
// (DataFolder's rule).
bool remove(const QString &path);

// A character's recording deleted from the working list is moved aside, into a hidden folder
// of the library, until the list is saved: its own path then names no file, yet a cancel can
// still bring it back. When aside already holds one for that character (the one that belonged
// to the saved list), the newer recording is simply removed. False when the recording is still
// in place.
bool putAside(const QString &character);

enum class Settle {
    AfterSave,   // the list was just saved from the recordings in place
    WithoutSave, // the saved list stands (a window closed without saving, a start)
};

// Makes the library agree with the saved list, the one rule for a save, a close and a start:
//  - a recording in place is never moved or deleted here, whether the list names its character
//    or not: a parent may have copied it in, edited the list by hand or put an older list back;
//  - a take the program left unfinished (a new take of an entry, ".<character>.wav.new", or a
//    save's temporary file, "<character>.wav.tolvani-save-…") is moved aside, never deleted;
//  - a recording aside goes back to its place when the place is free, whether the list names its
//    character or not, unless this save deleted it: `deletedHere` are the characters whose
//    recordings the window that saves put aside itself, and only those are removed after a save
//    (when the list no longer names them, or names them with a new recording in place);
//  - one aside whose place holds another stays aside, except that without a save the one aside
//    wins for a character the list names (a character deleted, added again with a new take,
//    then the window closed).
// Returns a notice for the parent when the hidden folder was something else (a link, a file)
// and was set aside unopened; empty otherwise.
QString settle(const QStringList &savedList, Settle how, const QStringList &deletedHere = {});

// The characters whose recordings lie in the library while the list does not name them, in the
// order of their file names: a character of one UTF-16 code unit (what the list file keeps)
// with a regular, visible file "<character>.wav".
QStringList unnamedRecordings(const QStringList &list);

// The characters whose recordings lie aside now.
QStringList asideCharacters();

// The character's recording lies aside (deleted, or a take never saved).
bool hasAside(const QString &character);

// Sets aside whatever stands in the place of the hidden folder without being a real folder (a
// link, a file), never following it; a notice for the parent when it did, empty otherwise.
QString readyAside();

// Puts the file at from in the place of the file at to, by a rename: to names the old file
// until the moment it names the new one. False (and nothing changed) on failure.
bool replace(const QString &from, const QString &to);

// Puts the character's recording that lies aside back in its place, if its place is free.
// False when there is none to take back.
bool takeBack(const QString &character);

// A recording made by the synthetic voice carries this comment in its wave file, so that the
// parent can tell which characters still wait for a real voice.
QString syntheticMark();
bool isSynthetic(const QString &path);

}
