/*
 * Writes the --describe CSV: DescribeFiles prints the header, then hands each path either to
 * DescribeMembers for packed files or straight to DescribeNetwork, which reads and measures one
 * network, derives its earliest-start schedule and resource measures, and writes the row
 * DescribeRow builds. A read or parse failure is reported and marked malformed while the next
 * network goes on; an incomplete measurement or a failed write ends all rows, and the
 * out-parameter ended tells DescribeFiles which. DescribeHeader and DescribeRow must list the same
 * columns in the same order.
 */
#include "app/batch/Describe.h"

#include <cerrno>
#include <cstring>
#include <functional>

#include "analysis/NetworkMeasures.h"
#include "app/batch/ArchiveReader.h"
#include "app/batch/DescribeMembers.h"
#include "app/batch/Figures.h"
#include "app/batch/Manifest.h"
#include "app/batch/Messages.h"
#include "app/batch/ProcessGuards.h"
#include "files/FileError.h"
#include "files/NetworkFileReader.h"
#include "instance/LagFigures.h"
#include "instance/ResourceMeasures.h"

namespace veskgen::batch {

namespace {

// True only when every byte went out; a short write becomes the caller's Unwritable.
bool Put(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

// Builds a node-indexed table by counting: each use adds to first[node + 1], and the running sum
// turns counts into offsets, so node n's entries run from first[n] to first[n + 1]; uses on nodes
// 0, 0, 1 give counts 0, 2, 1, 0 and offsets 0, 2, 3, 3. resource and demand keep the section's
// order, so they match the offsets only when uses are ordered by node.
DemandTable DemandsOf(const ResourceSection& section, int32_t nodes) {
  DemandTable t;
  t.resources = section.resources;
  t.capacity = section.capacity;
  t.first.assign(static_cast<size_t>(nodes) + 2, 0);
  for (const ResourceSection::Use& use : section.uses) ++t.first[static_cast<size_t>(use.node) + 1];
  for (size_t j = 1; j < t.first.size(); ++j) t.first[j] += t.first[j - 1];
  for (const ResourceSection::Use& use : section.uses) {
    t.resource.push_back(use.resource);
    t.demand.push_back(use.demand);
  }
  return t;
}

}  // namespace

std::vector<std::string> DescribeHeader() {
  // Columns must stay in step with DescribeRow, field for field.
  std::vector<std::string> header = {"file", "nodes", "relations", "project_end"};
  AppendMeasureColumns(header);
  header.emplace_back("capacities");
  for (const Figure f : kResourceMeasures) header.emplace_back(ColumnOf(f).name);
  header.emplace_back(ColumnOf(Figure::ResourceFactorMade).name);
  for (const Figure f : kShapeFigures) header.emplace_back(ColumnOf(f).name);
  return header;
}

std::vector<std::string> DescribeRow(const std::string& file, const NetworkMeasures& measures,
                                     const ResourceSection* resources,
                                     const ResourceMeasures* resourceMeasures,
                                     const LagFigures& lags, const EarliestStart& schedule) {
  InstanceFigures figures;
  SetLagFigures(figures, lags, schedule.exists, static_cast<double>(schedule.projectEnd));
  const ResourceMeasures none;
  // Without drawn measures a default stands in, and the made factor counts as known only for a
  // file with resources.
  const ResourceMeasures& drawn = resourceMeasures ? *resourceMeasures : none;
  figures.Set(Figure::ResourceFactorMade, drawn.factor, resources != nullptr && drawn.factorKnown);
  figures.Set(Figure::Nodes, measures.nodes);
  figures.Set(Figure::Relations, static_cast<double>(measures.relations));
  figures.Set(Figure::ProjectEnd, static_cast<double>(schedule.projectEnd), schedule.exists);
  SetMeasureFigures(figures, measures);
  SetResourceFigures(figures, resourceMeasures ? *resourceMeasures : ResourceMeasures{});
  std::vector<std::string> row = {file, FigureText(figures, Figure::Nodes),
                                  FigureText(figures, Figure::Relations),
                                  FigureText(figures, Figure::ProjectEnd)};
  AppendMeasureFields(figures, row);
  // Capacities joined by spaces, e.g. "4 7"; an empty field for a file without resources.
  std::string capacities;
  if (resources != nullptr) {
    for (const int64_t capacity : resources->capacity) {
      if (!capacities.empty()) capacities += ' ';
      capacities += std::to_string(capacity);
    }
  }
  row.push_back(capacities);
  for (const Figure f : kResourceMeasures) row.push_back(FigureText(figures, f));
  row.push_back(FigureText(figures, Figure::ResourceFactorMade));
  for (const Figure f : kShapeFigures) row.push_back(FigureText(figures, f));
  return row;
}

namespace {

// What describing one network left: go on, or the outcome that ends the rows.
enum class Step { Next, Malformed, Stop };

// One network, read by read (a file, or an archive's member streamed), as the row named name.
Step DescribeNetwork(const std::string& name, const std::function<NetworkFile()>& read,
                     const DescribeOptions& options, std::FILE* out, std::FILE* err,
                     DescribeOutcome& ended) {
  NetworkMeasures measures;
  NetworkFile network;
  ResourceMeasures resourceMeasures;
  EarliestStart schedule;
  try {
    network = read();
    MeasureOptions measureOptions;
    measureOptions.exactOrderStrength = options.exactOrderStrength;
    measureOptions.seed =
        options.seed ? static_cast<uint32_t>(*options.seed) : network.seed.value_or(0);
    // A stop signal can cut measuring short, leaving measures.complete false, which ends the rows
    // below.
    measureOptions.abortRequested = [] { return StopSignal() != 0; };
    measures = MeasureNetwork(network.graph, measureOptions);
    // With a positive cycle there is no schedule, as the measures have proved already.
    if (measures.complete && !measures.positiveCycle) schedule = EarliestStartOf(network.graph);
    // Resource measures need complete measures; with a positive cycle they get the default
    // schedule.
    if (measures.complete && network.resources.resources > 0)
      resourceMeasures = MeasureResources(
          network.graph, DemandsOf(network.resources, network.graph.nodes), schedule);
  } catch (const NetworkFileError& e) {
    std::fprintf(err, "veskgen-batch: \"%s\": %s\n", Escaped(e.fileName()).c_str(),
                 e.reason().c_str());
    return Step::Malformed;
  } catch (const FileError& e) {
    std::fprintf(err, "veskgen-batch: cannot read \"%s\": %s\n", Escaped(e.fileName()).c_str(),
                 e.reason().c_str());
    return Step::Malformed;
  }
  // ended is set before each early return so the caller knows whether a stop or a failed write
  // ended the rows.
  ended = DescribeOutcome::Stopped;
  if (!measures.complete) return Step::Stop;
  const bool withResources = network.resources.resources > 0;
  ended = DescribeOutcome::Unwritable;
  if (!Put(out, CsvRow(DescribeRow(name, measures, withResources ? &network.resources : nullptr,
                                   &resourceMeasures, LagFiguresOf(network.graph), schedule))))
    return Step::Stop;
  return Step::Next;
}

}  // namespace

DescribeOutcome DescribeFiles(std::span<const std::string> files, const DescribeOptions& options,
                              std::FILE* out, std::FILE* err) {
  // A header that cannot be written ends the run before any file is read.
  if (!Put(out, CsvRow(DescribeHeader()))) return DescribeOutcome::Unwritable;
  bool malformed = false;
  for (const std::string& file : files) {
    // The stop signal is checked between files as well as inside measuring.
    if (StopSignal()) return DescribeOutcome::Stopped;
    DescribeOutcome ended = DescribeOutcome::Described;
    const auto describe = [&](const std::string& name, const std::function<NetworkFile()>& read) {
      const Step step = DescribeNetwork(name, read, options, out, err, ended);
      malformed |= step == Step::Malformed;
      return step != Step::Stop;
    };
    // The lambda folds each network's Malformed into one flag and turns Stop into false, which
    // ends DescribeMembers' loop or this file.
    const bool goOn = PackedKindOf(file) ? DescribeMembers(file, describe, err, malformed)
                                         : describe(file, [&] { return ReadNetwork(file); });
    if (!goOn) return ended;
  }
  // Buffered rows may fail only when flushed, so out is checked once more before success is
  // reported.
  if (std::fflush(out) != 0 || std::ferror(out)) return DescribeOutcome::Unwritable;
  return malformed ? DescribeOutcome::Malformed : DescribeOutcome::Described;
}

}  // namespace veskgen::batch
