// The texts made from the option table (OptionTable.h), the set keys (SetKeys.h) and the
// sections (ManualSections.h): --help, the man page and the shells' completion scripts. The
// build installs what --generate prints, so none of them is kept by hand.
#pragma once

#include <string>
#include <string_view>

namespace veskgen::batch {

std::string HelpText();
std::string ManPage();
std::string BashCompletion();
std::string ZshCompletion();
std::string FishCompletion();

// The text --generate names (man, complete-bash, complete-zsh, complete-fish); empty for any
// other name.
std::string GeneratedText(std::string_view kind);

// The usage lines' words of the options on the main line ("[-o FILE]...", "[--seed N]", ...),
// after "[SETTINGS]"; and an option's term as the lists name it ("-h, --help", "--tries T").
std::string MainUsage();
std::string OptionTerm(std::string_view name, std::string_view alias, std::string_view value);
// The options that may be given once, as a sentence's list: "--seed, --count ... and --tries".
std::string OnceOptions(bool bold);

}  // namespace veskgen::batch
