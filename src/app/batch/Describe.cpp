#include "app/batch/Describe.h"

#include <cerrno>
#include <cstring>

#include "analysis/NetworkMeasures.h"
#include "app/batch/Figures.h"
#include "app/batch/Manifest.h"
#include "app/batch/ProcessGuards.h"
#include "files/FileError.h"
#include "files/NetworkFileReader.h"

namespace veskgen::batch {

namespace {

bool Put(std::FILE* out, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

}  // namespace

std::vector<std::string> DescribeHeader() {
  std::vector<std::string> header = {"file", "nodes", "relations"};
  AppendMeasureColumns(header);
  return header;
}

std::vector<std::string> DescribeRow(const std::string& file, const NetworkMeasures& measures) {
  InstanceFigures figures;
  figures.Set(Figure::Nodes, measures.nodes);
  figures.Set(Figure::Relations, static_cast<double>(measures.relations));
  SetMeasureFigures(figures, measures);
  std::vector<std::string> row = {file, FigureText(figures, Figure::Nodes),
                                  FigureText(figures, Figure::Relations)};
  AppendMeasureFields(figures, row);
  return row;
}

DescribeOutcome DescribeFiles(std::span<const std::string> files, const DescribeOptions& options,
                              std::FILE* out, std::FILE* err) {
  if (!Put(out, CsvRow(DescribeHeader()))) return DescribeOutcome::Unwritable;
  bool malformed = false;
  for (const std::string& file : files) {
    if (StopSignal()) return DescribeOutcome::Stopped;
    NetworkMeasures measures;
    try {
      const NetworkFile network = ReadNetwork(file);
      MeasureOptions measureOptions;
      measureOptions.exactOrderStrength = options.exactOrderStrength;
      measureOptions.seed =
          options.seed ? static_cast<uint32_t>(*options.seed) : network.seed.value_or(0);
      measureOptions.abortRequested = [] { return StopSignal() != 0; };
      measures = MeasureNetwork(network.graph, measureOptions);
    } catch (const NetworkFileError& e) {
      std::fprintf(err, "veskgen-batch: %s\n", e.what());
      malformed = true;
      continue;
    } catch (const FileError& e) {
      std::fprintf(err, "veskgen-batch: cannot read %s\n", e.what());
      malformed = true;
      continue;
    }
    if (!measures.complete) return DescribeOutcome::Stopped;
    if (!Put(out, CsvRow(DescribeRow(file, measures)))) return DescribeOutcome::Unwritable;
  }
  if (std::fflush(out) != 0 || std::ferror(out)) return DescribeOutcome::Unwritable;
  return malformed ? DescribeOutcome::Malformed : DescribeOutcome::Described;
}

}  // namespace veskgen::batch
