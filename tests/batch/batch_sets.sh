#!/usr/bin/env bash
# veskgen-batch making sets of instances: --set grids and their numbering, seeds and names,
# the manifest (its rows regenerate their networks), shards that together make the whole set,
# the .sch files read back by a reader of their own, and every bad value refused.
# $1: the veskgen-batch binary.
set -u
# The loops at the ends of pipelines run in this shell, so that their failures count.
shopt -s lastpipe
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
start_scratch "$1" sets
# Reads a checking function's output: its FAIL lines count as failures here, and the number
# of lines saying word must be expected.
collect() {  # expected, word, what
  local out line
  out=$(cat)
  grep '^FAIL: ' <<< "$out" | while IFS= read -r line; do fail "${line#FAIL: }"; done
  [ "$(grep -c "^$2\$" <<< "$out")" = "$1" ] || fail "$3: $(grep -c "^$2\$" <<< "$out") of $1"
}
# The lines that carry the run time or the writer's stamp differ from run to run.
stable() { grep -a -v -e '^Runtime: ' -e '^{ Created by: ' -e '^{ Output Complete: ' "$1"; }

# column NAME FILE.csv: the values of one manifest column, one per row (no field of these
# manifests needs quotes).
column() {
  awk -F, -v name="$1" '{ sub(/\r$/, "") }
    NR == 1 { for (k = 1; k <= NF; ++k) if ($k == name) c = k; next }
    { print $c }' "$2"
}
# Rows without the run time, which differs from run to run.
rows_without_runtime() {
  awk -F, 'NR == 1 { for (k = 1; k <= NF; ++k) if ($k == "runtime_ms") c = k }
    { $c = ""; print }' OFS=, "$1"
}

# A reader of the .sch layout written from its description, not from the writer: "N 0 0 0";
# for j = 0..N+1 "j 1 s succ_1..succ_s [lag_1]..[lag_s]"; for j = 0..N+1 "j 1 d"; one empty
# resource line. Prints "arcs A durations D end E", with E the earliest start of N+1 under
# S_succ >= S_j + lag (S_0 = 0), or "cycle" for a positive cycle; "bad ..." on any fault.
read_sch() {
  if grep -q $'\r' "$1"; then echo "bad CR"; return; fi
  awk '
    function bad(what) { print "bad " what " at line " NR; failed = 1; exit }
    NR == 1 { if (NF != 4 || $2 != "0" || $3 != "0" || $4 != "0") bad("header"); n = $1; next }
    NR <= n + 3 {
      j = NR - 2; s = $3
      if ($1 != j || $2 != "1" || NF != 3 + 2 * s) bad("precedence line")
      for (k = 1; k <= s; ++k) {
        lag = $(3 + s + k)
        if (lag !~ /^\[-?[0-9]+\]$/ || $(3 + k) !~ /^[0-9]+$/ || $(3 + k) > n + 1) bad("successor")
        ++m; from[m] = j; to[m] = $(3 + k); w[m] = substr(lag, 2, length(lag) - 2)
        if (j == 0 && w[m] != 0) bad("lag from the start")
        if (j >= 1 && j <= n && k == s && $(3 + k) != n + 1) bad("last successor is not the end")
      }
      if (j == 0 && s != n) bad("start without every activity")
      if (j == n + 1 && s != 0) bad("successors of the end")
      next
    }
    NR <= 2 * n + 5 {
      j = NR - n - 4
      if (NF != 3 || $1 != j || $2 != "1" || $3 !~ /^-?[0-9]+$/) bad("duration line")
      d[j] = $3; total += $3
      if ((j == 0 || j == n + 1) && $3 != 0) bad("duration of a dummy")
      next
    }
    NR == 2 * n + 6 { if ($0 != "") bad("resource line"); next }
    { bad("extra line") }
    END {
      if (failed) exit
      if (NR != 2 * n + 6) { print "bad line count " NR; exit }
      # Each real activity lags its duration to the end.
      for (a = 1; a <= m; ++a) if (to[a] == n + 1 && w[a] != d[from[a]]) { print "bad end lag"; exit }
      es[0] = 0
      for (round = 0; round <= n + 2; ++round) {
        changed = 0
        for (a = 1; a <= m; ++a) {
          if (!(from[a] in es)) continue
          v = es[from[a]] + w[a]
          if (!(to[a] in es) || v > es[to[a]]) { es[to[a]] = v; changed = 1 }
        }
        if (!changed) break
      }
      printf "arcs %d durations %d ", m, total
      if (changed) print "cycle"; else print "end " es[n + 1]
    }' "$1"
}

