#!/usr/bin/env bash
# The batch-only build of the README configures without Qt: once with Qt hidden from CMake, as on
# a machine without it, and once with a Qt6 package that fails when it is loaded, so that even a
# find_package(Qt6) that may fail is caught. Configure only, nothing is built.
# $1: the veskgen-batch binary (unused but for the scratch folder), $2: the source folder,
# $3: the CMake generator.
set -u
# shellcheck source=../batch/support.bash
source "$(dirname "$0")/../batch/support.bash"
SOURCE=$(realpath "$2")
GENERATOR=$3
start_scratch "$1" batch-only

configure() {  # build folder, then further arguments
  local dir=$1
  shift
  cmake -S "$SOURCE" -B "$dir" -G "$GENERATOR" -DVESKGEN_GUI=OFF -DVESKGEN_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX="$WORK/prefix" "$@" > "$dir.log" 2>&1
}

configure hidden -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
code=$?
expect_code 0 "$code" "configure with Qt hidden"
[ "$code" -eq 0 ] || tail -20 hidden.log
! grep '^Qt6[A-Za-z]*_DIR:' hidden/CMakeCache.txt | grep -qv NOTFOUND || fail "Qt6 found with Qt hidden"
grep -q 'veskgen-batch' hidden/build.ninja hidden/Makefile 2> /dev/null ||
  fail "the batch-only configure has no veskgen-batch target"

mkdir trap
cat > trap/Qt6Config.cmake << 'TRAP'
message(FATAL_ERROR "the batch-only build looked for Qt6")
TRAP
configure trapped -DQt6_DIR="$WORK/trap"
code=$?
expect_code 0 "$code" "configure with a Qt6 that must not be loaded"
[ "$code" -eq 0 ] || tail -20 trapped.log

finish "batch-only configure checks"
