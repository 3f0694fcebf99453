/*
 * Writes or counts one RCPSP/max instance as JSON through a single layout. The settings line and
 * the generator text are built first as strings, so Room can cover them. The layout then writes
 * the fixed keys, one line per activity, one per relation, and the capacities. IsJsonNumber and
 * AppendJsonString decide whether each settings value is written bare or quoted. Trailing commas
 * follow position, from j < n and a countdown of the remaining pairs, so the last element has
 * none.
 */
#include "files/JsonInstanceExport.h"

#include <cctype>
#include <string>

#include "base/Version.h"
#include "files/LineLayout.h"
#include "files/LineSink.h"
#include "files/ReportFile.h"
#include "files/SettingsFile.h"
#include "files/TextLine.h"
#include "instance/SolverInstance.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

// Follows the JSON number grammar: an optional '-', an integer part with no leading zero unless it
// is a lone "0", an optional fraction and an optional exponent, each needing at least one digit,
// and nothing after. "-0.5e+3" passes; "007", "1.", ".5", "+1" and "" fail.
bool IsJsonNumber(std::string_view text) {
  size_t i = 0;
  const auto digits = [&] {
    const size_t first = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - first;
  };
  if (i < text.size() && text[i] == '-') ++i;
  const size_t first = i;
  const size_t whole = digits();
  if (whole == 0 || (whole > 1 && text[first] == '0')) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (digits() == 0) return false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

// The settings the network was made from, with the seed it was made with, and the instance
// keys: one line.
std::string SettingsLine(const ModelState& state, std::span<const NamedValue> instanceKeys) {
  GeneratorSettings settings = state.NetworkSettings();
  settings.RandomSeed = state.settings.RandomSeed;
  WeightDistribution distribution = state.distribution;
  // Once trials have run and madeWith is set, the distribution written is the one the network was
  // made with, not the current one.
  if (state.result.TrialCount > 0 && state.madeWith) {
    distribution.Kind = state.madeWith->kind;
    distribution.P1 = state.madeWith->P1;
    distribution.P2 = state.madeWith->P2;
  }
  std::string line = "\"settings\": {";
  bool first = true;
  const auto add = [&](std::string_view key, std::string_view value) {
    if (!first) line += ", ";
    first = false;
    AppendJsonString(line, key);
    line += ": ";
    line += JsonValueText(value);
  };
  for (const std::string_view key : SettingsKeys())
    add(key, SettingValueText(settings, distribution, key));
  for (const NamedValue& item : instanceKeys) add(item.key, item.value);
  // The line ends in "}," because more keys follow it.
  line += "},";
  return line;
}

}  // namespace

std::string JsonValueText(std::string_view value) {
  // An empty value becomes null. "12" stays 12, while "01" and "abc" become quoted strings.
  if (value.empty()) return "null";
  if (value == "true" || value == "false" || IsJsonNumber(value)) return std::string(value);
  std::string text;
  AppendJsonString(text, value);
  return text;
}

void EmitJsonInstance(LineSink& sink, const ModelState& state, const SolverFileInputs& inputs) {
  // This must come before any layout runs, because in count mode EmitLayout reads
  // sink.LineEndSize() to size each line end.
  sink.UseLfLineEnds();
  const SolverInstance instance(state, inputs.resources);
  const int32_t n = instance.Activities();
  const int32_t k = instance.Resources();
  const int64_t pairs = instance.Pairs();
  const std::string settings = SettingsLine(state, inputs.instanceKeys);
  std::string generator = "\"generator\": ";
  AppendJsonString(generator, std::string("VeskGen ") + kVersionText);
  generator += ',';

  LineBuilder line;
  SolverArc arcs[MaxSuccessors];
  EmitLayout(sink, line, [&](auto& out) {
    // The longest fixed line is the settings line or the generator line; 64 more bytes cover the
    // rest.
    out.Room(settings.size() + generator.size() + 64);
    out.Char('{');
    out.EndLine();
    out.Text("\"format\": \"RCPSP/max instance\",");
    out.EndLine();
    out.Text(generator);
    out.EndLine();
    out.Text("\"seed\": ");
    out.Int(state.settings.RandomSeed);
    out.Char(',');
    out.EndLine();
    out.Text(settings);
    out.EndLine();
    out.Room(256);
    out.Text(
        "\"time_lags\": \"start[to] >= start[from] + lag for every relation: a minimum time lag, "
        "or a maximum time lag of -lag from to back to from when negative\",");
    out.EndLine();
    out.Text(
        "\"resources\": \"an activity holds demands[r] of resource r during [start, start + "
        "duration); the demands held at any instant are at most capacities[r]\",");
    out.EndLine();
    out.Text("\"objective\": \"minimise the largest start + duration, every start >= 0\",");
    out.EndLine();
    out.Text("\"activities\": [");
    out.EndLine();

    // Each demand takes at most 11 characters plus a comma, which 12 bytes per resource covers; 64
    // more cover the rest of the line.
    out.Room(64 + static_cast<size_t>(k) * 12);
    for (int32_t j = 1; j <= n; ++j) {
      out.Text("{\"id\":");
      out.Int(j);
      out.Text(",\"duration\":");
      out.Int(instance.Duration(j));
      out.Text(",\"demands\":[");
      instance.ForEachDemand(j, [&](int32_t r, int32_t demand) {
        if (r > 0) out.Char(',');
        out.Int(demand);
      });
      out.Text(j < n ? "]}," : "]}");
      out.EndLine();
    }
    out.Text("],");
    out.EndLine();
    out.Text("\"relations\": [");
    out.EndLine();

    out.Room(64);
    // The countdown relies on Pairs() equalling the sum of the Successors counts. With 3 pairs,
    // the first two relations end in "}," and the third in "}".
    int64_t left = pairs;
    for (int32_t j = 1; j <= n; ++j) {
      const int32_t count = instance.Successors(j, arcs);
      for (int32_t i = 0; i < count; ++i) {
        out.Text("{\"from\":");
        out.Int(j);
        out.Text(",\"to\":");
        out.Int(arcs[i].to);
        out.Text(",\"lag\":");
        out.Int(arcs[i].lag);
        out.Text(--left > 0 ? "}," : "}");
        out.EndLine();
      }
    }
    out.Text("],");
    out.EndLine();

    // Each capacity gets room for 20 characters and a comma, and 32 more bytes cover the key and
    // the brackets.
    out.Room(static_cast<size_t>(k) * 21 + 32);
    out.Text("\"capacities\": [");
    for (int32_t r = 0; r < k; ++r) {
      if (r > 0) out.Char(',');
      out.Int(instance.Capacity(r));
    }
    out.Char(']');
    out.EndLine();
    out.Char('}');
    out.EndLine();
  });
}

bool WriteJsonInstanceFile(const ModelState& state, const std::string& path,
                           const SolverFileInputs& inputs) {
  // An incomplete network returns false before any sink is made, so no file is created.
  if (!IsCompleteNetwork(state)) return false;
  LineSink sink(path);
  EmitJsonInstance(sink, state, inputs);
  sink.Close();
  return true;
}

int64_t JsonInstanceSize(const ModelState& state, const SolverFileInputs& inputs) {
  LineSink sink;
  if (IsCompleteNetwork(state)) EmitJsonInstance(sink, state, inputs);
  return sink.CountedSize();
}

}  // namespace veskgen
