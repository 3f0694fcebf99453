#!/usr/bin/env bash
# The examples of README.md and docs/*.md, run as docs/contributing.md tells: every ```sh block
# is marked <!-- example --> (run in a scratch folder, the examples of one file in order, with
# the built veskgen-batch first on PATH; exit 0, and the shape of an <!-- output --> block that
# follows) or <!-- illustrative: WHY --> (not run). Every relative link must lead to a file,
# and its #anchor to a heading of that file.
# $1: the veskgen-batch binary, $2: the source folder.
set -u
export LC_ALL=C
# shellcheck source=../batch/support.bash
source "$(dirname "$0")/../batch/support.bash"
SOURCE=$(realpath "$2")
start_scratch "$1" docs-examples

# An installed tool's layout: the model of the .dzn files beside bin/.
mkdir -p prefix/bin prefix/share/veskgen
ln -s "$BATCH" prefix/bin/veskgen-batch
cp "$SOURCE/packaging/rcpsp-max.mzn" prefix/share/veskgen/
export PATH=$WORK/prefix/bin:$PATH

# Splits FILE into its fenced blocks: block-K.txt holds the text, and one line "K|LANG|MARK|LINE"
# each on stdout, MARK the HTML comment on the line before the fence (empty without one).
blocks() {
  awk -v out="$2" '
    function flush() { }
    /^```/ {
      if (!inside) {
        inside = 1; count++; lang = substr($0, 4); gsub(/ /, "", lang)
        mark = ""
        if (previous ~ /^<!-- .* -->$/) { mark = previous; sub(/^<!-- */, "", mark); sub(/ *-->$/, "", mark) }
        printf "%d|%s|%s|%d\n", count, lang, mark, NR
        file = out "/block-" count ".txt"; printf "" > file
        next
      }
      inside = 0; close(file); previous = ""; next
    }
    inside { print > file; next }
    NF { previous = $0 }
  ' "$1"
}

# The text with every number standing for any: the shape an output block shows.
shape() { sed -E 's/-?[0-9]+(\.[0-9]+)?/N/g' "$1"; }

# The GitHub anchors of a Markdown file's headings.
anchors() {
  awk '/^```/ { inside = !inside; next } !inside && /^#+ / {
    sub(/^#+ +/, ""); s = tolower($0); gsub(/[^a-z0-9 _-]/, "", s); gsub(/ /, "-", s); print s }' "$1"
}

# %XX in a link, as the file system names it.
url_decode() { printf '%b' "${1//%/\\x}"; }

examples=0
for doc in "$SOURCE/README.md" "$SOURCE"/docs/*.md; do
  name=${doc#"$SOURCE"/}
  parts=$WORK/parts/$name
  run=$WORK/run/$name
  mkdir -p "$parts" "$run"
  blocks "$doc" "$parts" > "$parts/index"
  last_example=
  while IFS='|' read -r k lang mark line; do
    case $lang in sh | bash | shell | console) ;; *) lang= ;; esac
    case $mark in
      output)
        if [ -z "$last_example" ] || [ "$last_example" != $((k - 1)) ]; then
          fail "$name:$line: an output block that follows no example"
          continue
        fi
        if ! diff <(shape "$parts/block-$k.txt") <(shape "$parts/out-$last_example.txt") > shape.diff; then
          fail "$name:$line: the example's output has another shape (- shown, + printed):"
          sed -n '3,$p' shape.diff | head -n 20
        fi
        continue
        ;;
      illustrative*) continue ;;
      example | example:*)
        [ -n "$lang" ] || { fail "$name:$line: an example that is no sh block"; continue; }
        needs=$(sed -n 's/^example: *needs *//p' <<< "$mark")
        if [ -n "$needs" ] && ! command -v "$needs" > /dev/null; then
          echo "SKIP: $name:$line needs $needs, which is not installed"
          continue
        fi
        examples=$((examples + 1))
        (cd "$run" && bash -e -o pipefail "$parts/block-$k.txt") > "$parts/out-$k.txt" 2> "$parts/err-$k.txt"
        code=$?
        [ "$code" -eq 0 ] || { fail "$name:$line: the example ended with exit $code:"; tail -n 5 "$parts/err-$k.txt"; }
        last_example=$k
        continue
        ;;
    esac
    [ -z "$lang" ] || fail "$name:$line: a shell block marked neither example nor illustrative"
  done < "$parts/index"

  # Relative links, outside code blocks and code spans.
  awk '/^```/ { inside = !inside; next } !inside { gsub(/`[^`]*`/, ""); print }' "$doc" |
    grep -oE '\]\([^)]+\)' | sed -E 's/^\]\(//; s/\)$//' | sort -u > "$parts/links"
  while read -r link; do
    case $link in http://* | https://* | mailto:*) continue ;; esac
    target=${link%%#*}
    anchor=
    [[ $link == *#* ]] && anchor=${link#*#}
    file=$doc
    if [ -n "$target" ]; then
      file=$(dirname "$doc")/$(url_decode "$target")
      [ -e "$file" ] || { fail "$name: the link ($link) points nowhere"; continue; }
    fi
    if [ -n "$anchor" ] && ! anchors "$file" | grep -qxF "$anchor"; then
      fail "$name: the link ($link) names no heading of ${file#"$SOURCE"/}"
    fi
  done < "$parts/links"
done
[ "$examples" -ge 5 ] || fail "only $examples examples run: are the marks read?"

finish "documentation examples ($examples run)"
