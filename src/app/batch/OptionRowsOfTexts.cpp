// The option rows of the tool's own texts: the usage text, the version, the man page and the
// completion scripts. In the order --help lists them, last.
#include <array>

#include "app/batch/OptionTable.h"

namespace veskgen::batch {

namespace {

using Number = int64_t;
using Text = std::string_view;

// The kinds --generate makes, as its value names them.
constexpr Text kGenerateKinds = "man complete-bash complete-zsh complete-fish";

// The rows in the order OptionRows appends them; the apply of --help and --version ignores text
// and number and only sets its flag, and the empty text it returns means no usage error.
constexpr std::array kRows = {
    OptionRow{
        .name = "--help",
        .alias = "-h",
        .summary = "print the usage text",
        .help = "this text",
        .manual = "Print the usage text and exit.",
        .apply = [](BatchOptions& o, Text, Number) -> std::string {
          o.help = true;
          return {};
        },
    },
    OptionRow{
        .name = "--version",
        .summary = "print the version and source revision",
        .help = "the version and the source revision it was built from",
        .manual = "Print the version and the source revision it was built from, and exit.",
        .apply = [](BatchOptions& o, Text, Number) -> std::string {
          o.version = true;
          return {};
        },
    },
    OptionRow{
        .name = "--generate",
        .value = "KIND",
        .once = true,
        .synopsis = "--generate man|complete-bash|complete-zsh|complete-fish",
        .completion = ValueCompletion::Words,
        .words = kGenerateKinds,
        .summary = "print the man page or a shell's completion script",
        .help = "print this tool's man page (man) or its completion script for bash, zsh or\n"
                "fish (complete-bash, complete-zsh, complete-fish), as the build installs them",
        .manual = "Print the man page (**man**, this page) or the completion script for bash, zsh\n"
                  "or fish (**complete-bash**, **complete-zsh**, **complete-fish**) on standard\n"
                  "output, and exit; the build installs what this prints.",
        .needs = "man, complete-bash, complete-zsh or complete-fish",
        .apply = [](BatchOptions& o, Text text, Number) -> std::string {
          // Compares whole blank-separated words of kGenerateKinds, so a part of a kind such as
          // "complete" or "complete-ba" matches none and falls through to the error, as does an
          // empty value.
          for (Text rest = kGenerateKinds; !rest.empty();) {
            // On the last word blank is npos, and substr(0, npos) takes the whole rest.
            const size_t blank = rest.find(' ');
            if (rest.substr(0, blank) == text) {
              o.generate = text;
              return {};
            }
            // Drops the word and its blank: from "man complete-bash ..." blank is 3, so four
            // characters go; on the last word everything goes, which ends the loop.
            rest.remove_prefix(blank == Text::npos ? rest.size() : blank + 1);
          }
          return "--generate needs man, complete-bash, complete-zsh or complete-fish, not \"" +
                 std::string(text) + "\"";
        },
    },
};

}  // namespace

// kRows has static storage, so the span stays valid for the whole run.
std::span<const OptionRow> OptionRowsOfTexts() {
  return kRows;
}

}  // namespace veskgen::batch
