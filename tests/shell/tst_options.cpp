// The command line as any program's: every option in one table, listed by --help and the manual
// page; --help and --version without a display; what is no option refused with status 2 before
// anything is done, never read as characters to print.
#include "shell/commandline.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using CommandLine::Command;

// Qt Test runs each slot once for every row of the data function with the same name. m_dir is one
// temporary folder shared by every executable row, serving as both HOME and working directory.
class TestOptions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Each row gives the arguments and what parse must yield: the command, the file, the character
    // words joined, the per-page setting and whether --grid was given. Rows without per-page or
    // grid expect 6 and false, the values parse's checks read when the setting is absent.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<bool>("grid");
        const QString none;
        // No arguments, --child, or the toolkit's own -platform and -session pairs all give
        // Window, and none of these is refused.
        QTest::newRow("nothing") << QStringList{} << Command::Window << none << none << 6 << false;
        QTest::newRow("child") << QStringList{u"--child"_s} << Command::Window << none << none << 6 << false;
        QTest::newRow("toolkit's own") << QStringList{u"-platform"_s, u"xcb"_s, u"-session"_s, u"abc"_s}
                                       << Command::Window << none << none << 6 << false;
        // "--backup a.tar.gz" and "--backup=a.tar.gz" give the same file, so a value may follow as
        // the next word or after "=".
        QTest::newRow("backup") << QStringList{u"--backup"_s, u"a.tar.gz"_s} << Command::Backup << u"a.tar.gz"_s << none
                                << 6 << false;
        QTest::newRow("backup=") << QStringList{u"--backup=a.tar.gz"_s} << Command::Backup << u"a.tar.gz"_s << none << 6
                                 << false;
        QTest::newRow("restore") << QStringList{u"--restore"_s, u"a.tar.gz"_s} << Command::Restore << u"a.tar.gz"_s
                                 << none << 6 << false;
        QTest::newRow("cards of the list") << QStringList{u"--print-cards"_s, u"c.pdf"_s} << Command::PrintCards
                                           << u"c.pdf"_s << none << 6 << false;
        // Settings and character words may come in any order around the command. Here 山水 and 火 are
        // collected and joined to 山水火, and --grid before the command and --per-page=12 after it
        // both land in settings.
        QTest::newRow("cards given, settings anywhere")
                << QStringList{u"--grid"_s, u"--print-cards"_s, u"c.pdf"_s, u"山水"_s, u"--per-page=12"_s, u"火"_s}
                << Command::PrintCards << u"c.pdf"_s << u"山水火"_s << 12 << true;
        QTest::newRow("per-page as two words") << QStringList{u"--print-cards"_s, u"c.pdf"_s, u"--per-page"_s, u"12"_s}
                                               << Command::PrintCards << u"c.pdf"_s << none << 12 << false;
        // After "--", the word "-" is taken as a character rather than an option, so characters
        // holds just "-".
        QTest::newRow("a character that looks like an option, after --")
                << QStringList{u"--print-cards"_s, u"c.pdf"_s, u"--"_s, u"-"_s} << Command::PrintCards << u"c.pdf"_s
                << u"-"_s << 6 << false;
        // --help becomes the command even with --backup before it and --next after it, and the
        // expected empty error shows neither is refused.
        QTest::newRow("help wins") << QStringList{u"--backup"_s, u"--help"_s, u"--next"_s} << Command::Help << none
                                   << none << 6 << false;
        QTest::newRow("version") << QStringList{u"--version"_s} << Command::Version << none << none << 6 << false;
    }
    // Each row must parse with an empty error before its fields are compared.
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Command, command);
        QFETCH(QString, file);
        QFETCH(QString, characters);
        QFETCH(int, perPage);
        QFETCH(bool, grid);
        const CommandLine::Parsed parsed = CommandLine::parse(arguments);
        QCOMPARE(parsed.error, QString());
        QCOMPARE(parsed.command, command);
        QCOMPARE(parsed.file, file);
        QCOMPARE(parsed.characters.join(QString()), characters);
        // A missing --per-page reads as "6" here, so a row expecting 6 passes whether the setting
        // is absent or given as 6.
        QCOMPARE(parsed.settings.value(u"--per-page"_s, u"6"_s).toInt(), perPage);
        // --grid is checked only for presence; its stored value is not compared.
        QCOMPARE(parsed.settings.contains(u"--grid"_s), grid);
    }

    // Each refusal names what was wrong.
    void refuse_data()
    {
        // named is text the error must contain: the offending word, or, for per-page of 7, the
        // value itself.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown after cards")
                << QStringList{u"--print-cards"_s, u"x.pdf"_s, u"--later"_s, u"20"_s} << u"--later"_s;
        QTest::newRow("next not a number")
                << QStringList{u"--print-cards"_s, u"x.pdf"_s, u"--next"_s, u"many"_s} << u"--next"_s;
        // --next is refused both with a non-number and with a number when characters are also
        // given, and each error names --next.
        QTest::newRow("next and characters")
                << QStringList{u"--print-cards"_s, u"x.pdf"_s, u"山"_s, u"--next"_s, u"3"_s} << u"--next"_s;
        QTest::newRow("unknown alone") << QStringList{u"--bogus"_s} << u"--bogus"_s;
        QTest::newRow("a short one") << QStringList{u"-x"_s} << u"-x"_s;
        QTest::newRow("backup without file") << QStringList{u"--backup"_s} << u"--backup"_s;
        QTest::newRow("restore without file") << QStringList{u"--restore"_s} << u"--restore"_s;
        // --grid right after --print-cards is not taken as its file, so the error names
        // --print-cards for the missing file.
        QTest::newRow("cards without file") << QStringList{u"--print-cards"_s, u"--grid"_s} << u"--print-cards"_s;
        // An empty value after "=" counts as no file, and the error names the option without its
        // "=".
        QTest::newRow("empty file") << QStringList{u"--backup="_s} << u"--backup"_s;
        QTest::newRow("per-page without number")
                << QStringList{u"--print-cards"_s, u"c.pdf"_s, u"--per-page"_s} << u"--per-page"_s;
        // 7 is refused as a per-page value while 12 is accepted in parse_data, and here the error
        // names the value.
        QTest::newRow("per-page of 7") << QStringList{u"--print-cards"_s, u"c.pdf"_s, u"--per-page=7"_s} << u"7"_s;
        QTest::newRow("grid without cards") << QStringList{u"--grid"_s} << u"--grid"_s;
        QTest::newRow("grid with a value")
                << QStringList{u"--print-cards"_s, u"c.pdf"_s, u"--grid=yes"_s} << u"--grid"_s;
        // --child may not be combined with a command. With two commands the error names the second
        // one, and a repeated command names itself.
        QTest::newRow("child with a command") << QStringList{u"--child"_s, u"--backup"_s, u"a"_s} << u"--child"_s;
        QTest::newRow("two commands") << QStringList{u"--backup"_s, u"a"_s, u"--restore"_s, u"b"_s} << u"--restore"_s;
        QTest::newRow("twice") << QStringList{u"--backup"_s, u"a"_s, u"--backup"_s, u"b"_s} << u"--backup"_s;
        // A word that is neither an option nor a file is refused by name, as is a second word
        // after backup's file.
        QTest::newRow("a stray word") << QStringList{u"山"_s} << u"山"_s;
        QTest::newRow("a word after backup's file") << QStringList{u"--backup"_s, u"a"_s, u"b"_s} << u"b"_s;
    }
    // Only the error text is checked, so a row passes once the named word appears anywhere in the
    // message.
    void refuse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        const QString error = CommandLine::parse(arguments).error;
        QVERIFY2(error.contains(named), qPrintable(error));
    }

    // Every option the program knows is in --help and in the manual page, and the manual page
    // lists none the program does not know.
    void helpAndManualPageListEveryOption()
    {
        // TOLVANI_MAN_PAGE is a path supplied at build time, and the page is read whole as UTF-8
        // text.
        QFile page(QStringLiteral(TOLVANI_MAN_PAGE));
        QVERIFY(page.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString source = QString::fromUtf8(page.readAll());
        // Keeps the text after the first ".SH OPTIONS" up to the next line beginning ".SH ", so
        // options mentioned in other sections are not counted.
        const QString options = source.section(u".SH OPTIONS"_s, 1).section(u"\n.SH "_s, 0, 0);
        QVERIFY(!options.isEmpty());
        QSet<QString> listed;
        // Matches a ".TP" line followed by a ".B" or ".BI" line whose first word is an option with
        // roff-escaped hyphens. For example, ".BI \-\-print\-cards" captures "\-\-print\-cards",
        // which the replace turns into "--print-cards".
        static const QRegularExpression item(u"^\\.TP\\n\\.BI? ((?:\\\\-)+[a-z\\\\-]+)"_s,
                                             QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch &match : item.globalMatch(options))
            listed << match.captured(1).replace(u"\\-"_s, u"-"_s);

        // Each option in options() must appear in the help text as two spaces, its name and a
        // space. The two sets are then compared both ways, so the manual page can neither miss an
        // option nor add one.
        QSet<QString> known;
        const QString help = CommandLine::helpText();
        for (const CommandLine::Option &option : CommandLine::options()) {
            known << option.name.toString();
            QVERIFY2(help.contains(u"  "_s + option.name + u' '), qPrintable(option.name + u" is not in --help"_s));
        }
        QCOMPARE(listed, known);
    }

    // The real executable, with no display at all: the exit status and what it prints.
    void executable_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // a part of standard output ("" for none at all)
        QTest::addColumn<QString>("err"); // a part of standard error ("" for none at all)
        // help must print the "--print-cards FILE" line on standard output and nothing on standard
        // error, and version must print 1.0.0.
        QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"--print-cards FILE"_s << QString();
        QTest::newRow("version") << QStringList{u"--version"_s} << 0 << u"1.0.0"_s << QString();
        QTest::newRow("unknown option") << QStringList{u"--print-cards"_s, u"x.pdf"_s, u"--later"_s, u"20"_s} << 2
                                        << QString() << u"--later"_s;
        QTest::newRow("missing file") << QStringList{u"--backup"_s} << 2 << QString() << u"--backup"_s;
        QTest::newRow("stray word") << QStringList{u"hello"_s} << 2 << QString() << u"hello"_s;
        QTest::newRow("child with a command")
                << QStringList{u"--child"_s, u"--restore"_s, u"x"_s} << 2 << QString() << u"--child"_s;
    }
    void executable()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QVERIFY(m_dir.isValid());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With the display variables and QT_QPA_PLATFORM removed, the program runs with no
        // display, so help, version and refusals must all work without a window.
        for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
            environment.remove(name);
        environment.insert(u"HOME"_s, m_dir.path()); // never the real user's data folder
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_dir.path());
        // TOLVANI_EXECUTABLE is the built program's path, supplied at build time. A run lasting
        // longer than 30 seconds fails the row.
        process.start(QStringLiteral(TOLVANI_EXECUTABLE), arguments);
        QVERIFY(process.waitForFinished(30000));
        const QString printed = QString::fromUtf8(process.readAllStandardOutput());
        const QString said = QString::fromUtf8(process.readAllStandardError());
        // A crash fails the row even if the exit code happens to match.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.contains(out), qPrintable(printed));
        QVERIFY2(err.isEmpty() ? said.isEmpty() : said.contains(err), qPrintable(said));
        // The working directory is m_dir, so a relative x.pdf from a refused --print-cards would
        // land there, and its absence shows nothing was printed.
        QVERIFY2(!QFile::exists(m_dir.filePath(u"x.pdf"_s)), "a refused command printed cards");
        // For a refusal, standard error must start with "tolvani: " and hold exactly one newline.
        if (status == 2) // one line, as every command's answer
            QVERIFY2(said.startsWith(u"tolvani: "_s) && said.count(u'\n') == 1, qPrintable(said));
        // The help row also checks that every option name in the table appears in the printed
        // text.
        if (arguments.contains(u"--help"_s)) {
            for (const CommandLine::Option &option : CommandLine::options())
                QVERIFY2(printed.contains(option.name.toString()), qPrintable(option.name.toString()));
        }
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so the test itself needs no display
// either.
QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
