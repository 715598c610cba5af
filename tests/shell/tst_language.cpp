// The parent's windows in the parent's language: English when the system or the settings file
// asks for it, Chinese (the source texts, as they always were) otherwise; the toolkit's own
// buttons follow; the child's board looks the same in both.
#include "backup/takealong.h"
#include "cards/form1.h"
#include "child/childsettings.h"
#include "child/holdcorner.h"
#include "child/languagedialog.h"
#include "child/parentgate.h"
#include "child/parentmenu.h"
#include "game/childwindows.h"
#include "game/progresswindow.h"
#include "maintenance/bulkadddialog.h"
#include "maintenance/form3.h"
#include "shell/language.h"
#include "support/programfolder.h"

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
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>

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
const QRegularExpression familyCharacter(u"(?<= )\\p{Han}(?=[ )(]|$)"_s);

// The parent's windows, each as a parent first meets it.
std::vector<std::unique_ptr<QWidget>> parentWindows(ParentGate &gate)
{
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<Form3>(QStringList{u"人"_s, u"口"_s}));
    windows.push_back(std::make_unique<BulkAddDialog>(QStringList{u"人"_s}, nullptr));
    windows.push_back(std::make_unique<ProgressWindow>(
            QStringList{u"人"_s}, Family::Children{{1, Family::Animal::Cat, u"Ann"_s}}, 1, nullptr));
    windows.push_back(
            std::make_unique<ChildDialog>(u"Tolvani"_s, Family::Child{1, Family::Animal::Cat, u"Ann"_s}, nullptr));
    windows.push_back(std::make_unique<ParentGateDialog>(gate, ParentGateDialog::Start::Hold));
    windows.push_back(std::make_unique<ParentGateDialog>(gate, ParentGateDialog::Start::Sum));
    windows.push_back(std::make_unique<ParentMenu>(u"Alt+Tab"_s));
    windows.push_back(std::make_unique<LanguageDialog>(QString()));
    windows.push_back(std::make_unique<CardSheetOptions>(2));
    return windows;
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
            QCOMPARE(ChildSettings::setLanguage(setting), QString());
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
        ParentGate gate;
        QList<QStringList> sources;
        for (const auto &window : ::parentWindows(gate))
            sources << textsOf(window.get());
        install();
        const auto windows = ::parentWindows(gate);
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
                    // The family's characters a text names, one by one between spaces, are data.
                    QVERIFY2(!QString(text).remove(familyCharacter).contains(han), qPrintable(where));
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

    // The child's board is the same picture under either language.
    void childBoardUnchanged()
    {
        const auto grab = [](const QByteArray &lang) {
            setLocale(lang);
            install();
            Form1 board(QStringList{u"人"_s, u"口"_s});
            board.show();
            return board.grab().toImage();
        };
        grab("zh_CN.UTF-8"); // the first drawing of a glyph differs at its edges from later ones
        const QImage chinese = grab("zh_CN.UTF-8");
        const QImage english = grab("en_US.UTF-8");
        QVERIFY(!chinese.isNull());
        QVERIFY2(chinese == english, "the board looks different in English");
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
