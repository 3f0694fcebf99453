#include "app/batch/BatchOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>

#include "app/Commands.h"
#include "app/ConcurrentExports.h"
#include "app/batch/CandidateSeeds.h"
#include "app/batch/SetKeys.h"
#include "base/AsciiText.h"

namespace veskgen::batch {

const char* const kUsage =
    "Usage: veskgen-batch [SETTINGS] [-o FILE]... [--seed N] [--count K] [--new-weights K]\n"
    "                     [--set KEY=VALUE[,VALUE...]]... [--require EXPR]... [--tries T]\n"
    "                     [--manifest FILE.csv] [--summary FILE.csv] [--os-exact]\n"
    "                     [--resume] [--force] [--shard I/N] [--estimate] [-q]\n"
    "                     [-h] [--version]\n"
    "       veskgen-batch --describe [--os-exact] [--seed N] FILE...\n"
    "Generates random MPM networks from a settings file (.VeskS, or any report with a\n"
    "settings block) and writes them out; with --set, a whole set of them for experiments.\n"
    "\n"
    "  SETTINGS          settings to retrieve; without it the defaults are used\n"
    "  -o FILE           write FILE by the writer of its extension: .Vesk, .VeskX,\n"
    "                    .VeskTXT, .MPPTXT, .MFW (at most 2,000 nodes), .VeskS, .sch\n"
    "                    (RCPSP/max, ProGen/max layout), .json (the instance as one JSON\n"
    "                    object) or .dzn (MiniZinc data for the model in share/veskgen)\n"
    "                    (any case); may be repeated. Solver files (.sch, .json, .dzn)\n"
    "                    give each ordered pair once, with its largest lag\n"
    "  --seed N          use random seed N and keep it (KeepRandomSeed on, whatever\n"
    "                    RandomSeed says); in a set, instance i uses N+i-1\n"
    "  --count K         make K networks (of every cell of a set); without --seed, a kept\n"
    "                    RandomSeed S gives S, S+1, ... and a clock seed a new one each\n"
    "  --new-weights K   draw K new weight sets on each network after generating it\n"
    "  --set KEY=VALUES  override a setting; KEY as a .VeskS writes it (NumberOfNodes,\n"
    "                    Tightening..[%], DistributionType, ...), each value checked as\n"
    "                    retrieval checks it. Comma-separated values make a full-factorial\n"
    "                    set: cells numbered from 1 with the first --set varying slowest,\n"
    "                    each made K times; instance i = (cell-1)*K + replicate.\n"
    "                    Set keys beside the settings (never written to a .VeskS):\n"
    "                    Resources (K, 0..100, default 0), ResourceFactor (0..1, 0.5),\n"
    "                    ResourceStrength (0..1, 0.5), DemandMin, DemandMax (1..1000000,\n"
    "                    1 and 10, Min <= Max): renewable resources of the solver files;\n"
    "                    RelationsPerNode (0.01..16): NumberOfEdges = D x NumberOfNodes,\n"
    "                    rounded half to even, per cell (not with NumberOfEdges);\n"
    "                    CycleShare (0..1, 0: off), CycleSize (2.., 5), CycleTightness\n"
    "                    (0..1, 0.5): groups of nodes on forward paths closed into cycle\n"
    "                    components by maximum-type relations, time-feasible\n"
    "  --require EXPR    keep only instances whose figures meet EXPR, NAME OP VALUE with\n"
    "                    OP <, <=, >, >=, = or != and NAME a figure column of the manifest\n"
    "                    (relations, project_end, positive_cycle, os, ...); may be\n"
    "                    repeated. An instance that fails is made again with its next\n"
    "                    candidate seed, S+(i-1)+c*n for candidate c of instance i of n\n"
    "                    (without --seed, a kept RandomSeed R gives R+(r-1)+c*K, a clock\n"
    "                    seed a new one). Feasible instances: --require 'positive_cycle =\n"
    "                    false'. A figure the manifest leaves empty (nc when not known,\n"
    "                    the resource figures without resources) fails every requirement\n"
    "  --tries T         candidates an instance may try (1..1000000, default 100); one\n"
    "                    that finds none gets no files and no row, and the tool ends with\n"
    "                    exit 1 after naming it\n"
    "  --manifest FILE   write one CSV row per instance once its files are complete:\n"
    "                    instance, cell, replicate, seed, the 18 settings, the set keys,\n"
    "                    new_weight_sets, rejected (candidates drawn before the one kept),\n"
    "                    the run's figures, the structural measures (levels, cnc, os,\n"
    "                    os_halfwidth, nc, i2_sp .. i6_tf, cycle columns, positive_cycle),\n"
    "                    resource_factor_made, capacities, resource_constrainedness,\n"
    "                    resource_utilization, resource_conflict, the files written\n"
    "                    (separated by \";\") and the generator (version and source\n"
    "                    revision). FILE is\n"
    "                    locked for the whole set: a second process naming it is refused.\n"
    "                    The previous FILE stays as it was until the first new row; an\n"
    "                    existing FILE that is not a manifest is refused\n"
    "  --summary FILE    once the set (or shard) ends, write one CSV row per cell: its --set\n"
    "                    values, instances, shares with a positive cycle, a suspected\n"
    "                    loop and a resource conflict, and mean, sample standard deviation,\n"
    "                    least and largest of relations, project_end, each measure and the\n"
    "                    resources' constrainedness and utilization\n"
    "  --os-exact        the exact order strength (and nc) at any size; by default it is\n"
    "                    sampled above 100,000 nodes\n"
    "  --describe FILE...  print the manifest's figure columns of network files (.Vesk,\n"
    "                    .VeskX, .VeskTXT, .sch) as CSV, one row per file; the seed of a\n"
    "                    sampled order strength is --seed, else a .VeskTXT's RandomSeed,\n"
    "                    else 0\n"
    "  --resume          with --manifest: keep the rows of FILE whose files all exist,\n"
    "                    make the other instances of the set (or shard); FILE must be a\n"
    "                    manifest of the same set (settings, --set lists, seeds, count,\n"
    "                    outputs, requirements), else the first difference is named\n"
    "  --force           replace a --manifest FILE that is not a manifest\n"
    "  --shard I/N       make only the instances i with (i-1) mod N = I-1; names, seeds\n"
    "                    and rows stay those of the whole set\n"
    "  --estimate        estimate the export file sizes (report lines 5 and 6; line 7:\n"
    "                    .json and .dzn)\n"
    "  -q                no progress display\n"
    "  -h, --help        this text\n"
    "  --version         the version and the source revision it was built from\n"
    "\n"
    "In FILE, \"{i}\", \"{seed}\", \"{cell}\" and \"{rep}\" are replaced per network; a name\n"
    "without any of them gets \"-\" and the seed before its extension when more than one\n"
    "network is made; other braces are refused. A set whose names would clash, or would\n"
    "overwrite the settings file or the manifest, is refused before anything is made.\n"
    "--seed, --count, --new-weights, --shard, --manifest, --summary and --tries may be\n"
    "given once each.\n"
    "Example: veskgen-batch --set NumberOfNodes=1000,2000 --set 'Tightening..[%]=10,50'\n"
    "         --set Resources=4 --require 'positive_cycle = false' --count 3 --seed 1\n"
    "         -o 'net-{i}.sch' --manifest set.csv --summary summary.csv\n"
    "\n"
    "The report lines go to standard output. Every file is written to a temporary file\n"
    "beside it and renamed over it once complete: a failure or a signal leaves the\n"
    "previous file as it was. An output may not be the settings file or another output.\n"
    "\n"
    "Exit status:\n"
    "  0    done\n"
    "  1    an export refused (MFW above 2,000 nodes); a file, the manifest, the summary\n"
    "       or standard output not written; an output folder missing or not writable\n"
    "       (found before the first network: nothing is written); not enough memory; an\n"
    "       instance without a candidate that meets every --require\n"
    "  2    usage error; settings or dictionary that cannot be used (unreadable, a\n"
    "       device, a failed retrieval: the rejected items are listed); an output that\n"
    "       is the settings file, the manifest or another output, or names that clash\n"
    "       (nothing is written then); a manifest in use by another process, one that is\n"
    "       no manifest (without --force), or of another set (with --resume); with\n"
    "       --describe, a file that cannot be read or departs from its layout (the\n"
    "       others are still described)\n"
    "  130  stopped by SIGINT (Ctrl+C); 143 by SIGTERM; 129 by SIGHUP\n"
    "\n"
    "Signals: SIGINT, SIGTERM and SIGHUP stop the tool: a running stage is aborted with\n"
    "its report lines, nothing further starts, a file being written is abandoned and its\n"
    "temporary file removed, and one line on stderr names the outputs not written. A\n"
    "second such signal ends it at once, still removing its temporary files, with one\n"
    "line naming what is not written; the same signal sent again by the same process\n"
    "within half a second (as timeout does) is one stop. A SIGHUP ignored from the start\n"
    "(nohup), or a SIGINT (a script's background job), stays ignored. SIGPIPE and SIGXFSZ\n"
    "are ignored: the write that fails is reported (exit 1). SIGKILL cannot be caught;\n"
    "the previous files and manifest stay whole, and a temporary file \".NAME.PID-N.tmp\"\n"
    "may remain beside one (a manifest's is removed by the next run naming it).\n";

namespace {

// An optional sign and decimal digits; from_chars alone takes no "+", and after a skipped
// "+" it would take a "-" as well.
bool ParseInt(std::string_view text, int32_t& value) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return false;
  }
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The flags without a value.
struct Flag {
  std::string_view name;
  bool BatchOptions::*member;
};
constexpr Flag kFlags[] = {
    {"-h", &BatchOptions::help},
    {"--help", &BatchOptions::help},
    {"--version", &BatchOptions::version},
    {"-q", &BatchOptions::quiet},
    {"--estimate", &BatchOptions::estimate},
    {"--os-exact", &BatchOptions::osExact},
    {"--describe", &BatchOptions::describe},
    {"--resume", &BatchOptions::resume},
    {"--force", &BatchOptions::force},
};

}  // namespace

