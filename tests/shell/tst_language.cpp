// The parent's windows in the parent's language: English when the system or the settings file
// asks for it, Chinese (the source texts, as they always were) otherwise; the toolkit's own
// buttons follow; the child's board looks the same in both.
#include "backup/backup.h"
#include "backup/backupdialogs.h"
#include "backup/cardsheet.h"
#include "backup/pack.h"
#include "backup/packdialogs.h"
#include "cards/form1.h"
#include "cards/form2.h"
#include "childmode/childmodescreen.h"
#include "childmode/holdcorner.h"
#include "childmode/parentgate.h"
#include "childmode/parentmenu.h"
#include "data/family.h"
#include "data/listfile.h"
#include "data/settingsfile.h"
#include "data/strokedata.h"
#include "family/childwindows.h"
#include "family/progresswindow.h"
#include "game/listeninggame.h"
#include "game/listeninggamewindow.h"
#include "maintenance/bulkadddialog.h"
#include "maintenance/form3.h"
#include "maintenance/unnamedrecordingsdialog.h"
#include "maintenance/wordtakedialog.h"
#include "pinyin/form5.h"
#include "pinyin/form6.h"
#include "pinyin/form7.h"
#include "pinyin/form9.h"
#include "shell/language.h"
#include "shell/languagedialog.h"
#include "support/messageboxes.h"
#include "support/programfolder.h"
#include "support/smalldisk.h"
#include "tracing/tracinggame.h"
#include "tracing/tracinggamewindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every text a parent reads on a window: its title, labels, buttons, group titles, menu entries,
// tool tips and table headers. Not what it shows of the family's data (the list, a table's cells).
QStringList textsOf(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // The corner a parent holds is the same on the child's screen, which stays Chinese.
        if (qobject_cast<HoldCorner *>(widget))
            continue;
        texts << widget->toolTip();
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            texts << group->title();
        if (auto *table = qobject_cast<QTableWidget *>(widget))
            for (int column = 0; column < table->columnCount(); ++column)
                if (table->horizontalHeaderItem(column))
                    texts << table->horizontalHeaderItem(column)->text();
    }
    for (QAction *action : window->findChildren<QAction *>())
        texts << action->text();
    texts.removeAll(QString());
    return texts;
}

const QRegularExpression han(u"\\p{Han}"_s);
// The family's characters a text names, one by one between spaces or quotes, are data.
const QRegularExpression familyCharacter(u"(?<=[ “\"])\\p{Han}(?=[ )(\\n”\"]|$)"_s);
// The child's pages keep their Chinese names in every language; a parent's text names them so.
const QRegularExpression childPageName(u"找一找|写一写"_s);

// What the parent's windows are handed: a real backup and a real lesson pack of the program
// folder's list, and what each holds.
struct Handed
{
    ParentGate gate;
    QTemporaryDir elsewhere;
    QString backup = elsewhere.filePath(u"b.tar.gz"_s);
    QString pack = elsewhere.filePath(u"p.tar.gz"_s);
    Restore::Preview preview;
    Pack::Plan plan;

    Handed()
    {
        if (const Backup::Result made = Backup::write(backup); !made.ok())
            throw std::runtime_error(made.error.toStdString());
        preview = Restore::inspect(backup);
        if (const Pack::Written written = Pack::write(pack); !written.ok())
            throw std::runtime_error(written.error.toStdString());
        QFile packFile(pack);
        packFile.open(QIODevice::ReadOnly);
        // Against a list of one of them: one character to add, one kept.
        plan = Pack::inspectBytes(packFile.readAll(), {u"人"_s});
    }
};

