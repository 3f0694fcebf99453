// The keys that --set takes beside the settings keys: they shape a set's instances without
// being settings of the generator, so no .VeskS file holds them. Resources, ResourceFactor,
// ResourceStrength, DemandMin and DemandMax give the renewable resources of the .sch files;
// RelationsPerNode D asks for RoundHalfEven(D x NumberOfNodes) relations in each cell,
// computed exactly on the decimal D as given, within NumberOfEdges' range. CycleShare,
// CycleSize and CycleTightness close groups of nodes into cycle components after the run (off
// while CycleShare is 0), CycleMaxLags adds maximum lags within them. ResourceUse picks how
// activities take resources; DurationMin/Max, FinishStartShare, ZeroLagShare and LagMin/Max
// draw durations and minimum lags after the run (instance/DurationsAndLags.h). Each of the
// keys after CycleTightness leaves every file as without it at its default.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "app/batch/InstanceSet.h"
#include "instance/CycleStructures.h"
#include "instance/DurationsAndLags.h"
#include "instance/Resources.h"

namespace veskgen::batch {

inline constexpr int32_t kMaxDemand = 1'000'000;

// The set keys' values of one cell; the defaults where the set does not give a key.
struct SetKeyValues {
  ResourceSettings resources;
  CycleSettings cycles;
  LagSettings lags;
  // RelationsPerNode as densityUnits / 10^densityDecimals; 0 units: not given.
  int64_t densityUnits = 0;
  int32_t densityDecimals = 0;

  bool densityGiven() const { return densityUnits > 0; }
};

// How a set key's value is written and checked.
enum class SetKeyForm {
  Integer,  // digits, low .. high
  Share,    // a decimal number 0 .. 1
  Density,  // a decimal number 0.01 .. 16 with at most 9 decimals (RelationsPerNode)
  Decimal,  // a decimal number 0 .. high
  Choice,   // one of the words, kept as its index
};

// One set key: its name, the values it takes, where its value is kept and what it means. Its
// default is that of SetKeyValues. The rows (SetKeyTable.cpp) are in manifest order.
struct SetKeyRow {
  std::string_view name;
  SetKeyForm form;
  int32_t low = 0;  // Integer
  int32_t high = 0;
  int32_t& (*integer)(SetKeyValues&) = nullptr;  // Integer
  double& (*share)(SetKeyValues&) = nullptr;     // Share
  std::string_view help;                         // --help's text (markup, see TextMarkup.h)
  std::string_view manual;                       // the man page's text (markup)
  // Choice: the words, blank-separated, the default first (its index in integer()).
  std::string_view words = {};
  // Where given, the value is written only while this holds (an empty field otherwise): the
  // bounds of a range that is not drawn.
  bool (*written)(const SetKeyValues&) = nullptr;
  // The key is left out of the .json and .dzn files while its text is its default's.
  bool leftOutAtDefault = false;
};

std::span<const SetKeyRow> SetKeyRows();
// The names of the rows, in manifest order.
std::span<const std::string_view> SetKeyNames();
const SetKeyRow* FindSetKey(std::string_view key);

bool IsSetKey(std::string_view key);
// What a set key accepts, for messages ("an integer from 0 to 100", ...); empty for any other.
std::string AcceptedSetKeyValues(std::string_view key);
// The values in short, for --help and the man page: "0..100", "0..1", "0.01..16".
std::string SetKeyRange(const SetKeyRow& row);
// The default as the manifest writes it; empty for a key not set by default.
std::string SetKeyDefault(const SetKeyRow& row);

// Applies one value; false when the key is no set key or the value is refused.
bool ApplySetKey(SetKeyValues& values, std::string_view key, std::string_view value);

// The value of a set key as the manifest writes it: the value used; RelationsPerNode empty
// when not given.
std::string SetKeyText(const SetKeyValues& values, std::string_view key);

// Whether a key's value leaves every file as without the key (leftOutAtDefault and its
// default text): such keys are left out of the .json and .dzn files.
bool SetKeyOff(const SetKeyValues& values, std::string_view key);

// The relations asked for at D relations per node: RoundHalfEven(D x nodes), within the
// range of NumberOfEdges (1 .. 10,000,000).
int32_t RelationsForDensity(const SetKeyValues& values, int32_t nodes);

// The note of a cell whose instance made more relations than were asked for: the spanning and
// closing relations come first, so that cells asking for fewer collapse into one. Names the
// least density at the cell's settings, as this instance made it (it varies a little with the
// seed).
std::string DensityNote(int64_t cell, int32_t nodes, int32_t asked, int32_t made);

// The error text of a design whose set keys do not fit together, else empty: RelationsPerNode
// beside NumberOfEdges, a cell with resources and GTMSchemeFeatures on (every duration 0: the
// resources would carry nothing), a minimum above its maximum (DemandMin/Max,
// DurationMin/Max, LagMin/Max), or DurationMin or LagMin without its maximum.
std::string SetKeysDesignError(std::span<const SettingList> lists);

// Whether a value of a --set list of a set key gives what `on` asks of it: resources drawn,
// cycle structures made, ...
bool SomeSetKeyValue(const SettingList& list, const std::function<bool(const SetKeyValues&)>& on);
inline bool DrawsResources(const SetKeyValues& v) {
  return v.resources.resources > 0;
}
inline bool MakesCycles(const SetKeyValues& v) {
  return v.cycles.on();
}

}  // namespace veskgen::batch
