// "NAME.json": one RCPSP/max instance as one self-describing JSON object, for any JSON reader.
// Keys in this order: "format", "generator", "seed", "settings" (every key of the settings the
// network was made from, then the instance keys given, such as its resources; true/false and
// numbers as such, text as a string, an empty value as null), the rules of "time_lags",
// "resources" and "objective" in words, "activities" (per activity 1..N
// {"id","duration","demands"}: one demand per resource, 0 where it uses none), "relations"
// ({"from","to","lag"}, one per ordered pair with its largest lag, SolverInstance) and
// "capacities" (one per resource). One line per activity and per relation, LF line ends.
// Written and counted through one line layout, so an estimate equals the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veskgen {

struct ModelState;
struct ResourceAssignment;
class LineSink;

// A key and its value as the caller writes it, beside the generator's settings.
struct NamedValue {
  std::string_view key;
  std::string value;
};

struct SolverFileInputs {
  const ResourceAssignment* resources = nullptr;  // assigned on this network; none when null
  std::span<const NamedValue> instanceKeys;       // written after the settings
};

// Nothing for a network that is not complete (false, size 0). A failed write leaves no file.
bool WriteJsonInstanceFile(const ModelState& state, const std::string& path,
                           const SolverFileInputs& inputs = {});
int64_t JsonInstanceSize(const ModelState& state, const SolverFileInputs& inputs = {});
// The whole file into a sink; switches the sink to LF line ends.
void EmitJsonInstance(LineSink& sink, const ModelState& state, const SolverFileInputs& inputs);

// value as a JSON value: true, false and numbers as they are, "" as null, anything else a
// string with '"', '\' and control characters escaped.
std::string JsonValueText(std::string_view value);

}  // namespace veskgen
