// The floor for start-up and memory: a bare Qt Widgets program that shows one label with a
// CJK glyph, reports when it has been painted and how much memory it took, and quits.
#include "measure.h"

#include <QApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    Measure::report("main", Measure::nowNs());
    QApplication app(argc, argv);
    QLabel label(u"中"_s);
    Measure::afterFirstPaint("", [](QWidget *) {
        Measure::report("painted", Measure::nowNs());
        Measure::report("peak-kib", Measure::peakMemoryKiB());
        Measure::report("anon-kib", Measure::anonymousMemoryKiB());
        QApplication::quit();
    });
    label.show();
    return app.exec();
}
