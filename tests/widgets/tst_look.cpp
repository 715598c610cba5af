#include "widgets/look.h"

#include <QIcon>
#include <QImageReader>
#include <QTest>

// The program's pictures, read without the toolkit's image plugins, are those of its files.
class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void iconIsTheIconFile_data();
    void iconIsTheIconFile();
    void emblem();
};

void TestLook::iconIsTheIconFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16;
    QTest::newRow("32") << 32;
}

// The window icon comes from PNG renditions of icon.ico (the executable's icon on Windows): the
// two must not drift apart.
void TestLook::iconIsTheIconFile()
{
    QFETCH(int, size);
    QImage fromFile;
    QImageReader reader(QString::fromUtf8(TOLVANI_ICON_FILE));
    for (int i = 0; i < reader.imageCount() && fromFile.width() != size; ++i) {
        QVERIFY(reader.jumpToImage(i));
        fromFile = reader.read();
    }
    QCOMPARE(fromFile.size(), QSize(size, size));

    const QIcon icon = Look::programIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown, fromFile.convertToFormat(QImage::Format_ARGB32));
}

void TestLook::emblem()
{
    QCOMPARE(Look::emblem().size(), QSize(50, 100));
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
