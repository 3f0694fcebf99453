/*
 * Holds the twelve MS Project words in a ProjectDictionary, indexed by DictKey, and keeps three
 * tables in DictKey order: the file key names, the English defaults and the Hungarian words.
 * ResetProjectDictionary copies the defaults. LoadProjectDictionary lays a file's accepted values
 * over the current entries. ReloadProjectDictionary does both in that order.
 * WriteHungarianDictionary writes the "key=value" file that the loader reads back.
 */
#include "files/ProjectDictionary.h"

#include <sys/stat.h>

#include <cerrno>

#include "files/FileError.h"
#include "files/LineReader.h"
#include "files/LineSink.h"
#include "files/SettingsFile.h"
#include "files/TextLine.h"

namespace veskgen {

// Entry i here, in kDefaults and in kHungarian belongs to DictKey i, so a new key must be added at
// the same place in all three.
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

// Filled from the defaults at once, so no entry starts empty.
ProjectDictionary::ProjectDictionary() {
  ResetProjectDictionary(*this);
}

// Exact, case-sensitive linear search. For example "Dict.FS" matches index 5 and gives
// DictKey::FS. On false, key keeps its old value.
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
  if (text.empty() || text.find_first_of("\t;") != std::string_view::npos) return false;
  dictionary.entries[static_cast<int32_t>(key)] = text;
  return true;
}

void ResetProjectDictionary(ProjectDictionary& dictionary) {
  for (int32_t i = 0; i < kDictEntries; ++i) dictionary.entries[i] = kDefaults[i];
}

void LoadProjectDictionary(ProjectDictionary& dictionary, const std::string& fileName) {
  struct stat info {};
  // Only a missing file is passed over. Any other stat failure goes on to LineReader, which raises
  // the FileError.
  if (::stat(fileName.c_str(), &info) != 0 && errno == ENOENT) return;
  LineReader reader(fileName);
  std::string line;
  while (reader.Next(line)) {
    // A line the reader marks as cut is skipped whole, so no part of it sets an entry.
    if (reader.cut()) continue;
    ForEachSettingsItem(line, [&](std::string_view, std::string_view key, std::string_view value) {
      DictKey dictKey;
      // SetDictEntry's result is dropped, so a refused value leaves the entry as it was (the
      // default after a reload).
      if (FindDictKey(key, dictKey)) SetDictEntry(dictionary, dictKey, value);
    });
  }
}

void ReloadProjectDictionary(ProjectDictionary& dictionary, const std::string& fileName) {
  // Resetting first makes keys the file no longer names fall back to the defaults instead of
  // keeping values from an earlier load.
  ResetProjectDictionary(dictionary);
  LoadProjectDictionary(dictionary, fileName);
}

bool WriteHungarianDictionary(int32_t versionId, const std::string& fileName) {
  // An existing file (or folder, or link) of that name is left alone, also one that appears
  // while this one is written.
  struct stat info {};
  // lstat counts a dangling link as existing too.
  if (::lstat(fileName.c_str(), &info) == 0) return false;
  LineSink sink(fileName, AtomicFile::Existing::Keep);
  LineBuilder line;
  line = "{ MS Project Dictionary }";
  sink.EmitLine(line);
  for (int32_t i = 0; i < kDictEntries; ++i) {
    // Each line has the form "Dict.ID=Ssz", the split that LoadProjectDictionary reads back.
    line = kDictKeyNames[i];
    line += '=';
    line += kHungarian[i];
    sink.EmitLine(line);
  }
  line = "{ Version ID: ";
  AppendInt(line, versionId);
  line += " }";
  sink.EmitLine(line);
  return sink.Close();
}

}  // namespace veskgen
