/*
 * Walks an archive's members in order, handing each network file's reader to describe as a
 * streaming source, and counts the other members to report them once at the end.
 */
#include "app/batch/DescribeMembers.h"

#include <cstdint>

#include "app/batch/ArchiveReader.h"
#include "app/batch/Messages.h"
#include "files/FileError.h"

namespace veskgen::batch {

bool DescribeMembers(const std::string& path, const DescribeOne& describe, std::FILE* err,
                     bool& malformed) {
  // Callers pass packed paths; a path of no packed kind is read as an archive.
  const PackedKind kind = PackedKindOf(path).value_or(PackedKind::Archive);
  int64_t skipped = 0;
  try {
    ArchiveReader reader(path, kind);
    while (reader.Next()) {
      // Folders, links and other non-regular members are passed over uncounted.
      if (!reader.regular()) continue;
      const std::optional<NetworkFormat> format = NetworkFormatOf(reader.name());
      if (!format) {
        ++skipped;
        continue;
      }
      const std::string name = kind == PackedKind::Compressed ? path : path + ":" + reader.name();
      const bool goOn = describe(name, [&] {
        return ReadNetwork(name, *format,
                           [&](char* room, size_t size) { return reader.Read(room, size); });
      });
      if (!goOn) return false;
    }
  } catch (const FileError& e) {
    std::fprintf(err, "veskgen-batch: cannot read \"%s\": %s\n", Escaped(e.fileName()).c_str(),
                 e.reason().c_str());
    malformed = true;
  }
  if (skipped > 0)
    std::fprintf(err,
                 "veskgen-batch: \"%s\": %lld %s skipped (not .Vesk, .VeskX, .VeskTXT or .sch)\n",
                 Escaped(path).c_str(), static_cast<long long>(skipped),
                 skipped == 1 ? "member" : "members");
  return true;
}

}  // namespace veskgen::batch
