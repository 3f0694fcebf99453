// Refusals of veskgen-batch before a network runs: an output that would overwrite the
// settings file, and two outputs that are one file, whether named alike, by another path
// or through a link.
#pragma once

#include <string>
#include <vector>

namespace veskgen::batch {

// The clash among names (the outputs of one network) and the settings file (empty when there
// is none), as a message; empty when every output is a file of its own.
std::string FindOutputClash(const std::string& settingsFile, const std::vector<std::string>& names);

}  // namespace veskgen::batch