# Every .sch named in a manifest reads back with the run's relations plus the arcs from the
# start and to the end; its earliest end is project_end, or a positive loop is a cycle.
check_sch_files() {  # manifest
  local i n rel loop end maxEarly files f verdict
  paste -d' ' <(column instance "$1") <(column nodes "$1") <(column relations "$1") \
    <(column positive_loop_suspected "$1") <(column project_end "$1") <(column max_early "$1") \
    <(column files "$1") |
    while read -r i n rel loop end maxEarly files; do
      for f in ${files//;/ }; do
        [ "${f##*.}" = sch ] || continue
        verdict=$(read_sch "$f")
        case "$verdict" in
          "arcs $((rel + 2 * n)) durations "*) ;;
          *) fail "$f (instance $i, $n nodes, $rel relations): $verdict" ;;
        esac
        if [ "$maxEarly" -gt 0 ]; then
          [ "${verdict##* end }" = "$end" ] || fail "$f: earliest end $verdict, project_end $end"
        elif [ "$loop" = true ]; then
          [ "${verdict##* }" = cycle ] || fail "$f: a positive loop read back as $verdict"
        fi
        echo checked
      done
    done
}

# Regenerates the instance of every row with --set for each settings key, --seed and
# --new-weights, and compares its files: network files byte for byte, reports without their
# time and stamp lines.
regenerate_rows() {  # manifest folder
  local header row keys args files f k outputs
  header=$(head -1 "$1" | tr -d '\r')
  IFS=, read -r -a keys <<< "$header"
  tail -n +2 "$1" | tr -d '\r' | while IFS=, read -r -a row; do
    args=()
    for k in "${!keys[@]}"; do
      # The settings and set keys start with a capital letter; RelationsPerNode, when given,
      # is already in NumberOfEdges.
      case ${keys[$k]} in
        RelationsPerNode) ;;
        [A-Z]*) [ -n "${row[$k]}" ] && args+=(--set "${keys[$k]}=${row[$k]}") ;;
        seed) args+=(--seed "${row[$k]}") ;;
        files) files=${row[$k]} ;;
      esac
    done
    for k in "${!keys[@]}"; do
      [ "${keys[$k]}" = new_weight_sets ] && args+=(--new-weights "${row[$k]}")
    done
    # 18 settings, the set keys written when off (all but RelationsPerNode and the empty
    # ranges DurationMin/Max and LagMin/Max), --seed and --new-weights.
    [ "${#args[@]}" = $((2 * (18 + 12 + 2))) ] || fail "row ${row[0]}: ${#args[@]} arguments"
    outputs=()
    for f in ${files//;/ }; do outputs+=(-o "$2/again-${#outputs[@]}.${f##*.}"); done
    "$BATCH" "${args[@]}" -q "${outputs[@]}" > /dev/null || fail "row ${row[0]}: regeneration failed"
    k=1
    for f in ${files//;/ }; do
      case "${f##*.}" in
        Vesk | VeskX | sch) cmp -s "$f" "${outputs[$k]}" || fail "row ${row[0]}: $f not regenerated" ;;
        *) cmp -s <(stable "$f") <(stable "${outputs[$k]}") || fail "row ${row[0]}: $f not regenerated" ;;
      esac
      k=$((k + 2))
      echo regenerated
    done
  done
}

crlf "{ Test Settings }" "NumberOfEdges=250; RangeOfWeight=20" \
  "DistributionP1=30; DistributionP2=70" "{ Test Report }" > a.VeskS
