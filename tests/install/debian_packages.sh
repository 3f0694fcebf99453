#!/usr/bin/env bash
# The Debian packages that cpack makes from this build, checked without installing them: their
# names, maintainer and dependencies (dpkg-deb --info), which files each holds, and the batch
# tool extracted with dpkg-deb -x runs, and lintian finds nothing a distribution would mind.
# $1: the veskgen-batch binary, $2: the build folder, $3: 1 when the desktop program is built.
set -u
# shellcheck source=../batch/support.bash
source "$(dirname "$0")/../batch/support.bash"
SOURCE=$(realpath "$(dirname "$0")/../..")
start_scratch "$1" packages
BUILD=$2
DESKTOP=$3

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" > cpack.log 2>&1 ||
  { cat cpack.log; fail "cpack failed"; finish "package checks"; }
batch_deb=$(ls out/veskgen-batch_*.deb 2> /dev/null)
desktop_deb=$(ls out/veskgen_*.deb 2> /dev/null)
[ -n "$batch_deb" ] || { ls out; fail "no veskgen-batch package"; finish "package checks"; }
if [ "$DESKTOP" = 1 ]; then
  [ -n "$desktop_deb" ] || fail "no veskgen package"
else
  [ -z "$desktop_deb" ] || fail "a veskgen package without the desktop program"
fi

field() { dpkg-deb --field "$1" "$2"; }
# The names in a Depends field, without versions and alternatives' bars.
depends() {
  field "$1" Depends | tr ',|' '\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//' | grep -v '^$' |
    sort -u
}

dpkg-deb --info "$batch_deb" > batch-info.txt || fail "dpkg-deb --info refuses $batch_deb"
[ "$(field "$batch_deb" Package)" = veskgen-batch ] || fail "batch package named $(field "$batch_deb" Package)"
maintainer=$(field "$batch_deb" Maintainer)
[[ $maintainer == *VeskGen* ]] || fail "the maintainer \"$maintainer\" does not name the project"
# Only the C and C++ runtime and libarchive (for --archive), and each of them.
batch_depends=$(depends "$batch_deb")
for name in $batch_depends; do
  case $name in
    libc6 | libstdc++6 | libgcc-s1 | libarchive13) ;;
    *) fail "veskgen-batch depends on $name" ;;
  esac
done
for name in libc6 libstdc++6 libarchive13; do
  grep -qx "$name" <<< "$batch_depends" || fail "veskgen-batch does not depend on $name"
done
dpkg-deb --contents "$batch_deb" | sed -E 's/^([^ ]+ +){5}//' > batch-files.txt
for f in ./usr/bin/veskgen-batch ./usr/share/man/man1/veskgen-batch.1.gz \
  ./usr/share/bash-completion/completions/veskgen-batch \
  ./usr/share/zsh/vendor-completions/_veskgen-batch \
  ./usr/share/fish/vendor_completions.d/veskgen-batch.fish ./usr/share/doc/veskgen-batch/README.md \
  ./usr/share/doc/veskgen-batch/copyright ./usr/share/doc/veskgen-batch/changelog.gz \
  ./usr/share/veskgen/rcpsp-max.mzn; do
  grep -qxF "$f" batch-files.txt || fail "veskgen-batch lacks $f"
done
! grep -q 'bin/veskgen$\|applications/\|icons/' batch-files.txt ||
  fail "veskgen-batch holds files of the desktop program"

