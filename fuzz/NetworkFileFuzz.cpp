// A network file of any bytes through the readers: the first byte picks the layout (.Vesk,
// .VeskX, .VeskTXT, .sch), the rest is the file. Either a graph whose rows, heads and
// resources hold together comes back, or a NetworkFileError naming a line of the file.
#include <algorithm>
#include <cstdlib>

#include "FuzzChecks.h"
#include "FuzzFile.h"
#include "files/NetworkFileReader.h"

using namespace veskgen;

namespace {

// Rows are stored compressed: node u's relations are indices first[u] up to first[u+1]. Both
// first[0] and first[1] are 0, so node 1 starts at 0; durations are indexed 0..nodes.
void CheckGraph(const NetworkFile& file) {
  const RelationGraph& g = file.graph;
  fuzz::Require(g.nodes >= 0, "node count");
  fuzz::Require(g.first.size() == static_cast<size_t>(g.nodes) + 2, "row starts");
  fuzz::Require(g.duration.size() == static_cast<size_t>(g.nodes) + 1, "durations");
  fuzz::Require(g.head.size() == g.weight.size(), "heads and weights");
  fuzz::Require(g.first[0] == 0 && g.first[1] == 0, "first row");
  // Row starts never decrease, so no row has a negative length.
  for (size_t u = 1; u + 1 < g.first.size(); ++u)
    fuzz::Require(g.first[u] <= g.first[u + 1], "rows in order");
  // The last row start equals the relation count, so every head and weight belongs to some row.
  fuzz::Require(g.first.back() == g.relations(), "rows cover every relation");
  for (int32_t u = 1; u <= g.nodes; ++u) {
    for (int64_t i = g.first[u]; i < g.first[u + 1]; ++i) {
      const int32_t head = g.head[static_cast<size_t>(i)];
      const int32_t to = std::abs(head);
      // A head's sign marks its kind, so zero is never a valid head. The target must lie in
      // 1..nodes and differ from u, which rules out self-relations.
      fuzz::Require(head != 0 && to <= g.nodes && to != u, "a head in 1..N other than its tail");
      // A negative head must carry a negative weight, and a non-negative head a non-negative
      // weight.
      fuzz::Require((head < 0) == (g.weight[static_cast<size_t>(i)] < 0), "kind from the weight");
    }
  }
  if (file.format == NetworkFormat::Schedule)
    for (const int32_t d : g.duration) fuzz::Require(d >= 0, "a .sch duration below 0");
  const ResourceSection& r = file.resources;
  fuzz::Require(r.capacity.size() == static_cast<size_t>(r.resources), "capacities");
  for (const ResourceSection::Use& use : r.uses)
    fuzz::Require(use.node >= 1 && use.node <= g.nodes && use.resource >= 0 &&
                      use.resource < r.resources && use.demand > 0,
                  "a use inside the network and its resources");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FuzzFile file;
  // Empty input has no format byte and is skipped.
  if (size == 0) return 0;
  constexpr NetworkFormat kFormats[] = {NetworkFormat::Plain, NetworkFormat::Extended,
                                        NetworkFormat::Report, NetworkFormat::Schedule};
  // The first byte modulo 4 picks the layout; for example, byte 6 gives Report.
  const NetworkFormat format = kFormats[data[0] % 4];
  const std::string& path = file.Hold(data + 1, size - 1);
  // Both '\n' and '\r' are counted, so a CRLF file counts each line twice. This gives an upper
  // bound on line numbers for any line-ending style.
  const auto lines = static_cast<int64_t>(std::count(data + 1, data + size, '\n') +
                                          std::count(data + 1, data + size, '\r'));
  try {
    CheckGraph(ReadNetwork(path, format));
  } catch (const NetworkFileError& error) {
    // A reported line must lie in 1..lines+2: for example, at most 3 for a file with no line
    // breaks.
    fuzz::Require(error.line() >= 1 && error.line() <= lines + 2, "the line of an error");
  } catch (const FileError&) {
    // The scratch file always exists and is readable, so any other FileError counts as a finding.
    fuzz::Require(false, "a readable file raised FileError");
  }
  return 0;
}
