// The completion scripts of bash, zsh and fish: the options, the keys of --set and the
// extensions of the outputs come from the tables, baked into each script.
#include <algorithm>
#include <vector>

#include "app/batch/OptionTable.h"
#include "app/batch/SetKeys.h"
#include "app/batch/ToolTexts.h"
#include "files/SettingsFile.h"

namespace veskgen::batch {

namespace {

// Every name an option is given by.
std::vector<std::string_view> OptionNames() {
  // Each option row gives its alias, when it has one, before its name; the operand row is no
  // option and gives no name.
  std::vector<std::string_view> names;
  for (const OptionRow& row : OptionRows()) {
    if (row.IsOperand()) continue;
    if (!row.alias.empty()) names.push_back(row.alias);
    names.push_back(row.name);
  }
  return names;
}

// The keys of --set: the settings keys, then the set keys.
std::vector<std::string_view> KeysOfSet() {
  std::vector<std::string_view> keys(SettingsKeys().begin(), SettingsKeys().end());
  for (const std::string_view key : SetKeyNames()) keys.push_back(key);
  return keys;
}

// Wraps each word in before and after, with between only between words: {a, b} with "'", "='" and
// " " gives 'a=' 'b='.
template <typename Words>
std::string Joined(const Words& words, std::string_view before, std::string_view after,
                   std::string_view between) {
  std::string text;
  bool first = true;
  for (const auto& word : words) {
    if (!first) text += between;
    text += std::string(before) + std::string(word) + std::string(after);
    first = false;
  }
  return text;
}

// The settings file's row: what a word that is no option completes to.
const OptionRow& Operand() {
  // The find_if result is dereferenced unchecked, so the option table must hold an operand row.
  return *std::ranges::find_if(OptionRows(), &OptionRow::IsOperand);
}

// Text inside single quotes of a shell script.
std::string SingleQuoted(std::string_view text, std::string_view quote) {
  // Replaces each single quote with quote: zsh gets '\'' (close, escaped quote, reopen), and fish,
  // which takes escapes inside single quotes, gets \'.
  std::string out;
  for (char c : text) {
    if (c == '\'')
      out += quote;
    else
      out += c;
  }
  return out;
}

// These helpers read $cur and append to COMPREPLY, so they work only when called from
// _veskgen_batch, which sets both.
constexpr std::string_view kBashHelpers =
    R"(# Adds the words in "$@" that start with $cur, compared without case, each once.
_veskgen_batch_add_matching() {
  local name known
  for name in "$@"; do
    [[ ${name,,} == "${cur,,}"* ]] || continue
    for known in "${COMPREPLY[@]}"; do
      [[ $known == "$name" ]] && continue 2
    done
    COMPREPLY+=("$name")
  done
}

# Files whose extension is one of "$@" (any case), and folders ("-o filenames" marks them).
_veskgen_batch_files() {
  local file ext lower
  local -a files
  mapfile -t files < <(compgen -f -- "$cur")
  for file in "${files[@]}"; do
    if [[ -d $file ]]; then
      COMPREPLY+=("$file")
      continue
    fi
    lower=${file,,}
    for ext in "$@"; do
      if [[ $lower == *".${ext,,}" ]]; then
        COMPREPLY+=("$file")
        break
      fi
    done
  done
}

# Existing outputs and folders, and the name typed so far with each extension.
_veskgen_batch_outputs() {
  _veskgen_batch_files "${_veskgen_batch_extensions[@]}"
  local name=${cur##*/} stem=$cur ext
  [[ $name == *.* ]] && stem=${cur%.*}
  if [[ -n $name && $name != .* ]]; then
    local -a named=()
    for ext in "${_veskgen_batch_extensions[@]}"; do named+=("$stem.$ext"); done
    _veskgen_batch_add_matching "${named[@]}"
  fi
}
)";

}  // namespace

std::string BashCompletion() {
  std::string script =
      "# bash completion for veskgen-batch, made by veskgen-batch --generate complete-bash.\n"
      "# Loaded on demand by bash-completion from share/bash-completion/completions; without\n"
      "# it, source this file.\n\n";
  // The options, keys and extensions are baked in as arrays when the script is made, so a changed
  // table needs a regenerated script.
  script += "_veskgen_batch_options=(" + Joined(OptionNames(), "", "", " ") + ")\n";
  // Each key is written as 'KEY=' so that completing it leaves the cursor after the equals sign.
  script += "_veskgen_batch_keys=(" + Joined(KeysOfSet(), "'", "='", " ") + ")\n";
  script += "_veskgen_batch_extensions=(" + OutputExtensions() + ")\n\n";
  script += kBashHelpers;
  script +=
      "\n_veskgen_batch() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]}\n"
      "  local prev=\n"
      "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
      "  COMPREPLY=()\n"
      "  compopt -o filenames 2>/dev/null\n"
      "  case $prev in\n";
  // Flags take no value, so they get no case on $prev; a flag that completes files adds an elif
  // instead, which, once the flag stands anywhere on the line, offers its file kinds in place of
  // the operand's, the first such row in table order winning.
  std::string operandCases;
  for (const OptionRow& row : OptionRows()) {
    if (row.IsOperand()) continue;
    const std::string name(row.name);
    if (row.IsFlag()) {
      if (row.completion == ValueCompletion::Files)
        operandCases += "      elif [[ \" ${COMP_WORDS[*]} \" == *\" " + name +
                        " \"* ]]; then\n        _veskgen_batch_files " + std::string(row.words) +
                        "\n";
      continue;
    }
    // A valued option completes the word after it, matched through $prev.
    script += "    " + name + ")\n      ";
    switch (row.completion) {
      case ValueCompletion::None:
        // A bare colon is a no-op: the value is typed freely and nothing is offered.
        script += ":";
        break;
      case ValueCompletion::Files:
        script += "_veskgen_batch_files " + std::string(row.words);
        break;
      case ValueCompletion::Outputs:
        script += "_veskgen_batch_outputs";
        break;
      case ValueCompletion::SetKey:
        script += "_veskgen_batch_add_matching \"${_veskgen_batch_keys[@]}\"";
        break;
      case ValueCompletion::Words:
        script += "_veskgen_batch_add_matching " + std::string(row.words);
        break;
    }
    script += "\n      ;;\n";
  }
  // A word starting with a dash completes to an option name; any other goes to the flags'
  // branches, then to the operand's file kinds.
  script +=
      "    *)\n"
      "      if [[ $cur == -* ]]; then\n"
      "        _veskgen_batch_add_matching \"${_veskgen_batch_options[@]}\"\n" +
      operandCases +
      "      else\n"
      "        _veskgen_batch_files " +
      std::string(Operand().words) +
      "\n"
      "      fi\n"
      "      ;;\n"
      "  esac\n"
      "  # A key is completed further with its values, not ended with a blank.\n"
      "  if ((${#COMPREPLY[@]} == 1)) && [[ ${COMPREPLY[0]} == *= ]]; then\n"
      "    compopt -o nospace 2>/dev/null\n"
      "  fi\n"
      "  return 0\n"
      "}\n\n"
      "complete -F _veskgen_batch veskgen-batch\n";
  return script;
}

std::string ZshCompletion() {
  // Turns space-separated extensions into a glob alternation matched without case on plain files:
  // "a b" gives *.(#i)(a|b)(-.).
  const auto glob = [](std::string_view extensions) {
    std::string alternatives(extensions);
    for (char& c : alternatives)
      if (c == ' ') c = '|';
    return "_files -g \"*.(#i)(" + alternatives + ")(-.)\"";
  };
  std::string script =
      "#compdef veskgen-batch\n"
      "# zsh completion for veskgen-batch, made by veskgen-batch --generate complete-zsh.\n\n"
      "local curcontext=$curcontext state line\n"
      "local -a keys=(" +
      Joined(KeysOfSet(), "'", "='", " ") +
      ")\n"
      "_arguments \\\n";
  for (const OptionRow& row : OptionRows()) {
    if (row.IsOperand()) continue;
    // The summary sits inside a single-quoted _arguments spec, so its quotes are closed, escaped
    // and reopened.
    std::string description = SingleQuoted(std::string(row.summary), "'\\''");
    std::string escaped;
    // Brackets and colons delimit the description and value parts of a spec, so they are escaped
    // within it.
    for (char c : description) {
      if (c == '[' || c == ']' || c == ':') escaped += '\\';
      escaped += c;
    }
    std::string action;
    switch (row.completion) {
      case ValueCompletion::None:
        // A lone blank as action lets the value be typed without offering anything.
        action = " ";
        break;
      case ValueCompletion::Files:
        action = glob(row.words);
        break;
      case ValueCompletion::Outputs:
        action = glob(OutputExtensions());
        break;
      case ValueCompletion::SetKey:
        // ->key sets $state to key; the keys are added after _arguments with no suffix, so the
        // cursor stays after the equals sign.
        action = "->key";
        break;
      case ValueCompletion::Words:
        action = "(" + std::string(row.words) + ")";
        break;
    }
    // Alias and name exclude each other once one is given; a once-only option without alias
    // excludes itself.
    std::string exclusion;
    if (!row.alias.empty())
      exclusion = "(" + std::string(row.alias) + " " + std::string(row.name) + ")";
    else if (row.once)
      exclusion = "(" + std::string(row.name) + ")";
    // A leading star lets a valued option repeat; flags and once-only options may be given once.
    const std::string repeat = !row.IsFlag() && !row.once ? "*" : "";
    // A valued option gets :VALUE:ACTION, the value's name shown as the message.
    const std::string value = row.IsFlag() ? "" : ":" + std::string(row.value) + ":" + action;
    for (const std::string_view name : {row.alias, row.name}) {
      if (name.empty()) continue;
      script +=
          "  '" + repeat + exclusion + std::string(name) + "[" + escaped + "]" + value + "' \\\n";
    }
  }
  // Any word that is no option completes to any file; && return 0 ends the function when
  // _arguments offered matches itself, leaving a set $state to the block below.
  script += "  '*:file:_files' && return 0\n\n";
  script +=
      "if [[ $state == key ]]; then\n"
      "  compadd -S '' -a keys\n"
      "fi\n";
  return script;
}

std::string FishCompletion() {
  std::string script =
      "# fish completion for veskgen-batch, made by veskgen-batch --generate complete-fish.\n";
  for (const OptionRow& row : OptionRows()) {
    if (row.IsOperand()) continue;
    std::string line = "complete -c veskgen-batch";
    for (const std::string_view name : {row.alias, row.name}) {
      if (name.empty()) continue;
      // A name with two dashes becomes a long option without them, any other a short option
      // without its dash.
      line += name.starts_with("--") ? " -l " + std::string(name.substr(2))
                                     : " -s " + std::string(name.substr(1));
    }
    if (!row.IsFlag()) {
      switch (row.completion) {
        case ValueCompletion::None:
          // -x requires a value and offers no files.
          line += " -x";
          break;
        case ValueCompletion::Files:
        case ValueCompletion::Outputs:
          // -r -F requires a value and offers files of any extension.
          line += " -r -F";
          break;
        case ValueCompletion::SetKey:
          line += " -x -a '" + Joined(KeysOfSet(), "", "=", " ") + "'";
          break;
        case ValueCompletion::Words:
          line += " -x -a '" + std::string(row.words) + "'";
          break;
      }
    }
    line += " -d '" + SingleQuoted(row.summary, "\\'") + "'";
    script += line + "\n";
  }
  return script;
}

}  // namespace veskgen::batch
