// The members of an archive (tar under any compression libarchive reads, zip) or the one file
// inside a single compressed file (.gz, .xz, .zst), read one after the other, each member's
// bytes streamed rather than held. What is damaged raises FileError naming the archive, or the
// archive and the member ("set.zip:j301_1.sch"), with libarchive's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct archive;
struct archive_entry;

namespace veskgen::batch {

struct LibArchive;

enum class PackedKind { Archive, Compressed };

// By the name's ending (any case): .tar, .tar.gz, .tgz, .tar.xz, .tar.zst, .tar.bz2, .zip are
// archives; another name ending .gz, .xz or .zst a single compressed file. None for others.
std::optional<PackedKind> PackedKindOf(std::string_view name);
// A single compressed file's name without its compression ending ("PSP1.SCH.gz": "PSP1.SCH").
std::string UnpackedName(std::string_view name);

class ArchiveReader {
 public:
  // Opens path; throws FileError when it cannot be opened.
  ArchiveReader(std::string path, PackedKind kind);
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;
  ~ArchiveReader();

  // Moves to the next member; false after the last. Throws FileError naming the archive when
  // it is damaged (no further member can be read then).
  bool Next();
  // The member's name (a single compressed file: its name without the compression ending),
  // whether it is a regular file, its modification time and permissions.
  const std::string& name() const { return name_; }
  bool regular() const { return regular_; }
  int64_t mtime() const { return mtime_; }
  int mode() const { return mode_; }
  // Fills room with up to size bytes of the member; 0 at its end. Throws FileError naming
  // the archive and the member when its data is damaged.
  size_t Read(char* room, size_t size);
  // The rest of the member, whole.
  std::string ReadAll();

  const std::string& path() const { return path_; }

 private:
  [[noreturn]] void Fail(const std::string& where);

  const LibArchive& la_;
  std::string path_;
  PackedKind kind_;
  struct archive* reader_ = nullptr;
  std::string name_;
  bool regular_ = false;
  int64_t mtime_ = 0;
  int mode_ = 0644;
  bool first_ = true;
};

}  // namespace veskgen::batch
