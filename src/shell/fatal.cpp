/*
 * Keeps one process-wide handler in a function-local static. fail writes the message to stderr,
 * calls the handler when one is set, then exits with failure status unless the handler never
 * returns.
 */
#include "shell/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace {
Fatal::Handler &handler()
{
    static Fatal::Handler h;
    return h;
}
}

void Fatal::fail(QWidget *parent, const QString &message)
{
    std::fprintf(stderr, "tolvani: %s\n", qUtf8Printable(message));
    if (handler())
        handler()(parent, message);
    std::exit(EXIT_FAILURE);
}

void Fatal::setHandler(Handler h)
{
    handler() = std::move(h);
}

void Fatal::setHandlerForTesting(std::function<void(const QString &)> h)
{
    handler() = [h = std::move(h)](QWidget *, const QString &message) { h(message); };
}
