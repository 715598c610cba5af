#pragma once
// What the maintenance tests share: a temporary program directory with a list file and
// recordings, and an answerer for the message boxes the window opens.
#include "data/listfile.h"
#include "data/programdirectory.h"
#include "support/diskfull.h"
#include "support/modalwatcher.h"
#include "widgets/fatal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

// A fresh program directory holding the list file and one recording for each given character.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QStringList &list = {}, const QStringList &recordings = {})
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("sound"));
        ProgramDirectory::setForTesting(m_dir.path());
        if (const QString error = ListFile::write(ListFile::path(), list); !error.isEmpty())
            throw std::runtime_error(error.toStdString());
        for (const QString &character : recordings)
            addRecording(character);
        Fatal::setHandlerForTesting([](const QString &message) { throw std::runtime_error(message.toStdString()); });
    }
    ~ProgramFolder() { ProgramDirectory::setForTesting({}); }

    QString path() const { return m_dir.path(); }
    QString soundPath(const QString &name) const
    {
        return m_dir.path() + QStringLiteral("/sound/") + name + QStringLiteral(".wav");
    }

    void addRecording(const QString &name, const QByteArray &bytes = QByteArrayLiteral("RIFF recording of ")) const
    {
        QFile file(soundPath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes + name.toUtf8()) < 0)
            throw std::runtime_error("cannot write a recording");
    }

    QStringList soundFiles() const
    {
        return QDir(m_dir.path() + QStringLiteral("/sound")).entryList(QDir::Files, QDir::Name);
    }

    QByteArray listBytes() const
    {
        QFile file(ListFile::path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private:
    QTemporaryDir m_dir;
};

// Answers every message box that opens while it lives: notes what it showed and presses OK.
class MessageBoxes
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        qsizetype buttonCount;
        bool hasOk;
    };

    QList<Seen> seen;

private:
    ModalWatcher<QMessageBox> m_watcher{[this](QMessageBox *box) {
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        seen.append({box->windowTitle(), box->text(), box->icon(), box->buttons().size(), ok != nullptr});
        if (ok)
            ok->click();
        else
            box->reject();
    }};
};
