// The maintenance list's context menu offers the backup, the restore and the cards after its own
// items; the window only reports the choice. After a restore it shows the restored list, and
// closing it without a save keeps the restored recordings.
#include "maintenance/form3.h"
#include "support/programfolder.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestForm3ListMenu : public QObject
{
    Q_OBJECT

private slots:
    void menuOffersThemAfterItsOwnItems()
    {
        ProgramFolder folder({u"一"_s});
        Form3 form(folder.list());
        QList<QAction *> actions = form.listMenu()->actions();
        actions.removeIf([](QAction *action) { return action->isSeparator(); });
        QStringList texts;
        for (QAction *action : actions)
            texts << action->text();
        QCOMPARE(texts,
                 (QStringList{u"重新录音"_s, u"录例词……"_s, u"几个声音……"_s, u"一次加入多个字……"_s, u"学习情况……"_s,
                              u"字表里没有的录音……"_s, u"打开孩子模式"_s, u"备份到一个文件……"_s, u"从备份文件恢复……"_s,
                              u"打印生字卡片……"_s, u"导出课程包……"_s, u"导入课程包……"_s, u"语言（Language）……"_s}));
    }

    void choicesAreReported()
    {
        ProgramFolder folder({u"一"_s, u"二"_s});
        Form3 form(folder.list());
        QSignalSpy backup(&form, &Form3::backupRequested);
        QSignalSpy restore(&form, &Form3::restoreRequested);
        QSignalSpy cards(&form, &Form3::printCardsRequested);
        QSignalSpy exportPack(&form, &Form3::exportPackRequested);
        QSignalSpy importPack(&form, &Form3::importPackRequested);
        form.backupAction()->trigger();
        form.restoreAction()->trigger();
        form.exportPackAction()->trigger();
        form.importPackAction()->trigger();
        QCOMPARE(exportPack.count(), 1);
        QCOMPARE(importPack.count(), 1);
        form.List1()->addItem(u"三"_s); // added here, not saved yet: printed too
        form.printCardsAction()->trigger();
        QCOMPARE(backup.count(), 1);
        QCOMPARE(restore.count(), 1);
        QCOMPARE(cards.count(), 1);
        QCOMPARE(cards.first().first().toStringList(), (QStringList{u"一"_s, u"二"_s, u"三"_s}));
    }

    void restoredListStaysWhenClosedWithoutSave()
    {
        ProgramFolder folder({u"一"_s}, {u"一"_s});
        Form3 form(folder.list());
        form.List1()->addItem(u"二"_s);
        // What a restore leaves: another list with its recordings.
        folder.writeList({u"人"_s, u"口"_s});
        QFile::remove(folder.soundPath(u"一"_s));
        folder.addRecording(u"人"_s);
        folder.addRecording(u"口"_s);
        form.showRestored(folder.list());
        QCOMPARE(form.List1()->count(), 2);
        QCOMPARE(form.List1()->item(0)->text(), u"人"_s);
        form.reject();
        QCOMPARE(folder.soundFiles(), (QStringList{u"人.wav"_s, u"口.wav"_s}));
    }

    // A pack appended characters to the saved list: the window shows them at the end, once,
    // and keeps what the parent did here; saving keeps them.
    void importedCharactersJoinTheList()
    {
        ProgramFolder folder({u"一"_s}, {u"一"_s});
        Form3 form(folder.list());
        form.List1()->addItem(u"二"_s);
        folder.addRecording(u"二"_s);
        folder.writeList({u"一"_s, u"三"_s, u"二"_s});
        folder.addRecording(u"三"_s);
        form.showImported({u"三"_s, u"二"_s});
        QStringList shown;
        for (int i = 0; i < form.List1()->count(); ++i)
            shown << form.List1()->item(i)->text();
        QCOMPARE(shown, (QStringList{u"一"_s, u"二"_s, u"三"_s}));
        form.reject();
        QCOMPARE(folder.soundFiles(), (QStringList{u"一.wav"_s, u"三.wav"_s, u"二.wav"_s}));
    }
};

QTEST_MAIN(TestForm3ListMenu)
#include "tst_form3listmenu.moc"
