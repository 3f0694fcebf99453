/*
 * Tells an archive's kind from its name's ending, fills "{shard}" in a name pattern with the shard
 * index, builds the ARCHIVE:MEMBER reference and rejects member names that are absolute or hold a
 * ".." part, all by string work alone.
 */
#include "app/batch/ArchiveNames.h"

#include <algorithm>
#include <utility>

#include "app/batch/InstanceSet.h"
#include "base/AsciiText.h"

namespace veskgen::batch {

namespace {

bool EndsWith(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() &&
         EqualsIgnoringCase(name.substr(name.size() - ending.size()), ending);
}

}  // namespace

std::optional<ArchiveKind> ArchiveKindOf(std::string_view name) {
  // Endings are compared without regard to case; a name ending .tar.bz2 gets no kind here.
  constexpr std::pair<std::string_view, ArchiveKind> kEndings[] = {
      {".tar", ArchiveKind::Tar},         {".tar.gz", ArchiveKind::TarGzip},
      {".tgz", ArchiveKind::TarGzip},     {".tar.xz", ArchiveKind::TarXz},
      {".tar.zst", ArchiveKind::TarZstd}, {".zip", ArchiveKind::Zip}};
  for (const auto& [ending, kind] : kEndings)
    if (EndsWith(name, ending)) return kind;
  return std::nullopt;
}

std::string ExpandArchiveName(std::string_view pattern, const Shard& shard) {
  constexpr std::string_view kShard = "{shard}";
  std::string name;
  // Every occurrence is replaced, left to right: "set-{shard}-{shard}.zip" with index 2 gives
  // "set-2-2.zip".
  for (size_t k = 0; k < pattern.size();) {
    if (pattern.substr(k).starts_with(kShard)) {
      name += std::to_string(shard.index);
      k += kShard.size();
    } else {
      name += pattern[k++];
    }
  }
  return name;
}

std::string MemberReference(std::string_view archive, std::string_view member) {
  return std::string(archive) + ":" + std::string(member);
}

std::string MemberNameError(std::string_view name) {
  if (name.starts_with('/')) return "an archive's member may not have an absolute name";
  // Checks each part between slashes, the last one included; the loop runs while start <= size, so
  // "a/.." still checks its final part.
  for (size_t start = 0; start <= name.size();) {
    const size_t slash = std::min(name.find('/', start), name.size());
    if (name.substr(start, slash - start) == "..")
      return "an archive's member may not have a \"..\" part in its name";
    start = slash + 1;
  }
  return {};
}

}  // namespace veskgen::batch
