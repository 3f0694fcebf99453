// libarchive, loaded at its first use (dlopen of libarchive.so.13) rather than with the program:
// a run without archives maps none of it, nor the libraries it brings (libxml2, ICU), so it
// starts as fast and under as small an address-space limit as before. The functions keep
// their names; the table is loaded once, thread-safe, and stays for the process.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#define VESKGEN_LIBARCHIVE_FUNCTIONS(X)      \
  X(archive_entry_filetype)                  \
  X(archive_entry_free)                      \
  X(archive_entry_mtime)                     \
  X(archive_entry_new)                       \
  X(archive_entry_pathname)                  \
  X(archive_entry_perm)                      \
  X(archive_entry_set_filetype)              \
  X(archive_entry_set_mtime)                 \
  X(archive_entry_set_pathname)              \
  X(archive_entry_set_perm)                  \
  X(archive_entry_set_size)                  \
  X(archive_error_string)                    \
  X(archive_filter_count)                    \
  X(archive_read_data)                       \
  X(archive_read_free)                       \
  X(archive_read_new)                        \
  X(archive_read_next_header)                \
  X(archive_read_open_filename)              \
  X(archive_read_support_filter_all)         \
  X(archive_read_support_format_gnutar)      \
  X(archive_read_support_format_raw)         \
  X(archive_read_support_format_tar)         \
  X(archive_read_support_format_zip)         \
  X(archive_set_error)                       \
  X(archive_write_add_filter_gzip)           \
  X(archive_write_add_filter_none)           \
  X(archive_write_add_filter_xz)             \
  X(archive_write_add_filter_zstd)           \
  X(archive_write_close)                     \
  X(archive_write_data)                      \
  X(archive_write_finish_entry)              \
  X(archive_write_free)                      \
  X(archive_write_header)                    \
  X(archive_write_new)                       \
  X(archive_write_open2)                     \
  X(archive_write_set_bytes_in_last_block)   \
  X(archive_write_set_bytes_per_block)       \
  X(archive_write_set_filter_option)         \
  X(archive_write_set_format_pax_restricted) \
  X(archive_write_set_format_zip)

namespace veskgen::batch {

struct LibArchive {
#define VESKGEN_LIBARCHIVE_MEMBER(name) decltype(&::name) name = nullptr;
  VESKGEN_LIBARCHIVE_FUNCTIONS(VESKGEN_LIBARCHIVE_MEMBER)
#undef VESKGEN_LIBARCHIVE_MEMBER
};

// The library's functions; throws FileError naming libarchive.so.13 with the loader's reason
// when it cannot be loaded (it is tried again at the next call).
const LibArchive& LoadLibArchive();

}  // namespace veskgen::batch
