#pragma once
#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <memory>
#include <optional>

// How one character is written: its strokes in order, each an outline and the median (centre
// line) the pen follows, in the stroke data's 1024-unit box with y up (900 at the top).
struct StrokeCharacter
{
    QList<QPainterPath> outlines;
    QList<QPolygonF> medians;  // one a stroke, from its first point to its last
    QList<int> radicalStrokes; // which strokes form the radical; empty when unknown

    qsizetype strokeCount() const { return outlines.size(); }
    bool isRadicalStroke(qsizetype stroke) const { return radicalStrokes.contains(int(stroke)); }
};

// The packed stroke file strokes/strokes.txt (made by packstrokes.py at build time): one line a
// character after the notice lines. The file is opened and indexed at the first look-up, never
// before; a build without the stroke data has no file, and `available()` says so, so that the
// windows hide their stroke features.
class StrokeData
{
public:
    explicit StrokeData(const QString &file);
    ~StrokeData();

    // The program's stroke file: strokes/strokes.txt in the executable's folder for a portable
    // program, in the shipped data for an installed one.
    static QString programFile();
    // The instance the windows share, on programFile(); tests point it elsewhere with setFile.
    static StrokeData &shared();
    void setFile(const QString &file);

    const QString &file() const { return path; }
    bool available() const;

    // The character's strokes; nothing when it is not in the file or its line is malformed.
    std::optional<StrokeCharacter> character(QChar character);

    // One line of the file, without its character and the tab after it.
    static std::optional<StrokeCharacter> parseLine(QByteArrayView line);

private:
    bool open();

    QString path;
    std::unique_ptr<QFile> source;
    const uchar *mapped = nullptr;
    qint64 size = 0;
    bool tried = false;
    QHash<char16_t, QByteArrayView> lines;
};
