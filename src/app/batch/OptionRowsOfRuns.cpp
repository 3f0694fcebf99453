// The option rows that say where the set's records go, how a run goes, and describing files.
// In the order --help lists them, after OptionRowsOfSets.
#include <array>

#include "app/batch/ArchiveNames.h"
#include "app/batch/OptionTable.h"

namespace veskgen::batch {

namespace {

using Number = int64_t;
using Text = std::string_view;

// The table behind these options, as constexpr OptionRow values built with designated
// initializers, so every field a row leaves out keeps the member's default. Each apply lambda gets
// the options being filled, the option's text and its number, and returns an error message, or an
// empty string when the value is accepted. Rows without a .value (the flags below) ignore both the
// text and the number. Rows with a .low/.high range read the number rather than the text.
constexpr std::array kRows = {
    OptionRow{
        .name = "--manifest",
        .value = "FILE",
        .once = true,
        .completion = ValueCompletion::Files,
        .words = "csv",
        .summary = "write one CSV row per instance",
        .help = "write one CSV row per instance once its files are complete: instance, cell,\n"
                "replicate, seed, the 18 settings, the set keys, new_weight_sets, rejected\n"
                "(candidates drawn before the one kept), the run's figures, the structural\n"
                "measures (levels, cnc, os, os_halfwidth, nc, i2_sp .. i6_tf, cycle columns,\n"
                "positive_cycle), resource_factor_made, capacities, resource_constrainedness,\n"
                "resource_utilization, resource_conflict, the files written (separated by\n"
                "\";\") and the generator (version and source revision). FILE is locked for\n"
                "the whole set: a second process naming it is refused. The previous FILE\n"
                "stays as it was until the first new row; an existing FILE that is not a\n"
                "manifest is refused",
        .manual =
            "Write an RFC 4180 CSV file (CR LF rows): a header, then one row per instance,\n"
            "appended once that instance's files are all written, so that an interrupted set\n"
            "leaves only complete rows.\n"
            "Columns: **instance**, **cell**, **replicate**, **seed**, the 18 settings keys with\n"
            "the values the instance was made from, the set keys with the values used\n"
            "(**RelationsPerNode** empty when not given), **new_weight_sets**, **rejected**\n"
            "(the candidates drawn before the one kept, see **--require**), the run's figures\n"
            "(**nodes**, **relations**, **negative**, **zero**, **bandits**,\n"
            "**positive_loop_suspected**, **spanning**, **closing**, **sources**, **sinks**,\n"
            "**max_early**, **project_end**, **runtime_ms**), the structural measures\n"
            "(**levels**, **cnc**, **os**, **os_halfwidth**, **nc**, **i2_sp**, **i3_ad**,\n"
            "**i4_sa**, **i5_la**, **i6_tf**, **cycle_components**,\n"
            "**largest_cycle_component**, **nodes_in_cycles**, **positive_cycle**; ratios with\n"
            "6 decimals, **nc** empty where the order strength is sampled),\n"
            "**resource_factor_made**, **capacities** (with Resources above 0),\n"
            "**resource_constrainedness**, **resource_utilization** and\n"
            "**resource_conflict** (with Resources above 0 and no positive cycle; the conflict\n"
            "up to 10,000 nodes), **files**, the paths written, separated by \";\" (an **-o**\n"
            "name may then not hold \";\"; with **--archive** the members, as\n"
            "*ARCHIVE*:*MEMBER*), and **generator**, the version and source revision that made\n"
            "the row.\n"
            "The file is locked for the whole set, and the previous file stays as it was\n"
            "until the first new row.\n"
            "An existing file that is not a manifest is refused (see **--force**).\n"
            "An instance whose export failed or was refused gets no row.",
        .needs = "a file name",
        .apply = [](BatchOptions& o, Text text, Number) -> std::string {
          // An empty value would leave the manifest with no path at all, so it is refused here
          // with the message the caller passes on.
          if (text.empty()) return "--manifest needs a file name";
          // Only the name is recorded. Nothing about the file itself (whether it exists, is a
          // manifest, or can be locked) is looked at by this lambda.
          o.manifest = text;
          return {};
        },
    },
    OptionRow{
        .name = "--summary",
        .value = "FILE",
        .once = true,
        .completion = ValueCompletion::Files,
        .words = "csv",
        .summary = "write one CSV row per cell once the set ends",
        .help = "once the set (or shard) ends, write one CSV row per cell: its --set values,\n"
                "instances, shares with a positive cycle, a suspected loop and a resource\n"
                "conflict, and mean, sample standard deviation, least and largest of\n"
                "relations, project_end, each measure and the resources' constrainedness and\n"
                "utilization",
        .manual =
            "Once the set (or shard) ends, write one CSV row per cell (CR LF rows, written\n"
            "whole): the cell, its **--set** values, **instances**, the shares with a positive\n"
            "cycle, with a suspected positive loop and with a resource conflict (among the\n"
            "instances where it was looked for), and the mean, sample standard deviation\n"
            "(n - 1), least and largest of relations, project_end (instances without a\n"
            "positive cycle only), each measure, resource_constrainedness and\n"
            "resource_utilization; then the mean and largest number of candidates rejected\n"
            "before the one kept, and the instances that found no candidate; empty where no\n"
            "instance gives a value.",
        .needs = "a file name",
        .apply = [](BatchOptions& o, Text text, Number) -> std::string {
          // As with --manifest, an empty value names no file and is refused before anything is
          // stored.
          if (text.empty()) return "--summary needs a file name";
          // The name is kept as given; the lambda opens or checks nothing.
          o.summary = text;
          return {};
        },
    },
    OptionRow{
        .name = "--archive",
        .value = "FILE",
        .once = true,
        .completion = ValueCompletion::Files,
        .words = "tar tgz gz xz zst zip",
        .summary = "put every output into one archive FILE",
        .help = "put every output into FILE instead of loose files: a .tar, .tar.gz (.tgz),\n"
                ".tar.xz, .tar.zst or .zip by its name, each output a member named as -o\n"
                "expands it (-o '{i}.sch': 1.sch, 2.sch, ...), holding exactly the bytes of the\n"
                "loose file; the manifest and summary stay beside it, and the manifest's files\n"
                "column names the members as FILE:MEMBER (set.tar:1.sch), as --describe FILE\n"
                "names their rows. \"{shard}\" in FILE is the shard's number I. FILE is locked\n"
                "for the set (a second process naming it is refused) and written as\n"
                "\".FILE.PID.tmp\", renamed over FILE when the set ends or is stopped: FILE\n"
                "then holds exactly the instances whose rows are in the manifest, which with\n"
                "--archive is replaced at that moment too (not at its first row). A failed\n"
                "write (a full disk) leaves the previous FILE and manifest as they were (exit\n"
                "1). --resume keeps the rows whose members are in FILE and ends with the\n"
                "members of an uninterrupted set. Members wait in memory until their instance\n"
                "is complete. With --estimate, a last line gives the members' bytes beside the\n"
                "archive's size and the time spent writing it",
        .manual =
            "Put every output into the archive *FILE* instead of loose files: a *.tar*,\n"
            "*.tar.gz* (*.tgz*), *.tar.xz*, *.tar.zst* or *.zip* by its name (libarchive,\n"
            "loaded when first needed). Each output is a member named as **-o** expands it\n"
            "(**-o '{i}.sch'**: *1.sch*, *2.sch*, ...), holding exactly the bytes of the loose\n"
            "file; the members of one instance go in together, the instances in the order of\n"
            "the set. Absolute member names and \"..\" parts are refused.\n"
            "The manifest and the summary stay beside it; the manifest's **files** column names\n"
            "the members as *FILE*:*MEMBER* (*set.tar:1.sch*), as **--describe** *FILE* names\n"
            "their rows, so that a reader tells them from loose files and finds each.\n"
            "**{shard}** in *FILE* is the shard's number *I*, so that each shard writes an\n"
            "archive of its own.\n"
            "*FILE* is locked for the whole set (a second process naming it is refused, exit\n"
            "status 2) and written as *.FILE.PID.tmp*, renamed over *FILE* when the set ends or\n"
            "a signal stops it: it then holds exactly the instances whose rows are in the\n"
            "manifest, which with **--archive** takes its name at that moment too (not at its\n"
            "first new row). A stop before the first new instance, a failed write and a full\n"
            "disk replace neither (exit status 1 for the last two).\n"
            "With **--resume**, a row stays when its members are in *FILE*; they are copied\n"
            "into the new archive, and the set ends with the members of an uninterrupted one.\n"
            "An instance's members wait in memory until it is complete.\n"
            "With **--estimate**, a last report line gives the members' bytes, what they would\n"
            "take on disk as loose files, the archive's size and the time spent writing it.",
        .needs = "a .tar, .tar.gz, .tgz, .tar.xz, .tar.zst or .zip file name",
        .apply = [](BatchOptions& o, Text text, Number) -> std::string {
          // A name that ArchiveKindOf yields no kind for is refused, and the message lists the
          // accepted endings next to the text as given. The kind is tested before the braces, so a
          // wrong ending is reported even when the placeholders are also wrong.
          if (!ArchiveKindOf(text))
            return "--archive needs a .tar, .tar.gz, .tgz, .tar.xz, .tar.zst or .zip name: " +
                   std::string(text);
          // A working copy, used only for the brace check, so that removing placeholders never
          // alters the name that gets stored.
          std::string rest(text);
          // Erases each "{shard}" (7 characters) from the copy, searching again after every erase
          // until none is left. Example: "set-{shard}.tar.gz" becomes "set-.tar.gz".
          for (size_t at; (at = rest.find("{shard}")) != std::string::npos;) rest.erase(at, 7);
          // Any brace still in the copy means another placeholder or a stray brace. "set-{i}.tar"
          // still holds "{i}" and is refused, and so is "set-{shard.tar", whose lone "{" survives
          // because it was never part of a whole "{shard}".
          if (rest.find_first_of("{}") != std::string::npos)
            return "--archive: only \"{shard}\" may stand in braces: " + std::string(text);
          // The original text is stored, "{shard}" included, not the stripped copy. The
          // placeholder therefore stays in the stored name.
          o.archive = text;
          return {};
        },
    },
    OptionRow{
        .name = "--os-exact",
        .summary = "the exact order strength at any size",
        .help = "the exact order strength (and nc) at any size; by default it is sampled\n"
                "above 100,000 nodes",
        .manual = "The exact order strength, with nc, at any size; by default it is sampled\n"
                  "above 100,000 nodes (16,384 pairs of distinct nodes, 95 % half-width 0.0106\n"
                  "in **os_halfwidth**).",
        .apply = [](BatchOptions& o, Text, Number) -> std::string {
          // A plain flag: setting it again changes nothing, and the text and number are not read.
          o.osExact = true;
          return {};
        },
    },
    OptionRow{
        .name = "--describe",
        .operands = "FILE...",
        .synopsis = "--describe [--os-exact] [--seed N] FILE...",
        .completion = ValueCompletion::Files,
        .words = "Vesk VeskX VeskTXT sch tar tgz gz xz zst bz2 zip",
        .summary = "print the figure columns of network files as CSV",
        .help = "print the manifest's figure columns of network files (.Vesk, .VeskX,\n"
                ".VeskTXT, .sch) as CSV, one row per file; the seed of a sampled order\n"
                "strength is --seed, else a .VeskTXT's RandomSeed, else 0. Archives (.tar,\n"
                ".tar.gz, .tgz, .tar.xz, .tar.zst, .tar.bz2, .zip) give a row per member of\n"
                "those kinds, named ARCHIVE:MEMBER (set.zip:j301_1.sch); other members are\n"
                "skipped and counted on stderr. A single compressed file (.gz, .xz, .zst:\n"
                "PSP1.SCH.gz) is described by the name inside it",
        .manual =
            "Print the figure columns of network files (*.Vesk*, *.VeskX*, *.VeskTXT*, *.sch*,\n"
            "this tool's and other generators') as CSV on standard output: a header, then\n"
            "**file**, **nodes**, **relations**, **project_end** (the end of the earliest-start\n"
            "schedule; empty with a positive cycle), the measure columns, **capacities** and the\n"
            "resource figures (of a *.sch* with resources), one row per file, as the manifest\n"
            "writes them: for a file this tool wrote, its manifest row.\n"
            "The seed of a sampled order strength is **--seed**, else the RandomSeed of a\n"
            "*.VeskTXT*, else 0.\n"
            "A maximum-type relation of weight 0 is a minimum lag of 0 in the measures, as in\n"
            "the files.\n"
            "A file that cannot be read or departs from its layout (a *.Vesk* or *.VeskX* cut\n"
            "short or holding other than the relations its header counts, a negative duration,\n"
            "a *.sch* with successors of its end dummy, a relation into its start dummy or a\n"
            "positive lag out of it) is named with its line (exit status 2); the others are\n"
            "still described.\n"
            "An archive (*.tar*, *.tar.gz*, *.tgz*, *.tar.xz*, *.tar.zst*, *.tar.bz2*, *.zip*)\n"
            "gives a row per member of those kinds, named *ARCHIVE*:*MEMBER*\n"
            "(*set.zip:j301_1.sch*), read from the archive without unpacking it; other members\n"
            "are skipped and counted on standard error. A single compressed file (*.gz*,\n"
            "*.xz*, *.zst*: *PSP1.SCH.gz*) is described by the name inside it. A damaged\n"
            "archive or member is named (exit status 2), and the files after it are still\n"
            "described.",
        .apply = [](BatchOptions& o, Text, Number) -> std::string {
          // Only the describing mode is switched on here. The row's FILE... operands are not read
          // or stored by this lambda, since its text argument is ignored.
          o.describe = true;
          return {};
        },
    },
    OptionRow{
        .name = "--resume",
        .summary = "keep the manifest's complete rows, make the other instances",
        .help = "with --manifest: keep the rows of FILE whose files all exist, make the other\n"
                "instances of the set (or shard); FILE must be a manifest of the same set\n"
                "(settings, --set lists, seeds, count, outputs, requirements), else the first\n"
                "difference is named",
        .manual = "With **--manifest**: keep the rows of the manifest whose files all exist, and\n"
                  "make the other instances of the set (or shard); the manifest must be one of\n"
                  "the same set (settings, **--set** lists, seeds, count, outputs,\n"
                  "requirements), else the first difference is named.",
        .apply = [](BatchOptions& o, Text, Number) -> std::string {
          // Sets only the flag. The requirement in the help that --manifest be given too is not
          // checked in this lambda.
          o.resume = true;
          return {};
        },
    },
    OptionRow{
        .name = "--force",
        .summary = "replace a --manifest file that is not a manifest",
        .help = "replace a --manifest FILE that is not a manifest",
        .manual = "Replace a **--manifest** file that is not a manifest.",
        .apply = [](BatchOptions& o, Text, Number) -> std::string {
          // A plain flag, like the others here; the lambda does not look at whether --manifest was
          // given.
          o.force = true;
          return {};
        },
    },
    OptionRow{
        .name = "--shard",
        .value = "I/N",
        .once = true,
        .summary = "make only every N-th instance, from the I-th",
        .help = "make only the instances i with (i-1) mod N = I-1; names, seeds and rows stay\n"
                "those of the whole set",
        .manual = "Make only the instances *i* with (*i* - 1) mod *N* = *I* - 1.\n"
                  "Names, seeds and rows are those of the whole set; the shard's manifest holds\n"
                  "its own rows.",
        .needs = "I/N",
        .apply = [](BatchOptions& o, Text text, Number) -> std::string {
          // ParseShard fills o.shard and its message is returned unchanged, empty meaning
          // accepted. Under the help's rule, "2/3" keeps the instances i with (i-1) mod 3 = 1,
          // that is 2, 5, 8, and so on.
          return ParseShard(text, o.shard);
        },
    },
    OptionRow{
        .name = "--threads",
        .value = "N",
        .low = 1,
        .high = 2147483647,
        .once = true,
        .summary = "use at most N threads",
        .help = "use at most N threads (default: the CPUs the process may run on, as a batch\n"
                "job or taskset allows); files are the same for any N",
        .manual = "Use at most *N* threads.\n"
                  "By default the tool uses as many as the CPUs it may run on: its affinity\n"
                  "mask, as a batch job's CPU allocation or **taskset**(1) sets it, as\n"
                  "**nproc**(1) counts them.\n"
                  "The files are the same for any *N*.",
        .apply = [](BatchOptions& o, Text, Number n) -> std::string {
          // The row's range is 1 to 2147483647, the largest int32_t, so the narrowing cast keeps
          // every value inside that range unchanged.
          o.threads = static_cast<int32_t>(n);
          return {};
        },
    },
    OptionRow{
        .name = "--estimate",
        .summary = "estimate the export file sizes",
        .help = "estimate the export file sizes (report lines 5 and 6; line 7: .json and .dzn)",
        .manual = "Estimate the sizes of the export files (report lines 5 and 6, the *.sch* with\n"
                  "the instance's resources; line 7 those of the *.json* and *.dzn* files).",
        .apply = [](BatchOptions& o, Text, Number) -> std::string {
          // A plain flag; the estimate lines it asks for are described in the help, and this
          // lambda only records the request.
          o.estimate = true;
          return {};
        },
    },
    OptionRow{
        .name = "-q",
        .summary = "no progress display",
        .help = "no progress display",
        .manual = "No progress display.\n"
                  "On a terminal, the progress line on standard error starts with \"instance *i*\n"
                  "of *n*\".",
        .apply = [](BatchOptions& o, Text, Number) -> std::string {
          // A plain flag; only the progress display is turned off by it, and the text and number
          // are not read.
          o.quiet = true;
          return {};
        },
    },
};

}  // namespace

// The span points at kRows, which has static storage, so it stays valid for the whole run. Its
// order is the array's order.
std::span<const OptionRow> OptionRowsOfRuns() {
  return kRows;
}

}  // namespace veskgen::batch
