#include "lazylibrary.h"

LazyLibrary::LazyLibrary(const QString &name, int version)
    : m_library(name, version)
{
}

QString LazyLibrary::problem() const
{
    if (m_missing.isEmpty())
        return {};
    if (!m_library.isLoaded())
        return m_library.errorString();
    return QStringLiteral("%1 lacks %2").arg(m_library.fileName(), m_missing.join(QStringLiteral(", ")));
}
