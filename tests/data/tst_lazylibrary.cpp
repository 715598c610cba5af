#include "data/lazylibrary.h"

#include <QTest>

#include <sndfile.h>

using namespace Qt::StringLiterals;

// A library opened at its first use: usable only when the library and every function asked for
// are there, and a missing one is a reason, never a crash.
class TestLazyLibrary : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatIsThere();
    void missing_data();
    void missing();
};

struct Sndfile
{
    LazyLibrary library{u"sndfile"_s, 1};
    LAZY_FUNCTION(library, sf_version_string);
};

void TestLazyLibrary::findsWhatIsThere()
{
    Sndfile sndfile;
    QVERIFY2(sndfile.library.usable(), qPrintable(sndfile.library.problem()));
    QVERIFY(sndfile.library.problem().isEmpty());
    QVERIFY(QByteArray(sndfile.sf_version_string()).startsWith("libsndfile"));
}

void TestLazyLibrary::missing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QString>("named"); // what the reason must name

    QTest::newRow("no such library") << u"tolvani-no-such-library"_s << QByteArray("sf_version_string")
                                     << u"tolvani-no-such-library"_s;
    QTest::newRow("no such function") << u"sndfile"_s << QByteArray("sf_no_such_function") << u"sf_no_such_function"_s;
}

void TestLazyLibrary::missing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, function);
    QFETCH(QString, named);

    LazyLibrary library(name, 1);
    QVERIFY(!library.function<decltype(&sf_version_string)>(function.constData()));
    QVERIFY(!library.usable());
    QVERIFY2(library.problem().contains(named), qPrintable(library.problem()));
}

QTEST_GUILESS_MAIN(TestLazyLibrary)
#include "tst_lazylibrary.moc"
