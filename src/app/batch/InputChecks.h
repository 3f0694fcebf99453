// Refusals of veskgen-batch before a network runs: an output that would overwrite the
// settings file, and two outputs that are one file, whether named alike, by another path
// or through a link.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace veskgen::batch {

struct FileIdentity;

// The clash among names (the outputs of one network) and the settings file (empty when there
// is none), as a message; empty when every output is a file of its own.
std::string FindOutputClash(const std::string& settingsFile, const std::vector<std::string>& names);

// The check of every name of a set before its first network: no name may be a file that must
// stay (the settings file, the manifest, the summary). The folders are FolderPlan's.
class NameGuard {
 public:
  // Each kept file by the name it was given; names that do not exist are left out.
  void Keep(const std::string& role, const std::string& name);
  // A file kept whether it exists or is still to be made (the summary, written last).
  void KeepName(const std::string& role, const std::string& name);
  // The refusal of name as a message, or empty.
  std::string Clash(const std::string& name) const;

 private:
  struct Kept {
    std::string text;  // "the settings file \"net.VeskS\""
    dev_t device;
    ino_t inode;
  };
  std::vector<Kept> kept_;
  struct Named {
    std::string text;
    std::string base;  // the name after its last "/"
    std::shared_ptr<const FileIdentity> identity;
  };
  std::vector<Named> named_;
};

}  // namespace veskgen::batch
