#!/usr/bin/env bash
# The README's way to install after `scripts/run --batch`: a build folder configured with the
# desktop program in which only the batch tool was built. `cmake --install` installs the batch
# tool with its files, and skips the desktop program with a note rather than failing half-way.
# Nothing is compiled: the batch tool of this build stands in for the one built there.
# $1: the veskgen-batch binary, $2: the source folder, $3: the CMake generator.
set -u
# shellcheck source=../batch/support.bash
source "$(dirname "$0")/../batch/support.bash"
SOURCE=$(realpath "$2")
GENERATOR=$3
start_scratch "$1" batch-alone

if ! cmake -S "$SOURCE" -B build -G "$GENERATOR" -DCMAKE_BUILD_TYPE=Release -DVESKGEN_GUI=ON \
  -DVESKGEN_TESTS=OFF > configure.log 2>&1; then
  grep -q Qt6 configure.log && { echo "SKIP: no Qt 6 here, so no desktop program to leave out"; exit 0; }
  cat configure.log
  fail "configure with the desktop program"
  finish "install checks of the batch tool alone"
fi
cmake --build build --target veskgen-batch-files > build.log 2>&1 || { cat build.log; fail "the batch tool's files"; }
cp "$BATCH" build/veskgen-batch
# What the build runs after linking the tool: its man page and completions.
cmake -DTOOL=build/veskgen-batch -DSTAGED=build/staged -DGZIP="$(command -v gzip)" \
  -P "$SOURCE/cmake/BatchToolFiles.cmake" > files.log 2>&1 || { cat files.log; fail "the tool's texts"; }
cmake --install build --prefix "$WORK/prefix" > install.log 2>&1
code=$?
expect_code 0 "$code" "cmake --install with the batch tool alone built"
[ "$code" -eq 0 ] || cat install.log
grep -q "veskgen is not built, so the desktop program is not installed" install.log ||
  fail "no note that the desktop program is left out: $(cat install.log)"
for f in bin/veskgen-batch share/man/man1/veskgen-batch.1.gz share/doc/veskgen-batch/README.md; do
  [ -s "prefix/$f" ] || fail "$f not installed"
done
for f in bin/veskgen share/man/man1/veskgen.1.gz share/doc/veskgen share/applications share/icons; do
  [ -z "$(find "prefix/$f" -type f 2> /dev/null)" ] || fail "$f installed without the desktop program"
done

finish "install checks of the batch tool alone"
