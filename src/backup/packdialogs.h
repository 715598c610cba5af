#pragma once
#include "backup/pack.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// The parent's way to lesson packs, from the maintenance window and from child mode's parent
// menu: each asks for a file and tells the parent how it went (Messages::tell).
namespace PackDialogs {

// Asks which characters of `list`, the saved list, go in (PackChooser) and where, then writes
// them into a pack. True when one was written.
bool exportPack(QWidget *parent, const QStringList &list);
bool exportPackTo(QWidget *parent, const QString &archive, const QStringList &chosen = {});

// Asks for the pack, shows what it would add, and on the parent's word merges it. The characters
// added when the list changed, nothing otherwise.
std::optional<QStringList> importPack(QWidget *parent);
std::optional<QStringList> importPackFrom(QWidget *parent, const QString &archive);

}

// Which characters of the list go into a pack: every one ticked at first; 下一步 goes on with
// those ticked, 取消 writes nothing.
class PackChooser : public QDialog
{
    Q_OBJECT
public:
    explicit PackChooser(const QStringList &characters, QWidget *parent = nullptr);

    QStringList chosen() const;
    QListWidget *characters() const { return m_characters; }

private:
    QListWidget *m_characters = nullptr;
};

// What a pack would add, shown before anything is written: 导入 merges it, 取消 leaves the data.
class PackPreview : public QDialog
{
    Q_OBJECT
public:
    PackPreview(const QString &archive, const Pack::Plan &plan, QWidget *parent = nullptr);

    QLabel *summary() const { return m_summary; }
    QPushButton *importButton() const { return m_import; }

private:
    QLabel *m_summary = nullptr;
    QPushButton *m_import = nullptr;
};
