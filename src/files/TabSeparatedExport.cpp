/*
 * Writes the two tab-separated report sections from the network store, one line per node up to
 * NodesToWrite. The Vesk section gives each node's name, its duration, and its successors' names
 * with signed weights. The MPP section writes column headings taken from the dictionary, then each
 * node's number, name, duration, optional potentials and its successor links converted by
 * ToProjectLinkWith. SuccessorDurations holds the durations of nodes 1..n in a dense vector for
 * the random target lookups, and Prefetch warms those entries kPrefetchDistance nodes ahead of the
 * node being written.
 */
#include "files/TabSeparatedExport.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "files/LineLayout.h"
#include "files/LineSink.h"
#include "files/ProjectDictionary.h"
#include "files/TextLine.h"
#include "model/ModelState.h"

namespace veskgen {

namespace {
constexpr int32_t kPrefetchDistance = 16;
}

// The vector has n + 1 entries so that node ids index it directly. Entry 0 is never filled from
// the store.
SuccessorDurations::SuccessorDurations(const NetworkStore& store, int32_t n)
    : store_(store), n_(n), durations_(static_cast<size_t>(n) + 1) {
  for (int32_t i = 1; i <= n; ++i) durations_[static_cast<size_t>(i)] = store.Weights[i].Duration;
}

void SuccessorDurations::Prefetch(int32_t i) const {
  // Calls made near the end of the network, where i + kPrefetchDistance exceeds n, do nothing.
  if (i > n_) return;
  const SuccessorEntry& successors = store_.Successors[i];
  for (int32_t k = 0; k < successors.Count; ++k) {
    // Slot entries are signed, and the node id is their absolute value. Only ids inside the table
    // are prefetched, since the other ids are read from the store.
    const int32_t to = std::abs(successors.Slot[k]);
    if (to <= n_) __builtin_prefetch(&durations_[static_cast<size_t>(to)]);
  }
}

void EmitVeskSection(LineSink& sink, const ModelState& state, LineBuilder& line) {
  line = "Name\tDuration";
  // There is one SuccK column for each of MaxSuccessors, however many successors a node has.
  for (int32_t k = 1; k <= MaxSuccessors; ++k) {
    line += "\tSucc";
    AppendInt(line, k);
  }
  sink.EmitLine(line);

  const NetworkStore& store = state.store;
  const int32_t width = state.result.NameWidth;
  const int32_t n = NodesToWrite(state);
  EmitLayout(sink, line, [&](auto& out) {
    out.Room(32 + MaxSuccessors * 32);
    for (int32_t i = 1; i <= n; ++i) {
      const SuccessorEntry& successors = store.Successors[i];
      const WeightEntry& weights = store.Weights[i];
      out.Name(width, i);
      out.Char('\t');
      out.Int(weights.Duration);
      for (int32_t k = 0; k < successors.Count; ++k) {
        out.Char('\t');
        // The weight is appended directly after the successor's name.
        out.Name(width, std::abs(successors.Slot[k]));
        out.SignedWeight(weights.Weight[k]);
      }
      out.EndLine();
    }
  });
}

void EmitMppSection(LineSink& sink, const ModelState& state, const ProjectDictionary& dictionary,
                    LineBuilder& line) {
  // The heading and every row test this same flag, so the TPmin, TPmax and Slack columns appear in
  // both or in neither.
  const bool potentials = state.maxEarly() > 0;
  const std::string& day = dictionary[DictKey::day];
  line.clear();
  line += dictionary[DictKey::ID];
  line += '\t';
  line += dictionary[DictKey::Name];
  line += '\t';
  line += dictionary[DictKey::Duration];
  line += '\t';
  if (potentials) {
    line += dictionary[DictKey::TPmin];
    line += '\t';
    line += dictionary[DictKey::TPmax];
    line += '\t';
    line += dictionary[DictKey::Slack];
    line += '\t';
  }
  line += dictionary[DictKey::Successors];
  sink.EmitLine(line);

  // The codes are indexed by the LinkType value, so their order must follow the enum: FF, FS, SF,
  // SS.
  const TextPiece codes[] = {TextPiece(dictionary[DictKey::FF]), TextPiece(dictionary[DictKey::FS]),
                             TextPiece(dictionary[DictKey::SF]),
                             TextPiece(dictionary[DictKey::SS])};
  size_t longestCode = 0;
  for (const TextPiece& code : codes) longestCode = std::max(longestCode, code.text().size());
  const NetworkStore& store = state.store;
  const int32_t width = state.result.NameWidth;
  const int32_t n = NodesToWrite(state);
  const TextPiece dayText(day);
  const SuccessorDurations durations(store, n);
  EmitLayout(sink, line, [&](auto& out) {
    out.Room(128 + 2 * day.size() + MaxSuccessors * (48 + longestCode + day.size()));
    for (int32_t i = 1; i <= n; ++i) {
      const SuccessorEntry& successors = store.Successors[i];
      const WeightEntry& weights = store.Weights[i];
      const int32_t duration = weights.Duration;
      // Warms the target durations of the node 16 ahead, so they are likely cached by the time
      // that node is written.
      durations.Prefetch(i + kPrefetchDistance);
      out.Int(i);
      out.Char('\t');
      out.Name(width, i);
      out.Char('\t');
      out.Int(duration);
      out.Char(' ');
      out.Text(dayText);
      if (potentials) {
        const PotentialEntry& p = store.Potentials[i];
        out.Char('\t');
        out.Int(p.Early);
        out.Char('\t');
        out.Int(p.Late);
        out.Char('\t');
        out.Int(p.Late - p.Early);
        out.Char(' ');
        out.Text(dayText);
      }
      for (int32_t k = 0; k < successors.Count; ++k) {
        // The first successor starts the column after a tab, and the rest follow in the same
        // column separated by ';'.
        out.Char(k == 0 ? '\t' : ';');
        const int32_t to = std::abs(successors.Slot[k]);
        out.Int(to);
        const ProjectLink link = ToProjectLinkWith(state.NetworkSettings(), weights.Weight[k],
                                                   duration, [&] { return durations[to]; });
        // A plain FS link with no lag is written as the bare node number. For example, weight 5
        // with dFrom 3 gives FS with lag 2, written as the number, the FS code, "+2", a space and
        // the day text.
        if (!(link.type == LinkType::FS && link.lag == 0))
          out.Text(codes[static_cast<int32_t>(link.type)]);
        if (link.lag != 0) {
          // Only positive lags need an explicit '+', because Int already writes the '-' of a
          // negative lag.
          if (link.lag > 0) out.Char('+');
          out.Int(link.lag);
          out.Char(' ');
          out.Text(dayText);
        }
      }
      out.EndLine();
    }
  });
}

}  // namespace veskgen