grid=(a.VeskS --set NumberOfNodes=100,150 --set DistributionType=Normal,Beta --count 3 --seed 40
  --new-weights 1 -q -o 'A/n{i}-c{cell}-r{rep}-s{seed}.Vesk' -o 'A/{i}.sch' -o 'A/{i}.VeskTXT'
  --manifest A/m.csv)

# A 2 x 2 grid with 3 replicates: 12 networks, 12 rows; cells in nested-loop order with the
# first --set slowest; instance i = (cell - 1) * 3 + replicate with seed 40 + i - 1.
mkdir A
"$BATCH" "${grid[@]}" > A/out.txt
expect_code 0 $? "2 x 2 grid"
[ "$(wc -l < A/out.txt)" = 48 ] || fail "grid printed $(wc -l < A/out.txt) report lines"
[ "$(head -1 A/m.csv)" = $'instance,cell,replicate,seed,GTMSchemeFeatures,UpperTriangleCoding,NoNegativeWeights,ConnectedForSure,SingleCriticalPath,KeepRandomSeed,RandomSeed,Trunk[%],CutUp,NoMix[%],DistributionType,DistributionP1,DistributionP2,NumberOfNodes,NumberOfEdges,RateOfNegative,RangeOfWeight,Tightening..[%],Resources,ResourceFactor,ResourceStrength,DemandMin,DemandMax,RelationsPerNode,CycleShare,CycleSize,CycleTightness,CycleMaxLags,ResourceUse,DurationMin,DurationMax,FinishStartShare,ZeroLagShare,LagMin,LagMax,new_weight_sets,rejected,nodes,relations,negative,zero,bandits,positive_loop_suspected,spanning,closing,sources,sinks,max_early,project_end,runtime_ms,levels,cnc,os,os_halfwidth,nc,i2_sp,i3_ad,i4_sa,i5_la,i6_tf,cycle_components,largest_cycle_component,nodes_in_cycles,positive_cycle,resource_factor_made,capacities,resource_constrainedness,resource_utilization,resource_conflict,duration_min,duration_max,duration_mean,zero_lag_share,positive_lag_share,maximum_lag_share,finish_start_share,end_over_duration,demand_min,demand_max,resource_strength_made,files,generator\r' ] ||
  fail "manifest header: $(head -1 A/m.csv)"
[ "$(wc -l < A/m.csv)" = 13 ] || fail "manifest of $(wc -l < A/m.csv) lines"
[ "$(grep -c $'\r$' A/m.csv)" = 13 ] || fail "manifest rows do not end in CR LF"
expected=""
for i in $(seq 1 12); do
  cell=$(((i - 1) / 3 + 1)) rep=$(((i - 1) % 3 + 1)) seed=$((40 + i - 1))
  nodes=$([ $cell -le 2 ] && echo 100 || echo 150)
  kind=$([ $((cell % 2)) = 1 ] && echo Normal || echo Beta)
  expected+="$i $cell $rep $seed $seed true $nodes $kind 30 250 1 A/n$i-c$cell-r$rep-s$seed.Vesk;A/$i.sch;A/$i.VeskTXT"$'\n'
done
got=$(paste -d' ' <(column instance A/m.csv) <(column cell A/m.csv) <(column replicate A/m.csv) \
  <(column seed A/m.csv) <(column RandomSeed A/m.csv) <(column KeepRandomSeed A/m.csv) \
  <(column NumberOfNodes A/m.csv) <(column DistributionType A/m.csv) \
  <(column DistributionP1 A/m.csv) <(column NumberOfEdges A/m.csv) \
  <(column new_weight_sets A/m.csv) <(column files A/m.csv))
[ "$got" = "${expected%$'\n'}" ] || fail "grid rows:"$'\n'"$got"
for f in $(column files A/m.csv | tr ';' ' '); do [ -s "$f" ] || fail "$f not written"; done
[ "$(ls A | wc -l)" = $((36 + 2)) ] || fail "the grid wrote $(ls A | wc -l) files"
column nodes A/m.csv | paste -d' ' - <(column NumberOfNodes A/m.csv) | while read -r a b; do
  [ "$a" = "$b" ] || fail "a network of $a nodes in a cell of $b"
