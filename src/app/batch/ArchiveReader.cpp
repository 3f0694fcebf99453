/*
 * Reads archives and single compressed files through the libarchive functions LibArchive supplies.
 * PackedKindOf picks the kind from the name, and the constructor opens the file with the formats
 * that kind needs. Next moves to each member and records its name and attributes, then Read or
 * ReadAll stream that member's data. Every failure throws FileError with libarchive's reason, or
 * "damaged" when libarchive gives none.
 */
#include "app/batch/ArchiveReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "app/batch/LibArchive.h"
#include "base/AsciiText.h"
#include "files/FileError.h"

namespace veskgen::batch {

namespace {

bool EndsWith(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() &&
         EqualsIgnoringCase(name.substr(name.size() - ending.size()), ending);
}

constexpr std::string_view kArchiveEndings[] = {".tar",     ".tar.gz",  ".tgz", ".tar.xz",
                                                ".tar.zst", ".tar.bz2", ".zip"};
constexpr std::string_view kCompressedEndings[] = {".gz", ".xz", ".zst"};

std::string Reason(const LibArchive& la, struct archive* a) {
  const char* text = la.archive_error_string(a);
  return text != nullptr ? text : "damaged";
}

}  // namespace

// Archive endings are checked first, so "x.tar.gz" is an archive, and only other names ending .gz,
// .xz or .zst are single compressed files.
std::optional<PackedKind> PackedKindOf(std::string_view name) {
  for (const std::string_view ending : kArchiveEndings)
    if (EndsWith(name, ending)) return PackedKind::Archive;
  for (const std::string_view ending : kCompressedEndings)
    if (EndsWith(name, ending)) return PackedKind::Compressed;
  return std::nullopt;
}

// Drops any folder part, then one compression ending: "in/PSP1.SCH.gz" gives "PSP1.SCH". A name
// without such an ending comes back unchanged.
std::string UnpackedName(std::string_view name) {
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  for (const std::string_view ending : kCompressedEndings)
    if (EndsWith(name, ending)) return std::string(name.substr(0, name.size() - ending.size()));
  return std::string(name);
}

ArchiveReader::ArchiveReader(std::string path, PackedKind kind)
    : la_(LoadLibArchive()), path_(std::move(path)), kind_(kind) {
  reader_ = la_.archive_read_new();
  if (reader_ == nullptr) throw FileError(path_, "no memory to read it");
  // All filters are enabled for both kinds. A compressed file is read with the raw format, so its
  // decompressed bytes come as one entry.
  la_.archive_read_support_filter_all(reader_);
  if (kind_ == PackedKind::Archive) {
    la_.archive_read_support_format_tar(reader_);
    la_.archive_read_support_format_gnutar(reader_);
    la_.archive_read_support_format_zip(reader_);
  } else {
    la_.archive_read_support_format_raw(reader_);
  }
  // stat runs before the open so that a missing path, a folder or a special file gets its own
  // error. Each throw frees the reader first, because the destructor does not run when a
  // constructor throws.
  struct stat info {};
  if (::stat(path_.c_str(), &info) != 0) {
    const int error = errno;
    la_.archive_read_free(reader_);
    throw FileError::FromErrno(path_, error);
  }
  if (!S_ISREG(info.st_mode)) {
    la_.archive_read_free(reader_);
    if (S_ISDIR(info.st_mode)) throw FileError::FromErrno(path_, EISDIR);
    throw FileError(path_, "not a regular file");
  }
  if (la_.archive_read_open_filename(reader_, path_.c_str(), 1 << 16) != ARCHIVE_OK) {
    const std::string reason = Reason(la_, reader_);
    la_.archive_read_free(reader_);
    throw FileError(path_, reason);
  }
}

ArchiveReader::~ArchiveReader() {
  la_.archive_read_free(reader_);
}

void ArchiveReader::Fail(const std::string& where) {
  throw FileError(where, Reason(la_, reader_));
}

bool ArchiveReader::Next() {
  struct archive_entry* entry = nullptr;
  const int result = la_.archive_read_next_header(reader_, &entry);
  if (result == ARCHIVE_EOF) return false;
  // Warnings pass; only results below ARCHIVE_WARN are treated as damage.
  if (result < ARCHIVE_WARN) Fail(path_);
  // A single compressed file holds one unnamed stream; a file that is none is damaged.
  if (kind_ == PackedKind::Compressed) {
    // At most one entry is reported for a compressed file. Fewer than two filters counts as data
    // that no compression filter recognized.
    if (!first_) return false;
    if (la_.archive_filter_count(reader_) < 2)
      throw FileError(path_, "not compressed (no gzip, xz or zstd data)");
    name_ = UnpackedName(path_);
    regular_ = true;
  } else {
    // Modification time and permissions come only from archive members; a compressed file keeps
    // the defaults 0 and 0644.
    const char* name = la_.archive_entry_pathname(entry);
    name_ = name != nullptr ? name : "";
    regular_ = la_.archive_entry_filetype(entry) == AE_IFREG;
    mtime_ = la_.archive_entry_mtime(entry);
    mode_ = static_cast<int>(la_.archive_entry_perm(entry));
  }
  first_ = false;
  return true;
}

size_t ArchiveReader::Read(char* room, size_t size) {
  const la_ssize_t n = la_.archive_read_data(reader_, room, size);
  // A negative count is a data error, and the error names both the archive and the member.
  if (n < 0) Fail(path_ + ":" + name_);
  return static_cast<size_t>(n);
}

std::string ArchiveReader::ReadAll() {
  std::string bytes;
  char buffer[1 << 16];
  // Reads in 64 KiB pieces until Read returns 0. A damaged member throws from Read, so no partial
  // text is returned.
  for (size_t n; (n = Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  return bytes;
}

}  // namespace veskgen::batch
