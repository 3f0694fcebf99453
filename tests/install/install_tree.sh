#!/usr/bin/env bash
# cmake --install into a scratch prefix: every file in its GNU folder, the installed batch tool
# runs from there, the menu entry names the installed program and icon, the man page renders.
# $1: the veskgen-batch binary, $2: the build folder, $3: 1 when the desktop program is built.
set -u
# shellcheck source=../batch/support.bash
source "$(dirname "$0")/../batch/support.bash"
start_scratch "$1" install-tree
BUILD=$2
DESKTOP=$3
PREFIX=$WORK/prefix

cmake --install "$BUILD" --prefix "$PREFIX" > install.log 2>&1 ||
  { cat install.log; fail "cmake --install failed"; finish "install tree checks"; }

expected=(
  bin/veskgen-batch
  share/man/man1/veskgen-batch.1.gz
  share/bash-completion/completions/veskgen-batch
  share/zsh/site-functions/_veskgen-batch
  share/fish/vendor_completions.d/veskgen-batch.fish
  share/doc/veskgen-batch/README.md
  share/doc/veskgen-batch/copyright
  share/doc/veskgen-batch/changelog.gz
  share/doc/veskgen-batch/docs/sets.md
  share/doc/veskgen-batch/docs/file-formats.md
  share/doc/veskgen-batch/docs/solvers.md
  share/doc/veskgen-batch/docs/settings.md
  share/doc/veskgen-batch/docs/performance.md
  share/doc/veskgen-batch/docs/architecture.md
  share/doc/veskgen-batch/docs/contributing.md
  share/doc/veskgen-batch/docs/recipes-published-families.md
  share/doc/veskgen-batch/docs/screenshot.png
  share/doc/veskgen-batch/docs/graph-view.png
  "share/doc/veskgen-batch/docs/VeskGen - User's Guide in brief.txt"
  share/veskgen/rcpsp-max.mzn
)
desktop_files=(
  bin/veskgen
  share/man/man1/veskgen.1.gz
  share/doc/veskgen/copyright
  share/doc/veskgen/changelog.gz
  share/applications/veskgen.desktop
  share/icons/hicolor/scalable/apps/veskgen.svg
  share/icons/hicolor/48x48/apps/veskgen.png
  "share/doc/veskgen/VeskGen - User's Guide in brief.txt"
)
if [ "$DESKTOP" = 1 ]; then
  expected+=("${desktop_files[@]}")
else
  for f in "${desktop_files[@]}"; do
    [ ! -e "$PREFIX/$f" ] || fail "$f installed without the desktop program"
  done
fi
for f in "${expected[@]}"; do
  [ -s "$PREFIX/$f" ] || fail "$f not installed"
done
# Nothing beyond them (the libraries and tests of the build stay in the build).
extra=$(cd "$PREFIX" && find . -type f | sed 's|^\./||' | sort |
  comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$extra" ] || fail "unexpected files installed: $extra"

for program in bin/veskgen-batch bin/veskgen; do
  [ -e "$PREFIX/$program" ] || continue
  [ -x "$PREFIX/$program" ] || fail "$program is not executable"
done

# The installed tool works from the prefix, away from the build.
"$PREFIX/bin/veskgen-batch" --help > help.txt
expect_code 0 $? "installed --help"
grep -q '^Usage: veskgen-batch' help.txt || fail "installed --help prints no usage"
"$PREFIX/bin/veskgen-batch" --set NumberOfNodes=100 --seed 1 -q -o net.Vesk > report.txt
expect_code 0 $? "installed tool making a network"
[ -s net.Vesk ] || fail "installed tool wrote no net.Vesk"

if [ "$DESKTOP" = 1 ]; then
  entry=$PREFIX/share/applications/veskgen.desktop
  [ "$(head -n 1 "$entry")" = "[Desktop Entry]" ] || fail "menu entry without its group line"
  for line in 'Type=Application' 'Exec=veskgen %f' 'Icon=veskgen' 'Terminal=false'; do
    grep -qxF "$line" "$entry" || fail "menu entry lacks \"$line\""
  done
  grep -q '^Name=.' "$entry" || fail "menu entry has no Name"
  grep -q '^Categories=.*;$' "$entry" || fail "menu entry has no Categories list"
  if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses the menu entry"
  fi
  grep -q '<svg' "$PREFIX/share/icons/hicolor/scalable/apps/veskgen.svg" ||
    fail "the scalable icon is no SVG"
  [ "$(head -c 8 "$PREFIX/share/icons/hicolor/48x48/apps/veskgen.png" | od -An -tx1 | tr -d ' ')" \
    = 89504e470d0a1a0a ] || fail "the 48x48 icon is no PNG"
fi

# Every file the installed README and its pages link to is installed beside them.
for page in "$PREFIX"/share/doc/veskgen-batch/README.md "$PREFIX"/share/doc/veskgen-batch/docs/*.md; do
  grep -oE '\]\([^)#:]+(#[^)]*)?\)' "$page" | sed -E 's/^\]\(//; s/[)#].*$//' | sort -u |
    while read -r link; do
      [ -e "$(dirname "$page")/$(printf '%b' "${link//%/\\x}")" ] ||
        echo "FAIL: ${page#"$PREFIX"/} links to $link, not installed"
    done
done > links.txt
[ ! -s links.txt ] || fail "$(cat links.txt)"

# The man pages render without a warning where groff is there.
if command -v groff > /dev/null; then
  for page in "$PREFIX"/share/man/man1/*.1.gz; do
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "the man page $(basename "$page") has roff warnings: $warnings"
  done
fi
# What is installed is what the installed tool makes of its option table.
installed=(
  "man|share/man/man1/veskgen-batch.1.gz"
  "complete-bash|share/bash-completion/completions/veskgen-batch"
  "complete-zsh|share/zsh/site-functions/_veskgen-batch"
  "complete-fish|share/fish/vendor_completions.d/veskgen-batch.fish"
)
for pair in "${installed[@]}"; do
  kind=${pair%%|*} file=$PREFIX/${pair#*|}
  "$PREFIX/bin/veskgen-batch" --generate "$kind" > "generated-$kind"
  if [[ $file == *.gz ]]; then zcat "$file"; else cat "$file"; fi > "installed-$kind"
  cmp -s "generated-$kind" "installed-$kind" || fail "${pair#*|} is not what --generate $kind prints"
done
[[ $(zcat "$PREFIX/share/man/man1/veskgen-batch.1.gz" | head -c 2) == ".\\" ]] ||
  fail "the installed man page does not start as roff"

# The completion loads in a plain bash and registers itself for the tool.
bash -c "source '$PREFIX/share/bash-completion/completions/veskgen-batch' &&
  complete -p veskgen-batch" | grep -q -- '-F _veskgen_batch veskgen-batch' ||
  fail "the completion does not register for veskgen-batch"

finish "install tree checks"
