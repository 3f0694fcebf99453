/*
 * Holds the texts of the tool's DESCRIPTION and of the sections after it, each as a title, a short
 * plain text and a longer manual text. The manual text uses the markup that ManPage turns into
 * roff: **bold** for commands and options, *italic* for placeholders and file names, and a line
 * starting ": TERM" followed by its text for a labelled item. ManPage uses only the title and the
 * manual text; it writes DESCRIPTION after the synopsis and the closing sections after the set
 * keys, in the order they stand here. A closing section whose manual text is empty is skipped
 * there.
 */
#include "app/batch/ManualSections.h"

#include <array>

namespace veskgen::batch {

namespace {

// The description's title, its short summary and its manual text; the manual text is the one the
// man page writes under DESCRIPTION, after the synopsis.
constexpr TextSection kDescription = {
    "DESCRIPTION",
    "Generates random MPM networks from a settings file (.VeskS, or any report with a settings\n"
    "block) and writes them out; with --set, a whole set of them for experiments.",
    "**veskgen-batch** generates random MPM project networks as test data for scheduling\n"
    "research, with the same core as the desktop program **veskgen**.\n"
    "Nodes stand for activity starts; relations are start-to-start lower bounds, a negative one\n"
    "being of maximum type.\n"
    "From the settings in *SETTINGS* (a *.VeskS* file, or any report with a settings block), or\n"
    "from the defaults without it, it builds a network, draws its durations and weights,\n"
    "computes its early and late potentials, prints the report lines and writes the files\n"
    "named with **-o**.\n"
    "The same seed gives the same network, byte for byte.\n"
    "\n"
    "With **--set** and **--count** it makes a whole set for experiments: the full-factorial\n"
    "product of the values given, each cell made *K* times, with a CSV manifest of one row per\n"
    "instance; **--shard** splits the set over processes or machines.\n"
    "\n"
    "It needs no display and no Qt.",
};

constexpr std::array kClosing = {
    TextSection{
        "PLACEHOLDERS",
        "In FILE, \"{i}\", \"{seed}\", \"{cell}\" and \"{rep}\" are replaced per network; a name\n"
        "without any of them gets \"-\" and the seed before its extension when more than one\n"
        "network is made; other braces are refused. A set whose names would clash, or would\n"
        "overwrite the settings file or the manifest, is refused before anything is made.\n"
        "Missing folders of -o names, --manifest and --summary are made with their parents\n"
        "once every check before the first network has passed; a file in the way, or a\n"
        "folder that takes no new one, ends the set before it starts.",
        "In an **-o** name, **{i}** is replaced by the instance number, **{seed}** by its seed,\n"
        "**{cell}** by its cell and **{rep}** by its replicate; other braces are refused.\n"
        "A name without any of them gets \"-\" and the seed before its extension when more than\n"
        "one network is made.\n"
        "A set in which two instances would write the same file, or one would overwrite the\n"
        "settings file or the manifest, is refused before anything is made.\n"
        "A seed known only once its network is made (a clock seed, or the candidate kept under\n"
        "**--require**) cannot be compared ahead: a name carrying it must be one no other **-o**\n"
        "name can give, and under **--require** no two instances may draw the same candidate\n"
        "seed (cells keeping one RandomSeed do; give **--seed**), else the set is refused; so no\n"
        "file is ever written twice.\n"
        "\n"
        "Missing folders of **-o** names, **--manifest** and **--summary** are made with their\n"
        "parents, as **mkdir -p** makes them, once every check before the first network has\n"
        "passed (a set refused makes none); a file where a folder should be, or a folder that\n"
        "takes no new one, ends the set before it starts (exit status 1).",
    },
    TextSection{
        "FILES",
        "The report lines go to standard output. Every file is written to a temporary file\n"
        "beside it and renamed over it once complete: a failure or a signal leaves the previous\n"
        "file as it was. An output may not be the settings file or another output.",
        ": *FILE*\n"
        "Each **-o** output.\n"
        "Every file is written to a temporary file beside it and renamed over it once complete:\n"
        "a failure or a signal leaves the previous file as it was.\n"
        "A file that does not exist yet is written, where the file system allows, without a name\n"
        "and takes its name once complete: nothing shows before, and nothing remains after any\n"
        "signal.\n"
        "An output may not be the settings file or another output (nothing is written then).\n"
        "\n"
        ": *.NAME.PID-N.tmp*\n"
        "The temporary file of an output *NAME* being written in place of an existing file (or\n"
        "where a file system has no files without a name); removed on a failure and on a signal\n"
        "that can be caught.\n"
        "One may remain after SIGKILL.\n"
        "\n"
        ": *FILE.csv*\n"
        "The manifest of **--manifest**, and the summary of **--summary**.\n"
        "One that is no regular file of its own (a device, a pipe, or */dev/stdout* and the file\n"
        "standard output leads to) is written in place, in order, after what is there, without\n"
        "lock or rename; the report lines stay.\n"
        "\n"
        ": *.FILE.csv.PID-mN.tmp*\n"
        "The manifest being written before its first new row takes its name.\n"
        "One left by a process that was killed is removed, with a note, by the next run naming\n"
        "the same manifest.\n"
        "\n"
        ": *.ARCHIVE.PID.tmp*, *.ARCHIVE.lock*\n"
        "The archive of **--archive** being written, and the file its lock is held on; both\n"
        "go when the set ends. A temporary archive left by a process that was killed is\n"
        "removed by the next run naming the archive; a lock file left so is taken and\n"
        "removed by it.\n"
        "\n"
        ": *MPP_Dictionary.txt*\n"
        "Read from the working directory, when present, for *.MPPTXT* outputs and\n"
        "**--estimate**.\n"
        "\n"
        "The report lines go to standard output; messages and the progress line to standard\n"
        "error.",
    },
    TextSection{
        "EXIT STATUS",
        ": 0\n"
        "done\n"
        ": 1\n"
        "an export refused (MFW above 2,000 nodes); a file, the manifest, the summary or\n"
        "standard output not written (a set ends at the first file or row that cannot be\n"
        "written, as at a stop); an output folder not writable or one that cannot be made\n"
        "(found before the first network: nothing is written); not enough memory; an\n"
        "instance without a candidate that meets every --require\n"
        ": 2\n"
        "usage error; settings or dictionary that cannot be used (unreadable, a device, a\n"
        "failed retrieval: the rejected items are listed); an output that is the settings\n"
        "file, the manifest or another output, or names that clash (nothing is written then);\n"
        "a manifest in use by another process, one that is no manifest (without --force), or\n"
        "of another set (with --resume or --merge); with --merge, an instance missing or\n"
        "doubled; with --describe, a file that cannot be read or departs from its layout (the\n"
        "others are still described)\n"
        ": 130\n"
        "stopped by SIGINT (Ctrl+C); 143 by SIGTERM; 129 by SIGHUP",
        ": **0**\n"
        "Done.\n"
        ": **1**\n"
        "An export refused (MFW above 2,000 nodes); a file, the manifest, the summary or\n"
        "standard output not written (a set ends at the first file or row that cannot be\n"
        "written, with a line as a stop gives; **--resume** goes on); an output folder not\n"
        "writable or one that cannot be made (found before the first network: nothing is\n"
        "written); not enough memory, for the network tables at start-up or a writer; an\n"
        "instance without a candidate that meets every **--require**.\n"
        ": **2**\n"
        "Usage error; settings or dictionary that cannot be used (unreadable, a device, a\n"
        "failed retrieval: the rejected items are listed); an output that is the settings file,\n"
        "the manifest or another output, or names that clash (nothing is written then); a\n"
        "manifest in use, no manifest, or of another set; with **--merge**, an instance missing\n"
        "or doubled; with **--describe**, a file that cannot be read or departs from its\n"
        "layout.\n"
        ": **130**, **143**, **129**\n"
        "Stopped by SIGINT (Ctrl+C), SIGTERM or SIGHUP.",
    },
    TextSection{
        "SIGNALS",
        "SIGINT, SIGTERM and SIGHUP stop the tool: a running stage is aborted with its report\n"
        "lines, nothing further starts, a file being written is abandoned and its temporary\n"
        "file removed, and one line on stderr names the outputs not written. A second such\n"
        "signal ends it at once, still removing its temporary files, with one line naming what\n"
        "is not written; the same signal sent again by the same process within half a second\n"
        "(as timeout does) is one stop. A SIGHUP ignored from the start (nohup), or a SIGINT (a\n"
        "script's background job), stays ignored. SIGPIPE and SIGXFSZ are ignored: the write\n"
        "that fails is reported (exit 1), but --help and --version into a pipe its reader\n"
        "closed end quietly. SIGKILL cannot be caught; the previous files and\n"
        "manifest stay whole, and a temporary file \".NAME.PID-N.tmp\" may remain beside one (a\n"
        "manifest's is removed by the next run naming it).",
        "SIGINT, SIGTERM and SIGHUP stop the tool: a running stage is aborted with its report\n"
        "lines, nothing further starts, a file being written is abandoned and its temporary file\n"
        "removed, and one line on standard error names the outputs not written.\n"
        "A set of small networks is made two instances at a time: the line names the first\n"
        "instance without a row and counts the later ones without files; instances after it\n"
        "that were finished beside it keep their files but have no rows, and **--resume** makes\n"
        "them again.\n"
        "A second such signal ends it at once, still removing its temporary files.\n"
        "The same signal sent again by the same process within half a second is the first one\n"
        "delivered twice, not a second stop: **timeout -s TERM** signals the tool and then its\n"
        "process group.\n"
        "A SIGHUP ignored from the start (**nohup**), or a SIGINT (a script's background job),\n"
        "stays ignored.\n"
        "SIGPIPE and SIGXFSZ are ignored: the write that fails is reported (exit 1), except\n"
        "that **--help** and **--version** end quietly (exit 0) when the reader closed the pipe.\n"
        "SIGKILL cannot be caught; the previous files stay whole, and the temporary file of a\n"
        "replaced file may remain.",
    },
    TextSection{
        "EXAMPLES",
        "    veskgen-batch --set NumberOfNodes=1000,2000 --set 'Tightening..[%]=10,50'\n"
        "      --set Resources=4 --require 'positive_cycle = false' --count 3 --seed 1\n"
        "      -o 'net-{i}.sch' --manifest set.csv --summary summary.csv",
        "One network of 1,000 nodes with seed 7, as a report and a table:\n"
        "\n"
        "    veskgen-batch --set NumberOfNodes=1000 --seed 7 -o net.VeskTXT -o net.Vesk\n"
        "\n"
        "A set: a 2 × 2 grid over the size and the tightening, two relations per node, four\n"
        "resources, three replicates each, twelve time-feasible networks (a candidate with a\n"
        "positive cycle is drawn again); instance 7 is cell 3 (5,000 nodes, tightening 10),\n"
        "replicate 1, seed 106 or, when that candidate is rejected, 118, 130, ...:\n"
        "\n"
        "    mkdir -p out\n"
        "    veskgen-batch --set NumberOfNodes=1000,5000 \\\n"
        "      --set 'Tightening..[%]=10,50' --set RelationsPerNode=2 \\\n"
        "      --set Resources=4 --require 'positive_cycle = false' \\\n"
        "      --count 3 --seed 100 -o 'out/net-{i}.sch' \\\n"
        "      --manifest out/set.csv --summary out/summary.csv\n"
        "\n"
        "The figures of network files, this tool's or other generators':\n"
        "\n"
        "    veskgen-batch --describe out/net-7.sch other/*.sch > described.csv\n"
        "\n"
        "The same set as a Slurm job array, one shard and one manifest per task, each task\n"
        "resuming its manifest, so that a failed or cancelled task is submitted again alone\n"
        "(**sbatch --array=3,7 veskgen-set.sh**); **bash veskgen-set.sh merge** merges the\n"
        "shards once every task has ended:\n"
        "\n"
        "    #!/bin/bash\n"
        "    #SBATCH --job-name=veskgen-set\n"
        "    #SBATCH --array=1-8\n"
        "    #SBATCH --cpus-per-task=1\n"
        "    set_options=(--set NumberOfNodes=1000,5000 --set 'Tightening..[%]=10,50'\n"
        "      --set RelationsPerNode=2 --set Resources=4 --require 'positive_cycle = false'\n"
        "      --count 3 --seed 100 -o 'out/net-{i}.sch' -o 'out/net-{i}.VeskS')\n"
        "    shards=8  # the array's size\n"
        "    if [ \"${1:-}\" = merge ]; then\n"
        "      exec veskgen-batch \"${set_options[@]}\" --merge out/set.csv \\\n"
        "        $(seq -f 'out/set-%g.csv' \"$shards\") --summary out/summary.csv\n"
        "    fi\n"
        "    veskgen-batch \"${set_options[@]}\" -q --resume --shard "
        "\"$SLURM_ARRAY_TASK_ID/$shards\" \\\n"
        "      --manifest \"out/set-$SLURM_ARRAY_TASK_ID.csv\"\n"
        "\n"
        "Resume an interrupted set: the same command with **--resume** keeps the rows whose\n"
        "files all exist and makes the other instances; the manifest then holds the rows of the\n"
        "whole set, in order.\n"
        "Of a shard, resume the shard with its own manifest.\n"
        "\n"
        "    veskgen-batch --set NumberOfNodes=1000,5000 \\\n"
        "      --set 'Tightening..[%]=10,50' --set RelationsPerNode=2 \\\n"
        "      --set Resources=4 --require 'positive_cycle = false' \\\n"
        "      --count 3 --seed 100 -o 'out/net-{i}.sch' \\\n"
        "      --manifest out/set.csv --summary out/summary.csv --resume",
    },
    TextSection{
        "SEE ALSO",
        "",
        "The desktop program **veskgen**(1).\n"
        "The README and the guides of *docs/* installed in *share/doc/veskgen-batch* below the\n"
        "prefix (*/usr* for the packages) describe instance sets, the manifest's columns and the\n"
        "solver files in full.",
    },
};

}  // namespace

// The description lives at namespace scope for the whole run, so the reference returned stays
// valid.
const TextSection& DescriptionSection() {
  return kDescription;
}

// A view over the whole closing array, in its order; the array has static storage, so the span
// never dangles.
std::span<const TextSection> ClosingSections() {
  return kClosing;
}

}  // namespace veskgen::batch
