// The folders of the names the user gave (-o names, --manifest, --summary) that do not exist
// yet, made as mkdir -p makes them once every check before the start has passed. A missing
// folder is planned only when the nearest folder above it that exists takes new folders and no
// part of its path is a file, so that making it fails only on a race or a full disk; nothing is
// made while the checks run. Folders are looked at once each.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace veskgen::batch {

class FolderPlan {
 public:
  // Why the folder of name cannot take a file, as the end of a message ("\"out\" is a file, not
  // a folder"); empty when it exists and takes files, when it is missing and planned, and for
  // a name written in place (a device, a pipe, standard output).
  std::string Problem(const std::string& name);
  // Makes the planned folder of name, if any, and its missing parents.
  // Returns "cannot make the folder ...: reason", or empty.
  std::string MakeFolderOf(const std::string& name);
  // Makes every planned folder, in the order planned.
  std::string MakeAll();

 private:
  std::string Make(const std::string& folder);
  std::unordered_map<std::string, std::string> problems_;  // by folder
  std::vector<std::string> missing_;                       // planned, not made yet
};

// The folder part of a name: "." for a bare name, "/" for one in the root.
std::string FolderOfName(const std::string& name);

}  // namespace veskgen::batch
