/*
 * Writes the plain and extended comma-separated files, or only counts their bytes, from the same
 * emit functions. Each table is one layout that EmitLayout runs either as text into the sink or as
 * a byte count. WriteFile gives the sink a path and closes it, while CountedSize uses a sink
 * without a path and reads its total. The Export and Count entry points also reset the random
 * seed; the Write and Size ones only read the state. Nothing is emitted for a network that is not
 * complete.
 */
#include "files/CommaSeparatedExport.h"

#include <cstdlib>
#include <string>

#include "files/LineLayout.h"
#include "files/LineSink.h"
#include "files/ReportFile.h"
#include "files/TabSeparatedExport.h"
#include "files/TextLine.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

// The four lines both files begin with: a label, then its count, twice. The caller's line is
// reused as scratch for the numbers.
void EmitHeader(LineSink& sink, const ModelState& state, LineBuilder& line) {
  sink.EmitLine("Number of activities");
  line.clear();
  AppendInt(line, state.N());
  sink.EmitLine(line);
  sink.EmitLine("Number of relationships");
  line.clear();
  AppendInt(line, state.E());
  sink.EmitLine(line);
}

}  // namespace

void EmitPlain(LineSink& sink, const ModelState& state) {
  LineBuilder line;
  EmitHeader(sink, state, line);

  const NetworkStore& store = state.store;
  const int32_t width = state.result.NameWidth;
  // Rows run from 1 to n, so entry 0 of Weights and Successors is never read.
  const int32_t n = NodesToWrite(state);
  sink.EmitLine("Name, Duration");
  // Room(64) is the most one row may take; the layout copies without bounds checks, so a wider row
  // needs a larger Room.
  EmitLayout(sink, line, [&](auto& out) {
    out.Room(64);
    for (int32_t i = 1; i <= n; ++i) {
      out.Name(width, i);
      out.Char(',');
      out.Int(store.Weights[i].Duration);
      out.EndLine();
    }
  });
  sink.EmitLine("From, To, SSEquivalent");
  EmitLayout(sink, line, [&](auto& out) {
    out.Room(64);
    for (int32_t i = 1; i <= n; ++i) {
      const SuccessorEntry& successors = store.Successors[i];
      const WeightEntry& weights = store.Weights[i];
      for (int32_t k = 0; k < successors.Count; ++k) {
        out.Name(width, i);
        out.Char(',');
        // The absolute value of the stored slot is the successor's id; its sign is not written.
        out.Name(width, std::abs(successors.Slot[k]));
        out.Char(',');
        out.Int(weights.Weight[k]);
        out.EndLine();
      }
    }
  });
}

