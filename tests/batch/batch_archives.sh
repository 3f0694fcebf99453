#!/usr/bin/env bash
# Sets written into one archive (--archive) and archives read by --describe: every kind holds
# member for member the files of the same set written loose (unpacked by tar, unzip and bsdtar);
# a stopped set leaves an archive that holds exactly its manifest's rows, and --resume ends with
# the members of an uninterrupted set; a full disk leaves the previous archive and manifest; two
# processes cannot write one archive; a damaged archive is named by --describe, exit 2.
# $1: the veskgen-batch binary.
set -u
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
start_scratch "$1" archives

set_args=(--set NumberOfNodes=10,12 --count 3 --seed 5 -q -o 'sub/{i}.sch' -o 'n{i}.Vesk'
  -o '{cell}-{rep}.json')
# The manifest without runtime_ms (the run's time) and files (names of loose files or members).
stable_rows() {
  awk -F, -v OFS=, 'NR == 1 { for (k = 1; k <= NF; k++) if ($k == "runtime_ms") r = k }
    { $r = ""; $(NF - 1) = ""; print }' "$1"
}
# The members of an archive unpacked into a folder by a tool of its own.
unpack() {  # archive, folder, tool
  mkdir -p "$2"
  case $3 in
    unzip) unzip -q "$1" -d "$2" ;;
    bsdtar) bsdtar -xf "$1" -C "$2" ;;
    tar) tar -xf "$1" -C "$2" ;;
  esac
}
# Member names in archive order.
members() {  # archive
  case $1 in
    *.zip) unzip -Z1 "$1" ;;
    *) tar -tf "$1" ;;
  esac
}

mkdir -p loose/sub
(cd loose && "$BATCH" "${set_args[@]}" --manifest m.csv > /dev/null)
expect_code 0 $? "the loose set"
(cd loose && find . -type f ! -name m.csv | sed 's|^\./||' | sort) > loose.list
[ "$(wc -l < loose.list)" = 18 ] || fail "the loose set has $(wc -l < loose.list) files, expected 18"

