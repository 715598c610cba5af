// Recordings the list does not name belong to the parent: a start and a save leave them where
// they are, byte for byte, and the maintenance window lets the parent add their characters or
// delete them, asked first. Only what a take left unfinished is set aside, and never deleted.
#include "maintenance/form3.h"
#include "maintenance/unnamedrecordingsdialog.h"
#include "support/checksums.h"
#include "support/modalwatcher.h"
#include "support/programfolder.h"

#include "data/soundlibrary.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a start does with the library before any window opens.
void start(const ProgramFolder &folder)
{
    SoundLibrary::settle(folder.list(), SoundLibrary::Settle::WithoutSave);
}

QStringList entries(const Form3 &form)
{
    QStringList result;
    for (int i = 0; i < form.List1()->count(); ++i)
        result << form.List1()->item(i)->text();
    return result;
}

void deleteEntry(Form3 &form, int row)
{
    QListWidget *list = form.List1();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QTest::mouseClick(form.Command1(Form3::Delete), Qt::LeftButton);
}

const QStringList starters{u"一"_s, u"二"_s, u"三"_s, u"人"_s, u"口"_s, u"手"_s, u"大"_s};

}

class TestUnnamedRecordings : public QObject
{
    Q_OBJECT
private slots:
    // Found: a list emptied by hand as the parent's manual says, an older list put back, recordings
    // copied in before their characters were added: the start moved them aside and the next
    // 保存并返回, even one that changed nothing, deleted them for good.
    void startAndSaveKeepEveryRecording_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("ending");
        const QStringList older{u"一"_s, u"二"_s, u"三"_s};
        QTest::newRow("list emptied by hand, saved") << QStringList() << u"save"_s;
        QTest::newRow("older list put back, saved") << older << u"save"_s;
        QTest::newRow("older list put back, closed") << older << u"close"_s;
        QTest::newRow("older list put back, another deleted, saved") << older << u"delete 二, save"_s;
    }
    void startAndSaveKeepEveryRecording()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, ending);
        ProgramFolder folder(list, starters);
        folder.addRecording(u"马"_s); // copied in before its character was added
        auto expected = checksums(folder.path() + u"/sound"_s);
        if (ending.startsWith(u"delete 二"_s))
            expected.remove(u"二.wav"_s);

        start(folder);
        {
            Form3 form(folder.list());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            if (ending.startsWith(u"delete 二"_s))
                deleteEntry(form, 1);
            if (ending.endsWith(u"save"_s)) {
                QTest::mouseClick(form.Command1(Form3::SaveAndReturn), Qt::LeftButton);
                QVERIFY(!form.isVisible());
            } else {
                QVERIFY(form.close());
            }
        }
        start(folder);
        QCOMPARE(checksums(folder.path() + u"/sound"_s), expected);
    }

    // Those an earlier start had already moved aside go back to their places; a save deletes
    // nothing it did not delete itself.
    void recordingsSetAsideBeforeComeBack()
    {
        ProgramFolder folder({u"一"_s}, {u"一"_s});
        QVERIFY(QDir().mkpath(folder.path() + u"/sound/.deleted"_s));
        QFile swept(folder.path() + u"/sound/.deleted/山.wav"_s);
        QVERIFY(swept.open(QIODevice::WriteOnly) && swept.write("RIFF the parent's 山") > 0);
        swept.close();

        start(folder);
        QVERIFY2(QFile::exists(folder.soundPath(u"山"_s)), "the recording set aside stays aside");
        Form3 form(folder.list());
        form.show();
        QTest::mouseClick(form.Command1(Form3::SaveAndReturn), Qt::LeftButton);
        QFile back(folder.soundPath(u"山"_s));
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("RIFF the parent's 山"));
    }

    // What a take killed while it was saved left behind carries the program's own mark: it is
    // set aside, and no save deletes it.
    void unfinishedTakesAreSetAsideNeverDeleted()
    {
        ProgramFolder folder({u"一"_s}, {u"一"_s});
        const QStringList leftovers{u".一.wav.new"_s, u"马.wav.tolvani-save-a1B2c3"_s};
        for (const QString &name : leftovers) {
            QFile file(folder.path() + u"/sound/"_s + name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("RIFF half a take") > 0);
        }
        folder.addRecording(u"一.wav.backup"_s); // a parent's copy is no leftover
        start(folder);
        for (const QString &name : leftovers) {
            QVERIFY2(!QFile::exists(folder.path() + u"/sound/"_s + name), qPrintable(name + u" was left in place"_s));
            QVERIFY2(QFile::exists(folder.path() + u"/sound/.deleted/"_s + name), qPrintable(name + u" is gone"_s));
        }
        QVERIFY(QFile::exists(folder.soundPath(u"一.wav.backup"_s)));
        Form3 form(folder.list());
        form.show();
        deleteEntry(form, 0);
        QTest::mouseClick(form.Command1(Form3::SaveAndReturn), Qt::LeftButton);
        QVERIFY2(!QFile::exists(folder.path() + u"/sound/.deleted/一.wav"_s), "the deleted recording was kept");
        for (const QString &name : leftovers)
            QVERIFY2(QFile::exists(folder.path() + u"/sound/.deleted/"_s + name),
                     qPrintable(name + u" was deleted by the save"_s));
    }

    // 系统维护 → the list's menu → 字表里没有的录音……: one click adds a character with its
    // recording; a delete is asked first, and only "删除" deletes, with the next save.
    void dialogAddsOrDeletesAfterAsking_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("ending");
        QTest::newRow("delete, saved") << UnnamedRecordingsDialog::deleteAnswer() << u"save"_s;
        QTest::newRow("delete, closed") << UnnamedRecordingsDialog::deleteAnswer() << u"close"_s;
        QTest::newRow("keep, saved") << UnnamedRecordingsDialog::keepAnswer() << u"save"_s;
    }
    void dialogAddsOrDeletesAfterAsking()
    {
        QFETCH(QString, answer);
        QFETCH(QString, ending);
        ProgramFolder folder({u"一"_s}, {u"一"_s, u"山"_s, u"马"_s, u"水"_s});
        const auto before = checksums(folder.path() + u"/sound"_s);
        Form3 form(folder.list());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.listMenu()->actions().contains(form.unnamedRecordingsAction()));

        QStringList shown, asked, shownAfter;
        ModalWatcher<QMessageBox> answering([&](QMessageBox *box) {
            asked << box->text();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == answer)
                    button->click();
        });
        ModalWatcher<UnnamedRecordingsDialog> choosing([&](UnnamedRecordingsDialog *dialog) {
            shown = dialog->characters();
            dialog->recordings()->setCurrentRow(int(dialog->characters().indexOf(u"马"_s)));
            QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
            dialog->recordings()->setCurrentRow(int(dialog->characters().indexOf(u"山"_s)));
            QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
            shownAfter = dialog->characters();
            return true;
        });
        form.unnamedRecordingsAction()->trigger();
        QCOMPARE(choosing.count(), 1);
        QCOMPARE(shown, (QStringList{u"山"_s, u"水"_s, u"马"_s}));
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(u"山"_s), qPrintable(asked.first()));
        QCOMPARE(entries(form), (QStringList{u"一"_s, u"马"_s}));
        const bool deleted = answer == UnnamedRecordingsDialog::deleteAnswer();
        QCOMPARE(shownAfter, deleted ? QStringList{u"水"_s} : (QStringList{u"山"_s, u"水"_s}));
        QCOMPARE(SoundLibrary::exists(folder.soundPath(u"山"_s)), !deleted);

        if (ending == u"save") {
            QTest::mouseClick(form.Command1(Form3::SaveAndReturn), Qt::LeftButton);
            QCOMPARE(folder.list(), (QStringList{u"一"_s, u"马"_s}));
        } else {
            QVERIFY(form.close());
            QCOMPARE(folder.list(), QStringList{u"一"_s});
        }
        start(folder);
        auto expected = before;
        if (deleted && ending == u"save")
            expected.remove(u"山.wav"_s);
        QCOMPARE(checksums(folder.path() + u"/sound"_s), expected);
    }

    // "Add all" takes every one in one click; with none left the menu entry says so.
    void dialogAddsAllInOneClick()
    {
        ProgramFolder folder({u"一"_s}, {u"一"_s, u"山"_s, u"马"_s});
        Form3 form(folder.list());
        form.show();
        bool emptied = false;
        ModalWatcher<UnnamedRecordingsDialog> choosing([&emptied](UnnamedRecordingsDialog *dialog) {
            QTest::mouseClick(dialog->addAllButton(), Qt::LeftButton);
            emptied = dialog->characters().isEmpty() && !dialog->addButton()->isEnabled();
            return true;
        });
        form.unnamedRecordingsAction()->trigger();
        QVERIFY(emptied);
        QCOMPARE(entries(form), (QStringList{u"一"_s, u"山"_s, u"马"_s}));

        QStringList told;
        ModalWatcher<QMessageBox> reading([&](QMessageBox *box) {
            told << box->text();
            return true;
        });
        form.unnamedRecordingsAction()->trigger();
        QCOMPARE(choosing.count(), 1);
        QCOMPARE(told.size(), 1);
    }
};

QTEST_MAIN(TestUnnamedRecordings)
#include "tst_unnamedrecordings.moc"
