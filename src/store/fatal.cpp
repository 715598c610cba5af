/*
 * Ends the program on a failure: a handler installed for tests sees the message first; otherwise
 * the message goes to standard error and into a critical message box. Either way the process then
 * exits with a failure status.
 */
#include "fatal.h"

#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace {
std::function<void(const QString &)> &handler()
{
    // A function-local static, so the handler exists before its first use.
    static std::function<void(const QString &)> h;
    return h;
}
}

void Fatal::fail(QWidget *parent, const QString &message)
{
    if (handler()) {
        handler()(message);
    } else {
        std::fprintf(stderr, "tolvani: %s\n", qUtf8Printable(message));
        QMessageBox::critical(parent, QStringLiteral("Tolvani"), message);
    }
    std::exit(EXIT_FAILURE);
}

void Fatal::setHandlerForTesting(std::function<void(const QString &)> h)
{
    handler() = std::move(h);
}
