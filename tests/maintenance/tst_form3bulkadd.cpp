// Adding many characters at once on the maintenance window: the real espeak-ng voice, the real
// SDL2 engine on SDL's dummy driver, files in a temporary program directory.
#include "maintenance/bulkadddialog.h"
#include "maintenance/bulkaddsummary.h"
#include "maintenance/form3.h"
#include "support/diskfull.h"
#include "support/modalwatcher.h"
#include "support/programfolder.h"

#include "audio/sounddevice.h"
#include "audio/syntheticvoice.h"
#include "data/pinyintable.h"
#include "data/readingchoices.h"
#include "data/soundlibrary.h"
#include "data/wavefile.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// Answers every summary of a bulk add that opens while it lives: notes what it said and presses OK.
class Summaries
{
public:
    QStringList seen;
    QStringList titles;

private:
    ModalWatcher<BulkAddSummary> m_watcher{[this](BulkAddSummary *summary) {
        seen << summary->text();
        titles << summary->windowTitle();
        summary->buttons()->button(QDialogButtonBox::Ok)->click();
    }};
};

// A character that changes the order of the text around it.
bool isDirectional(QChar c)
{
    switch (c.direction()) {
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI: return true;
    default: return c.category() == QChar::Other_Format;
    }
}

class TestForm3BulkAdd : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::optional<QStringList> m_reported; // the list the window reported saved
    std::unique_ptr<Form3> m_form;

    void openWindow(const QStringList &list, const QStringList &recordings = {})
    {
        m_folder = std::make_unique<ProgramFolder>(list, recordings);
        m_reported.reset();
        m_form = std::make_unique<Form3>(m_folder->list());
        connect(m_form.get(), &Form3::listSaved, this, [this](const QStringList &saved) { m_reported = saved; });
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // Opens the bulk add from the list's context menu, pastes the text, lets the check look at
    // the dialog and answers it with its add or cancel button.
    void bulkAdd(const QString &text, QDialogButtonBox::StandardButton answer,
                 const std::function<void(BulkAddDialog *)> &check = {})
    {
        QVERIFY(m_form->listMenu()->actions().contains(m_form->addManyAction()));
        ModalWatcher<BulkAddDialog> watcher([&](BulkAddDialog *dialog) {
            dialog->textBox()->setPlainText(text);
            if (check)
                check(dialog);
            dialog->buttons()->button(answer)->click();
        });
        m_form->addManyAction()->trigger();
        QCOMPARE(watcher.count(), 1);
    }

    QStringList entries() const
    {
        QStringList result;
        for (int i = 0; i < m_form->List1()->count(); ++i)
            result.append(m_form->List1()->item(i)->text());
        return result;
    }

    static QStringList previewTexts(const BulkAddDialog *dialog)
    {
        QStringList result;
        for (int i = 0; i < dialog->preview()->count(); ++i)
            result.append(dialog->preview()->item(i)->text());
        return result;
    }

private slots:
    // 只 alone is zhī (一只), in 只有 zhǐ: the parent picks it with a right-click; the card's
    // synthetic voice and every later preview take it.
    void readingChosenInThePreviewIsKept()
    {
        openWindow({});
        Summaries summaries;
        bulkAdd(u"只有"_s, QDialogButtonBox::Ok, [](BulkAddDialog *dialog) {
            QCOMPARE(previewTexts(dialog).at(0), u"只 zhī"_s); // the reading alone first
            QVERIFY(dialog->preview()->item(0)->toolTip().contains(u"zhǐ"_s));
            QTimer::singleShot(0, dialog, [] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(menu);
                for (QAction *action : menu->actions()) { // picked as the parent picks it
                    if (action->text() == u"zhǐ"_s)
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                }
            });
            dialog->chooseReading(0, dialog->mapToGlobal(QPoint(10, 10)));
            QCOMPARE(previewTexts(dialog).at(0), u"只 zhǐ"_s);
        });
        QCOMPARE(entries(), (QStringList{u"只"_s, u"有"_s}));
        QCOMPARE(ReadingChoices::shown(u"只"_s), u"zhǐ"_s);
        bulkAdd(u"只"_s, QDialogButtonBox::Cancel, [](BulkAddDialog *dialog) {
            QCOMPARE(previewTexts(dialog), QStringList()); // already in the list
        });
        BulkAddDialog later({}, m_form.get());
        later.textBox()->setPlainText(u"只"_s);
        QCOMPARE(previewTexts(&later), QStringList{u"只 zhǐ"_s});
    }

    // 推荐下一批: ten common characters the list does not hold, in their first-taught order; the
    // start moves on, so the next click gives the ten after them.
    void recommendsTheNextBatch()
    {
        openWindow({u"一"_s, u"人"_s});
        BulkAddDialog dialog(entries(), m_form.get());
        const QString order = PinyinTable::firstTaught();
        dialog.recommendButton()->click();
        const QString first = dialog.textBox()->toPlainText();
        QString expected = order;
        expected.remove(u'一').remove(u'人');
        QCOMPARE(first, expected.left(10));
        dialog.recommendButton()->click();
        const QString both = dialog.textBox()->toPlainText();
        QCOMPARE(both.size(), 20);
        QCOMPARE(QSet<QChar>(both.begin(), both.end()).size(), 20);
        QCOMPARE(dialog.preview()->count(), 20); // all offered, ticked, before anything is added
        // A start the parent moves near the end gives what is left.
        dialog.textBox()->clear();
        dialog.recommendStart()->setValue(3496);
        dialog.recommendButton()->click();
        QCOMPARE(dialog.textBox()->toPlainText(), order.right(5));
    }

    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
        SyntheticVoice::setDataFolderForTesting({});
    }

    // The first week of a parent who starts from nothing: ten characters, saved, ten cards
    // that speak.
    void tenCharactersOnAnEmptyList()
    {
        openWindow({});
        // The menu comes up over the empty list too.
        QWidget *viewport = m_form->List1()->viewport();
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(viewport, &request);
        QTRY_VERIFY(m_form->listMenu()->isVisible());
        m_form->listMenu()->close();

        const QString ten = u"一二三四五六七八九十"_s;
        Summaries boxes;
        QElapsedTimer clock;
        bulkAdd(ten, QDialogButtonBox::Ok, [&clock](BulkAddDialog *dialog) {
            QCOMPARE(dialog->preview()->count(), 10);
            QCOMPARE(previewTexts(dialog).mid(0, 3), (QStringList{u"一 yī"_s, u"二 èr"_s, u"三 sān"_s}));
            QVERIFY(!dialog->skippedList()->isVisibleTo(dialog));
            clock.start();
        });
        qInfo("ten characters voiced and added in %lld ms", clock.elapsed());

        QCOMPARE(entries(), ten.split(QString(), Qt::SkipEmptyParts));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.titles[0], u"Tolvani——系统维护"_s);
        QVERIFY2(boxes.seen[0].contains(u"加入了 10 个字"_s), qPrintable(boxes.seen[0]));
        QCOMPARE(m_folder->listBytes(), QByteArray()); // nothing saved before save
        QVERIFY(!m_reported);

        QTest::mouseClick(m_form->Command1(Form3::SaveAndReturn), Qt::LeftButton);
        const ListFile::ReadResult saved = ListFile::read(ListFile::path());
        QCOMPARE(saved.characters, entries());
        QCOMPARE(m_folder->listBytes().count("\r\n"), 10);
        QCOMPARE(m_reported, std::optional(saved.characters));

        // Each recording is marked synthetic and plays on the real engine.
        SoundDevice player;
        player.setDeviceType(u"Waveaudio"_s);
        for (const QString &character : saved.characters) {
            const QString path = SoundLibrary::characterPath(character);
            QVERIFY2(SoundLibrary::isSynthetic(path), qPrintable(path));
            const Sound sound = WaveFile::read(path);
            QVERIFY2(sound.frames() > sound.format.rate / 10, qPrintable(path + u" is too short"_s));
            player.setFileName(path);
            player.setCommand(u"open"_s);
            QCOMPARE(player.length(), sound.frames());
            player.setCommand(u"close"_s);
        }
        player.setFileName(SoundLibrary::characterPath(u"一"_s));
        player.setCommand(u"open"_s);
        player.setWait(true);
        player.setCommand(u"play"_s);
        QCOMPARE(player.mode(), SoundDevice::Mode::Stopped);
        player.setCommand(u"close"_s);
    }

    // What is there stays there: an entry already in the list, a parent's own recording.
    void skipsAndKeepsWhatIsThere()
    {
        openWindow({u"中"_s}, {u"中"_s, u"国"_s});
        const QByteArray parentsTake = QByteArrayLiteral("RIFF recording of ") + u"国"_s.toUtf8();
        Summaries boxes;
        bulkAdd(u"中国/𠀀人、"_s, QDialogButtonBox::Ok, [](BulkAddDialog *dialog) {
            QCOMPARE(previewTexts(dialog), (QStringList{u"国 guó"_s, u"人 rén"_s, u"、"_s}));
            QCOMPARE(dialog->preview()->item(2)->checkState(), Qt::Unchecked); // punctuation starts unticked
            QCOMPARE(dialog->skippedList()->count(), 3);
            QVERIFY(dialog->skippedList()->isVisibleTo(dialog));
        });
        QCOMPARE(entries(), (QStringList{u"中"_s, u"国"_s, u"人"_s}));
        QFile take(m_folder->soundPath(u"国"_s));
        QVERIFY(take.open(QIODevice::ReadOnly));
        QCOMPARE(take.readAll(), parentsTake);
        QVERIFY(SoundLibrary::isSynthetic(m_folder->soundPath(u"人"_s)));
        QVERIFY(!QFile::exists(m_folder->soundPath(u"、"_s)));

        QCOMPARE(boxes.seen.size(), 1);
        const QString said = boxes.seen[0];
        for (const QString &part : {u"1 个字用合成语音录了音：人"_s, u"已经在字表里）：中"_s, u"字表存不下"_s,
                                    u"不能用作声音文件的名字）：/"_s, u"没有勾选：、"_s})
            QVERIFY2(said.contains(part), qPrintable(said + u"\nlacks: "_s + part));
    }

    // Found: invisible characters became blank or tofu cards with silent synthetic recordings,
    // counted as voiced; U+202E reversed the summary's text; a repeat in the pasted text was said
    // to be in the list already. Each is skipped with its reason and shown by its code point.
    void onlyCharactersAChildCanSee()
    {
        openWindow({u"一"_s}, {u"一"_s});
        const QString text = u"中\u202E国\u200B\uFEFF\uE000\u0301\uFFFF\u2009一国"_s;
        Summaries boxes;
        bulkAdd(text, QDialogButtonBox::Ok, [](BulkAddDialog *dialog) {
            QCOMPARE(previewTexts(dialog), (QStringList{u"中 zhōng"_s, u"国 guó"_s}));
            for (int i = 0; i < dialog->skippedList()->count(); ++i) {
                const QString line = dialog->skippedList()->item(i)->text();
                QVERIFY2(std::none_of(line.cbegin(), line.cend(), isDirectional), qPrintable(line));
            }
        });
        QCOMPARE(entries(), (QStringList{u"一"_s, u"中"_s, u"国"_s}));
        QCOMPARE(m_folder->soundFiles(), (QStringList{u"一.wav"_s, u"中.wav"_s, u"国.wav"_s}));
        QCOMPARE(boxes.seen.size(), 1);
        const QString said = boxes.seen[0];
        QVERIFY2(std::none_of(said.cbegin(), said.cend(), isDirectional), qPrintable(said));
        for (const QString &part :
             {u"2 个字用合成语音录了音"_s, u"看不见的格式字符）：U+202E U+200B U+FEFF"_s,
              u"私用区字符，没有通用的字形）：U+E000"_s, u"单独的附加符号，没有跟在字后面）：U+0301"_s,
              u"不是字符）：U+FFFF"_s, u"空白）：U+2009"_s, u"已经在字表里）：一"_s, u"重复出现，只加入一次）：国"_s})
            QVERIFY2(said.contains(part), qPrintable(said + u"\nlacks: "_s + part));
    }

    // Found: the summary of a large add was taller than the screen, its OK button out of reach.
    // It scrolls, and the window with its button stays on the screen.
    void longSummaryScrollsOnTheScreen()
    {
        openWindow({});
        QString text = u"中"_s;
        for (char16_t c = 0xE000; c < 0xE000 + 1500; ++c)
            text += QChar(c);
        bool looked = false;
        ModalWatcher<BulkAddSummary> watcher([&](BulkAddSummary *summary) {
            const QRect room = summary->screen()->availableGeometry();
            QVERIFY2(room.contains(summary->frameGeometry()), "the summary does not fit on the screen");
            QPushButton *ok = summary->buttons()->button(QDialogButtonBox::Ok);
            QVERIFY2(ok->isVisible() && room.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())),
                     "the OK button is out of reach");
            QVERIFY2(summary->scrollArea()->verticalScrollBar()->maximum() > 0, "the long text does not scroll");
            looked = true;
            ok->click();
        });
        bulkAdd(text, QDialogButtonBox::Ok);
        QVERIFY(looked);
        QCOMPARE(entries(), QStringList{u"中"_s});
    }

    // A character deleted and added again before the save gets its own recording back, not a
    // synthetic one, and keeps it when the parent leaves without saving.
    void deletedThenAddedAgainKeepsTheParentsVoice()
    {
        openWindow({u"中"_s, u"人"_s}, {u"中"_s, u"人"_s});
        const QByteArray take = QByteArrayLiteral("RIFF recording of ") + u"中"_s.toUtf8();
        QListWidget *list = m_form->List1();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(m_form->Command1(Form3::Delete), Qt::LeftButton);
        QCOMPARE(entries(), QStringList{u"人"_s});
        Summaries boxes;
        bulkAdd(u"中"_s, QDialogButtonBox::Ok);
        QCOMPARE(entries(), (QStringList{u"人"_s, u"中"_s}));
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].contains(u"找回了删除前的录音：中"_s), qPrintable(boxes.seen[0]));
        QVERIFY(m_form->close());
        QFile file(m_folder->soundPath(u"中"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), take);
    }

    void cancelChangesNothing()
    {
        openWindow({u"中"_s});
        Summaries boxes;
        bulkAdd(u"一二三"_s, QDialogButtonBox::Cancel);
        QCOMPARE(entries(), QStringList{u"中"_s});
        QCOMPARE(m_folder->soundFiles(), QStringList());
        QCOMPARE(boxes.seen.size(), 0);
    }

    // Without the voice's data the characters still join the list, and the parent is told
    // plainly that they have no voice and why.
    void missingVoiceDataIsTold()
    {
        openWindow({});
        QTemporaryDir empty;
        SyntheticVoice::setDataFolderForTesting(empty.path());
        Summaries boxes;
        bulkAdd(u"一二"_s, QDialogButtonBox::Ok);
        QCOMPARE(entries(), (QStringList{u"一"_s, u"二"_s}));
        QCOMPARE(m_folder->soundFiles(), QStringList());
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY2(boxes.seen[0].contains(u"2 个字没有录上音：一 二"_s) && boxes.seen[0].contains(empty.path()),
                 qPrintable(boxes.seen[0]));
    }
};

QTEST_MAIN(TestForm3BulkAdd)
#include "tst_form3bulkadd.moc"
