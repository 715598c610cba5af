#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What a backup holds, written as its last member: the program's version, when it was made,
// counts for the parent's preview, and each member's size and SHA-256, so that a restore can
// tell a whole archive from a damaged or altered one. Plain text, one fact a line:
//     tolvani-backup 1
//     version 1.0.0
//     date 2026-12-13T12:00:00Z
//     characters 20
//     recordings 20
//     children 1
//     kind pack                (a lesson pack, Pack: merged into a list, never restored)
//     member <sha256 hex> <size> <path relative to the data folder>
struct Manifest
{
    struct Member
    {
        QString path;
        qint64 size = 0;
        QByteArray sha256; // hex
    };

    QString version;
    QDateTime date;
    int characters = 0;
    int recordings = 0; // characters' recordings, not the prepared pinyin and game sounds
    int children = 0;   // children whose memory the backup holds
    bool pack = false;  // a lesson pack, not a family's backup
    QList<Member> members;

    QByteArray format() const;
    // False when the text is not a manifest this program wrote (or one it can read).
    static bool parse(const QByteArray &text, Manifest *manifest);
};