done
grep -q 'DistributionType=Beta; DistributionP1=30; DistributionP2=70' A/12.VeskTXT ||
  fail "the cell's distribution is not in its report"
cmp -s A/n1-c1-r1-s40.Vesk A/n4-c2-r1-s43.Vesk && fail "two cells made the same network"

# Three lists of two, three and two values: twelve cells, the last list fastest.
"$BATCH" --set NumberOfNodes=100,110 --set RangeOfWeight=1,2,3 --set CutUp=0,1 --seed 1 -q \
  --manifest A/three.csv > /dev/null
expect_code 0 $? "three lists"
expected=""
for nodes in 100 110; do
  for range in 1 2 3; do
    for cut in 0 1; do expected+="$nodes $range $cut "; done
  done
done
got=$(paste -d' ' <(column NumberOfNodes A/three.csv) <(column RangeOfWeight A/three.csv) \
  <(column CutUp A/three.csv) | paste -sd' ')
[ "$got " = "$expected" ] || fail "three lists: $got"
[ "$(column cell A/three.csv | paste -sd' ')" = "$(seq -s' ' 1 12)" ] || fail "three lists: cells"

# Regeneration from the rows, and the .sch files read back.
regenerate_rows A/m.csv A | collect 36 regenerated "grid files regenerated"
check_sch_files A/m.csv | collect 12 checked "grid .sch files read"

# Three shards, each in its own folder, make the same files and rows as the whole set.
for s in 1 2 3; do
  mkdir -p "S$s/A"
  (cd "S$s" && "$BATCH" ../"${grid[0]}" "${grid[@]:1}" --shard "$s/3" > out.txt)
  expect_code 0 $? "shard $s/3"
  column instance "S$s/A/m.csv" | while read -r i; do
    [ $(((i - 1) % 3 + 1)) = "$s" ] || fail "shard $s/3 made instance $i"
  done
done
paste -d' ' <(column instance A/m.csv) <(column files A/m.csv) | while read -r i files; do
  s=$(((i - 1) % 3 + 1))
  for f in ${files//;/ }; do
    case "$f" in
      *.VeskTXT) cmp -s <(stable "$f") <(stable "S$s/$f") || fail "shard $s: $f differs" ;;
      *) cmp -s "$f" "S$s/$f" || fail "shard $s: $f differs" ;;
    esac
  done
done
[ "$(find S1/A S2/A S3/A -type f ! -name m.csv | wc -l)" = 36 ] ||
  fail "the shards wrote $(find S1/A S2/A S3/A -type f ! -name m.csv | wc -l) files"
merged=$( (head -1 A/m.csv; for s in 1 2 3; do tail -n +2 "S$s/A/m.csv"; done | sort -t, -k1,1n) |
  rows_without_runtime /dev/stdin)
[ "$merged" = "$(rows_without_runtime A/m.csv)" ] || fail "merged shard manifests differ from the set's"

# One instance a process, made by one thread, against the set made two at a time by one process:
# the same files, rows and report lines.
mkdir -p One/A
for s in $(seq 1 12); do
  (cd One && "$BATCH" ../"${grid[0]}" "${grid[@]:1:${#grid[@]}-3}" --shard "$s/12" \
    --manifest "A/m$s.csv" >> out.txt)
  expect_code 0 $? "shard $s/12"
done
for f in $(column files A/m.csv | tr ';' ' '); do
  case "$f" in
    *.VeskTXT) cmp -s <(stable "$f") <(stable "One/$f") || fail "one at a time: $f differs" ;;
    *) cmp -s "$f" "One/$f" || fail "one at a time: $f differs" ;;
  esac
done
merged=$( (head -1 A/m.csv; for s in $(seq 1 12); do tail -n +2 "One/A/m$s.csv"; done) |
  rows_without_runtime /dev/stdin)
[ "$merged" = "$(rows_without_runtime A/m.csv)" ] || fail "rows made one at a time differ"
cmp -s <(stable One/out.txt) <(stable A/out.txt) || fail "report lines made one at a time differ"

