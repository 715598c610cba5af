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
// Program directory + "/sound/shengmu/" + initial + "1.wav".
QString initialPath(const QString &initial);
// Program directory + "/sound/yunmu/" + final + "1.wav".
QString finalPath(const QString &final);
// Program directory + "/sound/game/" + name + ".wav": the listening game's own sounds.
QString gamePath(const QString &name);

// The path, taken literally (* and ? are ordinary characters), names an existing regular file
// that is not hidden.
bool exists(const QString &path);

// Removes exactly the one file the path names; false when nothing was removed.
bool remove(const QString &path);

// A character's recording deleted from the working list is moved aside, into a hidden folder
// of the library, until the list is saved: its own path then names no file, yet a cancel can
// still bring it back. When aside already holds one for that character (the one that belonged
// to the saved list), the newer recording is simply removed. False when the recording is still
// in place.
bool putAside(const QString &character);

// Settles what lies aside against the list as it is now saved: a recording whose character is
// in the list and has no recording in place goes back; every other one is removed for good.
void settleAside(const QStringList &savedList);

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
