// The menu of readings: a word beside each reading tells them apart (zhī 一只, zhǐ 只有); the
// reading picked is returned without its word; without the word data the readings stand alone.
#include "data/examplewords.h"
#include "widgets/readingmenu.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestReadingMenu : public QObject
{
    Q_OBJECT

    // Opens the menu of 只, reads its entries and picks the one starting with `pick`.
    static std::pair<QStringList, QString> open(const QString &pick)
    {
        QWidget parent;
        QStringList texts;
        QTimer::singleShot(0, &parent, [&texts, pick] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction *action : menu->actions())
                texts << action->text();
            for (QAction *action : menu->actions()) {
                if (action->text().startsWith(pick)) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            }
        });
        const QString picked = ReadingMenu::pick(&parent, u'只', u"zhī"_s, QPoint(50, 50));
        return {texts, picked};
    }

private slots:
    void aWordBesideEachReading_data()
    {
        QTest::addColumn<bool>("words");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("with the words") << true << QStringList{u"zhī\t一只"_s, u"zhǐ\t只有"_s};
        QTest::newRow("without") << false << QStringList{u"zhī"_s, u"zhǐ"_s};
    }
    void aWordBesideEachReading()
    {
        QFETCH(bool, words);
        QFETCH(QStringList, texts);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"words.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(u"只\t只有 zhǐ yǒu\t一只 yī zhī\n"_s.toUtf8());
        file.close();
        ExampleWords::shared().setFile(words ? file.fileName() : dir.filePath(u"none.txt"_s));
        const auto restore = qScopeGuard([] { ExampleWords::shared().setFile(ExampleWords::programFile()); });
        const auto [shown, picked] = open(u"zhǐ"_s);
        QCOMPARE(shown.mid(0, 2), texts);
        QCOMPARE(picked, u"zhǐ"_s);
    }
};

QTEST_MAIN(TestReadingMenu)
#include "tst_readingmenu.moc"
