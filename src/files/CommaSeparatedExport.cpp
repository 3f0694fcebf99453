#include "files/CommaSeparatedExport.h"

#include <cstdlib>
#include <string>

#include "files/LineSink.h"
#include "files/ReportFile.h"
#include "files/TabSeparatedExport.h"
#include "files/TextLine.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

void EmitHeader(LineSink& sink, const ModelState& state, LineBuilder& line) {
  sink.EmitLine("Number of activities");
  line.clear();
  AppendInt(line, state.settings.NumberOfNodes);
  sink.EmitLine(line);
  sink.EmitLine("Number of relationships");
  line.clear();
  AppendInt(line, state.settings.NumberOfEdges);
  sink.EmitLine(line);
}

}  // namespace

void EmitPlain(LineSink& sink, ModelState& state) {
  LineBuilder line;
  EmitHeader(sink, state, line);
  state.random.Seed = static_cast<uint32_t>(state.settings.RandomSeed);

  const NetworkStore& store = state.store;
  const int32_t width = state.result.NameWidth;
  const int32_t n = NodesToWrite(state);
  sink.EmitLine("Name, Duration");
  for (int32_t i = 1; i <= n; ++i) {
    line.clear();
    AppendName(line, width, i);
    line += ',';
    AppendInt(line, store.Weights[i].Duration);
    sink.EmitLine(line);
  }
  sink.EmitLine("From, To, SSEquivalent");
  for (int32_t i = 1; i <= n; ++i) {
    const SuccessorEntry& successors = store.Successors[i];
    const WeightEntry& weights = store.Weights[i];
    char from[16];
    const int fromLength = NodeNameTo(from, width, i);
    for (int32_t k = 0; k < successors.Count; ++k) {
      line.assign(from, fromLength);
      line += ',';
      AppendName(line, width, std::abs(successors.Slot[k]));
      line += ',';
      AppendInt(line, weights.Weight[k]);
      sink.EmitLine(line);
    }
  }
}

void EmitExtended(LineSink& sink, ModelState& state) {
  LineBuilder line;
  EmitHeader(sink, state, line);
  state.random.Seed = static_cast<uint32_t>(state.settings.RandomSeed);

  const NetworkStore& store = state.store;
  const int32_t width = state.result.NameWidth;
  const int32_t n = NodesToWrite(state);
  sink.EmitLine(
      "ID,Name,Duration,Stretched_Dur,Str_Allowed?,Distr_Type,Opt,Expected,Pess,Norm_Dur,"
      "Crash_Dur,NCost,Cost_Slope");
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t d = store.Weights[i].Duration;
    line.clear();
    AppendInt(line, i);
    line += ',';
    AppendName(line, width, i);
    line += ',';
    AppendInt(line, d);
    line += ',';
    AppendInt(line, d);
    line += ",0,4,";
    AppendInt(line, d);
    line += ',';
    AppendInt(line, d);
    line += ',';
    AppendInt(line, d);
    line += ",-1,-1,-1,-1";
    sink.EmitLine(line);
  }
  sink.EmitLine(
      "From,FromPoint,ToNode,ToPoint,Min_Max,And_Or,PTP_Cont,Single_BI,Lagtype,Lagsize,"
      "Distr_Type,Opt,Expected,Pess");
  for (int32_t i = 1; i <= n; ++i) {
    const SuccessorEntry& successors = store.Successors[i];
    const WeightEntry& weights = store.Weights[i];
    char from[16];
    const int fromLength = NodeNameTo(from, width, i);
    PrefetchSuccessorDurations(store, i + 16, n);
    for (int32_t k = 0; k < successors.Count; ++k) {
      const int32_t to = std::abs(successors.Slot[k]);
      const ProjectLink link = ToProjectLink(state.settings, weights.Weight[k], weights.Duration,
                                             store.Weights[to].Duration);
      const bool fromFinish = link.type == LinkType::FS || link.type == LinkType::FF;
      const bool toFinish = link.type == LinkType::SF || link.type == LinkType::FF;
      char lag[24];
      const auto lagEnd = std::to_chars(lag, lag + sizeof lag, link.lag).ptr;
      const std::string_view lagText(lag, lagEnd - lag);
      line.assign(from, fromLength);
      line += fromFinish ? ",100," : ",0,";
      AppendName(line, width, to);
      line += toFinish ? ",100,1,1,1,1,1," : ",0,1,1,1,1,1,";
      line += lagText;
      line += ",4,";
      line += lagText;
      line += ',';
      line += lagText;
      line += ',';
      line += lagText;
      sink.EmitLine(line);
    }
  }
}

bool ExportPlain(ModelState& state) {
  if (!IsCompleteNetwork(state)) return false;
  LineSink sink(state.constants.SettingsFileName, OnFailure::Remove);
  EmitPlain(sink, state);
  sink.Close();
  return true;
}

bool ExportExtended(ModelState& state) {
  if (!IsCompleteNetwork(state)) return false;
  LineSink sink(state.constants.SettingsFileName, OnFailure::Remove);
  EmitExtended(sink, state);
  sink.Close();
  return true;
}

void CountPlain(ModelState& state) {
  LineSink sink;
  if (IsCompleteNetwork(state)) EmitPlain(sink, state);
  state.countTotals.Vesk = sink.CountedSize();
}

void CountExtended(ModelState& state) {
  LineSink sink;
  if (IsCompleteNetwork(state)) EmitExtended(sink, state);
  state.countTotals.VeskX = sink.CountedSize();
}

}  // namespace veskgen