// The parent's windows, each as a parent first meets it.
std::vector<std::unique_ptr<QWidget>> parentWindows(Handed &handed)
{
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<Form3>(QStringList{u"人"_s, u"口"_s}));
    windows.push_back(std::make_unique<BulkAddDialog>(QStringList{u"人"_s}, nullptr));
    windows.push_back(std::make_unique<ProgressWindow>(
            QStringList{u"人"_s}, Family::Children{{1, Family::Animal::Cat, u"Ann"_s}}, 1, nullptr));
    windows.push_back(
            std::make_unique<ChildDialog>(u"Tolvani"_s, Family::Child{1, Family::Animal::Cat, u"Ann"_s}, nullptr));
    windows.push_back(std::make_unique<ParentGateDialog>(handed.gate, ParentGateDialog::Start::Hold));
    windows.push_back(std::make_unique<ParentGateDialog>(handed.gate, ParentGateDialog::Start::Sum));
    windows.push_back(std::make_unique<ParentMenu>(u"Alt+Tab"_s));
    windows.push_back(std::make_unique<LanguageDialog>(QString()));
    windows.push_back(std::make_unique<CardSheetOptions>(2));
    windows.push_back(std::make_unique<RestorePreview>(handed.backup, handed.preview));
    windows.push_back(std::make_unique<UnnamedRecordingsDialog>(QStringList{u"人"_s, u"口"_s}, nullptr));
    windows.push_back(std::make_unique<PackChooser>(QStringList{u"人"_s, u"口"_s}));
    windows.push_back(std::make_unique<PackPreview>(handed.pack, handed.plan));
    windows.push_back(std::make_unique<WordTakeDialog>(u"人"_s, nullptr));
    return windows;
}

// A text a parent reads with the paths it names taken out (a temporary folder's path is ASCII
// whatever the language).
QString withoutPaths(QString text)
{
    static const QRegularExpression path(u"(/[A-Za-z0-9._-]+)+"_s);
    return text.remove(path);
}

// A way a save, a backup, a restore, a print or a pack fails, and the message the parent then
// reads: the message box's title and text, or the text a window shows.
struct Failure
{
    const char *name;
    std::function<QString(const ProgramFolder &folder, const QString &elsewhere)> message;
};

QString boxOf(const std::function<void()> &act)
{
    MessageBoxes boxes;
    act();
    return boxes.seen.size() == 1 ? boxes.seen.first().title + u'\n' + boxes.seen.first().text
                                  : u"%1 message boxes"_s.arg(boxes.seen.size());
}

const std::vector<Failure> &failures()
{
    static const std::vector<Failure> table{
            {"list saved into a folder that has gone",
             [](const ProgramFolder &folder, const QString &) {
                 return ListFile::write(folder.path() + u"/gone/Tolvani.dbf"_s, {u"人"_s});
             }},
            {"list saved onto a read-only disk",
             [](const ProgramFolder &folder, const QString &) {
                 SmallDisk disk(folder.path() + u"/disk"_s);
                 if (!disk.mounted() || !disk.makeReadOnly())
                     return u"no disk"_s;
                 return ListFile::write(folder.path() + u"/disk/Tolvani.dbf"_s, {u"人"_s});
             }},
            {"backup into a missing folder",
             [](const ProgramFolder &, const QString &elsewhere) {
                 return boxOf([&] { BackupDialogs::backupTo(nullptr, elsewhere + u"/no/such/b.tar.gz"_s); });
             }},
            {"restore of a file that is no backup",
             [](const ProgramFolder &, const QString &elsewhere) {
                 QFile file(elsewhere + u"/b.tar.gz"_s);
                 if (!file.open(QIODevice::WriteOnly) || file.write("a letter, not a backup\n") < 0)
                     return u"no file"_s;
                 file.close();
                 return boxOf([&] { BackupDialogs::restoreFrom(nullptr, file.fileName()); });
             }},
            {"backup under a name too long",
             [](const ProgramFolder &, const QString &elsewhere) {
                 return boxOf([&] { BackupDialogs::backupTo(nullptr, elsewhere + u'/' + QString(300, u'b')); });
             }},
            {"cards printed where a file stands for the folder",
             [](const ProgramFolder &, const QString &elsewhere) {
                 QFile file(elsewhere + u"/cards"_s);
                 if (!file.open(QIODevice::WriteOnly))
                     return u"no file"_s;
                 file.close();
                 return CardSheet::write(elsewhere + u"/cards/cards.pdf"_s, {u"人"_s});
             }},
            {"cards printed into a missing folder",
             [](const ProgramFolder &, const QString &elsewhere) {
                 return CardSheet::write(elsewhere + u"/no/such/cards.pdf"_s, {u"人"_s});
             }},
            {"pack exported into a missing folder",
             [](const ProgramFolder &, const QString &elsewhere) {
                 return boxOf([&] { PackDialogs::exportPackTo(nullptr, elsewhere + u"/no/such/p.tar.gz"_s); });
             }},
            {"pack import of a file that is no pack",
             [](const ProgramFolder &, const QString &elsewhere) {
                 QFile file(elsewhere + u"/p.tar.gz"_s);
                 if (!file.open(QIODevice::WriteOnly) || file.write("\x1f\x8b a gzip cut short") < 0)
                     return u"no file"_s;
                 file.close();
                 return boxOf([&] { PackDialogs::importPackFrom(nullptr, file.fileName()); });
             }},
    };
    return table;
}

