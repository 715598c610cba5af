#pragma once
#include "data/strokedata.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Stroke data of the test's own in the place of the program's while it lives: one bar each for
// the first `count` characters; with none, no file at all (a build without stroke data).
class OwnStrokes
{
public:
    OwnStrokes(const QStringList &characters, int count)
    {
        const QString file = m_dir.filePath(u"strokes.txt"_s);
        StrokeData::shared().setFile(file);
        if (count == 0)
            return;
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        for (int i = 0; i < count; ++i)
            out.write(characters[i].toUtf8() + "\t\tM 100 400 L 900 400 L 900 360 L 100 360 Z\t100,380 900,380\n");
    }
    ~OwnStrokes() { StrokeData::shared().setFile(StrokeData::programFile()); }
    OwnStrokes(const OwnStrokes &) = delete;
    OwnStrokes &operator=(const OwnStrokes &) = delete;

private:
    QTemporaryDir m_dir;
};
