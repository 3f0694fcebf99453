// The names of a set's archive: its kind by the name's ending, "{shard}" in the name, what a
// member may be called and how the manifest names one. No libarchive here: the options are
// checked with these before anything is loaded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veskgen::batch {

struct Shard;

enum class ArchiveKind { Tar, TarGzip, TarXz, TarZstd, Zip };

// The kind the name's ending gives (any case): .tar, .tar.gz or .tgz, .tar.xz, .tar.zst, .zip.
std::optional<ArchiveKind> ArchiveKindOf(std::string_view name);
// The archive's name with "{shard}" replaced by this process's shard number.
std::string ExpandArchiveName(std::string_view pattern, const Shard& shard);
// A member as the manifest's files column and --describe name it: "ARCHIVE:MEMBER".
std::string MemberReference(std::string_view archive, std::string_view member);
// Why a member name may not go into an archive (absolute, or with a ".." part that would
// leave the folder it is unpacked in); empty when it may.
std::string MemberNameError(std::string_view name);

}  // namespace veskgen::batch
