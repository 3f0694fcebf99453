#!/usr/bin/env bash
# The man page and the completion scripts the tool makes (--generate) against the tool itself:
# the options of --help are those the man page lists under OPTIONS and those each shell's
# completion offers; the settings keys the tool takes are those under SET KEYS and those the
# completions offer after --set; the extensions of -o in --help are those of the bash
# completion. Every list is read, none written out here, so a renderer that drops or garbles a
# row of the option table fails. (install_tree.sh and debian_packages.sh check that what is
# installed is what --generate prints.)
# $1: the veskgen-batch binary.
set -u
export LC_ALL=C
# shellcheck source=../batch/support.bash
source "$(dirname "$0")/../batch/support.bash"
start_scratch "$1" help-man
for kind in man complete-bash complete-zsh complete-fish; do
  "$BATCH" --generate "$kind" > "$kind.txt"
  expect_code 0 $? "--generate $kind"
  [ -s "$kind.txt" ] || fail "--generate $kind printed nothing"
done
"$BATCH" --generate troff > /dev/null 2> refusal.txt
expect_code 2 $? "--generate of an unknown kind"
grep -q 'man, complete-bash, complete-zsh or complete-fish' refusal.txt ||
  fail "--generate of an unknown kind does not name the kinds: $(cat refusal.txt)"
MAN=$PWD/man.txt
COMPLETION=$PWD/complete-bash.txt

same() {  # what, file of the tool's list, file of the other list
  if ! diff -u "$2" "$3" > diff.txt; then
    fail "$1 differ (- the tool, + the other):"
    sed -n '3,$p' diff.txt
  fi
}
# Every option named anywhere in a text: -x or --word, after a line start, blank, "[" or ",".
options_in() { grep -oE '(^|[[:space:][,])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[[:space:][,]*//'; }

"$BATCH" --help > help.txt
expect_code 0 $? "--help"
options_in < help.txt | sort -u > help-options.txt
[ "$(wc -l < help-options.txt)" -ge 10 ] || fail "only $(wc -l < help-options.txt) options read from --help"
grep -qx -- '--set' help-options.txt || fail "--help read wrongly: no --set"

# The man page: the item lines (those after .TP) of its OPTIONS section.
section() {  # NAME: the roff lines of one .SH section
  awk -v name="$1" '/^\.SH / { on = ($0 == ".SH " name || $0 == ".SH \"" name "\""); next } on' "$MAN"
}
# A term line as text: without font changes and escapes.
term_text() { sed -E 's/\\f[BIRP]//g; s/\\-/-/g; s/\\\(aq/'"'"'/g'; }
section OPTIONS | awk 'item { print; item = 0 } /^\.TP/ { item = 1 }' | term_text |
  options_in | sort -u > man-options.txt
same "the options of --help and of the man page" help-options.txt man-options.txt

# The keys: the tool names them when it refuses an unknown one.
"$BATCH" --set '?=' > /dev/null 2> refusal.txt
expect_code 2 $? "--set with an unknown key"
sed -n 's/.*; the keys are //p' refusal.txt | head -n 1 | sed 's/, /\n/g' | sort > tool-keys.txt
[ "$(wc -l < tool-keys.txt)" -ge 18 ] || fail "only $(wc -l < tool-keys.txt) keys read from the refusal"
section "SET KEYS" | awk 'item { print; item = 0 } /^\.TP/ { item = 1 }' | term_text |
  sed -E 's/ *, */\n/g' | sed 's/^ *//; s/ *$//' | grep -v '^$' | sort > man-keys.txt
same "the settings keys of the tool and of the man page" tool-keys.txt man-keys.txt

# The completion, asked as bash asks it: COMP_WORDS with the tool's path as the command.
complete_words() {  # words...; the last is the one completed; prints the candidates sorted
  bash -c 'source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _veskgen_batch; printf "%s\n" "${COMPREPLY[@]}"' complete "$COMPLETION" "$BATCH" "$@" |
    grep -v '^$' | sort
}
complete_words - > completion-options.txt
same "the options of --help and of the completion" help-options.txt completion-options.txt
complete_words --set '' | sed 's/=$//' > completion-keys.txt
same "the settings keys of the tool and of the completion" tool-keys.txt completion-keys.txt

