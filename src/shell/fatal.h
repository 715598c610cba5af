#pragma once
#include <QString>
#include <functional>

class QWidget;

// A failure the program cannot go on from (a missing or unreadable list file, a data folder that
// cannot be prepared). Only the shell decides this: windows report what went wrong to it. main()
// installs the message box that tells the user; the program then ends with a non-zero status.
namespace Fatal {

using Handler = std::function<void(QWidget *parent, const QString &message)>;

[[noreturn]] void fail(QWidget *parent, const QString &message);

// The shell's way of telling the user. Without one the message goes to standard error only.
void setHandler(Handler handler);

// Tests replace the telling and the exit with their own handler, which must not return
// (it throws); the handler sees the message.
void setHandlerForTesting(std::function<void(const QString &)> handler);

}
