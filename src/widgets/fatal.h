#pragma once
#include <QString>
#include <functional>

class QWidget;

// A failure the program cannot go on from (a missing or unreadable list file). A window reports
// it here; the shell decides how the user is told (main() installs its message box) and the
// program then ends with a non-zero exit status.
namespace Fatal {

using Handler = std::function<void(QWidget *parent, const QString &message)>;

[[noreturn]] void fail(QWidget *parent, const QString &message);

// The shell's way of telling the user. Without one the message goes to standard error only.
void setHandler(Handler handler);

// Tests replace the telling and the exit with their own handler, which must not return
// (it throws); the handler sees the message.
void setHandlerForTesting(std::function<void(const QString &)> handler);

}
