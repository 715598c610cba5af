#pragma once
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <atomic>

// A shared library opened at its first use rather than when the program starts: the windows come
// up without the shared libraries for sound (SDL2 with its client libraries, libsndfile with its codecs), and
// the first sound opens them. A library or a function that cannot be found makes that library
// unusable, never the program.
//
// A user gathers the functions it calls in a struct made once (a function-local static):
//
//     struct Sndfile {
//         LazyLibrary library{"sndfile", 1};
//         LAZY_FUNCTION(library, sf_close);
//     };
class LazyLibrary
{
public:
    // name and version as the library is installed: "sndfile", 1 opens libsndfile.so.1 (the
    // version is not used on Windows, where the name is the DLL's).
    LazyLibrary(const QString &name, int version);
    LazyLibrary(const LazyLibrary &) = delete;
    LazyLibrary &operator=(const LazyLibrary &) = delete;

    // The function of that name, typed as its declaration; null when it cannot be found.
    template<typename Function>
    Function function(const char *name)
    {
        const auto found = reinterpret_cast<Function>(m_library.resolve(name));
        if (!found)
            m_missing.append(QString::fromLatin1(name));
        return found;
    }

    // True when the library and every function asked for were found.
    bool usable() const { return m_missing.isEmpty(); }
    // usable(); the first time it is not, says on standard error what the program goes without.
    bool usableOrTell(const char *goingWithout);
    // Why the library is not usable, in a line; empty when it is.
    QString problem() const;

private:
    QLibrary m_library;
    QStringList m_missing;
    std::atomic<bool> m_told{false};
};

// A member holding the function `name` of the library, typed from the function's declaration.
#define LAZY_FUNCTION(library, name) decltype(&::name) name = (library).function<decltype(&::name)>(#name)
