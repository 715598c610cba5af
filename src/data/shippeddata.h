#pragma once
#include <QString>

// The data shipped with the program: the starter list file, the recordings of its characters
// (sound/<character>.wav) and the prepared sounds in the subfolders of sound/ (the pinyin
// initials and finals, the game's sounds).
namespace ShippedData {

// Lays the shipped data in `from` into the family's folder `to`, making it when missing;
// `listFile` is the list file's name in both.
// A file already in `to` is never overwritten. Once `to` holds a list file, the list and the
// character recordings are the family's: only prepared sounds missing from the subfolders of
// sound/ are laid, so a recording the parent deleted stays deleted. The list file is laid last,
// so a start cut short lays the rest the next time. Every file laid is writable by its owner,
// even when the shipped one is read-only.
// Returns an error text naming the folder or file that failed; empty when all is laid.
QString lay(const QString &from, const QString &to, const QString &listFile);

}
