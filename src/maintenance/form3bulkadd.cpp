// Adding many characters at once, from the list's context menu: the parent pastes a text, sees
// the characters with their pinyin, and those chosen are appended at once; each without a
// recording gets the synthetic voice. As with a single add, the list file changes on save.
// The same menu asks the opener for the parent's view (学习情况).
#include "maintenance/bulkadddialog.h"
#include "maintenance/bulkaddsummary.h"
#include "maintenance/form3.h"

#include "data/readingchoices.h"
#include "data/soundlibrary.h"
#include "widgets/messages.h"
#include "widgets/missingvoices.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include <map>

using namespace Qt::StringLiterals;

void Form3::extendListMenu()
{
    m_addMany = m_listMenu->addAction(tr("一次加入多个字……"), this, &Form3::addMany);
    m_progress = m_listMenu->addAction(tr("学习情况……"), this, &Form3::progressRequested);
    m_unnamed = m_listMenu->addAction(tr("字表里没有的录音……"), this, &Form3::showUnnamedRecordings);
    m_childMode = m_listMenu->addAction(tr("打开孩子模式"), this, &Form3::childModeRequested);
    m_listMenu->addSeparator();
    m_backup = m_listMenu->addAction(tr("备份到一个文件……"), this, &Form3::backupRequested);
    m_restore = m_listMenu->addAction(tr("从备份文件恢复……"), this, &Form3::restoreRequested);
    m_printCards = m_listMenu->addAction(tr("打印生字卡片……"), this, [this] { emit printCardsRequested(entries()); });
    m_exportPack = m_listMenu->addAction(tr("导出课程包……"), this, &Form3::exportPackRequested);
    m_importPack = m_listMenu->addAction(tr("导入课程包……"), this, &Form3::importPackRequested);
    m_listMenu->addSeparator();
    m_listMenu->addAction(tr("语言（Language）……"), this, &Form3::languageRequested);
}

void Form3::showImported(const QStringList &added)
{
    m_savedList += added;
    const QStringList shown = entries();
    for (const QString &character : added)
        if (!shown.contains(character))
            m_list->addItem(character);
}

void Form3::showRestored(const QStringList &savedList)
{
    m_savedList = savedList;
    m_deleted.clear();
    m_asideAtOpen = SoundLibrary::asideCharacters();
    m_list->clear();
    m_text->clear();
    load(savedList);
}

QStringList Form3::entries() const
{
    QStringList result;
    for (int i = 0; i < m_list->count(); ++i)
        result.append(m_list->item(i)->text());
    return result;
}

void Form3::addMany()
{
    BulkAddDialog dialog(entries(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.chosen();
    // The readings chosen are remembered first: the synthetic voice says the chosen one.
    QMap<QChar, QString> readings;
    for (const QString &character : chosen)
        readings.insert(character.at(0), dialog.reading(character));
    if (const QString error = ReadingChoices::choose(readings); !error.isEmpty())
        Messages::tell(this, windowTitle(), tr("无法保存所选的读音：%1").arg(error));
    const MissingVoices::Result voices = MissingVoices::fill(chosen, this);
    const QStringList added = chosen.mid(0, voices.handled);
    m_list->addItems(added);

    QStringList lines{tr("加入了 %1 个字：%2。保存后卡片上才有这些字。").arg(added.size()).arg(added.join(u' '))};
    if (voices.stopped)
        lines << tr("录音停止了：其余 %1 个字没有加入。").arg(chosen.size() - added.size());
    if (const QString voiced = MissingVoices::summary(voices); !voiced.isEmpty())
        lines << voiced;
    std::map<BulkAdd::Reason, QStringList> skipped;
    for (const BulkAdd::Skipped &s : dialog.plan().skipped)
        skipped[s.reason].append(BulkAdd::shown(s));
    for (const auto &[reason, texts] : skipped)
        lines << tr("跳过（%1）：%2").arg(BulkAdd::reasonText(reason), texts.join(u' '));
    QStringList unticked = dialog.plan().characters;
    unticked.removeIf([&chosen](const QString &c) { return chosen.contains(c); });
    if (!unticked.isEmpty())
        lines << tr("没有勾选：%1").arg(unticked.join(u' '));
    BulkAddSummary summary(windowTitle(), lines.join(u'\n'), this);
    summary.exec();
}