if [ -n "$desktop_deb" ]; then
  [ "$(field "$desktop_deb" Package)" = veskgen ] || fail "desktop package named $(field "$desktop_deb" Package)"
  [[ $(field "$desktop_deb" Maintainer) == *VeskGen* ]] || fail "the desktop package's maintainer"
  desktop_depends=$(depends "$desktop_deb")
  grep -qx libqt6widgets6 <<< "$desktop_depends" || fail "veskgen does not depend on libqt6widgets6: $desktop_depends"
  grep -qx veskgen-batch <<< "$desktop_depends" && fail "veskgen depends on the batch tool"
  dpkg-deb --contents "$desktop_deb" | sed -E 's/^([^ ]+ +){5}//' > desktop-files.txt
  for f in ./usr/bin/veskgen ./usr/share/applications/veskgen.desktop \
    ./usr/share/icons/hicolor/scalable/apps/veskgen.svg ./usr/share/man/man1/veskgen.1.gz \
    ./usr/share/doc/veskgen/copyright ./usr/share/doc/veskgen/changelog.gz; do
    grep -qxF "$f" desktop-files.txt || fail "veskgen lacks $f"
  done
  # No file in both: the two install side by side.
  shared=$(comm -12 <(grep -v '/$' batch-files.txt | sort) <(grep -v '/$' desktop-files.txt | sort))
  [ -z "$shared" ] || fail "files in both packages: $shared"
fi

# The extracted batch tool runs: its version, and a network.
dpkg-deb -x "$batch_deb" root || fail "dpkg-deb -x failed"
tool=root/usr/bin/veskgen-batch
"$tool" --version > version.txt 2> version-errors.txt
expect_code 0 $? "extracted veskgen-batch --version ($(head -n 1 version-errors.txt))"
grep -qF "$(field "$batch_deb" Version)" version.txt ||
  fail "--version does not show the package version $(field "$batch_deb" Version): $(cat version.txt)"
"$tool" --set NumberOfNodes=100 --seed 1 -q -o x.Vesk > report.txt
expect_code 0 $? "extracted veskgen-batch making a network"
[ -s x.Vesk ] || fail "the extracted tool wrote no x.Vesk"
# The same bytes as the build's own tool makes.
"$BATCH" --set NumberOfNodes=100 --seed 1 -q -o y.Vesk > /dev/null
cmp -s x.Vesk y.Vesk || fail "the packaged tool's network differs from the build's"

# The man page and completions packaged are what the packaged tool makes of its option table.
packaged=(
  "man|usr/share/man/man1/veskgen-batch.1.gz"
  "complete-bash|usr/share/bash-completion/completions/veskgen-batch"
  "complete-zsh|usr/share/zsh/vendor-completions/_veskgen-batch"
  "complete-fish|usr/share/fish/vendor_completions.d/veskgen-batch.fish"
)
for pair in "${packaged[@]}"; do
  kind=${pair%%|*} file=root/${pair#*|}
  "$tool" --generate "$kind" > "generated-$kind"
  if [[ $file == *.gz ]]; then zcat "$file"; else cat "$file"; fi > "packaged-$kind" 2> /dev/null
  cmp -s "generated-$kind" "packaged-$kind" || fail "${pair#*|} is not what --generate $kind prints"
done

# The changelog's latest entry is this version, and so is the citation's.
version=$(field "$batch_deb" Version)
latest=$(zcat root/usr/share/doc/veskgen-batch/changelog.gz | head -n 1)
[ "$latest" = "veskgen ($version) unstable; urgency=medium" ] ||
  fail "the changelog does not start with version $version: $latest"
grep -qx "version: \"$version\"" "$SOURCE/CITATION.cff" ||
  fail "CITATION.cff does not give version $version"

# Debian's own checker finds nothing but what needs a real person's address: the maintainer
# and the changelog's signature.
if command -v lintian > /dev/null; then
  lintian --allow-root "$batch_deb" ${desktop_deb:+"$desktop_deb"} > lintian.txt 2>&1
  # Tags only, one a line; anything else is lintian failing to run.
  ! grep -qvE '^[A-Z]: ' lintian.txt || fail "lintian did not run: $(head -c 600 lintian.txt)"
  remaining=$(grep -E '^[EW]: ' lintian.txt |
    grep -vE ': (malformed-contact Maintainer|bogus-mail-host-in-debian-changelog) ')
  [ -z "$remaining" ] || fail "lintian: $remaining"
else
  echo "SKIP: lintian is not installed (apt-get install lintian)"
fi

finish "package checks"
