// The floors for start-up and memory: a bare Qt Widgets program that shows one label with a CJK
// glyph, reports when it has been painted and how much memory it took, and quits. Given `song`, it
// shows the splash's texts instead, in the Song face the splash uses (Noto Serif CJK SC, regular
// for the window's own 9 points and bold for the captions), the plain way: one label each.
#include "measure.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

struct Caption
{
    QString text;
    qreal points;
    bool bold;
};

QWidget *songWindow()
{
    const QString product = QString::fromUtf8(BARE_PRODUCT), company = QString::fromUtf8(BARE_COMPANY);
    const Caption captions[] = {
            {company, 18, true},         {product, 32.25, true}, {u"应用于Win98/Win2000等操作系统"_s, 12, true},
            {u"版本 1.0.0"_s, 12, true}, {company, 9, false},
    };
    auto *window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    for (const Caption &c : captions) {
        QFont font(u"Noto Serif CJK SC"_s);
        font.setPointSizeF(c.points);
        font.setBold(c.bold);
        auto *label = new QLabel(c.text, window);
        label->setFont(font);
        layout->addWidget(label);
    }
    return window;
}

}

int main(int argc, char *argv[])
{
    Measure::report("main", Measure::nowNs());
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window(argc > 1 && argv[1] == "song"_ba ? songWindow() : new QLabel(u"中"_s));
    Measure::afterFirstPaint("", [](QWidget *) {
        Measure::report("painted", Measure::nowNs());
        Measure::report("peak-kib", Measure::peakMemoryKiB());
        Measure::report("anon-kib", Measure::anonymousMemoryKiB());
        QApplication::quit();
    });
    window->show();
    return app.exec();
}
