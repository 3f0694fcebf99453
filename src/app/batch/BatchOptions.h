// The command line of veskgen-batch: what to retrieve, what to run, what to write where.
// Parsing never exits; a usage error comes back as a message for main to print. The options
// themselves are the rows of OptionTable.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch/InstanceSet.h"
#include "app/batch/Requirement.h"

namespace veskgen::batch {

struct Output {
  std::string pattern;  // as given; "{i}", "{seed}", "{cell}" and "{rep}" are replaced per network
  int32_t filter;       // the writer of its extension (OutputFilterOfExtension)
};

struct BatchOptions {
  std::string settingsFile;  // empty: the defaults
  std::vector<Output> outputs;
  std::optional<int32_t> seed;
  int32_t count = 1;
  int32_t newWeights = 0;
  std::vector<SettingList> sets;  // --set, in the order given
  Shard shard;
  std::string manifest;  // empty: none
  bool resume = false;   // keep the rows of the manifest whose files exist, make the rest
  bool force = false;    // replace a --manifest file that is no manifest
  std::string summary;   // empty: none
  // --archive: every output goes into this archive as a member named as the output; empty:
  // loose files. "{shard}" is the shard's number.
  std::string archive;
  std::vector<Requirement> requirements;  // --require, every one must hold
  int32_t tries = 0;                      // --tries; 0: not given (kDefaultTries)
  bool osExact = false;
  // --describe: the files to describe instead of making a set.
  bool describe = false;
  std::vector<std::string> describeFiles;
  // --merge OUT.csv: the shards' manifests given after it merged into OUT.csv, checked
  // against the set the other options describe.
  std::string merge;
  std::vector<std::string> mergeFiles;
  int32_t threads = 0;  // --threads; 0: as many as the CPUs the process may run on
  bool estimate = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
  std::string generate;  // --generate: the text to print instead (man, complete-bash, ...)
};

// The writer of an output's extension, compared without regard to case: an export filter
// (1..7), kJsonFilter or kDznFilter; 0 for none.
int32_t OutputFilterOfExtension(std::string_view path);

// Fills options from argv[1..]; returns an empty text or the usage error.
std::string ParseBatchArguments(int argc, const char* const* argv, BatchOptions& options);

}  // namespace veskgen::batch
