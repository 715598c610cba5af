/*
 * Reports why a library that is resolved on demand cannot be used: QLibrary could not load it, or
 * function() failed to find some names.
 */
#include "data/lazylibrary.h"

#include <cstdio>

using namespace Qt::StringLiterals;

LazyLibrary::LazyLibrary(const QString &name, int version)
    : m_library(name, version)
{}

bool LazyLibrary::usableOrTell(const char *goingWithout)
{
    // The exchange lets only the first failing call print, even when several threads fail at once.
    if (!usable() && !m_told.exchange(true))
        std::fprintf(stderr, "tolvani: no %s (%s)\n", goingWithout, qPrintable(problem()));
    return usable();
}

QString LazyLibrary::problem() const
{
    if (m_missing.isEmpty())
        return {};
    if (!m_library.isLoaded())
        return m_library.errorString();
    return u"%1 lacks %2"_s.arg(m_library.fileName(), m_missing.join(u", "_s));
}
