#include "app/batch/InputChecks.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "files/AtomicFile.h"
#include "files/FileError.h"

namespace veskgen::batch {

// Which file a name stands for: an existing one by device and inode (links and other
// spellings included), one still to be created by the absolute path it will get.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;

  bool operator==(const FileIdentity& other) const {
    if (exists != other.exists) return false;
    return exists ? device == other.device && inode == other.inode : path == other.path;
  }
};

namespace {

FileIdentity IdentityOf(const std::string& name) {
  FileIdentity identity;
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return identity;
  }
  std::string target = name;
  try {
    target = WriteTarget(name);
  } catch (const FileError&) {
    // The write will fail and say why; the name as given is as good as any here.
  }
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // A folder still to be made is named from the nearest one that exists, so that two
  // spellings of a name in it are one file.
  std::filesystem::path rest = base;
  std::filesystem::path existing = folder;
  for (int up = 0; up < 256; ++up) {
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(existing.c_str(), nullptr),
                                                        &::free);
    if (real) {
      identity.path = (std::filesystem::path(real.get()) / rest).lexically_normal().string();
      return identity;
    }
    if (errno != ENOENT || !existing.has_relative_path()) break;
    rest = existing.filename() / rest;
    existing = existing.parent_path();
    if (existing.empty()) existing = ".";
  }
  identity.path = target;
  return identity;
}

}  // namespace

std::string FindOutputClash(const std::string& settingsFile,
                            const std::vector<std::string>& names) {
  std::vector<FileIdentity> identities;
  identities.reserve(names.size());
  for (const std::string& name : names) identities.push_back(IdentityOf(name));
  if (!settingsFile.empty()) {
    const FileIdentity settings = IdentityOf(settingsFile);
    for (size_t k = 0; k < names.size(); ++k) {
      if (settings.exists && identities[k] == settings)
        return "output \"" + names[k] + "\" is the settings file \"" + settingsFile + "\"";
    }
  }
  for (size_t k = 0; k < names.size(); ++k) {
    for (size_t j = 0; j < k; ++j) {
      if (identities[j] == identities[k])
        return "outputs \"" + names[j] + "\" and \"" + names[k] + "\" are the same file";
    }
  }
  return {};
}

void NameGuard::Keep(const std::string& role, const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0)
    kept_.push_back({role + " \"" + name + "\"", info.st_dev, info.st_ino});
}

void NameGuard::KeepName(const std::string& role, const std::string& name) {
  Keep(role, name);
  const size_t slash = name.rfind('/');
  named_.push_back({role + " \"" + name + "\"",
                    name.substr(slash == std::string::npos ? 0 : slash + 1),
                    std::make_shared<FileIdentity>(IdentityOf(name))});
}

std::string NameGuard::Clash(const std::string& name) const {
  if (kept_.empty() && named_.empty()) return {};
  const size_t slash = name.rfind('/');
  const std::string_view base =
      std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
  for (const Named& named : named_) {
    // A file still to be made is found by the path it will have; the base name comes first, as
    // it settles nearly every name at no cost.
    if (named.base == base && IdentityOf(name) == *named.identity)
      return "output \"" + name + "\" is " + named.text;
  }
  if (kept_.empty()) return {};
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return {};
  for (const Kept& kept : kept_) {
    if (kept.device == info.st_dev && kept.inode == info.st_ino)
      return "output \"" + name + "\" is " + kept.text;
  }
  return {};
}

}  // namespace veskgen::batch
