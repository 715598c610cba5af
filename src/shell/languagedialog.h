#pragma once
#include <QDialog>

class QComboBox;

// The parent chooses the language of the parent's windows: as the system says, Chinese or
// English. Remembered in the settings file; it takes effect at the next start. The child's pages
// stay Chinese in every language.
class LanguageDialog : public QDialog
{
    Q_OBJECT
public:
    // setting: the remembered choice ("", "zh_CN", "en").
    explicit LanguageDialog(const QString &setting, QWidget *parent = nullptr);

    QString setting() const;
    QComboBox *choices() const { return m_choices; }

    // Shows the dialog and remembers the choice; a setting that could not be saved is told.
    static void choose(QWidget *parent);

private:
    QComboBox *m_choices = nullptr;
};
