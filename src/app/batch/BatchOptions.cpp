#include "app/batch/BatchOptions.h"

#include <charconv>

#include "app/Commands.h"

namespace veskgen::batch {

const char* const kUsage =
    "Usage: veskgen-batch [SETTINGS] [-o FILE]... [--seed N] [--count K] [--new-weights K]\n"
    "                     [--set KEY=VALUE[,VALUE...]]... [--manifest FILE.csv]\n"
    "                     [--resume] [--force] [--shard I/N] [--estimate] [-q]\n"
    "                     [-h] [--version]\n"
    "Generates random MPM networks from a settings file (.VeskS, or any report with a\n"
    "settings block) and writes them out; with --set, a whole set of them for experiments.\n"
    "\n"
    "  SETTINGS          settings to retrieve; without it the defaults are used\n"
    "  -o FILE           write FILE by the writer of its extension: .Vesk, .VeskX,\n"
    "                    .VeskTXT, .MPPTXT, .MFW (at most 2,000 nodes), .VeskS or .sch\n"
    "                    (RCPSP/max, ProGen/max layout) (any case); may be repeated\n"
    "  --seed N          use random seed N and keep it (KeepRandomSeed on, whatever\n"
    "                    RandomSeed says); in a set, instance i uses N+i-1\n"
    "  --count K         make K networks (of every cell of a set); without --seed, a kept\n"
    "                    RandomSeed S gives S, S+1, ... and a clock seed a new one each\n"
    "  --new-weights K   draw K new weight sets on each network after generating it\n"
    "  --set KEY=VALUES  override a setting; KEY as a .VeskS writes it (NumberOfNodes,\n"
    "                    Tightening..[%], DistributionType, ...), each value checked as\n"
    "                    retrieval checks it. Comma-separated values make a full-factorial\n"
    "                    set: cells numbered from 1 with the first --set varying slowest,\n"
    "                    each made K times; instance i = (cell-1)*K + replicate\n"
    "  --manifest FILE   write one CSV row per instance once its files are complete:\n"
    "                    instance, cell, replicate, seed, the 18 settings, new_weight_sets,\n"
    "                    the run's figures, the files written (separated by \";\") and the\n"
    "                    generator (version and source revision). FILE is locked for the\n"
    "                    whole set: a second process naming it is refused. The previous\n"
    "                    FILE stays as it was until the first new row; an existing FILE\n"
    "                    that is not a manifest is refused\n"
    "  --resume          with --manifest: keep the rows of FILE whose files all exist,\n"
    "                    make the other instances of the set (or shard); FILE must be a\n"
    "                    manifest of the same set (settings, --set lists, seeds, count,\n"
    "                    outputs), else the first difference is named\n"
    "  --force           replace a --manifest FILE that is not a manifest\n"
    "  --shard I/N       make only the instances i with (i-1) mod N = I-1; names, seeds\n"
    "                    and rows stay those of the whole set\n"
    "  --estimate        estimate the export file sizes (report lines 5 and 6)\n"
    "  -q                no progress display\n"
    "  -h, --help        this text\n"
    "  --version         the version and the source revision it was built from\n"
    "\n"
    "In FILE, \"{i}\", \"{seed}\", \"{cell}\" and \"{rep}\" are replaced per network; a name\n"
    "without any of them gets \"-\" and the seed before its extension when more than one\n"
    "network is made; other braces are refused. A set whose names would clash, or would\n"
    "overwrite the settings file or the manifest, is refused before anything is made.\n"
    "--seed, --count, --new-weights, --shard and --manifest may be given once each.\n"
    "Example: veskgen-batch --set NumberOfNodes=1000,2000 --set 'Tightening..[%]=10,50'\n"
    "         --count 3 --seed 1 -o 'net-{i}.sch' --manifest set.csv\n"
    "\n"
    "The report lines go to standard output. Every file is written to a temporary file\n"
    "beside it and renamed over it once complete: a failure or a signal leaves the\n"
    "previous file as it was. An output may not be the settings file or another output.\n"
    "\n"
    "Exit status:\n"
    "  0    done\n"
    "  1    an export refused (MFW above 2,000 nodes); a file, the manifest or standard\n"
    "       output not written; an output folder missing or not writable (found before\n"
    "       the first network: nothing is written); not enough memory\n"
    "  2    usage error; settings or dictionary that cannot be used (unreadable, a\n"
    "       device, a failed retrieval: the rejected items are listed); an output that\n"
    "       is the settings file, the manifest or another output, or names that clash\n"
    "       (nothing is written then); a manifest in use by another process, one that is\n"
    "       no manifest (without --force), or of another set (with --resume)\n"
    "  130  stopped by SIGINT (Ctrl+C); 143 by SIGTERM; 129 by SIGHUP\n"
    "\n"
    "Signals: SIGINT, SIGTERM and SIGHUP stop the tool: a running stage is aborted with\n"
    "its report lines, nothing further starts, a file being written is abandoned and its\n"
    "temporary file removed, and one line on stderr names the outputs not written. A\n"
    "second such signal ends it at once, still removing its temporary files, with one\n"
    "line naming what is not written. A SIGHUP ignored from the start (nohup), or a\n"
    "SIGINT (a script's background job), stays ignored. SIGPIPE and SIGXFSZ are ignored:\n"
    "the write that fails is reported (exit 1). SIGKILL cannot be caught; the previous\n"
    "files and manifest stay whole, and a temporary file \".NAME.PID-N.tmp\" may remain\n"
    "beside one.\n";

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
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    for (const char* single : {"--seed", "--count", "--new-weights", "--shard", "--manifest"}) {
      if (arg == single && !once(arg)) return std::string(arg) + " given more than once";
    }
    std::string_view text;
    if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "-q") {
      options.quiet = true;
    } else if (arg == "--estimate") {
      options.estimate = true;
    } else if (arg == "--resume") {
      options.resume = true;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "-o") {
      if (!value(text)) return "-o needs a file name";
      const int32_t filter = ExportFilterOfExtension(text);
      if (filter == 0) return "unknown output file type: " + std::string(text);
      if (std::string error = PlaceholderError(text); !error.empty()) return error;
      options.outputs.push_back({std::string(text), filter});
    } else if (arg == "--seed") {
      int32_t seed = 0;
      if (!value(text) || !ParseInt(text, seed))
        return "--seed needs an integer from -2147483648 to 2147483647";
      options.seed = seed;
    } else if (arg == "--count") {
      if (!value(text) || !ParseInt(text, options.count) || options.count < 1)
        return "--count needs an integer from 1 to 2147483647";
    } else if (arg == "--new-weights") {
      if (!value(text) || !ParseInt(text, options.newWeights) || options.newWeights < 0)
        return "--new-weights needs an integer from 0 to 2147483647";
    } else if (arg == "--set") {
      if (!value(text)) return "--set needs KEY=VALUE[,VALUE...]";
      SettingList list;
      if (std::string error = ParseSettingList(text, list); !error.empty()) return error;
      options.sets.push_back(std::move(list));
    } else if (arg == "--shard") {
      if (!value(text)) return "--shard needs I/N";
      if (std::string error = ParseShard(text, options.shard); !error.empty()) return error;
    } else if (arg == "--manifest") {
      if (!value(text) || text.empty()) return "--manifest needs a file name";
      options.manifest = text;
    } else if (arg.starts_with('-') && arg.size() > 1) {
      return "unknown option: " + std::string(arg);
    } else {
      if (!options.settingsFile.empty()) return "more than one settings file given";
      if (arg.empty()) return "empty settings file name";
      options.settingsFile = arg;
    }
  }
  if (std::string error = SetSizeError(options.sets, options.count); !error.empty()) return error;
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

}  // namespace veskgen::batch
