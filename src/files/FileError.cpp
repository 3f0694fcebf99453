/*
 * Builds FileError's message as the quoted file name, a colon and the reason, and keeps both parts
 * apart; FromErrno takes the reason from strerror.
 */
#include "files/FileError.h"

#include <cstring>

namespace veskgen {

FileError::FileError(std::string fileName, std::string reason)
    : std::runtime_error("\"" + fileName + "\": " + reason),
      fileName_(std::move(fileName)),
      reason_(std::move(reason)) {}

FileError FileError::FromErrno(std::string fileName, int errorNumber) {
  return FileError(std::move(fileName), std::strerror(errorNumber));
}

}  // namespace veskgen
