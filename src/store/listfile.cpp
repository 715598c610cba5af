#include "listfile.h"
#include "programdirectory.h"

// The list file is Tolvani.dbf in the program directory; read, parse, format and write return
// default-constructed results.
QString ListFile::path() { return ProgramDirectory::path() + QStringLiteral("/Tolvani.dbf"); }
ListFile::ReadResult ListFile::read(const QString &) { return {}; }
ListFile::ReadResult ListFile::parse(const QByteArray &, const QString &) { return {}; }
QString ListFile::format(const QStringList &, QByteArray *) { return {}; }
QString ListFile::write(const QString &, const QStringList &) { return {}; }
