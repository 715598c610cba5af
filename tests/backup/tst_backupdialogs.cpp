// The parent's restore: the preview shows what the backup holds before anything changes; 取消
// and a refused archive leave the data as it was; 恢复 replaces it and says so.
#include "backup/backup.h"
#include "backup/backupdialogs.h"
#include "backup/packdialogs.h"
#include "support/handmadearchive.h"
#include "support/modalwatcher.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestBackupDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_elsewhere;

    // A backup of a family with 人 口 手 and two recordings.
    QString makeBackup()
    {
        const QString archive = m_elsewhere.filePath(u"family.tar.gz"_s);
        ProgramFolder family({u"人"_s, u"口"_s, u"手"_s});
        // If addTones fails, Backup::write is skipped and a default Result is used; the check
        // below then yields an empty path, and the caller's QVERIFY(!archive.isEmpty()) fails.
        const Backup::Result made = family.addTones({u"人"_s, u"口"_s}) ? Backup::write(archive) : Backup::Result{};
        // Requiring members > 0 also rejects an archive that wrote successfully but holds nothing.
        return made.ok() && made.members > 0 ? archive : QString();
    }

private slots:
    void previewThenRestore_data()
    {
        QTest::addColumn<bool>("accept");
        // Each row's name is the button it takes: true clicks restoreButton, false rejects the
        // preview.
        QTest::newRow("恢复") << true;
        QTest::newRow("取消") << false;
    }
    void previewThenRestore()
    {
        QFETCH(bool, accept);
        const QString archive = makeBackup();
        QVERIFY(!archive.isEmpty());
        ProgramFolder folder({u"一"_s}, {u"一"_s});
        QString shown;
        QStringList told;
        // Every modal dialog is answered here so restoreFrom never blocks. The preview's summary
        // is kept and the preview answered; each message box's text is kept and accepted; anything
        // else is closed. It captures by reference, so shown and told are declared first.
        ModalWatcher<QDialog> watcher([&](QDialog *window) {
            if (auto *preview = qobject_cast<RestorePreview *>(window)) {
                shown = preview->summary()->text();
                accept ? preview->restoreButton()->click() : preview->reject();
            } else if (auto *box = qobject_cast<QMessageBox *>(window)) {
                told << box->text();
                box->accept();
            } else {
                window->close();
            }
        });
        const bool restored = BackupDialogs::restoreFrom(nullptr, archive);
        // The numbers trace to makeBackup: 3 characters (人 口 手) and 2 recordings (人 口).
        QVERIFY2(shown.contains(u"3 个字"_s) && shown.contains(u"2 个字的录音"_s), qPrintable(shown));
        if (accept) {
            QVERIFY(restored);
            QCOMPARE(folder.list(), (QStringList{u"人"_s, u"口"_s, u"手"_s}));
            QCOMPARE(folder.soundFiles(), (QStringList{u"人.wav"_s, u"口.wav"_s}));
            QCOMPARE(told.size(), 1);
        } else {
            QVERIFY(!restored);
            QCOMPARE(folder.list(), QStringList{u"一"_s});
            QCOMPARE(folder.soundFiles(), QStringList{u"一.wav"_s});
            QVERIFY(told.isEmpty());
        }
    }

    // The pack's preview says what it would add before anything is written: 取消 leaves the data,
    // 导入 merges the pack and gives the characters added.
    void packPreviewThenImport_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("导入") << true;
        QTest::newRow("取消") << false;
    }
    void packPreviewThenImport()
    {
        QFETCH(bool, accept);
        const QString archive = m_elsewhere.filePath(u"pack.tar.gz"_s);
        {
            ProgramFolder teacher({u"人"_s, u"口"_s, u"手"_s});
            QVERIFY(teacher.addTones({u"人"_s, u"口"_s}));
            QVERIFY(Pack::write(archive).ok());
        }
        // The family already has 口 with a recording. 口 is therefore kept, not added, and the
        // teacher's recording of it lands beside the family's as 口.v2.wav.
        ProgramFolder folder({u"一"_s, u"口"_s}, {u"一"_s, u"口"_s});
        QString shown;
        QString buttons;
        ModalWatcher<QDialog> watcher([&](QDialog *window) {
            if (auto *preview = qobject_cast<PackPreview *>(window)) {
                shown = preview->summary()->text();
                for (QPushButton *button : preview->findChildren<QPushButton *>())
                    buttons += button->text();
                accept ? preview->importButton()->click() : preview->reject();
            } else {
                window->close();
            }
        });
        const std::optional<QStringList> added = PackDialogs::importPackFrom(nullptr, archive);
        // The summary names the new characters 人 手 and also the kept 口.
        QVERIFY2(shown.contains(u"人 手"_s) && shown.contains(u"口"_s), qPrintable(shown));
        QVERIFY2(buttons.contains(u"导入"_s) && buttons.contains(u"取消"_s), qPrintable(buttons));
        if (accept) {
            QCOMPARE(added, (QStringList{u"人"_s, u"手"_s}));
            QCOMPARE(folder.list(), (QStringList{u"一"_s, u"口"_s, u"人"_s, u"手"_s}));
            // The teacher's 口 is another voice beside the family's.
            QCOMPARE(folder.soundFiles(), (QStringList{u"一.wav"_s, u"人.wav"_s, u"口.v2.wav"_s, u"口.wav"_s}));
        } else {
            QVERIFY(!added);
            QCOMPARE(folder.list(), (QStringList{u"一"_s, u"口"_s}));
            QCOMPARE(folder.soundFiles(), (QStringList{u"一.wav"_s, u"口.wav"_s}));
        }
    }

    // The characters unticked in the chooser stay out of the pack.
    void chooserLeavesOutTheUnticked()
    {
        ProgramFolder folder({u"人"_s, u"口"_s, u"手"_s});
        QVERIFY(folder.addTones({u"人"_s, u"口"_s, u"手"_s}));
        // The chooser starts with every character ticked, so chosen() equals the whole list.
        // item(1) is 口.
        PackChooser choose(folder.list());
        QCOMPARE(choose.chosen(), folder.list());
        choose.characters()->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(choose.chosen(), (QStringList{u"人"_s, u"手"_s}));
        const QString archive = m_elsewhere.filePath(u"chosen.tar.gz"_s);
        // exportPackTo reports with a message box that must be accepted, or the call would block.
        ModalWatcher<QMessageBox> watcher([](QMessageBox *box) { box->accept(); });
        QVERIFY(PackDialogs::exportPackTo(nullptr, archive, choose.chosen()));
        // A fresh folder with its list removed has no characters. Pack::inspect then counts every
        // packed character as added, so `added` shows exactly what went into the pack.
        ProgramFolder other;
        QFile::remove(other.path() + u"/Tolvani.dbf"_s);
        QCOMPARE(Pack::inspect(archive).added, (QStringList{u"人"_s, u"手"_s}));
    }

    // The preview and the result say what the archive holds, whatever its manifest claims: a
    // list of one character and no recording, not the 20 of the manifest.
    void previewCountsTheArchive()
    {
        const QString archive = m_elsewhere.filePath(u"claims.tar.gz"_s);
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The manifest text claims 20 characters, 20 recordings and 3 children. The only member is
        // a one-entry list, with no sound files.
        file.write(tarGz({::file(u"Tolvani/Tolvani.dbf"_s, "19968\r\n")}, true,
                         "characters 20\nrecordings 20\nchildren 3\n"));
        file.close();
        ProgramFolder folder({u"二"_s}, {u"二"_s});
        QString shown;
        QStringList told;
        ModalWatcher<QDialog> watcher([&](QDialog *window) {
            if (auto *preview = qobject_cast<RestorePreview *>(window)) {
                shown = preview->summary()->text();
                preview->restoreButton()->click();
            } else if (auto *box = qobject_cast<QMessageBox *>(window)) {
                told << box->text();
                box->accept();
            } else {
                window->close();
            }
        });
        QVERIFY(BackupDialogs::restoreFrom(nullptr, archive));
        QCOMPARE(folder.list(), QStringList{u"一"_s});
        // The counts come from the members actually read, not from the manifest's numbers.
        QVERIFY2(shown.contains(u"1 个字，0 个字的录音，0 个孩子"_s), qPrintable(shown));
        QCOMPARE(told, QStringList{u"已恢复：1 个字，0 个字的录音。"_s});
    }

    void refusedArchiveShowsNoPreview()
    {
        ProgramFolder folder({u"一"_s}, {u"一"_s});
        // These bytes are not a gzip stream, so the archive is refused before any preview is
        // built.
        QFile notABackup(m_elsewhere.filePath(u"notes.tar.gz"_s));
        QVERIFY(notABackup.open(QIODevice::WriteOnly));
        notABackup.write("not an archive");
        notABackup.close();
        QStringList seen;
        ModalWatcher<QDialog> watcher([&](QDialog *window) {
            seen << QString::fromLatin1(window->metaObject()->className());
            window->close();
        });
        QVERIFY(!BackupDialogs::restoreFrom(nullptr, notABackup.fileName()));
        QCOMPARE(seen, QStringList{u"QMessageBox"_s});
        QCOMPARE(folder.list(), QStringList{u"一"_s});
    }

    // The file dialogs open in the user's Documents folder, or home when there is none: never
    // the program's folder, and never with the missing folder's name offered as the file.
    void fileDialogsOpenInDocumentsOrHome_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::newRow("with Documents") << true;
        QTest::newRow("without Documents") << false;
    }
    void fileDialogsOpenInDocumentsOrHome()
    {
        QFETCH(bool, documents);
        ProgramFolder folder({u"一"_s});
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        if (documents)
            QVERIFY(QDir(home.path()).mkdir(u"Documents"_s));
        // With Documents created, the dialogs must open there; without it, in home itself.
        const QString expected = documents ? home.filePath(u"Documents"_s) : home.path();
        QStringList seen;
        ModalWatcher<QDialog> watcher([&](QDialog *window) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            if (!dialog) // the printing's options come before its file
                return window->accept();
            seen << dialog->directory().absolutePath() + u" | "_s + dialog->selectedFiles().join(u',');
            dialog->reject();
        });
        BackupDialogs::backup(nullptr);
        BackupDialogs::restore(nullptr);
        BackupDialogs::printCards(nullptr, {u"一"_s});
        // The environment is reset before the checks, because a failing QCOMPARE returns early and
        // would otherwise leave HOME changed for later tests. XDG_CONFIG_HOME is unset rather than
        // restored.
        qputenv("HOME", oldHome);
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(seen.size(), 3);
        for (const QString &shown : std::as_const(seen)) {
            QVERIFY2(shown.startsWith(expected + u" | "_s), qPrintable(shown));
            QVERIFY2(!shown.endsWith(u"/Documents"_s), qPrintable(shown));
        }
    }
};

// QTEST_MAIN creates a full application object, which the dialogs and widgets these tests open
// require.
QTEST_MAIN(TestBackupDialogs)
#include "tst_backupdialogs.moc"
