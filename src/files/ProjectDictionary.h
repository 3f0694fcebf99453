// The twelve words of the MS Project task table (headings, link codes, time unit), with
// English defaults, an optional replacement file and a ready-made Hungarian file.
// No entry is ever empty, and none holds a TAB or a ";", which would break the table's
// columns and its list of links.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veskgen {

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
// Replaces one entry; an empty text, or one with a TAB or a ";", is refused (false).
bool SetDictEntry(ProjectDictionary& dictionary, DictKey key, std::string_view text);

void ResetProjectDictionary(ProjectDictionary& dictionary);
// Sets the entries that the lines of fileName name, when the file exists. Lines are split
// into "key=value" items as settings lines are; items of other keys (settings keys too) and
// refused values are passed over. A file that exists but cannot be read, or is no regular
// file or pipe, throws FileError.
void LoadProjectDictionary(ProjectDictionary& dictionary,
                           const std::string& fileName = kDictionaryFileName);
// The dictionary an ".MPPTXT" export and its size estimate use: the defaults, then the file.
// Called once before the writers or the counts start, never by them, so the estimate
// measures what is written and writers may run side by side.
void ReloadProjectDictionary(ProjectDictionary& dictionary,
                             const std::string& fileName = kDictionaryFileName);
// Creates fileName with the Hungarian entries (Windows-1250) unless it exists already.
// Returns whether it wrote the file; throws FileError when it cannot.
bool WriteHungarianDictionary(int32_t versionId,
                              const std::string& fileName = kHungarianDictionaryFileName);

}  // namespace veskgen
