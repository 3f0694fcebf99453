// The generator's parameters as the user sets them or a settings file names them.
// Ranges and defaults are the program's contract with its settings files.
#pragma once

#include <cstdint>
#include <string>

#include "base/Version.h"

namespace veskgen {

struct SettingRange {
  int32_t lowest;
  int32_t highest;
};

struct GeneratorSettings {
  static constexpr SettingRange NodesRange{2, 2'000'000};
  static constexpr SettingRange EdgesRange{1, 10'000'000};
  static constexpr SettingRange RateOfNegativeRange{5, 10'000'000};
  static constexpr SettingRange RangeOfWeightRange{1, 10'000};
  static constexpr SettingRange TighteningRange{1, 1'000};
  static constexpr SettingRange TrunkRange{0, 100};
  static constexpr SettingRange CutUpRange{0, 100};
  static constexpr SettingRange NoMixRange{0, 100};

  int32_t NumberOfNodes = 100'000;
  int32_t NumberOfEdges = 200'000;
  int32_t RateOfNegative = 100;
  int32_t RangeOfWeight = 100;
  int32_t Tightening = 50;
  bool GTMSchemeFeatures = false;
  bool UpperTriangleCoding = false;
  bool NoNegativeWeights = false;
  bool ConnectedForSure = true;
  bool SingleCriticalPath = true;
  bool KeepRandomSeed = false;
  int32_t RandomSeed = 0;
  int32_t Trunk = 0;
  int32_t CutUp = 0;
  int32_t NoMix = 100;
  int32_t MaxSuccessors = 16;
};

// Program constants kept with the settings.
struct SettingsConstants {
  std::string SettingsFileName = "Actual.VeskS";
  std::string VersionText = kVersionText;
  int32_t VersionId = 20210503;
};

inline constexpr const char* kDefaultSettingsFileName = "Actual.VeskS";
inline constexpr int32_t kVersionId = 20210503;

}  // namespace veskgen