void EmitExtended(LineSink& sink, const ModelState& state) {
  const NetworkStore& store = state.store;
  const int32_t n = NodesToWrite(state);
  // Made before the first line, so that it is allocated before the file is created.
  const SuccessorDurations durations(store, n);
  LineBuilder line;
  EmitHeader(sink, state, line);

  const int32_t width = state.result.NameWidth;
  sink.EmitLine(
      "ID,Name,Duration,Stretched_Dur,Str_Allowed?,Distr_Type,Opt,Expected,Pess,Norm_Dur,"
      "Crash_Dur,NCost,Cost_Slope");
  // One row per activity, 13 fields to match the header. For activity 3 with duration 7 the row is
  // "3,<name>,7,7,0,4,7,7,7,-1,-1,-1,-1".
  EmitLayout(sink, line, [&](auto& out) {
    out.Room(160);
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t d = store.Weights[i].Duration;
      out.Int(i);
      out.Char(',');
      out.Name(width, i);
      for (int32_t copy = 0; copy < 2; ++copy) {
        out.Char(',');
        out.Int(d);
      }
      out.Text(",0,4,");
      out.Int(d);
      for (int32_t copy = 0; copy < 2; ++copy) {
        out.Char(',');
        out.Int(d);
      }
      out.Text(",-1,-1,-1,-1");
      out.EndLine();
    }
  });
  sink.EmitLine(
      "From,FromPoint,ToNode,ToPoint,Min_Max,And_Or,PTP_Cont,Single_BI,Lagtype,Lagsize,"
      "Distr_Type,Opt,Expected,Pess");
  EmitLayout(sink, line, [&](auto& out) {
    out.Room(192);
    for (int32_t i = 1; i <= n; ++i) {
      const SuccessorEntry& successors = store.Successors[i];
      const WeightEntry& weights = store.Weights[i];
      durations.Prefetch(i + 16);
      for (int32_t k = 0; k < successors.Count; ++k) {
        const int32_t to = std::abs(successors.Slot[k]);
        // The successor's duration goes in as a lambda, so it is looked up only if
        // ToProjectLinkWith calls it.
        const ProjectLink link = ToProjectLinkWith(state.NetworkSettings(), weights.Weight[k],
                                                   weights.Duration, [&] { return durations[to]; });
        // FS and FF links start at the predecessor's finish (FromPoint 100); SF and FF links end
        // at the successor's finish (ToPoint 100). An FS link with lag 5 gives
        // "<from>,100,<to>,0,1,1,1,1,1,5,4,5,5,5".
        const bool fromFinish = link.type == LinkType::FS || link.type == LinkType::FF;
        const bool toFinish = link.type == LinkType::SF || link.type == LinkType::FF;
        out.Name(width, i);
        out.Text(fromFinish ? ",100," : ",0,");
        out.Name(width, to);
        out.Text(toFinish ? ",100,1,1,1,1,1," : ",0,1,1,1,1,1,");
        out.Int(link.lag);
        out.Text(",4,");
        out.Int(link.lag);
        for (int32_t copy = 0; copy < 2; ++copy) {
          out.Char(',');
          out.Int(link.lag);
        }
        out.EndLine();
      }
    }
  });
}

namespace {

using Emit = void (*)(LineSink&, const ModelState&);

// Either file reseeds the RandomSource once it is under way, so that the next new weight set
// draws from RandomSeed.
void Reseed(ModelState* state) {
  // The setting is cast to 32 bits to fit the seed.
  if (state != nullptr) state->random.Seed = static_cast<uint32_t>(state->settings.RandomSeed);
}

// Completeness is checked before the sink exists, so an incomplete network returns false without
// creating a file. The reseed follows the sink's construction, so a throw from that construction
// leaves the seed unchanged.
bool WriteFile(const ModelState& state, const std::string& path, Emit emit, ModelState* reseed) {
  if (!IsCompleteNetwork(state)) return false;
  LineSink sink(path);
  Reseed(reseed);
  emit(sink, state);
  sink.Close();
  return true;
}

// For an incomplete network nothing is emitted and no reseed happens; the size is that of an empty
// counting sink.
int64_t CountedSize(const ModelState& state, Emit emit, ModelState* reseed) {
  LineSink sink;
  if (IsCompleteNetwork(state)) {
    Reseed(reseed);
    emit(sink, state);
  }
  return sink.CountedSize();
}

}  // namespace

bool WritePlainFile(const ModelState& state, const std::string& path) {
  return WriteFile(state, path, EmitPlain, nullptr);
}

bool WriteExtendedFile(const ModelState& state, const std::string& path) {
  return WriteFile(state, path, EmitExtended, nullptr);
}

int64_t PlainSize(const ModelState& state) {
  return CountedSize(state, EmitPlain, nullptr);
}

int64_t ExtendedSize(const ModelState& state) {
  return CountedSize(state, EmitExtended, nullptr);
}

// The Export and Count variants pass the state itself for reseeding; the Write and Size variants
// pass nullptr.
bool ExportPlain(ModelState& state) {
  return WriteFile(state, state.constants.SettingsFileName, EmitPlain, &state);
}

bool ExportExtended(ModelState& state) {
  return WriteFile(state, state.constants.SettingsFileName, EmitExtended, &state);
}

void CountPlain(ModelState& state) {
  state.countTotals.Vesk = CountedSize(state, EmitPlain, &state);
}

void CountExtended(ModelState& state) {
  state.countTotals.VeskX = CountedSize(state, EmitExtended, &state);
}

}  // namespace veskgen
