#pragma once
#include "data/lazylibrary.h"

#include <QCoreApplication>
#include <QDebug>

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <utility>

// libarchive with its compression libraries (zstd, lzma, bz2, lz4, xml2, nettle) is opened at
// the first backup, restore or look into a backup, not when the program starts: most starts
// never need it.
struct Libarchive
{
    LazyLibrary library{QStringLiteral("archive"), 13};
    LAZY_FUNCTION(library, archive_error_string);
    LAZY_FUNCTION(library, archive_filter_bytes);
    LAZY_FUNCTION(library, archive_write_new);
    LAZY_FUNCTION(library, archive_write_add_filter_gzip);
    LAZY_FUNCTION(library, archive_write_set_format_pax_restricted);
    LAZY_FUNCTION(library, archive_write_set_bytes_in_last_block);
    LAZY_FUNCTION(library, archive_write_open2);
    LAZY_FUNCTION(library, archive_write_header);
    LAZY_FUNCTION(library, archive_write_data);
    LAZY_FUNCTION(library, archive_write_close);
    LAZY_FUNCTION(library, archive_write_free);
    LAZY_FUNCTION(library, archive_read_new);
    LAZY_FUNCTION(library, archive_read_support_filter_gzip);
    LAZY_FUNCTION(library, archive_read_support_format_tar);
    LAZY_FUNCTION(library, archive_read_open2);
    LAZY_FUNCTION(library, archive_read_open_memory);
    LAZY_FUNCTION(library, archive_read_next_header);
    LAZY_FUNCTION(library, archive_read_data_block);
    LAZY_FUNCTION(library, archive_read_free);
    LAZY_FUNCTION(library, archive_entry_new);
    LAZY_FUNCTION(library, archive_entry_free);
    LAZY_FUNCTION(library, archive_entry_set_pathname_utf8);
    LAZY_FUNCTION(library, archive_entry_set_filetype);
    LAZY_FUNCTION(library, archive_entry_set_perm);
    LAZY_FUNCTION(library, archive_entry_set_size);
    LAZY_FUNCTION(library, archive_entry_set_mtime);
    LAZY_FUNCTION(library, archive_entry_pathname_utf8);
    LAZY_FUNCTION(library, archive_entry_pathname);
    LAZY_FUNCTION(library, archive_entry_filetype);
    LAZY_FUNCTION(library, archive_entry_hardlink);
    LAZY_FUNCTION(library, archive_entry_symlink);
    LAZY_FUNCTION(library, archive_entry_size_is_set);
    LAZY_FUNCTION(library, archive_entry_size);

    // The library, opened at the first call.
    static const Libarchive &get()
    {
        static const Libarchive instance;
        return instance;
    }
    // What went wrong reading an archive, in the parent's words: libarchive's own messages are
    // English and name its inner workings, so they are put into words a parent can act on.
    static QString readProblem(archive *a)
    {
        // Marked for lupdate, which cannot see a text that reaches translate() through a table.
        static const std::array<std::pair<const char *, const char *>, 6> words{{
                {"truncated", QT_TRANSLATE_NOOP("Libarchive", "文件不完整，可能没有复制完或者没有下载完。")},
                {"premature end", QT_TRANSLATE_NOOP("Libarchive", "文件不完整，可能没有复制完或者没有下载完。")},
                {"unrecognized archive format", QT_TRANSLATE_NOOP("Libarchive", "它不是 tar.gz 文件。")},
                {"damaged", QT_TRANSLATE_NOOP("Libarchive", "文件已经损坏。")},
                {"decompression", QT_TRANSLATE_NOOP("Libarchive", "压缩的数据已经损坏。")},
                {"checksum", QT_TRANSLATE_NOOP("Libarchive", "文件已经损坏（校验和不对）。")},
        }};
        const char *text = get().archive_error_string(a);
        const QByteArray message = QByteArray(text ? text : "").toLower();
        for (const auto &[english, chinese] : words) {
            if (message.contains(english))
                return QCoreApplication::translate("Libarchive", chinese);
        }
        return QCoreApplication::translate("Libarchive", "文件已经损坏，或者不是 tar.gz 文件。");
    }

    // Why backups cannot be made or read here, for the parent; empty when they can.
    static QString problem()
    {
        const Libarchive &la = get();
        if (la.library.usable())
            return {};
        qWarning().noquote() << QStringLiteral("tolvani: no libarchive (%1)").arg(la.library.problem());
        return QCoreApplication::translate("Libarchive", "找不到能用的压缩库 libarchive，不能备份或恢复。");
    }
};
