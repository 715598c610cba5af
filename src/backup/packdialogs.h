#pragma once
#include "backup/pack.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QLabel;
class QPushButton;
class QWidget;

// The parent's way to lesson packs, from the maintenance window: each asks for a file and tells
// the parent how it went (Messages::tell).
namespace PackDialogs {

// Asks where, then writes the saved list into a pack. True when one was written.
bool exportPack(QWidget *parent);
bool exportPackTo(QWidget *parent, const QString &archive);

// Asks for the pack, shows what it would add, and on the parent's word merges it. The characters
// added when the list changed, nothing otherwise.
std::optional<QStringList> importPack(QWidget *parent);
std::optional<QStringList> importPackFrom(QWidget *parent, const QString &archive);

}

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