// The child's pages, built and drawn as a child first sees them.
struct ChildPage
{
    const char *name;
    std::function<QImage(const ProgramFolder &folder)> draw;
};

QImage shown(QWidget &window)
{
    window.show();
    return window.grab().toImage();
}

// Strokes for 人 in the stroke file's form: enough for 写一写 to draw its outline.
constexpr char strokeLine[] = "\xe4\xba\xba\t\tM 500 800 L 540 800 L 200 0 L 160 0 Z;"
                              "M 500 500 L 540 500 L 880 0 L 840 0 Z\t520,800 180,0;520,500 860,0\n";

const std::vector<ChildPage> &childPages()
{
    static const std::vector<ChildPage> table{
            {"card board",
             [](const ProgramFolder &folder) {
                 Form1 board(folder.list());
                 return shown(board);
             }},
            {"character pronunciation",
             [](const ProgramFolder &folder) {
                 Form2 form(u"人"_s, folder.soundPath(u"人"_s));
                 return shown(form);
             }},
            {"pinyin chooser",
             [](const ProgramFolder &) {
                 Form5 form;
                 return shown(form);
             }},
            {"initials board",
             [](const ProgramFolder &) {
                 Form6 form;
                 return shown(form);
             }},
            {"finals board",
             [](const ProgramFolder &) {
                 Form7 form;
                 return shown(form);
             }},
            {"pinyin pronunciation",
             [](const ProgramFolder &folder) {
                 Form9 form(u"b"_s, folder.path() + u"/sound/shengmu/b.wav"_s);
                 return shown(form);
             }},
            {"找一找",
             [](const ProgramFolder &folder) {
                 QRandomGenerator random(38);
                 ListeningGame game(
                         folder.list(), Family::memoryPath(1), {},
                         [] { return QDateTime(QDate(2026, 1, 5), QTime(10, 0)); }, &random);
                 ListeningGameWindow window(game, nullptr);
                 return shown(window);
             }},
            {"写一写",
             [](const ProgramFolder &folder) {
                 const QString file = folder.path() + u"/strokes.txt"_s;
                 QFile strokes(file);
                 if (!strokes.open(QIODevice::WriteOnly) || strokes.write(strokeLine) < 0)
                     return QImage();
                 strokes.close();
                 StrokeData data(file);
                 TracingGame game({u"人"_s}, data);
                 TracingGameWindow window(game, {}, nullptr);
                 return shown(window);
             }},
            {"child screen with the held corner",
             [](const ProgramFolder &folder) {
                 Form1 board(folder.list());
                 ChildModeScreen screen(&board, {}, 3000);
                 screen.resize(1024, 768);
                 QImage image = shown(screen);
                 screen.releaseBoard();
                 return image;
             }},
    };
    return table;
}

}

