/*
 * Writes one instance as MiniZinc data through a single line layout, so the same code fills a file
 * sink and a counting sink. SolverInstance supplies the counts, capacities, durations, demands and
 * relation arcs. The relation pass also sums the horizon, which is why that line comes last. Both
 * the writer and the size function do nothing for an incomplete network.
 */
#include "files/MiniZincDataExport.h"

#include <charconv>
#include <string_view>

#include "base/Version.h"
#include "files/LineLayout.h"
#include "files/LineSink.h"
#include "files/ReportFile.h"
#include "files/TextLine.h"
#include "instance/SolverInstance.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {

// Values of this many activities share a line: fewer line ends to write.
constexpr int32_t kActivitiesPerLine = 10;

}  // namespace

void EmitMiniZincData(LineSink& sink, const ModelState& state, const SolverFileInputs& inputs) {
  // Set before any line is emitted, so the file and the count both use one-byte line ends.
  sink.UseLfLineEnds();
  const SolverInstance instance(state, inputs.resources);
  const int32_t n = instance.Activities();
  const int32_t k = instance.Resources();

  LineBuilder line;
  SolverArc arcs[MaxSuccessors];
  EmitLayout(sink, line, [&](auto& out) {
    // Room for the fixed header text plus 21 bytes per capacity: up to 20 characters of a number
    // and its comma.
    out.Room(160 + static_cast<size_t>(k) * 21);
    out.Text("% RCPSP/max instance made by VeskGen ");
    out.Text(kVersionText);
    out.Text(" from seed ");
    out.Int(state.settings.RandomSeed);
    out.EndLine();
    out.Text("% minizinc --solver gecode share/veskgen/rcpsp-max.mzn THIS.dzn");
    out.EndLine();
    out.Text("n_activities = ");
    out.Int(n);
    out.Char(';');
    out.EndLine();
    out.Text("n_resources = ");
    out.Int(k);
    out.Char(';');
    out.EndLine();
    out.Text("capacity = [");
    for (int32_t r = 0; r < k; ++r) {
      out.Int(instance.Capacity(r));
      out.Char(',');
    }
    out.Text("];");
    out.EndLine();

    // Twelve bytes per value: an int32 takes at most 11 characters, plus the comma that follows
    // every value, the last one included.
    out.Room(kActivitiesPerLine * 12);
    out.Text("duration = [");
    out.EndLine();
    for (int32_t j = 1; j <= n; ++j) {
      out.Int(instance.Duration(j));
      out.Char(',');
      // With n = 23 the values fill lines of 10, 10 and 3. With n = 0 the brackets stand on lines
      // of their own.
      if (j % kActivitiesPerLine == 0 || j == n) out.EndLine();
    }
    out.Text("];");
    out.EndLine();

    out.Room(static_cast<size_t>(kActivitiesPerLine) * static_cast<size_t>(k) * 12 + 64);
    out.Text("demand = array2d(1..");
    out.Int(n);
    out.Text(", 1..");
    out.Int(k);
    out.Text(", [");
    // Without resources the array opens and closes on one line and holds no values.
    if (k > 0) {
      out.EndLine();
      for (int32_t j = 1; j <= n; ++j) {
        // One value per resource of activity j, in the order ForEachDemand gives them; the
        // resource index is not needed here.
        instance.ForEachDemand(j, [&](int32_t, int32_t demand) {
          out.Int(demand);
          out.Char(',');
        });
        if (j % kActivitiesPerLine == 0 || j == n) out.EndLine();
      }
    }
    out.Text("]);");
    out.EndLine();

    // Rows from, to, lag; those of one activity on one line, every row after the first led by
    // "|". The horizon follows from the same pass: the sum over the activities of the largest
    // of 0, the duration and the lags out of it.
    out.Room(MaxSuccessors * 36 + 8);
    // The room asked for above gives each row 36 bytes: a bar, three numbers of up to 11
    // characters, and two commas.
    out.Text("relation = [|");
    out.EndLine();
    // Kept in 64 bits, since a sum of many 32-bit values can pass the 32-bit range.
    int64_t horizon = 0;
    bool first = true;
    // Eleven characters hold any int32, so the number and its comma use at most 12 of the 16
    // bytes.
    char from[16];
    for (int32_t j = 1; j <= n; ++j) {
      const int32_t count = instance.Successors(j, arcs);
      int64_t longest = instance.Duration(j) > 0 ? instance.Duration(j) : 0;
      // "j," once for the rows of j.
      char* end = std::to_chars(from, from + 11, j).ptr;
      *end++ = ',';
      const std::string_view prefix(from, static_cast<size_t>(end - from));
      for (int32_t i = 0; i < count; ++i) {
        // Only the very first row goes without a bar, since "[|" already opens the array. For
        // example, activity 1 with arcs (2, 5) and (3, -4) writes "1,2,5|1,3,-4".
        if (!first) out.Char('|');
        first = false;
        out.Text(prefix);
        out.Int(arcs[i].to);
        out.Char(',');
        out.Int(arcs[i].lag);
        if (arcs[i].lag > longest) longest = arcs[i].lag;
      }
      // Example: duration 3 with lags 5 and -4 gives longest 5. An activity without arcs still
      // adds its duration.
      horizon += longest;
      // An activity without arcs writes no line of its own.
      if (count > 0) out.EndLine();
    }
    out.Text("|];");
    out.EndLine();
    out.Text("horizon = ");
    out.Int(horizon);
    out.Char(';');
    out.EndLine();
  });
}

bool WriteMiniZincDataFile(const ModelState& state, const std::string& path,
                           const SolverFileInputs& inputs) {
  // Checked before the sink exists, so an incomplete network creates no file at all.
  if (!IsCompleteNetwork(state)) return false;
  LineSink sink(path);
  EmitMiniZincData(sink, state, inputs);
  // Close's result is not checked: it is false only under Existing::Keep, and this sink replaces
  // the file.
  sink.Close();
  return true;
}

int64_t MiniZincDataSize(const ModelState& state, const SolverFileInputs& inputs) {
  LineSink sink;
  // A counting sink: an incomplete network leaves its count at 0.
  if (IsCompleteNetwork(state)) EmitMiniZincData(sink, state, inputs);
  return sink.CountedSize();
}

}  // namespace veskgen
