// The option rows that say what to make: the settings, the outputs, the seeds and counts, the
// set's lists and the requirements on its instances. In the order --help lists them.
#include <array>
#include <cstdint>

#include "app/batch/CandidateSeeds.h"
#include "app/batch/OptionTable.h"
#include "app/batch/OutputNames.h"

namespace veskgen::batch {

namespace {

using Number = int64_t;
using Text = std::string_view;

// Same layout as the table of run options. The SETTINGS row gives no .value, no .summary and no
// .apply: it only carries the completion words and the help text. Rows that read a number (--seed,
// --count, --new-weights, --tries) take it from the Number argument under their .low/.high range.
// Text rows parse the text and append to a list in BatchOptions.
constexpr std::array kRows = {
    OptionRow{
        .name = "SETTINGS",
        .completion = ValueCompletion::Files,
        .words = "VeskS VeskTXT MPPTXT",
        .help = "settings to retrieve; without it the defaults are used",
        .manual = "Settings to retrieve (a *.VeskS* file, or any report with a settings\n"
                  "block); without it the defaults are used.",
    },
    OptionRow{
        .name = "-o",
        .value = "FILE",
        .completion = ValueCompletion::Outputs,
        .summary = "write FILE by the writer of its extension",
        .help = "write FILE by the writer of its extension: .Vesk, .VeskX, .VeskTXT, .MPPTXT,\n"
                ".MFW (at most 2,000 nodes), .VeskS, .sch (RCPSP/max, ProGen/max layout), .json\n"
                "(the instance as one JSON object) or .dzn (MiniZinc data for the model in\n"
                "share/veskgen) (any case); may be repeated. Solver files (.sch, .json, .dzn)\n"
                "give each ordered pair once, with its largest lag",
        .manual =
            "Write *FILE* by the writer of its extension (any case): *.Vesk* and *.VeskX*\n"
            "(comma-separated tables), *.VeskTXT* and *.MPPTXT* (reports with tab-separated\n"
            "data), *.MFW* (structure matrix, at most 2,000 nodes), *.VeskS* (settings), *.sch*\n"
            "(RCPSP/max, in the layout of the ProGen/max sets), *.json* (the instance as one\n"
            "JSON object: activities with durations and demands, relations with their lags,\n"
            "capacities, the seed and the settings it was made from) or *.dzn* (MiniZinc data\n"
            "for the model installed as *share/veskgen/rcpsp-max.mzn*).\n"
            "The solver files (*.sch*, *.json*, *.dzn*) give each ordered pair of activities\n"
            "once, with the largest lag of its relations (the others are implied).\n"
            "May be repeated; the files of one network are written at the same time.\n"
            "*FILE* may hold placeholders (see PLACEHOLDERS).",
        .needs = "a file name",
        .apply = [](BatchOptions& o, Text text, Number) -> std::string {
          // The extension decides the writer. A result of 0 means no writer is known for it, so
          // the name is refused before its placeholders are checked.
          const int32_t filter = OutputFilterOfExtension(text);
          if (filter == 0) return "unknown output file type: " + std::string(text);
          // Placeholders are checked only once the extension is known, and the first message
          // PlaceholderError gives is the one returned.
          if (std::string error = PlaceholderError(text); !error.empty()) return error;
          // Each -o adds one entry, holding the name as given and its filter, in the order given.
          // A repeated name is not refused here.
          o.outputs.push_back({std::string(text), filter});
          return {};
        },
    },
    OptionRow{
        .name = "--seed",
        .value = "N",
        .low = INT32_MIN,
        .high = INT32_MAX,
        .once = true,
        .summary = "use random seed N and keep it",
        .help = "use random seed N and keep it (KeepRandomSeed on, whatever RandomSeed says);\n"
                "in a set, instance i uses N+i-1",
        .manual = "Use random seed *N* and keep it (KeepRandomSeed on, whatever RandomSeed\n"
                  "says); in a set, instance *i* uses *N*+*i*-1 (wrapping in 32 bits).",
        .apply = [](BatchOptions& o, Text, Number n) -> std::string {
          // The range INT32_MIN..INT32_MAX makes the cast from the 64-bit number lossless for any
          // value in it. Per the help, with --seed 100, instance 3 of a set uses 102.
          o.seed = static_cast<int32_t>(n);
          return {};
        },
    },
    OptionRow{
        .name = "--count",
        .value = "K",
        .low = 1,
        .high = INT32_MAX,
        .defaultValue = "1",
        .once = true,
        .summary = "make K networks (of every cell of a set)",
        .help = "make K networks (of every cell of a set); without --seed, a kept RandomSeed S\n"
                "gives S, S+1, ... and a clock seed a new one each",
        .manual = "Make *K* networks (of every cell of a set).\n"
                  "Without **--seed**, a kept RandomSeed *S* gives *S*, *S*+1, ... and a clock\n"
                  "seed a new one each.",
        .apply = [](BatchOptions& o, Text, Number n) -> std::string {
          // The range starts at 1, so a count of 0 is out of range. The cast to int32_t keeps
          // every value up to INT32_MAX.
          o.count = static_cast<int32_t>(n);
          return {};
        },
    },
    OptionRow{
        .name = "--new-weights",
        .value = "K",
        .low = 0,
        .high = INT32_MAX,
        .defaultValue = "0",
        .once = true,
        .summary = "draw K new weight sets on each network",
        .help = "draw K new weight sets on each network after generating it",
        .manual = "Draw *K* new weight sets on each network after generating it.",
        .apply = [](BatchOptions& o, Text, Number n) -> std::string {
          // Unlike --count, 0 is in range here and is the default: no weight sets are drawn beyond
          // the network's own.
          o.newWeights = static_cast<int32_t>(n);
          return {};
        },
    },
    OptionRow{
        .name = "--set",
        .value = "KEY=VALUES",
        .completion = ValueCompletion::SetKey,
        .summary = "override a setting; comma-separated values make a set",
        .help = "override a setting; KEY as a .VeskS writes it (NumberOfNodes,\n"
                "Tightening..[%], DistributionType, ...) or a set key (below), each value\n"
                "checked as retrieval checks it. Comma-separated values make a full-factorial\n"
                "set: cells numbered from 1 with the first --set varying slowest, each made K\n"
                "times; instance i = (cell-1)*K + replicate",
        .manual = "Override a setting; *KEY* as a *.VeskS* writes it, or one of the set keys (see\n"
                  "SET KEYS), each value checked as retrieval checks it.\n"
                  "An unknown key or a value out of range is refused with the valid keys or the\n"
                  "range (exit 2).\n"
                  "One value overrides the retrieved or default setting; comma-separated values\n"
                  "make a full-factorial set.\n"
                  "Cells are numbered from 1 in nested-loop order, the first **--set** varying\n"
                  "slowest, and each cell is made **--count** times: instance *i* = (cell - 1) ×\n"
                  "count + replicate.\n"
                  "May be repeated.",
        .needs = "KEY=VALUE[,VALUE...]",
        .apply = [](BatchOptions& o, Text text, Number) -> std::string {
          // A fresh list for each --set. If parsing fails, the partly filled list is dropped and
          // nothing is appended.
          SettingList list;
          // ParseSettingList checks the key and each comma-separated value, and its first message
          // is returned as the option's error.
          if (std::string error = ParseSettingList(text, list); !error.empty()) return error;
          // Appending keeps the command-line order, which fixes cell numbering, the first --set
          // varying slowest. Example: NumberOfNodes=10,20 followed by a key with three values
          // gives 6 cells. With --count 2, the cell NumberOfNodes=20 with the first value of the
          // second key is cell 4, and its first replicate is instance (4-1)*2+1 = 7.
          o.sets.push_back(std::move(list));
          return {};
        },
    },
    OptionRow{
        .name = "--require",
        .value = "EXPR",
        .summary = "keep only instances whose figures meet EXPR",
        .help =
            "keep only instances whose figures meet EXPR, NAME OP VALUE with OP <, <=, >, >=, =\n"
            "or != and NAME a figure column of the manifest (relations, project_end,\n"
            "positive_cycle, os, ...); may be repeated. An instance that fails is made again\n"
            "with its next candidate seed, S+(i-1)+c*n for candidate c of instance i of n\n"
            "(without --seed, a kept RandomSeed R gives R+(r-1)+c*K, a clock seed a new one).\n"
            "Feasible instances: --require 'positive_cycle = false'. A figure the manifest\n"
            "leaves empty (nc when not known, the resource figures without resources) fails\n"
            "every requirement",
        .manual =
            "Keep only instances whose figures meet *EXPR*: *NAME OP VALUE* with *OP* one of\n"
            "<, <=, >, >=, = and !=, and *NAME* a numeric or true/false column of the\n"
            "manifest's figures (relations, project_end, positive_cycle, os, ...).\n"
            "May be repeated.\n"
            "An instance that fails is made again with its next candidate seed: candidate *c*\n"
            "(from 0) of instance *i* of a set of *n* uses *S* + (*i* - 1) + *c* × *n* with\n"
            "**--seed** *S*; without it a kept RandomSeed *R* gives *R* + (*r* - 1) + *c* ×\n"
            "*K* for replicate *r*, and a clock seed a new one.\n"
            "A rejected candidate is made and measured but never written.\n"
            "A figure the manifest leaves empty fails every requirement, **!=** included:\n"
            "**nc** where it is not known, the resource figures of an instance without\n"
            "resources (or with a positive cycle), and **resource_conflict** above the size\n"
            "where it is looked for.\n"
            "Time-feasible instances (a schedule exists for the time lags; resources may\n"
            "still make one infeasible, see **resource_conflict**):\n"
            "*--require 'positive_cycle = false'*.\n"
            "Instances whose resources bind for sure: *--require 'resource_utilization > 1'*.",
        .needs = "NAME OP VALUE, for example 'positive_cycle = false'",
        .apply = [](BatchOptions& o, Text text, Number) -> std::string {
          // A fresh requirement for each --require; nothing is kept from an earlier one.
          Requirement requirement;
          // A text that ParseRequirement refuses leaves o.requirements as it was and returns the
          // message.
          if (std::string error = ParseRequirement(text, requirement); !error.empty()) return error;
          // Each --require adds one entry, in the order given. Per the help, a failing instance
          // moves to its next candidate seed. With --seed 100 in a set of 10, candidate 2 of
          // instance 3 uses 100 + 2 + 2×10 = 122.
          o.requirements.push_back(std::move(requirement));
          return {};
        },
    },
    OptionRow{
        .name = "--tries",
        .value = "T",
        .low = 1,
        .high = kMaxTries,
        .defaultValue = "100",
        .once = true,
        .summary = "candidates an instance may try",
        .help = "candidates an instance may try; one that finds none gets no files and no\n"
                "row, and the tool ends with exit 1 after naming it",
        .manual = "The candidates an instance may try under **--require**.\n"
                  "An instance that finds none gets no files and no row; the tool names it,\n"
                  "goes on, and ends with exit status 1.",
        .apply = [](BatchOptions& o, Text, Number n) -> std::string {
          // The range runs from 1 to kMaxTries, the bound taken from CandidateSeeds.h, and the
          // default is 100. The stored count is the number of candidate seeds an instance may use.
          o.tries = static_cast<int32_t>(n);
          return {};
        },
    },
    OptionRow{
        .name = "--merge",
        .value = "OUT.csv",
        .operands = "SHARD.csv...",
        .once = true,
        .synopsis = "[SET OPTIONS] --merge OUT SHARD... [--summary FILE]",
        .completion = ValueCompletion::Files,
        .words = "csv",
        .summary = "merge the manifests of a set's shards",
        .help = "merge the manifests of the shards of a set into OUT.csv, the manifest one\n"
                "process would have written (up to runtime_ms), with --summary FILE the set's\n"
                "summary as well. The set is given by the options that made it (SETTINGS,\n"
                "--set, --count, --seed, -o, --new-weights, --require, --tries), without\n"
                "--shard and --manifest; every row must be one of its rows and every instance\n"
                "there exactly once, else the missing and doubled instances (or the first\n"
                "difference) are named, exit 2, and nothing is written",
        .manual = "Merge the manifests of a set's shards, the files after *OUT.csv*, into\n"
                  "*OUT.csv*: the manifest one process would have written (up to\n"
                  "**runtime_ms**), and with **--summary** the set's summary, equal to that of\n"
                  "one process.\n"
                  "The set is given by the options that made it (the settings file, **--set**,\n"
                  "**--count**, **--seed**, **-o**, **--new-weights**, **--require**,\n"
                  "**--tries**), without **--shard** and **--manifest**.\n"
                  "Every row must be a row of that set (compared as **--resume** compares them)\n"
                  "and every instance must be there exactly once; otherwise the first\n"
                  "difference, or the missing and doubled instances, are named, the exit status\n"
                  "is 2 and nothing is written.\n"
                  "*OUT.csv* is written whole, through a temporary file, with the rows in\n"
                  "instance order.",
        .needs = "OUT.csv and the shards' manifests",
        .apply = [](BatchOptions& o, Text text, Number) -> std::string {
          // The option's own text is OUT.csv; the shards' manifests follow as operands. An empty
          // OUT name is refused.
          if (text.empty()) return "--merge needs OUT.csv and the shards' manifests";
          // Only the output name is stored here. The shard files are not read by this lambda, and
          // nothing is written by it.
          o.merge = text;
          return {};
        },
    },
};

}  // namespace

// As with the run rows, the span views the static kRows, so it stays valid for the whole run and
// keeps the table's order.
std::span<const OptionRow> OptionRowsOfSets() {
  return kRows;
}

}  // namespace veskgen::batch
