// Which characters of a pasted text a bulk add appends, and which it skips and why.
#include "maintenance/bulkadd.h"

#include <QTest>

#include <map>

using namespace Qt::StringLiterals;
using BulkAdd::Reason;

namespace {

// Skipped characters as "text reason" for readable tables.
QStringList described(const QList<BulkAdd::Skipped> &skipped)
{
    static const std::map<Reason, QString> names{
            {Reason::AlreadyThere, u"there"_s}, {Reason::NotOneUnit, u"wide"_s}, {Reason::NotAFileName, u"unsafe"_s}};
    QStringList result;
    for (const BulkAdd::Skipped &s : skipped)
        result << s.text + u' ' + names.at(s.reason);
    return result;
}

}

class TestBulkAdd : public QObject
{
    Q_OBJECT

private slots:
    void plan_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("skipped");
        const QStringList none;
        QTest::newRow("order of the text kept")
                << none << u"三一二"_s << QStringList{u"三"_s, u"一"_s, u"二"_s} << none;
        QTest::newRow("spaces and line breaks only separate")
                << none << u" 人\t口\r\n手　大 "_s << QStringList{u"人"_s, u"口"_s, u"手"_s, u"大"_s} << none;
        QTest::newRow("in the list, and twice in the text")
                << QStringList{u"一"_s} << u"一二二一"_s << QStringList{u"二"_s}
                << QStringList{u"一 there"_s, u"二 there"_s};
        QTest::newRow("beyond U+FFFF and half a pair")
                << none << QString(u"𠀀中"_s + QChar(0xDC00)) << QStringList{u"中"_s}
                << QStringList{u"𠀀 wide"_s, QString(QChar(0xDC00) + u" wide"_s)};
        QTest::newRow("names that cannot be files")
                << none << QString(u"a/b\\."_s + QChar(1)) << QStringList{u"a"_s, u"b"_s}
                << QStringList{u"/ unsafe"_s, u"\\ unsafe"_s, u". unsafe"_s, QString(QChar(1) + u" unsafe"_s)};
        QTest::newRow("* and ? are ordinary names") << none << u"*?"_s << QStringList{u"*"_s, u"?"_s} << none;
        QTest::newRow("punctuation and letters are entries")
                << none << u"一、a"_s << QStringList{u"一"_s, u"、"_s, u"a"_s} << none;
        QTest::newRow("nothing") << QStringList{u"一"_s} << QString() << none << none;
    }

    void plan()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QFETCH(QStringList, added);
        QFETCH(QStringList, skipped);
        const BulkAdd::Plan plan = BulkAdd::plan(text, list);
        QCOMPARE(plan.characters, added);
        QCOMPARE(described(plan.skipped), skipped);
    }
};

QTEST_APPLESS_MAIN(TestBulkAdd)
#include "tst_bulkadd.moc"
