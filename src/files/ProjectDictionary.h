// The twelve words of the MS Project task table (headings, link codes, time unit), with
// English defaults, an optional replacement file and a ready-made Hungarian file.
// No entry is ever empty.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veskgen {

struct ModelState;

enum class DictKey : int32_t {
  ID,
  Name,
  Duration,
  Successors,
  FF,
  FS,
  SF,
  SS,
  day,
  TPmin,
  TPmax,
  Slack
};
inline constexpr int32_t kDictEntries = 12;

// The keys as files name them ("Dict.ID" ...), in DictKey order.
extern const std::array<std::string_view, kDictEntries> kDictKeyNames;

inline constexpr const char* kDictionaryFileName = "MPP_Dictionary.txt";
inline constexpr const char* kHungarianDictionaryFileName = "MPP_Dictionary_HU.txt";

struct ProjectDictionary {
  ProjectDictionary();
  const std::string& operator[](DictKey key) const { return entries[static_cast<int32_t>(key)]; }
  std::array<std::string, kDictEntries> entries;
};

// The key of a "Dict." name; false when the name is none of the twelve.
bool FindDictKey(std::string_view name, DictKey& key);
// Replaces one entry; an empty text is refused (false).
bool SetDictEntry(ProjectDictionary& dictionary, DictKey key, std::string_view text);

void ResetProjectDictionary(ProjectDictionary& dictionary);
// Applies every line of fileName with ApplySettingsLine when the file exists (settings keys
// in it change the settings too). A file that exists but cannot be read throws FileError.
void LoadProjectDictionary(ModelState& state, ProjectDictionary& dictionary,
                           const std::string& fileName = kDictionaryFileName);
// Creates fileName with the Hungarian entries (Windows-1250) unless it exists already.
// Returns whether it wrote the file; throws FileError when it cannot.
bool WriteHungarianDictionary(int32_t versionId,
                              const std::string& fileName = kHungarianDictionaryFileName);

}  // namespace veskgen
