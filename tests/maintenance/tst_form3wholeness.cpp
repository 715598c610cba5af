// The list and the sound library agree after any sequence of what a parent does on the
// maintenance window: seeded random runs of add (with a take), re-record, delete, bulk add, save,
// the close box, and a kill (the window dropped without closing, then a start's settling). After
// each step every entry of the working list has its recording in place, and whenever the window
// is gone so has every character of the saved list. A recording no entry names (a take abandoned
// with the close box or by a kill) is left where it is: the parent's to add or delete. The real
// SDL2 engine on SDL's disk driver plays the microphone; the real espeak-ng voice records a bulk
// add.
#include "maintenance/bulkadddialog.h"
#include "maintenance/bulkaddsummary.h"
#include "maintenance/form3.h"
#include "support/modalwatcher.h"
#include "support/programfolder.h"
#include "support/testtakes.h"

#include "data/soundlibrary.h"
#include "widgets/mmcontrol.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString pool = u"一二三人口手大小山水"_s;

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList recordingsOf(const QStringList &characters)
{
    QStringList names;
    for (const QString &character : characters)
        names << character + u".wav"_s;
    return sorted(names);
}

// Every character has its recording in place.
bool allRecorded(const QStringList &characters, const QStringList &recordings)
{
    const QStringList needed = recordingsOf(characters);
    return std::all_of(needed.begin(), needed.end(), [&](const QString &r) { return recordings.contains(r); });
}

}

class TestForm3Wholeness : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<Form3> m_form;
    QRandomGenerator m_random;
    QStringList m_steps; // what was done, for the failure message

    QStringList entries() const
    {
        QStringList result;
        for (int i = 0; i < m_form->List1()->count(); ++i)
            result << m_form->List1()->item(i)->text();
        return result;
    }

    QString history() const { return m_steps.join(u", "_s); }

    void openForm()
    {
        m_form = std::make_unique<Form3>(m_folder->list());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    QString someCharacter() { return pool.at(m_random.bounded(int(pool.size()))); }

    // Records the microphone's take on the prepared device and stops it.
    void recordAndStop(qint64 inputFrames)
    {
        MMControl *mm = m_form->MMControl1();
        if (!mm->recordButton()->isEnabled())
            return; // nothing prepared (the character was refused, or taken back)
        mm->recordButton()->click();
        QCOMPARE(mm->device()->mode(), SoundDevice::Mode::Recording);
        QTRY_VERIFY2_WITH_TIMEOUT(mm->device()->length() >= inputFrames + 44100 / 5, "the input was not recorded",
                                  20000);
        mm->stopButton()->click();
    }

    void add(qint64 inputFrames)
    {
        const QString character = someCharacter();
        m_steps << u"add "_s + character;
        QLineEdit *text = m_form->Text1();
        text->setText(character);
        // A recording already there, named or not, is refused with a message: nothing to record.
        const bool refused = SoundLibrary::exists(SoundLibrary::characterPath(character));
        m_form->Command1(Form3::Add)->click();
        if (!refused)
            recordAndStop(inputFrames);
    }

    void retake(qint64 inputFrames)
    {
        QListWidget *list = m_form->List1();
        if (list->count() == 0)
            return;
        const int row = m_random.bounded(list->count());
        m_steps << u"re-record "_s + list->item(row)->text();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        QMenu *menu = m_form->listMenu();
        QTRY_VERIFY(menu->isVisible());
        menu->actions().first()->trigger();
        menu->close();
        recordAndStop(inputFrames);
    }

    void remove()
    {
        QListWidget *list = m_form->List1();
        if (list->count() == 0)
            return;
        const int row = m_random.bounded(list->count());
        m_steps << u"delete "_s + list->item(row)->text();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        m_form->Command1(Form3::Delete)->click();
    }

    void bulkAdd()
    {
        QString text;
        for (int i = m_random.bounded(1, 4); i > 0; --i)
            text += someCharacter();
        m_steps << u"bulk add "_s + text;
        ModalWatcher<BulkAddDialog> dialog([&](BulkAddDialog *d) {
            d->textBox()->setPlainText(text);
            QPushButton *ok = d->buttons()->button(QDialogButtonBox::Ok);
            (ok->isEnabled() ? ok : d->buttons()->button(QDialogButtonBox::Cancel))->click();
        });
        ModalWatcher<BulkAddSummary> summary(
                [](BulkAddSummary *s) { s->buttons()->button(QDialogButtonBox::Ok)->click(); });
        m_form->addManyAction()->trigger();
    }

    // The window is gone: the saved list and the library agree.
    void verifySaved()
    {
        QVERIFY2(allRecorded(m_folder->list(), m_folder->soundFiles()),
                 qPrintable(u"saved list %1, recordings %2 after: %3"_s.arg(
                         m_folder->list().join(u' '), m_folder->soundFiles().join(u' '), history())));
    }

private slots:
    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
    }

    void listAndLibraryAgree_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 6; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }

    void listAndLibraryAgree()
    {
        QFETCH(quint32, seed);
        m_random.seed(seed);
        m_steps.clear();
        m_folder = std::make_unique<ProgramFolder>(QStringList{u"一"_s, u"二"_s}, QStringList{u"一"_s, u"二"_s});
        using namespace TestTakes;
        const QByteArray take = toSound(around(300, atPeak(syllable(300), -30), 300)).data;
        QFile microphone(m_folder->path() + u"/microphone.raw"_s);
        QVERIFY(microphone.open(QIODevice::WriteOnly) && microphone.write(take) == take.size());
        microphone.close();
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(microphone.fileName()));

        // Every message is answered: OK, or either answer when a recording kept aside is offered.
        ModalWatcher<QMessageBox> answering([this](QMessageBox *box) {
            const QList<QAbstractButton *> buttons = box->buttons();
            buttons.at(m_random.bounded(int(buttons.size())))->click();
        });
        openForm();
        for (int step = 0; step < 40; ++step) {
            const int what = m_random.bounded(100);
            if (what < 30)
                add(take.size() / 2);
            else if (what < 45)
                retake(take.size() / 2);
            else if (what < 60)
                remove();
            else if (what < 70)
                bulkAdd();
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(allRecorded(entries(), m_folder->soundFiles()),
                     qPrintable(u"working list %1, recordings %2 after: %3"_s.arg(
                             entries().join(u' '), m_folder->soundFiles().join(u' '), history())));
            if (what < 70)
                continue;
            if (what < 80) {
                m_steps << u"save"_s;
                m_form->Command1(Form3::SaveAndReturn)->click();
                QVERIFY2(!m_form->isVisible(), "the save failed");
            } else if (what < 90) {
                m_steps << u"close box"_s;
                QVERIFY(m_form->close());
            } else {
                m_steps << u"kill"_s;
                m_form.reset();
                SoundLibrary::settle(m_folder->list(), SoundLibrary::Settle::WithoutSave); // what a start does
            }
            verifySaved();
            openForm();
        }
        qInfo("%s", qPrintable(history()));
    }
};

QTEST_MAIN(TestForm3Wholeness)
#include "tst_form3wholeness.moc"