int32_t OutputFilterOfExtension(std::string_view path) {
  if (const int32_t filter = ExportFilterOfExtension(path)) return filter;
  const std::string_view name = FileNamePart(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return 0;
  const std::string_view extension = name.substr(dot);
  for (int32_t k = 0; k < kOutputFilterCount - kExportFilterCount; ++k)
    if (EqualsIgnoringCase(extension, kSolverFileFilters[k].extension))
      return kExportFilterCount + 1 + k;
  return 0;
}

namespace {

// The arguments left: an option takes the next one as its value.
struct Arguments {
  int argc;
  const char* const* argv;
  int i = 1;
  bool Value(std::string_view& out) {
    if (i + 1 >= argc) return false;
    out = argv[++i];
    return true;
  }
};

// An option with a value. Returns the usage error, or an empty text; known false when arg is
// none of these options.
std::string ParseValueOption(std::string_view arg, Arguments& args, BatchOptions& options,
                             bool& known) {
  known = true;
  std::string_view text;
  if (arg == "--require") {
    if (!args.Value(text))
      return "--require needs NAME OP VALUE, for example 'positive_cycle = false'";
    Requirement requirement;
    if (std::string error = ParseRequirement(text, requirement); !error.empty()) return error;
    options.requirements.push_back(std::move(requirement));
  } else if (arg == "--tries") {
    if (!args.Value(text) || !ParseInt(text, options.tries) || options.tries < 1 ||
        options.tries > kMaxTries)
      return "--tries needs an integer from 1 to " + std::to_string(kMaxTries);
  } else if (arg == "--summary") {
    if (!args.Value(text) || text.empty()) return "--summary needs a file name";
    options.summary = text;
  } else if (arg == "-o") {
    if (!args.Value(text)) return "-o needs a file name";
    const int32_t filter = OutputFilterOfExtension(text);
    if (filter == 0) return "unknown output file type: " + std::string(text);
    if (std::string error = PlaceholderError(text); !error.empty()) return error;
    options.outputs.push_back({std::string(text), filter});
  } else if (arg == "--seed") {
    int32_t seed = 0;
    if (!args.Value(text) || !ParseInt(text, seed))
      return "--seed needs an integer from -2147483648 to 2147483647";
    options.seed = seed;
  } else if (arg == "--count") {
    if (!args.Value(text) || !ParseInt(text, options.count) || options.count < 1)
      return "--count needs an integer from 1 to 2147483647";
  } else if (arg == "--new-weights") {
    if (!args.Value(text) || !ParseInt(text, options.newWeights) || options.newWeights < 0)
      return "--new-weights needs an integer from 0 to 2147483647";
  } else if (arg == "--set") {
    if (!args.Value(text)) return "--set needs KEY=VALUE[,VALUE...]";
    SettingList list;
    if (std::string error = ParseSettingList(text, list); !error.empty()) return error;
    options.sets.push_back(std::move(list));
  } else if (arg == "--shard") {
    if (!args.Value(text)) return "--shard needs I/N";
    if (std::string error = ParseShard(text, options.shard); !error.empty()) return error;
  } else if (arg == "--manifest") {
    if (!args.Value(text) || text.empty()) return "--manifest needs a file name";
    options.manifest = text;
  } else {
    known = false;
  }
  return {};
}

// An argument that is no option: a file to describe, or the settings file.
std::string ParseOperand(std::string_view arg, BatchOptions& options) {
  if (arg.starts_with('-') && arg.size() > 1) return "unknown option: " + std::string(arg);
  if (options.describe) {
    if (arg.empty()) return "empty file name after --describe";
    options.describeFiles.emplace_back(arg);
    return {};
  }
  if (!options.settingsFile.empty()) return "more than one settings file given";
  if (arg.empty()) return "empty settings file name";
  options.settingsFile = arg;
  return {};
}

std::string CheckDescribe(BatchOptions& options) {
  // The settings file taken before --describe is a file to describe as well.
  if (!options.settingsFile.empty()) {
    options.describeFiles.insert(options.describeFiles.begin(), options.settingsFile);
    options.settingsFile.clear();
  }
  if (options.describeFiles.empty()) return "--describe needs the files to describe";
  if (!options.outputs.empty() || !options.sets.empty() || !options.manifest.empty() ||
      !options.summary.empty() || !options.requirements.empty() || options.tries != 0 ||
      options.shard.count != 1 || options.resume || options.estimate || options.newWeights != 0)
    return "--describe takes only files, --os-exact and --seed";
  return {};
}

// The options that need or exclude one another.
std::string CheckCombination(const BatchOptions& options) {
  if (std::string error = SetSizeError(options.sets, options.count); !error.empty()) return error;
  if (std::string error = SetKeysDesignError(options.sets); !error.empty()) return error;
  if (options.tries != 0 && options.requirements.empty()) return "--tries needs --require";
  if (options.resume && options.manifest.empty()) return "--resume needs --manifest FILE.csv";
  if (!options.manifest.empty()) {
    for (const Output& output : options.outputs) {
      if (output.pattern.find(';') != std::string::npos)
        return "with --manifest, -o names may not hold \";\" (it separates the files column): " +
               output.pattern;
    }
  }
  return {};
}

}  // namespace

std::string ParseBatchArguments(int argc, const char* const* argv, BatchOptions& options) {
  std::vector<std::string_view> given;  // the options that may be given once
  const auto once = [&](std::string_view arg) {
    for (std::string_view earlier : given) {
      if (earlier == arg) return false;
    }
    given.push_back(arg);
    return true;
  };
  for (Arguments args{argc, argv}; args.i < argc; ++args.i) {
    const std::string_view arg = argv[args.i];
    for (const char* single :
         {"--seed", "--count", "--new-weights", "--shard", "--manifest", "--summary", "--tries"}) {
      if (arg == single && !once(arg)) return std::string(arg) + " given more than once";
    }
    const auto flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                   [&](const Flag& f) { return f.name == arg; });
    if (flag != std::end(kFlags)) {
      options.*(flag->member) = true;
      continue;
    }
    bool known = false;
    std::string error = ParseValueOption(arg, args, options, known);
    if (!known) error = ParseOperand(arg, options);
    if (!error.empty()) return error;
  }
  if (options.describe) return CheckDescribe(options);
  return CheckCombination(options);
}

}  // namespace veskgen::batch
