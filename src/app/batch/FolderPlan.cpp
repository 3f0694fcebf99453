#include "app/batch/FolderPlan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/AtomicFile.h"

namespace veskgen::batch {

namespace {

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

bool IsFolder(const std::string& path, int& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = errno;
    return false;
  }
  error = S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  return error == 0;
}

// The parent of a folder path as written ("a/b" -> "a", "a" -> ".", "/a" -> "/").
std::string ParentOf(const std::string& folder) {
  size_t end = folder.size();
  while (end > 1 && folder[end - 1] == '/') --end;
  const size_t slash = folder.rfind('/', end - 1);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return folder.substr(0, slash);
}

// The first leading part of folder that exists and is no folder (where a file stands in the way).
std::string FileInTheWay(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
    struct stat info {};
    if (::stat(part.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return part;
    if (slash == std::string::npos) return folder;
  }
}

}  // namespace

std::string FolderOfName(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

std::string FolderPlan::Problem(const std::string& name) {
  if (WrittenInPlace(name)) return {};
  const std::string folder = FolderOfName(name);
  const auto [it, first] = problems_.emplace(folder, std::string());
  if (!first) return it->second;
  std::string& problem = it->second;
  int error = 0;
  if (IsFolder(folder, error)) {
    if (::access(folder.c_str(), W_OK | X_OK) != 0) problem = std::strerror(errno);
    return problem;
  }
  if (error == ENOTDIR) return problem = Quoted(FileInTheWay(folder)) + " is a file, not a folder";
  if (error != ENOENT) return problem = std::strerror(error);
  // Missing: the nearest folder above that exists must take a new one.
  std::string above = ParentOf(folder);
  while (!IsFolder(above, error) && error == ENOENT && above != "." && above != "/")
    above = ParentOf(above);
  if (error == ENOTDIR) return problem = Quoted(FileInTheWay(folder)) + " is a file, not a folder";
  if (error == 0 && ::access(above.c_str(), W_OK | X_OK) != 0) error = errno;
  if (error != 0)
    return problem = "cannot make the folder " + Quoted(folder) + ": " + std::strerror(error);
  missing_.push_back(folder);
  return problem;
}

std::string FolderPlan::Make(const std::string& folder) {
  // Each missing part in turn; another process (a task of the same job array) may make the
  // same folder at the same moment, which is as good.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
    int error = 0;
    if (!part.empty() && !IsFolder(part, error) && ::mkdir(part.c_str(), 0777) != 0) {
      error = errno;
      if (error != EEXIST || !IsFolder(part, error))
        return "cannot make the folder " + Quoted(part) + ": " + std::strerror(error);
    }
    if (slash == std::string::npos) return {};
  }
}

std::string FolderPlan::MakeFolderOf(const std::string& name) {
  const std::string folder = FolderOfName(name);
  const auto planned = std::find(missing_.begin(), missing_.end(), folder);
  if (planned == missing_.end()) return {};
  missing_.erase(planned);
  return Make(folder);
}

std::string FolderPlan::MakeAll() {
  for (const std::string& folder : missing_) {
    if (std::string failed = Make(folder); !failed.empty()) return failed;
  }
  missing_.clear();
  return {};
}

}  // namespace veskgen::batch