# Clock seeds, the settings cascade and a run that makes fewer relations than asked: the row
# holds the clock seed, the settings as the window leaves them, and the relations asked for.
mkdir B
"$BATCH" --set ConnectedForSure=true,false --set NumberOfNodes=100 --set NumberOfEdges=5000 \
  -q -o 'B/{cell}.Vesk' -o 'B/{cell}.sch' --manifest B/m.csv > /dev/null
expect_code 0 $? "clock-seeded set"
[ "$(column ConnectedForSure B/m.csv | paste -sd' ')" = "true false" ] || fail "B: ConnectedForSure"
[ "$(column SingleCriticalPath B/m.csv | paste -sd' ')" = "true false" ] ||
  fail "B: Connected For Sure off left Single Critical Path on"
[ "$(column KeepRandomSeed B/m.csv | paste -sd' ')" = "false false" ] || fail "B: KeepRandomSeed"
[ "$(column seed B/m.csv | paste -sd' ')" = "$(column RandomSeed B/m.csv | paste -sd' ')" ] ||
  fail "B: RandomSeed is not the seed used"
[ "$(column NumberOfEdges B/m.csv | paste -sd' ')" = "5000 5000" ] || fail "B: NumberOfEdges"
column relations B/m.csv | while read -r r; do [ "$r" -lt 5000 ] || fail "B: $r relations"; done
regenerate_rows B/m.csv B | collect 4 regenerated "clock-seeded files regenerated"
check_sch_files B/m.csv | collect 2 checked "clock-seeded .sch files read"

# Dense networks with positive loops: their .sch files hold a positive cycle.
mkdir L
"$BATCH" --set NumberOfNodes=100 --set NumberOfEdges=5000 --seed 5 --count 3 -q \
  -o 'L/{i}.sch' --manifest L/m.csv > /dev/null
expect_code 0 $? "dense set"
[ "$(column positive_loop_suspected L/m.csv | paste -sd' ')" = "true true true" ] ||
  fail "the dense set has no positive loops to read back"
check_sch_files L/m.csv | collect 3 checked "dense .sch files read"

# Names: without a placeholder the seed goes before the extension as --count does; one
# network keeps its name.
mkdir N
"$BATCH" --set NumberOfNodes=100,120 --seed 7 -q -o N/plain.Vesk -o N/one.sch > /dev/null
expect_code 0 $? "names without placeholders"
[ -s N/plain-7.Vesk ] && [ -s N/plain-8.Vesk ] && [ -s N/one-7.sch ] && [ -s N/one-8.sch ] ||
  fail "names without placeholders: $(ls N)"
"$BATCH" --set NumberOfNodes=100 --seed 7 -q -o N/single.sch > /dev/null
[ -s N/single.sch ] || fail "a set of one network renamed its file: $(ls N)"

# A row appears only once its instance's files are complete: an export refused leaves its
# instance out (exit 1); an interrupt while writing leaves no row, and a manifest that was not
# there before is not there after.
mkdir R
"$BATCH" --set NumberOfNodes=100,2001 --seed 1 -q -o 'R/{i}.Vesk' -o 'R/{i}.MFW' \
  --manifest R/m.csv > /dev/null 2>&1
expect_code 1 $? "MFW refused in a set"
[ "$(column instance R/m.csv | paste -sd' ')" = 1 ] || fail "rows after a refusal: $(cat R/m.csv)"
VESKGEN_BATCH_TEST_INTERRUPT=writing "$BATCH" --set NumberOfNodes=100,120 --seed 1 -q \
  -o 'R/w{i}.Vesk' -o 'R/w{i}.sch' --manifest R/w.csv > /dev/null 2>&1
expect_code 130 $? "interrupt while writing"
[ ! -e R/w.csv ] || fail "an interrupted instance got a row: $(cat R/w.csv)"
# Ctrl+C during the second, large instance: the first row stays, whole, and nothing more.
set -m  # job control: a script's background job would ignore SIGINT
"$BATCH" --set NumberOfNodes=100,2000000 --seed 1 -q -o 'R/c{i}.Vesk' --manifest R/c.csv \
  > /dev/null 2>&1 &
