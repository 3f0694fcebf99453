#!/usr/bin/env bash
# What a set split over many processes relies on: missing folders made (and only once every
# check has passed), the shards' manifests merged by --merge with every instance exactly once,
# and the same files whatever the threads (--threads, an affinity mask as taskset sets it).
set -u
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
start_scratch "$1" clusters 'chmod -R u+rwx "$WORK"'

# Without the runtime_ms column: the rest of a manifest is the same however it was made.
but_runtime() {
  local column
  column=$(head -n 1 "$1" | tr , '\n' | grep -nx runtime_ms | cut -d: -f1)
  cut -d, -f"$column" --complement "$1"
}

# Folders: nested ones made for outputs, manifest and summary; none for a set refused.
"$BATCH" --seed 3 --count 2 --set NumberOfNodes=50 -q -o 'a/b/c/net-{i}.sch' \
  --manifest m/n/set.csv --summary s/sum.csv > /dev/null 2> err.txt
expect_code 0 $? "nested folders: $(cat err.txt)"
for file in a/b/c/net-1.sch a/b/c/net-2.sch m/n/set.csv s/sum.csv; do
  [ -s "$file" ] || fail "$file was not written"
done
# A folder named by a clock seed is made once the seed is known.
"$BATCH" --count 2 --set NumberOfNodes=50 -q -o 'c/s{seed}/net.sch' --manifest c.csv > /dev/null
[ "$(ls c/s*/net.sch | wc -l)" = 2 ] || fail "folders named by clock seeds: $(ls -R c)"
echo regular > plain
as_user=()
if [ "$(id -u)" = 0 ]; then  # root may write anywhere: the refusal is checked as nobody
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 777 "$WORK"
fi
mkdir locked && chmod 555 locked
while IFS='|' read -r what args code message; do
  # shellcheck disable=SC2086  # the arguments are words
  "${as_user[@]}" "$BATCH" --seed 3 --count 2 --set NumberOfNodes=50 -q $args > out.txt 2> err.txt
  expect_code "$code" $? "$what"
  grep -qF -- "$message" err.txt || fail "$what: $(cat err.txt)"
  [ -s out.txt ] && fail "$what: a network was made"
  for folder in new locked/new; do [ -e "$folder" ] && fail "$what: $folder was made"; done
done << 'EOF'
a file where a folder should be|-o new/x-{i}.sch -o plain/sub/x-{i}.sch|1|cannot write "plain/sub/x-1.sch": "plain" is a file, not a folder; nothing written
a file as the manifest's folder|-o new/x-{i}.sch --manifest plain/m.csv|1|cannot write the manifest "plain/m.csv": "plain" is a file, not a folder
a parent that takes no folder|--manifest new/m.csv -o locked/new/x-{i}.sch|1|cannot write "locked/new/x-1.sch": cannot make the folder "locked/new": Permission denied; nothing written
names that clash|-o new/x.sch -o ./new/x.sch|2|are the same file
EOF
chmod 755 locked

# A resumed manifest of another set refuses the set before its folders are made.
"$BATCH" --seed 3 --count 2 --set NumberOfNodes=50 -q -o 'r/x-{i}.sch' --manifest r.csv > /dev/null
"$BATCH" --seed 4 --count 2 --set NumberOfNodes=50 -q -o 'r2/x-{i}.sch' --manifest r.csv \
  --resume > /dev/null 2> err.txt
expect_code 2 $? "resume of another set"
[ -e r2 ] && fail "the folder of a refused resumption was made"

# Merge: three shards give the manifest and summary of one process.
set_options=(--set NumberOfNodes=40,60 --set RelationsPerNode=2 --set Resources=2 --count 3
  --seed 11 -o 'out/n-{i}.sch')
for k in 1 2 3; do
  "$BATCH" "${set_options[@]}" -q --shard "$k/3" --manifest "out/s-$k.csv" > /dev/null ||
    fail "shard $k"
done
"$BATCH" "${set_options[@]}" -q --manifest one.csv --summary one-summary.csv > /dev/null
"$BATCH" "${set_options[@]}" --merge merged/set.csv out/s-{1..3}.csv \
  --summary merged/summary.csv 2> err.txt
