// A private scratch file for the fuzz targets that read a named file: each input's bytes
// replace its content, so the readers see them exactly as they would on disk.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace veskgen::fuzz {

class FuzzFile {
 public:
  FuzzFile() {
    char pattern[] = "/tmp/veskgen-fuzz-XXXXXX";
    fd_ = ::mkstemp(pattern);
    if (fd_ < 0) {
      std::perror("mkstemp");
      ::abort();
    }
    path_ = pattern;
  }
  ~FuzzFile() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;

  const std::string& Hold(const uint8_t* data, size_t size) {
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) {
      std::perror("scratch file");
      ::abort();
    }
    return path_;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace veskgen::fuzz
