#pragma once
#include <QString>
#include <functional>

class QWidget;

// A failure the program cannot go on from (a missing or unreadable list file): the user is
// told in a message box and the program ends with a non-zero exit status.
namespace Fatal {

[[noreturn]] void fail(QWidget *parent, const QString &message);

// Tests replace the message box and the exit with their own handler, which must not return
// (it throws); the handler sees the message.
void setHandlerForTesting(std::function<void(const QString &)> handler);

}