pid=$!
set +m
for _ in $(seq 1 600); do
  [ -f R/c.csv ] && [ "$(wc -l < R/c.csv)" -ge 2 ] && break
  sleep 0.1
done
# The manifest renamed into place at its first row is still locked by the set that wrote it.
"$BATCH" --seed 9 -q -o R/other.Vesk --manifest R/c.csv > /dev/null 2> err.txt
expect_code 2 $? "a second process on a manifest in use"
grep -qF 'manifest "R/c.csv" is in use by another process' err.txt || fail "lock: $(cat err.txt)"
[ -e R/other.Vesk ] && fail "a second process on a manifest in use made its network"
kill -INT $pid
wait $pid
expect_code 130 $? "Ctrl+C in a set"
[ "$(wc -l < R/c.csv)" = 2 ] && [ "$(tail -c 2 R/c.csv | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
  fail "after Ctrl+C the manifest holds: $(cat R/c.csv)"
[ -s R/c1.Vesk ] && [ ! -e R/c2.Vesk ] || fail "after Ctrl+C: $(ls R)"

# A field that holds a comma or a quote is quoted, its quotes doubled.
"$BATCH" --set NumberOfNodes=100 --seed 1 -q -o 'R/q,"x".sch' -o R/plain.Vesk \
  --manifest R/q.csv > /dev/null
expect_code 0 $? "quoted file names"
case "$(tail -1 R/q.csv)" in
  *',"R/q,""x"".sch;R/plain.Vesk",veskgen-batch '*$'\r') ;;
  *) fail "quoted field: $(tail -1 R/q.csv)" ;;
esac

# The manifest cannot be written: exit 1 before anything is made.
"$BATCH" --seed 1 -q -o R/never.Vesk --manifest R/plain.Vesk/m.csv > /dev/null 2> err.txt
expect_code 1 $? "manifest in a folder that is a file"
grep -qF '"R/plain.Vesk/m.csv": "R/plain.Vesk" is a file, not a folder' err.txt ||
  fail "manifest error: $(cat err.txt)"
"$BATCH" --seed 1 -q -o R/never.Vesk --manifest /dev/full > /dev/null 2> err.txt
expect_code 1 $? "manifest on a full device"
grep -qF 'No space left on device' err.txt || fail "manifest error: $(cat err.txt)"
[ -e R/never.Vesk ] && fail "a set without its manifest was made"

# On a terminal the progress line names the instance.
if script -qec "true" /dev/null > /dev/null 2>&1; then
  script -qec "'$BATCH' --set NumberOfNodes=2000000,100 --seed 1" /dev/null > tty.txt 2>&1
  grep -q "instance 1 of 2" tty.txt || fail "no \"instance 1 of 2\" on the terminal"
fi

# Every bad value: a clear message and exit 2, nothing made.
mkdir U && cd U
while IFS='|' read -r message args; do
  # shellcheck disable=SC2086
  eval "\"\$BATCH\" $args" > out.txt 2> err.txt
  expect_code 2 $? "$args"
  grep -qF -- "$message" err.txt || fail "$args: $(head -1 err.txt)"
  [ -z "$(ls | grep -v -e out.txt -e err.txt)" ] || fail "$args made files: $(ls)"