expect_code 0 $? "merge: $(cat err.txt)"
cmp -s <(but_runtime one.csv) <(but_runtime merged/set.csv) ||
  fail "the merged manifest differs from one process's"
cmp -s one-summary.csv merged/summary.csv || fail "the merged summary differs from one process's"

# Refusals: exit 2, the reason named, and the previous OUT.csv as it was.
"$BATCH" "${set_options[@]}" -q --shard 2/2 --manifest out/old-2.csv > /dev/null
other_options=("${set_options[@]/#11/12}")  # --seed 12
"$BATCH" "${other_options[@]}" -q --shard 3/3 --manifest out/other-3.csv > /dev/null
echo previous > kept.csv
while IFS='|' read -r what shards message; do
  # shellcheck disable=SC2086  # the shards are words
  "$BATCH" "${set_options[@]}" --merge kept.csv $shards --summary kept-summary.csv 2> err.txt
  expect_code 2 $? "merge of $what"
  grep -qF -- "$message" err.txt || fail "merge of $what: $(cat err.txt)"
  [ "$(cat kept.csv)" = previous ] || fail "merge of $what changed OUT.csv"
  [ -e kept-summary.csv ] && fail "merge of $what wrote a summary"
done << 'EOF'
a missing shard|out/s-1.csv out/s-3.csv|2 of the set's 6 instances missing: 2, 5; nothing written
a leftover shard|out/s-1.csv out/s-2.csv out/s-3.csv out/old-2.csv|instances doubled: 2 (in "out/s-2.csv", "out/old-2.csv"); 4 (in "out/s-1.csv", "out/old-2.csv"); 6 (in "out/s-3.csv", "out/old-2.csv")
a shard given twice|out/s-1.csv out/s-2.csv out/s-2.csv out/s-3.csv|instances doubled: 2 (in "out/s-2.csv", "out/s-2.csv")
a file that is no manifest|out/s-1.csv out/s-2.csv one-summary.csv|"one-summary.csv" is not a manifest of veskgen-batch
two sets|out/s-1.csv out/s-2.csv out/other-3.csv|"out/other-3.csv" is a manifest of another set: instance 3: seed is "14", not "13"
a shard that is OUT|kept.csv out/s-1.csv|output "kept.csv" is the shard "kept.csv"
EOF
"$BATCH" "${set_options[@]}" --count 2 --merge x.csv out/s-1.csv > /dev/null 2>&1
expect_code 2 $? "--count twice"
"$BATCH" "${set_options[@]}" --shard 1/2 --merge x.csv out/s-1.csv > /dev/null 2> err.txt
expect_code 2 $? "--merge with --shard"
grep -qF -- "--merge takes the set's options" err.txt || fail "merge with --shard: $(cat err.txt)"

# Threads: one thread, one CPU of the affinity mask, or all of them make the same bytes (a set
# small enough to be made two instances at a time where two CPUs are there).
threads_set=(--set NumberOfNodes=3000 --set RelationsPerNode=3 --count 4 --seed 7 -q)
"$BATCH" "${threads_set[@]}" -o 't-all/n-{i}.Vesk' -o 't-all/n-{i}.sch' \
  --manifest t-all/set.csv > /dev/null
"$BATCH" "${threads_set[@]}" --threads 1 -o 't-1/n-{i}.Vesk' -o 't-1/n-{i}.sch' \
  --manifest t-1/set.csv > /dev/null
taskset -c 0 "$BATCH" "${threads_set[@]}" -o 't-cpu0/n-{i}.Vesk' -o 't-cpu0/n-{i}.sch' \
  --manifest t-cpu0/set.csv > /dev/null
for run in t-1 t-cpu0; do
  for file in t-all/n-*; do
    cmp -s "$file" "$run/${file#t-all/}" || fail "$run: ${file#t-all/} differs"
  done
  cmp -s <(but_runtime t-all/set.csv | sed 's/t-all/RUN/g') \
    <(but_runtime "$run/set.csv" | sed "s/$run/RUN/g") || fail "$run: the manifest differs"
done
"$BATCH" --threads 0 > /dev/null 2> err.txt
expect_code 2 $? "--threads 0"
grep -qF -- "--threads needs an integer from 1" err.txt || fail "--threads 0: $(cat err.txt)"

finish "cluster tests"