# Round trips: each kind, unpacked by a Debian tool, equals the loose set file for file.
for kind in tar:tar tar.gz:tar tgz:bsdtar tar.xz:tar tar.zst:tar zip:unzip zip:bsdtar; do
  ext=${kind%%:*}
  tool=${kind#*:}
  "$BATCH" "${set_args[@]}" --manifest "$ext.csv" --archive "set.$ext" > /dev/null
  expect_code 0 $? "a set into .$ext"
  unpack "set.$ext" "out-$ext-$tool" "$tool" || fail "$tool cannot unpack set.$ext"
  (cd "out-$ext-$tool" && find . -type f | sed 's|^\./||' | sort) > got.list
  cmp -s got.list loose.list || fail ".$ext by $tool: members differ: $(diff got.list loose.list | head -3)"
  while read -r f; do
    cmp -s "out-$ext-$tool/$f" "loose/$f" || fail ".$ext by $tool: member $f differs from the file"
  done < loose.list
  cmp -s <(stable_rows "$ext.csv") <(stable_rows loose/m.csv) ||
    fail ".$ext: the manifest differs from the loose set's"
  [ "$(sed -n 2p "$ext.csv" | awk -F, '{ print $(NF - 1) }')" = "set.$ext:sub/1.sch;set.$ext:n1.Vesk;set.$ext:1-1.json" ] ||
    fail ".$ext: the files column does not name the members: $(sed -n 2p "$ext.csv")"
  ls -A | grep -q '^\.set\.' && fail ".$ext: left behind: $(ls -A | grep '^\.set\.')"
done
[ -e sub ] && fail "an archived set wrote a loose file"

# Usage: an unknown archive kind, a member that would leave its folder, braces other than
# {shard}; nothing is written.
for bad in "--archive set.rar" "--archive set-{i}.tar" "-o ../up.sch --archive up.tar"; do
  # shellcheck disable=SC2086  # the words are the case
  "$BATCH" -q --seed 1 -o x.sch $bad > /dev/null 2> err.txt
  expect_code 2 $? "refused: $bad"
  [ -s err.txt ] || fail "refused without a message: $bad"
done
[ -e up.tar ] || [ -e ../up.sch ] && fail "a refused set wrote something"

# Shards: each its own archive through {shard}; a second process on one archive is refused.
"$BATCH" "${set_args[@]}" --shard 2/2 --archive 'shard{shard}.tar' > /dev/null
expect_code 0 $? "a shard into shard{shard}.tar"
[ "$(members shard2.tar | tr '\n' ' ')" = "sub/2.sch n2.Vesk 1-2.json sub/4.sch n4.Vesk 2-1.json sub/6.sch n6.Vesk 2-3.json " ] ||
  fail "shard 2/2's members: $(members shard2.tar | tr '\n' ' ')"
cp set.tar locked.tar
: > .locked.tar.lock
flock .locked.tar.lock "$BATCH" "${set_args[@]}" --archive locked.tar > /dev/null 2> err.txt
expect_code 2 $? "an archive written by another process"
grep -q 'archive "locked.tar" is being written by another process' err.txt ||
  fail "no refusal of a locked archive: $(cat err.txt)"
cmp -s locked.tar set.tar || fail "a refused set changed the archive"

# A stop in the middle: the archive opens and holds exactly the rows' files; --resume ends with
# the members and rows of the uninterrupted set.
big_args=(--set NumberOfNodes=30 --count 20 --seed 9 -q -o "{i}.sch" -o "n{i}.Vesk")
"$BATCH" "${big_args[@]}" --manifest whole.csv --archive whole.tar.zst > /dev/null
expect_code 0 $? "the uninterrupted set"
VESKGEN_BATCH_TEST_INTERRUPT=mid-write:TERM "$BATCH" "${big_args[@]}" --manifest part.csv \
  --archive part.tar.zst > /dev/null 2> err.txt
expect_code 143 $? "a set stopped by SIGTERM"
rows=$(($(wc -l < part.csv) - 1))
{ [ "$rows" -ge 1 ] && [ "$rows" -lt 20 ]; } || fail "the stopped set has $rows rows"
members part.tar.zst > part.members || fail "the stopped set's archive does not open"
tail -n +2 part.csv | awk -F, '{ print $(NF - 1) }' | tr ';' '\n' | sed 's/^part.tar.zst://' > part.rows
cmp -s part.members part.rows || fail "the stopped archive's members are not its rows' files"
"$BATCH" "${big_args[@]}" --manifest part.csv --archive part.tar.zst --resume > /dev/null
expect_code 0 $? "the resumed set"
cmp -s <(members part.tar.zst) <(members whole.tar.zst) || fail "the resumed archive's members differ"
unpack part.tar.zst resumed tar
unpack whole.tar.zst whole tar
diff -r resumed whole > /dev/null || fail "the resumed archive's members differ in their bytes"
cmp -s <(stable_rows part.csv) <(stable_rows whole.csv) || fail "the resumed manifest differs"

# A full disk: exit 1, and the previous archive and manifest stay as they were.
mkdir probe
if unshare -m sh -c 'mount -t tmpfs -o size=1m tmpfs probe' 2> /dev/null; then
  mkdir disk
  unshare -m sh -c 'mount -t tmpfs -o size=1m tmpfs disk && cd disk &&
    "$0" --set NumberOfNodes=10 --count 2 --seed 1 -q -o "{i}.sch" --manifest m.csv \
      --archive s.tar > /dev/null && sha256sum m.csv s.tar > ../before.sum &&
    { "$0" --set NumberOfNodes=300 --count 12 --seed 1 -q -o "{i}.VeskX" --manifest m.csv \
      --archive s.tar > /dev/null 2> ../err.txt; echo $? > ../code; } &&
    sha256sum m.csv s.tar > ../after.sum; ls -A > ../disk.ls' "$BATCH"
  expect_code 1 "$(cat code)" "a set into an archive on a full disk"
  grep -q '"s.tar": No space left on device' err.txt || fail "full disk: $(cat err.txt)"
  cmp -s before.sum after.sum || fail "full disk: the previous archive or manifest changed"
  [ "$(tr '\n' ' ' < disk.ls)" = "m.csv s.tar " ] || fail "full disk: left: $(cat disk.ls)"
else
  echo "SKIP: full disk: no tmpfs can be mounted here (needs mount rights in a mount namespace)"
fi
rmdir probe

# --describe: members named ARCHIVE:MEMBER, equal to the loose files' rows; a single gzipped
# file; other members counted; a damaged archive and a damaged member named, exit 2, the other
# files still described.
(cd loose && "$BATCH" --describe sub/1.sch n1.Vesk) > loose-describe.csv
"$BATCH" --describe set.zip > zip-describe.csv 2> err.txt
expect_code 0 $? "--describe of a zip"
grep -q '"set.zip": 6 members skipped' err.txt || fail "the .json members not counted: $(cat err.txt)"
grep -q '^set.zip:sub/1.sch,' zip-describe.csv || fail "no row set.zip:sub/1.sch: $(head -3 zip-describe.csv)"
[ "$(grep -c '^set.zip:' zip-describe.csv)" = 12 ] || fail "a zip of 12 network files: $(cat zip-describe.csv)"
cmp -s <(grep -E '^set.zip:(sub/1.sch|n1.Vesk),' zip-describe.csv | sed 's/^set.zip://') \
  <(tail -n +2 loose-describe.csv) || fail "a member's row differs from its file's"
gzip -c loose/sub/1.sch > PSP1.SCH.gz
"$BATCH" --describe PSP1.SCH.gz > gz-describe.csv 2> err.txt
expect_code 0 $? "--describe of a gzipped .sch"
[ "$(tail -n +2 gz-describe.csv | cut -d, -f2-)" = "$(sed -n 2p loose-describe.csv | cut -d, -f2-)" ] ||
  fail "the gzipped file's row: $(cat gz-describe.csv err.txt)"
head -c 2000 whole.tar.zst > cut.tar.zst
cp set.zip damaged.zip
printf 'XXXXXXXX' | dd of=damaged.zip bs=1 seek=120 conv=notrunc 2> /dev/null
"$BATCH" --describe cut.tar.zst damaged.zip set.tar.gz > described.csv 2> err.txt
expect_code 2 $? "--describe of damaged archives"
grep -q '"cut.tar.zst"' err.txt || fail "the cut archive is not named: $(cat err.txt)"
grep -q '"damaged.zip:sub/1.sch"' err.txt || fail "the damaged member is not named: $(cat err.txt)"
[ "$(grep -c '^set.tar.gz:' described.csv)" = 12 ] || fail "the archive after the damaged ones: $(cat described.csv)"

finish "archive checks"