class TestLanguage : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;

    // The translations of the environment and settings file as they are now, as the program
    // installs them at its start.
    static void install()
    {
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        Language::install();
    }
    static void setLocale(const QByteArray &lang)
    {
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            qunsetenv(name);
        qputenv("LANG", lang);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>(QStringList{u"人"_s, u"口"_s});
        QVERIFY2(m_folder->isValid(), "no temporary folder");
    }
    void cleanup()
    {
        m_folder.reset();
        setLocale("C.UTF-8");
        install();
    }

    void chosen_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("language");
        QTest::newRow("LANG=en_US") << QByteArray("en_US.UTF-8") << QString() << u"en"_s;
        QTest::newRow("LANG=en_GB") << QByteArray("en_GB.UTF-8") << QString() << u"en"_s;
        QTest::newRow("LANG=zh_CN") << QByteArray("zh_CN.UTF-8") << QString() << u"zh_CN"_s;
        QTest::newRow("LANG=C") << QByteArray("C") << QString() << u"zh_CN"_s;
        QTest::newRow("LANG=de_DE") << QByteArray("de_DE.UTF-8") << QString() << u"zh_CN"_s;
        QTest::newRow("setting en, LANG=C") << QByteArray("C") << u"en"_s << u"en"_s;
        QTest::newRow("setting zh_CN, LANG=en_US") << QByteArray("en_US.UTF-8") << u"zh_CN"_s << u"zh_CN"_s;
    }
    void chosen()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, setting);
        QFETCH(QString, language);
        setLocale(lang);
        if (!setting.isEmpty())
            QCOMPARE(SettingsFile::setLanguage(setting), QString());
        QCOMPARE(Language::chosen(), language);
        // The variables' order: LANGUAGE before LANG, as gettext reads them.
        qputenv("LANGUAGE", language == u"en"_s ? "zh_CN" : "en_US");
        if (setting.isEmpty())
            QCOMPARE(Language::chosen(), language == u"en"_s ? u"zh_CN"_s : u"en"_s);
    }

    // With English loaded no source text is left on a parent's window (the Chinese that stays is
    // the family's: the list, a child's pages); with Chinese the texts are the source texts.
    void parentWindows_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("english");
        QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << true;
        QTest::newRow("zh_CN") << QByteArray("zh_CN.UTF-8") << false;
        QTest::newRow("C") << QByteArray("C") << false;
    }
    void parentWindows()
    {
        QFETCH(QByteArray, lang);
        QFETCH(bool, english);
        setLocale(lang);
        install();
        // The texts as the sources have them: no translator at all.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>())
            QCoreApplication::removeTranslator(translator);
        Handed handed;
        QList<QStringList> sources;
        for (const auto &window : ::parentWindows(handed))
            sources << textsOf(window.get());
        install();
        const auto windows = ::parentWindows(handed);
        for (std::size_t w = 0; w < windows.size(); ++w) {
            QWidget *window = windows[w].get();
            const QStringList texts = textsOf(window);
            const QString name = QString::fromLatin1(window->metaObject()->className());
            QVERIFY2(!texts.isEmpty(), qPrintable(name));
            QCOMPARE(texts.size(), sources.at(w).size());
            for (qsizetype i = 0; i < texts.size(); ++i) {
                const QString &text = texts.at(i);
                const QString &source = sources.at(w).at(i);
                const QString where = u"%1: %2"_s.arg(name, text);
                if (!english) {
                    // Chinese: the source texts, byte for byte; only the toolkit's own (English in
                    // its sources) are translated.
                    QVERIFY2(text == source || !source.contains(han), qPrintable(where));
                } else if (text != u"中文"_s) { // each language names itself in the language chooser
                    QVERIFY2(!QString(text).remove(familyCharacter).remove(childPageName).contains(han),
                             qPrintable(where));
                }
            }
        }
    }

    // The maintenance window under Chinese is exactly as it always was.
    void maintenanceInChinese_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::newRow("zh_CN") << QByteArray("zh_CN.UTF-8");
        QTest::newRow("C") << QByteArray("C");
    }
    void maintenanceInChinese()
    {
        QFETCH(QByteArray, lang);
        setLocale(lang);
        install();
        Form3 form(m_folder->list());
        QCOMPARE(form.windowTitle(), u"Tolvani——系统维护"_s);
        QCOMPARE(form.findChild<QGroupBox *>()->title(), u"Tolvani——系统维护"_s);
        QStringList labels;
        for (QLabel *label : form.findChildren<QLabel *>())
            labels << label->text();
        QVERIFY2(labels.contains(u"已存字符"_s) && labels.contains(u"待增加字符："_s), qPrintable(labels.join(u'|')));
        QStringList buttons;
        for (QAbstractButton *button : form.findChildren<QAbstractButton *>())
            buttons << button->text();
        for (const QString &text : {u"新增生字"_s, u"删除老字"_s, u"帮助"_s, u"保存并返回"_s})
            QVERIFY2(buttons.contains(text), qPrintable(buttons.join(u'|')));
        QCOMPARE(Form3::helpText().section(u'\n', 0, 0), u"1. 如何添加新字："_s);
    }

    // The toolkit's own buttons speak the program's language.
    void toolkitButtons_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << u"Cancel"_s;
        QTest::newRow("zh_CN") << QByteArray("zh_CN.UTF-8") << u"取消"_s;
        QTest::newRow("C") << QByteArray("C") << u"取消"_s;
    }
    void toolkitButtons()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, cancel);
        setLocale(lang);
        install();
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), cancel);
    }

    // A message a parent reads when a save, a backup, a restore, a print or a pack fails is in
    // the program's language whole: under English no Chinese; under Chinese no English of the
    // system's or a library's ("No such file or directory") inside the Chinese sentence.
    void errorsInParentsWords_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<int>("failure");
        for (int i = 0; i < int(failures().size()); ++i) {
            QTest::addRow("%s, English", failures()[i].name) << QByteArray("en_US.UTF-8") << i;
            QTest::addRow("%s, Chinese", failures()[i].name) << QByteArray("zh_CN.UTF-8") << i;
        }
    }
    void errorsInParentsWords()
    {
        QFETCH(QByteArray, lang);
        QFETCH(int, failure);
        setLocale(lang);
        install();
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString message = failures()[failure].message(*m_folder, elsewhere.path());
        if (message == u"no disk"_s)
            QSKIP("no small disk of its own can be mounted here");
        QVERIFY2(!message.isEmpty(), "the failure was not told");
        const QString words = withoutPaths(message);
        static const QRegularExpression english(u"[A-Za-z]{3,}"_s);
        if (lang.startsWith("en")) {
            QVERIFY2(!words.contains(han), qPrintable(message));
            QVERIFY2(words.contains(english), qPrintable(message));
        } else {
            // Names stay as they are: the program's, the archive's kind.
            const QString rest = QString(words).remove(u"Tolvani"_s).remove(u"tar.gz"_s);
            QVERIFY2(!rest.contains(english), qPrintable(message));
            QVERIFY2(words.contains(han), qPrintable(message));
        }
    }

    // The child's pages are the same picture under either language.
    void childPagesUnchanged_data()
    {
        QTest::addColumn<int>("page");
        for (int i = 0; i < int(childPages().size()); ++i)
            QTest::addRow("%s", childPages()[i].name) << i;
    }
    void childPagesUnchanged()
    {
        QFETCH(int, page);
        for (const QString &character : {u"人"_s, u"口"_s, u"大"_s, u"小"_s})
            m_folder->addRecording(character);
        m_folder->writeList({u"人"_s, u"口"_s, u"大"_s, u"小"_s});
        const auto draw = [this, page](const QByteArray &lang) {
            setLocale(lang);
            install();
            return childPages()[page].draw(*m_folder);
        };
        draw("zh_CN.UTF-8"); // the first drawing of a glyph differs at its edges from later ones
        const QImage chinese = draw("zh_CN.UTF-8");
        const QImage english = draw("en_US.UTF-8");
        QVERIFY(!chinese.isNull());
        QVERIFY2(chinese == english, "the page looks different in English");
    }

    // The command line's help in the parent's language.
    void commandLineHelp_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << u"Usage: tolvani [options]"_s;
        QTest::newRow("zh_CN") << QByteArray("zh_CN.UTF-8") << u"用法：tolvani [选项]"_s;
        QTest::newRow("C") << QByteArray("C") << u"用法：tolvani [选项]"_s;
    }
    void commandLineHelp()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QString, firstLine);
        QProcess tolvani;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : {u"LANGUAGE"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s})
            environment.remove(name);
        environment.insert(u"LANG"_s, QString::fromLatin1(lang));
        tolvani.setProcessEnvironment(environment);
        tolvani.start(QStringLiteral(TOLVANI_EXECUTABLE), {u"--help"_s});
        QVERIFY2(tolvani.waitForFinished(30'000), "tolvani --help did not finish");
        const QString help = QString::fromUtf8(tolvani.readAllStandardOutput());
        QCOMPARE(help.section(u'\n', 0, 0), firstLine);
        if (firstLine.startsWith(u"Usage"_s))
            QVERIFY2(!help.contains(han), qPrintable(help));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