done <<'CASES'
NumberOfNodes: "1" is not accepted; NumberOfNodes takes an integer from 2 to 2000000|--set NumberOfNodes=100,1
Tightening..[%]: "0" is not accepted; Tightening..[%] takes an integer from 1 to 1000|--set 'Tightening..[%]=0'
KeepRandomSeed: "TRUE" is not accepted; KeepRandomSeed takes true or false|--set KeepRandomSeed=TRUE
takes Constant, Normal, Fuzzy or Beta|--set DistributionType=Gauss
RandomSeed: "2147483648" is not accepted; RandomSeed takes an integer of 32 bits|--set RandomSeed=2147483648
NumberOfNodes: "" is not accepted|--set NumberOfNodes=100,,200
NumberOfNodes: "" is not accepted|--set NumberOfNodes=100,
unknown settings key "Nodes"; the keys are GTMSchemeFeatures, UpperTriangleCoding|--set Nodes=100
NoMix[%], DistributionType, DistributionP1, DistributionP2, NumberOfNodes, NumberOfEdges, RateOfNegative, RangeOfWeight, Tightening..[%]|--set Dict.SS=KK
--set needs KEY=VALUE|--set NumberOfNodes
--set needs KEY=VALUE|--set
--set NumberOfNodes given twice|--set NumberOfNodes=100 --set NumberOfNodes=200
the set has more than 2147483647 instances|--set NumberOfNodes=100,200 --count 2000000000
--shard needs I/N with 1 <= I <= N|--shard 0/3
--shard needs I/N with 1 <= I <= N|--shard 4/3
--shard needs I/N with 1 <= I <= N|--shard 1/0
--shard needs I/N with 1 <= I <= N|--shard 2
--shard needs I/N with 1 <= I <= N|--shard 1/3/
--shard needs I/N with 1 <= I <= N|--shard +1/3
--shard needs I|--shard
--manifest needs a file name|--manifest
--manifest needs a file name|--manifest ''
-o names may not hold ";"|--manifest m.csv -o 'a;b.Vesk'
instances 1 and 4 would both write "n-1.Vesk"|--set NumberOfNodes=100,200 --count 3 --seed 1 -o 'n-{rep}.Vesk'
instances 1 and 2 would both write "n-1.Vesk"|--set NumberOfNodes=100,200 --seed 1 -o 'n-{rep}.Vesk'
instances 1 and 3 would both write "k-5.Vesk"|--set NumberOfNodes=100,200 --set KeepRandomSeed=true --set RandomSeed=5 --count 2 -o k.Vesk
instances 1 and 2 would both write "k-1.sch"|--set NumberOfNodes=100,200 --count 2 --seed 1 -o 'k-{cell}.sch'
CASES
cd ..

# --resume: a set stopped after its first file, resumed, and then resumed again after a file
# and a row were lost, ends with the files and rows of a run never stopped (runtime aside);
# the instances kept are not made again.
resumed=(--set NumberOfNodes=100,150 --count 2 --seed 3 -q -o 'Z/{i}.Vesk' -o 'Z/{i}.VeskTXT'
  --manifest Z/m.csv)
mkdir Z
"$BATCH" "${resumed[@]}" > /dev/null
mv Z Z-whole && mkdir Z
VESKGEN_BATCH_TEST_INTERRUPT=writing "$BATCH" "${resumed[@]}" > /dev/null 2>&1
expect_code 130 $? "the set to resume"
"$BATCH" "${resumed[@]}" --resume > /dev/null; expect_code 0 $? "resumed"
rm Z/3.VeskTXT && sed -i 5d Z/m.csv  # instance 3 loses a file, 4 its row
kept=$(stat -c %i Z/1.Vesk Z/2.Vesk)
"$BATCH" "${resumed[@]}" --resume > out.txt; expect_code 0 $? "resumed again"
[ "$(wc -l < out.txt)" = 8 ] || fail "a resumed set made $(($(wc -l < out.txt) / 4)) networks, not 2"
[ "$(stat -c %i Z/1.Vesk Z/2.Vesk)" = "$kept" ] || fail "a resumed set made kept instances again"
for f in Z-whole/*.Vesk Z-whole/*.VeskTXT; do
  cmp -s <(stable "$f") <(stable "Z/${f#Z-whole/}") || fail "resumed: $f differs"
done
cmp -s <(rows_without_runtime Z-whole/m.csv) <(rows_without_runtime Z/m.csv) ||
  fail "resumed rows differ: $(diff <(rows_without_runtime Z-whole/m.csv) <(rows_without_runtime Z/m.csv))"
"$BATCH" "${resumed[@]}" --shard 2/2 --resume > /dev/null 2> err.txt
expect_code 2 $? "resuming with another shard"
grep -qF '"Z/m.csv" is the manifest of another set: instance 1: not made by shard 2/2' err.txt ||
  fail "shard resumed: $(cat err.txt)"

finish "set checks"