# The extensions of -o: those --help lists in the -o item, those the completion adds to a name.
awk '/^  -o / { on = 1 } on && /^  -/ && !/^  -o / { on = 0 } on' help.txt |
  grep -oE '\.[A-Za-z]+' | sed 's/^\.//' | sort -u > help-extensions.txt
[ -s help-extensions.txt ] || fail "no extensions read from the -o item of --help"
complete_words -o net | sed 's/^net\.//' | sort -u > completion-extensions.txt
same "the extensions of -o in --help and in the completion" help-extensions.txt \
  completion-extensions.txt

# What the completion offers, case by case: what is typed, then the candidates expected.
touch old.VeskTXT old.txt base.VeskS set.csv
mkdir folder
cases=(
  '--se|--seed --set'
  '--set Num|NumberOfEdges= NumberOfNodes='
  '--set Tight|Tightening..[%]='
  '-o net.veskt|net.VeskTXT'
  '-o old|old.MFW old.MPPTXT old.Vesk old.VeskS old.VeskTXT old.VeskX old.dzn old.json old.sch'
  '-o fold|fold.MFW fold.MPPTXT fold.Vesk fold.VeskS fold.VeskTXT fold.VeskX fold.dzn fold.json fold.sch folder'
  '--manifest s|set.csv'
  '--seed |'
  'b|base.VeskS'
  '--generate c|complete-bash complete-fish complete-zsh'
)
for c in "${cases[@]}"; do
  read -r -a words <<< "${c%%|*}"
  [[ ${c%%|*} == *' ' ]] && words+=('')
  got=$(complete_words "${words[@]}" | tr '\n' ' ' | sed 's/ $//')
  [ "$got" = "${c#*|}" ] || fail "completing \"${c%%|*}\": \"$got\", expected \"${c#*|}\""
done

# zsh: the script parses, and offers every option of --help and every key.
if command -v zsh > /dev/null; then
  cp complete-zsh.txt _veskgen-batch
  zsh -n _veskgen-batch 2> zsh-errors.txt || fail "zsh cannot parse the completion: $(cat zsh-errors.txt)"
  grep -oE "^  '[*]?(\([^)]*\))?--?[A-Za-z][A-Za-z0-9-]*\[" _veskgen-batch |
    sed -E "s/^  '[*]?(\([^)]*\))?//; s/\[$//" | sort -u > zsh-options.txt
  same "the options of --help and of the zsh completion" help-options.txt zsh-options.txt
  sed -n 's/^local -a keys=(\(.*\))$/\1/p' _veskgen-batch | tr ' ' '\n' | sed "s/^'//; s/='$//" |
    sort > zsh-keys.txt
  same "the settings keys of the tool and of the zsh completion" tool-keys.txt zsh-keys.txt
else
  echo "SKIP: zsh is not installed (scripts/setup installs it): its completion is not checked"
fi

# fish: asked as fish asks it, with complete -C.
if command -v fish > /dev/null; then
  fish_complete() { fish -c 'source $argv[1]; complete -C"$argv[2]"' "$PWD/complete-fish.txt" "$1" |
    cut -f 1 | sort; }
  fish_complete 'veskgen-batch -' > fish-options.txt
  same "the options of --help and of the fish completion" help-options.txt fish-options.txt
  fish_complete 'veskgen-batch --set ' | sed 's/=$//' > fish-keys.txt
  same "the settings keys of the tool and of the fish completion" tool-keys.txt fish-keys.txt
  got=$(fish_complete 'veskgen-batch --generate ' | tr '\n' ' ')
  [ "$got" = "complete-bash complete-fish complete-zsh man " ] ||
    fail "fish completes --generate with \"$got\""
else
  echo "SKIP: fish is not installed (scripts/setup installs it): its completion is not checked"
fi

finish "help, man page and completion checks"
