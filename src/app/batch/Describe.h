// veskgen-batch --describe: the figures of network files read back (.Vesk, .VeskX, .VeskTXT
// and .sch, this tool's and other generators'), one CSV row per file under a header, in the
// form of the manifest's columns of the same names, so that the row of a file this tool wrote
// equals its manifest row. A file that cannot be read or departs from its layout is named
// with its line on the error stream, and the others are still described.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veskgen {
struct EarliestStart;
struct LagFigures;
struct NetworkMeasures;
struct ResourceMeasures;
struct ResourceSection;
}  // namespace veskgen

namespace veskgen::batch {

// file, nodes, relations, project_end (the end of the file's earliest-start schedule, empty
// without one), the measure columns, capacities and the resources' figures (a .sch with
// resources only), then resource_factor_made and the durations', lags' and demands' figures
// (schedule: the file's earliest starts, for project_end and end_over_duration).
std::vector<std::string> DescribeHeader();
std::vector<std::string> DescribeRow(const std::string& file, const NetworkMeasures& measures,
                                     const ResourceSection* resources,
                                     const ResourceMeasures* resourceMeasures,
                                     const LagFigures& lags, const EarliestStart& schedule);

struct DescribeOptions {
  bool exactOrderStrength = false;
  // The seed of a sampled order strength for every file; without it a file's own RandomSeed
  // (a .VeskTXT has one), else 0.
  std::optional<int32_t> seed;
};

enum class DescribeOutcome { Described, Malformed, Unwritable, Stopped };

// Prints the header and a row per file to out (CR LF rows, as the manifest), messages to err.
// Malformed when any file could not be described, Unwritable when out failed.
DescribeOutcome DescribeFiles(std::span<const std::string> files, const DescribeOptions& options,
                              std::FILE* out, std::FILE* err);

}  // namespace veskgen::batch
