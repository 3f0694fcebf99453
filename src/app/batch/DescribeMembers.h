// --describe of packed files: the networks inside an archive (tar, compressed or not, and zip)
// or a single compressed file (.gz, .xz, .zst), each streamed from the archive to the describing
// of one network as it is read, none unpacked to disk. A member is named "ARCHIVE:MEMBER" (a
// single compressed file by its own name); members of other kinds are skipped and counted on
// the error stream; a damaged archive is named there, and the files after it still described.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "files/NetworkFileReader.h"

namespace veskgen::batch {

// Describes the network that read gives as the row name; false to stop every row.
using DescribeOne =
    std::function<bool(const std::string& name, const std::function<NetworkFile()>& read)>;

// Every member of path of a network kind, in the archive's order. False when describe stopped;
// malformed set when the archive (or what describe was given) could not be read.
bool DescribeMembers(const std::string& path, const DescribeOne& describe, std::FILE* err,
                     bool& malformed);

}  // namespace veskgen::batch
