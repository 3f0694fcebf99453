#include "files/ProjectDictionary.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/FileError.h"
#include "files/LineReader.h"
#include "files/LineSink.h"
#include "files/SettingsFile.h"
#include "files/TextLine.h"

namespace veskgen {

const std::array<std::string_view, kDictEntries> kDictKeyNames = {
    "Dict.ID", "Dict.Name", "Dict.Duration", "Dict.Successors", "Dict.FF",    "Dict.FS",
    "Dict.SF", "Dict.SS",   "Dict.day",      "Dict.TPmin",      "Dict.TPmax", "Dict.Slack"};

namespace {

constexpr std::array<std::string_view, kDictEntries> kDefaults = {
    "ID", "Name", "Duration", "Successors", "FF",    "FS",
    "SF", "SS",   "day",      "TPmin",      "TPmax", "Slack"};

// Windows-1250: \xE9 e acute, \xF5 o double acute, \xF6 o diaeresis.
constexpr std::array<std::string_view, kDictEntries> kHungarian = {
    "Ssz", "N\xE9v", "Id\xF5tartam", "K\xF6vet\xF5k", "BB",    "BK",
    "KB",  "KK",     "nap",          "TPmin",         "TPmax", "Slack"};

}  // namespace

ProjectDictionary::ProjectDictionary() {
  ResetProjectDictionary(*this);
}

bool FindDictKey(std::string_view name, DictKey& key) {
  for (int32_t i = 0; i < kDictEntries; ++i) {
    if (kDictKeyNames[i] == name) {
      key = static_cast<DictKey>(i);
      return true;
    }
  }
  return false;
}

bool SetDictEntry(ProjectDictionary& dictionary, DictKey key, std::string_view text) {
  if (text.empty()) return false;
  dictionary.entries[static_cast<int32_t>(key)] = text;
  return true;
}

void ResetProjectDictionary(ProjectDictionary& dictionary) {
  for (int32_t i = 0; i < kDictEntries; ++i) dictionary.entries[i] = kDefaults[i];
}

void LoadProjectDictionary(ModelState& state, ProjectDictionary& dictionary,
                           const std::string& fileName) {
  const int probe = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (probe < 0) {
    if (errno == ENOENT) return;
    throw FileError::FromErrno(fileName, errno);
  }
  ::close(probe);
  LineReader reader(fileName);
  std::string line;
  while (reader.Next(line)) {
    if (!reader.cut()) ApplySettingsLine(state, dictionary, line);
  }
}

bool WriteHungarianDictionary(int32_t versionId, const std::string& fileName) {
  // Created exclusively: an existing file (or folder) of that name is left alone.
  const int probe = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (probe < 0) {
    if (errno == EEXIST) return false;
    throw FileError::FromErrno(fileName, errno);
  }
  ::close(probe);
  LineSink sink(fileName, OnFailure::Remove);
  LineBuilder line;
  line = "{ MS Project Dictionary }";
  sink.EmitLine(line);
  for (int32_t i = 0; i < kDictEntries; ++i) {
    line = kDictKeyNames[i];
    line += '=';
    line += kHungarian[i];
    sink.EmitLine(line);
  }
  line = "{ Version ID: ";
  AppendInt(line, versionId);
  line += " }";
  sink.EmitLine(line);
  sink.Close();
  return true;
}

}  // namespace veskgen
