/*
 * Builds a modal dialog whose combo box items carry the setting values as data: empty for
 * following the system, zh_CN and en. choose() opens it on the stored setting. When the parent
 * accepts, choose() writes the chosen data back to the settings file, and a save error is shown to
 * the parent.
 */
#include "shell/languagedialog.h"
#include "data/settingsfile.h"
#include "widgets/look.h"
#include "widgets/messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

LanguageDialog::LanguageDialog(const QString &setting, QWidget *parent)
    : QDialog(parent)
    , m_choices(new QComboBox(this))
{
    setWindowTitle(tr("Tolvani——语言"));
    setFont(Look::songFont(10.5));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(tr("家长的窗口用哪种语言？下次打开 Tolvani 时生效；孩子的卡片总是中文。"), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    // Each language named in itself, so that a parent who reads only one of them finds it.
    m_choices->addItem(tr("跟随系统"), QString());
    m_choices->addItem(u"中文"_s, u"zh_CN"_s);
    m_choices->addItem(u"English"_s, u"en"_s);
    // findData returns -1 for a setting not listed, so std::max falls back to index 0, following
    // the system.
    m_choices->setCurrentIndex(std::max(0, m_choices->findData(setting)));
    layout->addWidget(m_choices);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString LanguageDialog::setting() const
{
    return m_choices->currentData().toString();
}

void LanguageDialog::choose(QWidget *parent)
{
    LanguageDialog dialog(SettingsFile::language(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const QString error = SettingsFile::setLanguage(dialog.setting()); !error.isEmpty())
        Messages::tell(parent, u"Tolvani"_s, error);
}
