#!/usr/bin/env bash
# veskgen-batch sets for experiments: instances picked by --require (and what becomes of an
# instance that finds none), candidate seeds the same with and without shards, the measure
# and resource columns, --describe agreeing with the manifest, resources that leave the
# network part of a .sch alone, RelationsPerNode, cycle structures, and the per-cell summary.
# $1: the veskgen-batch binary.
set -u
shopt -s lastpipe
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
start_scratch "$1" set-features

# column NAME FILE.csv: the values of one column, one per row (no field here needs quotes).
column() {
  awk -F, -v name="$1" '{ sub(/\r$/, "") }
    NR == 1 { for (k = 1; k <= NF; ++k) if ($k == name) c = k; next }
    { print $c }' "$2"
}
# The named columns of every row, blank-separated, from a CSV with a header.
columns() {  # file name...
  local file=$1
  shift
  awk -F, -v names="$*" '{ sub(/\r$/, "") }
    NR == 1 { n = split(names, want, " "); for (k = 1; k <= NF; ++k) at[$k] = k; next }
    { line = ""; for (k = 1; k <= n; ++k) line = line (k > 1 ? " " : "") $(at[want[k]]); print line }' \
    "$file"
}
rows_without_runtime() {
  awk -F, 'NR == 1 { for (k = 1; k <= NF; ++k) if ($k == "runtime_ms") c = k }
    { $c = ""; print }' OFS=, "$1"
}
MEASURES=(nodes relations project_end levels cnc os os_halfwidth nc i2_sp i3_ad i4_sa i5_la i6_tf cycle_components
  largest_cycle_component nodes_in_cycles positive_cycle)
RESOURCE_FIGURES=(capacities resource_constrainedness resource_utilization resource_conflict)
SHAPE_FIGURES=(resource_factor_made duration_min duration_max duration_mean zero_lag_share
  positive_lag_share maximum_lag_share finish_start_share end_over_duration demand_min demand_max
  resource_strength_made)

# The manifest's columns, in order.
"$BATCH" --seed 1 -q --manifest h.csv > /dev/null
expect_code 0 $? "one instance with a manifest"
[ "$(head -1 h.csv | tr -d '\r')" = "instance,cell,replicate,seed,GTMSchemeFeatures,UpperTriangleCoding,NoNegativeWeights,ConnectedForSure,SingleCriticalPath,KeepRandomSeed,RandomSeed,Trunk[%],CutUp,NoMix[%],DistributionType,DistributionP1,DistributionP2,NumberOfNodes,NumberOfEdges,RateOfNegative,RangeOfWeight,Tightening..[%],Resources,ResourceFactor,ResourceStrength,DemandMin,DemandMax,RelationsPerNode,CycleShare,CycleSize,CycleTightness,CycleMaxLags,ResourceUse,DurationMin,DurationMax,FinishStartShare,ZeroLagShare,LagMin,LagMax,new_weight_sets,rejected,nodes,relations,negative,zero,bandits,positive_loop_suspected,spanning,closing,sources,sinks,max_early,project_end,runtime_ms,levels,cnc,os,os_halfwidth,nc,i2_sp,i3_ad,i4_sa,i5_la,i6_tf,cycle_components,largest_cycle_component,nodes_in_cycles,positive_cycle,resource_factor_made,capacities,resource_constrainedness,resource_utilization,resource_conflict,duration_min,duration_max,duration_mean,zero_lag_share,positive_lag_share,maximum_lag_share,finish_start_share,end_over_duration,demand_min,demand_max,resource_strength_made,files,generator" ] ||
  fail "manifest header: $(head -1 h.csv)"

# Tight networks with many maximum-type relations: most have a positive cycle. --require keeps
# only those without; each kept seed is candidate `rejected` of its instance,
# S + (i - 1) + rejected x n.
tight_settings=(--set NumberOfNodes=100 --set NumberOfEdges=300 --set RateOfNegative=20
  --set 'Tightening..[%]=1')
tight=("${tight_settings[@]}" --count 6 --seed 300 -q)
mkdir T
"$BATCH" "${tight[@]}" --manifest T/all.csv > /dev/null
expect_code 0 $? "tight set"
[ "$(column positive_cycle T/all.csv | grep -c true)" -ge 2 ] ||
  fail "the tight set has too few positive cycles to pick from: $(column positive_cycle T/all.csv | paste -sd' ')"
"$BATCH" "${tight[@]}" --require 'positive_cycle = false' --tries 50 -o 'T/{i}.sch' \
  --manifest T/m.csv --summary T/s.csv > /dev/null
expect_code 0 $? "tight set with --require"
[ "$(column instance T/m.csv | paste -sd' ')" = "1 2 3 4 5 6" ] || fail "kept instances: $(cat T/m.csv)"
[ "$(column positive_cycle T/m.csv | sort -u)" = false ] || fail "a kept instance has a positive cycle"
columns T/m.csv instance seed rejected | while read -r i seed rejected; do
  [ "$seed" = $((300 + i - 1 + rejected * 6)) ] || fail "instance $i: seed $seed after $rejected rejected"
  [ -s "T/$i.sch" ] || fail "T/$i.sch not written"
done
[ "$(column rejected T/m.csv | awk '{ s += $1 } END { print s }')" -gt 0 ] ||
  fail "no candidate was rejected"
# An instance that passes at once keeps the seed it has without --require.
columns T/all.csv instance seed positive_cycle | while read -r i seed cycle; do
  [ "$cycle" = false ] || continue
  [ "$(columns T/m.csv instance seed | awk -v i="$i" '$1 == i { print $2 }')" = "$seed" ] ||
    fail "instance $i passed with seed $seed but kept another"
done
# Only the kept files exist: a rejected candidate writes nothing.
[ "$(find T -name '*.sch' | wc -l)" = 6 ] || fail "files of rejected candidates: $(ls T)"
# A row regenerates its instance from its kept seed and settings.
row=$(columns T/m.csv instance seed | tail -1)
"$BATCH" "${tight_settings[@]}" --seed "${row#* }" -q -o T/again.sch > /dev/null
cmp -s T/again.sch "T/${row% *}.sch" || fail "instance ${row% *} not regenerated from its seed"

# A resumed set keeps the rows whose files exist, remakes the others with the same candidates,
# and its summary counts both; a manifest made under other requirements is refused.
cp T/m.csv T/m-before.csv
cp T/s.csv T/s-before.csv
rm T/2.sch
"$BATCH" "${tight[@]}" --require 'positive_cycle = false' --tries 50 -o 'T/{i}.sch' \
  --manifest T/m.csv --summary T/s.csv --resume > /dev/null
expect_code 0 $? "resumed set with --require"
[ "$(rows_without_runtime T/m.csv)" = "$(rows_without_runtime T/m-before.csv)" ] ||
  fail "the resumed set's rows differ"
cmp -s T/s.csv T/s-before.csv || fail "the resumed set's summary differs: $(cat T/s.csv)"
"$BATCH" "${tight[@]}" --require 'relations > 1000' -o 'T/{i}.sch' --manifest T/m.csv \
  --resume > /dev/null 2> T/err.txt
expect_code 2 $? "resumed under other requirements"
grep -q 'instance 1: it fails "relations > 1000"' T/err.txt || fail "other requirements: $(cat T/err.txt)"

# Shards try the same candidates: their rows together are those of the whole set.
"$BATCH" "${tight[@]}" --require 'positive_cycle = false' --tries 50 --manifest T/w.csv > /dev/null
for s in 1 2; do
  "$BATCH" "${tight[@]}" --require 'positive_cycle = false' --tries 50 --shard "$s/2" \
    --manifest "T/w$s.csv" > /dev/null
  expect_code 0 $? "shard $s/2 with --require"
done
merged=$( (head -1 T/w.csv; tail -qn +2 T/w1.csv T/w2.csv | sort -t, -k1,1n) |
  rows_without_runtime /dev/stdin)
[ "$merged" = "$(rows_without_runtime T/w.csv)" ] || fail "shards with --require differ from the whole set"
[ "$(column seed T/w.csv)" = "$(column seed T/m.csv)" ] || fail "seeds depend on the outputs"

# The summary: one row per cell, its instances and shares.
[ "$(wc -l < T/s.csv)" = 2 ] || fail "summary of $(wc -l < T/s.csv) lines"
[ "$(column instances T/s.csv)" = 6 ] || fail "summary instances: $(column instances T/s.csv)"
[ "$(column positive_cycle_share T/s.csv)" = 0.000000 ] || fail "summary share: $(cat T/s.csv)"
[ "$(grep -c $'\r$' T/s.csv)" = 2 ] || fail "summary rows do not end in CR LF"

# An impossible requirement: no files, no rows, every instance named, exit 1 at the end.
mkdir I
"$BATCH" --set NumberOfNodes=100,120 --seed 9 -q --require 'relations < 5' --tries 3 \
  -o 'I/{i}.Vesk' --manifest I/m.csv > /dev/null 2> I/err.txt
expect_code 1 $? "impossible requirement"
for i in 1 2; do
  grep -q "instance $i.*3 candidates" I/err.txt || fail "instance $i not named: $(cat I/err.txt)"
done
[ "$(wc -l < I/m.csv)" = 1 ] || fail "rows without a candidate: $(cat I/m.csv)"
[ "$(find I -type f ! -name m.csv ! -name err.txt | wc -l)" = 0 ] || fail "files without a candidate: $(ls I)"

# --describe of a written .Vesk, .VeskX and .sch equals the manifest row in every column, the
# resources' of a .sch included. Weights 0..1 make maximum-type relations of weight 0, which
# count as minimum lags in both.
mkdir D
"$BATCH" --set NumberOfNodes=100 --set RelationsPerNode=3 --set RateOfNegative=20 --set RangeOfWeight=1 \
  --set Resources=3 --set ResourceStrength=0 \
  --seed 13 --count 2 -q -o 'D/{i}.Vesk' -o 'D/{i}.VeskX' -o 'D/{i}.sch' --manifest D/m.csv > /dev/null
expect_code 0 $? "set to describe"
"$BATCH" --describe D/1.Vesk D/1.VeskX D/1.sch D/2.sch > D/d.csv
expect_code 0 $? "--describe"
[ "$(head -1 D/d.csv | tr -d '\r')" = "file,$(IFS=,; echo "${MEASURES[*]},${RESOURCE_FIGURES[*]},${SHAPE_FIGURES[*]}")" ] ||
  fail "describe header: $(head -1 D/d.csv)"
for f in 1.Vesk 1.VeskX 1.sch 2.sch; do
  i=${f%%.*}
  names=("${MEASURES[@]}")
  [ "${f#*.}" = sch ] && names+=("${RESOURCE_FIGURES[@]}" "${SHAPE_FIGURES[@]}")
  want=$(columns D/m.csv instance "${names[@]}" | awk -v i="$i" '$1 == i' | cut -d' ' -f2-)
  got=$(columns D/d.csv file "${names[@]}" | awk -v f="D/$f" '$1 == f' | cut -d' ' -f2-)
  [ -n "$want" ] && [ "$got" = "$want" ] || fail "describe $f: $got, manifest: $want"
done
[ -n "$(column resource_utilization D/m.csv | head -1)" ] || fail "no resource figures to compare"
[ "$(column negative D/m.csv | head -1)" -gt 0 ] || fail "the described network has no maximum-type relations"
# project_end is the earliest-start end, empty where a positive cycle leaves no schedule; the
# resources' sums stay exact at the largest values a .sch may give.
printf '%s\n' '3 1 0 0' '0 1 3 1 2 3 [0] [0] [0]' '1 1 1 4 [2147483647]' '2 1 1 4 [2147483647]' \
  '3 1 1 4 [2147483647]' '4 1 0' '0 1 0 0' '1 1 2147483647 2147483647' \
  '2 1 2147483647 2147483647' '3 1 2147483647 2147483647' '4 1 0 0' '2147483647' > D/max.sch
printf '%s\n' '2 0 0 0' '0 1 2 1 2 [0] [0]' '1 1 1 2 [1]' '2 1 1 1 [0]' '3 1 0' '0 1 0' '1 1 1' \
  '2 1 1' '3 1 0' > D/cycle.sch
"$BATCH" --describe D/max.sch D/cycle.sch > D/d3.csv
expect_code 0 $? "--describe at the limits"
[ "$(columns D/d3.csv project_end resource_constrainedness resource_utilization positive_cycle |
  paste -sd/)" = "2147483647 1.000000 3.000000 false/   true" ] ||
  fail "at the limits: $(cat D/d3.csv)"
# A malformed file is named with its line; the others are still described (exit 2).
head -c 300 D/1.sch > D/bad.sch
"$BATCH" --describe D/bad.sch D/2.sch > D/d2.csv 2> D/err.txt
expect_code 2 $? "--describe of a malformed file"
grep -q 'D/bad.sch.*line' D/err.txt || fail "malformed file: $(cat D/err.txt)"
grep -q '^D/2.sch,' D/d2.csv || fail "the good file was not described: $(cat D/d2.csv)"
# A relation into the dummy start asks what the network cannot hold: refused, not dropped.
printf '%s\n' '2 0 0 0' '0 1 2 1 2 [0] [0]' '1 1 1 3 [0]' '2 1 1 0 [1]' > D/start.sch
"$BATCH" --describe D/start.sch > /dev/null 2> D/err3.txt
expect_code 2 $? "--describe of a relation into the dummy start"
grep -qF '"D/start.sch": line 4: a relation into the dummy start' D/err3.txt ||
  fail "relation into the dummy start: $(cat D/err3.txt)"
# Messages stay one line each: a name's line break escaped, no "line 0" for a settings file.
printf 'x' > "D/new
line.Vesk"
printf '{ Test Settings }\r\n' > D/s.VeskS
"$BATCH" --describe "D/new
line.Vesk" D/s.VeskS > /dev/null 2> D/err2.txt
expect_code 2 $? "--describe of two bad files"
[ "$(wc -l < D/err2.txt)" = 2 ] || fail "messages over more lines: $(cat D/err2.txt)"
grep -qF '"D/new\nline.Vesk": line 1' D/err2.txt || fail "name not escaped: $(cat D/err2.txt)"
grep -q 'D/s.VeskS": a settings file, not a network file' D/err2.txt || fail "settings file: $(cat D/err2.txt)"
grep -q 'line 0' D/err2.txt && fail "line 0 in: $(cat D/err2.txt)"

# Resources: the network part of a .sch is the same with and without them.
mkdir R
"$BATCH" --set NumberOfNodes=200 --seed 21 -q -o R/plain.sch > /dev/null
"$BATCH" --set NumberOfNodes=200 --set Resources=4 --set ResourceFactor=0.5 \
  --set ResourceStrength=0.3 --seed 21 -q -o R/res.sch --manifest R/m.csv > /dev/null
expect_code 0 $? "set with resources"
n=200
[ "$(head -1 R/res.sch)" = "$n 4 0 0" ] || fail "resource header: $(head -1 R/res.sch)"
cmp -s <(sed -n "2,$((n + 3))p" R/plain.sch) <(sed -n "2,$((n + 3))p" R/res.sch) ||
  fail "the precedence lines changed with resources"
cmp -s <(sed -n "$((n + 4)),$((2 * n + 5))p" R/plain.sch | cut -d' ' -f1-3) \
  <(sed -n "$((n + 4)),$((2 * n + 5))p" R/res.sch | cut -d' ' -f1-3) ||
  fail "the durations changed with resources"
[ "$(sed -n "$((n + 5))p" R/res.sch | wc -w)" = 7 ] || fail "a duration line without 4 demands"
[ "$(tail -1 R/res.sch | tr ' ' '\n' | grep -c .)" = 4 ] || fail "capacities: $(tail -1 R/res.sch)"
[ "$(column capacities R/m.csv)" = "$(tail -1 R/res.sch)" ] ||
  fail "manifest capacities $(column capacities R/m.csv), file $(tail -1 R/res.sch)"
[ "$(columns R/m.csv Resources ResourceFactor ResourceStrength DemandMin DemandMax resource_factor_made)" = \
  "4 0.5 0.3 1 10 0.500000" ] || fail "resource columns: $(columns R/m.csv Resources ResourceFactor ResourceStrength DemandMin DemandMax resource_factor_made)"

# RelationsPerNode: the relations asked for per cell, shown as NumberOfEdges.
"$BATCH" --set NumberOfNodes=101,1000 --set RelationsPerNode=2.5 --seed 1 -q --manifest R/d.csv \
  > /dev/null
expect_code 0 $? "RelationsPerNode"
[ "$(columns R/d.csv NumberOfNodes NumberOfEdges RelationsPerNode | paste -sd' ')" = \
  "101 252 2.5 1000 2500 2.5" ] || fail "RelationsPerNode: $(columns R/d.csv NumberOfNodes NumberOfEdges RelationsPerNode)"

# Cycle structures: time-feasible, the components in the files as in the rows, the share asked
# for on average, a row made again alone gives the same file, and CycleShare 0 changes nothing.
mkdir C
"$BATCH" --set NumberOfNodes=100 --set RelationsPerNode=1.5 --set CycleShare=0.45 \
  --set CycleSize=9 --count 20 --seed 1 -q --manifest C/m.csv -o 'C/{i}.sch' > /dev/null
expect_code 0 $? "set with cycle structures"
[ "$(column positive_cycle C/m.csv | sort -u)" = false ] || fail "cycle structures: a positive cycle"
column nodes_in_cycles C/m.csv | awk '{ s += $1 } END { if (s / NR < 0.40 || s / NR > 0.50) exit 1 }' ||
  fail "cycle structures: nodes_in_cycles $(column nodes_in_cycles C/m.csv | paste -sd' ')"
"$BATCH" --describe C/*.sch --seed 1 > C/d.csv
expect_code 0 $? "describing the files with cycle structures"
CYCLES=(cycle_components largest_cycle_component nodes_in_cycles)
for i in 3 17; do
  [ "$(columns <(grep -e '^file,' -e "^C/$i.sch," C/d.csv) "${CYCLES[@]}")" = \
    "$(columns C/m.csv "${CYCLES[@]}" | sed -n "${i}p")" ] ||
    fail "instance $i: the file's cycle measures differ from its row"
done
"$BATCH" --set NumberOfNodes=100 --set RelationsPerNode=1.5 --set CycleShare=0.45 \
  --set CycleSize=9 --seed 5 -q -o C/again.sch -o C/again.json > /dev/null
cmp -s C/5.sch C/again.sch || fail "instance 5 made alone differs"
[ "$(grep -o '"from"' C/again.json | wc -l)" = "$(column relations C/m.csv | sed -n 5p)" ] ||
  fail "the .json of instance 5 lacks relations of its row"
# The run leaves its report and statistics to the cycle structures: the lines printed and the
# .VeskTXT count the new relations, as the row does.
"$BATCH" --set NumberOfNodes=100 --set RelationsPerNode=1.5 --set CycleShare=0.45 \
  --set CycleSize=9 --count 3 --seed 1 --manifest C/r.csv -o 'C/r{i}.VeskTXT' > C/r.out
expect_code 0 $? "report of a set with cycle structures"
for i in 1 2 3; do
  relations=$(column relations C/r.csv | sed -n "${i}p")
  bandits=$(column bandits C/r.csv | sed -n "${i}p")
  [ "$bandits" -gt 0 ] || fail "instance $i: no bandit counted for the new relations"
  [ "$(sed -n "$((4 * i - 3))p" C/r.out)" = "$(grep ' nodes; ' "C/r$i.VeskTXT" | tr -d '\r')" ] ||
    fail "instance $i: the report line differs from its .VeskTXT"
  grep -q "^100 nodes; $relations edges" "C/r$i.VeskTXT" ||
    fail "instance $i: the report does not count the row's $relations relations"
  grep -q "^Number of bandits: $bandits " "C/r$i.VeskTXT" ||
    fail "instance $i: the statistics do not count the row's $bandits bandits"
done
"$BATCH" --set NumberOfNodes=100 --set RelationsPerNode=1.5 --set CycleShare=0.45 \
  --set CycleSize=9 --seed 2 -q -o C/r2-alone.VeskTXT > /dev/null
cmp -s <(grep -v -e '^Runtime: ' -e '^{ Created by: ' -e '^{ Output Complete: ' C/r2.VeskTXT) \
  <(grep -v -e '^Runtime: ' -e '^{ Created by: ' -e '^{ Output Complete: ' C/r2-alone.VeskTXT) ||
  fail "instance 2 made alone has another report"
# The density note speaks of the run's relations, not of those the cycle structures add.
"$BATCH" --set NumberOfNodes=100 --set RelationsPerNode=3 --set CycleShare=0.45 --seed 5 -q \
  -o C/dense.sch > /dev/null 2> C/dense.err
[ ! -s C/dense.err ] ||
  fail "a density note for the relations cycle structures added: $(cat C/dense.err)"
"$BATCH" --set NumberOfNodes=100 --seed 5 -q -o C/plain.Vesk -o C/plain.VeskTXT > /dev/null
"$BATCH" --set NumberOfNodes=100 --set CycleShare=0 --set CycleSize=9 --seed 5 -q \
  -o C/off.Vesk -o C/off.VeskTXT > /dev/null
cmp -s C/plain.Vesk C/off.Vesk || fail "CycleShare 0 changed the .Vesk"
cmp -s <(grep -v -e '^Runtime: ' -e '^{ Created by: ' -e '^{ Output Complete: ' C/plain.VeskTXT) \
  <(grep -v -e '^Runtime: ' -e '^{ Created by: ' -e '^{ Output Complete: ' C/off.VeskTXT) ||
  fail "CycleShare 0 changed the .VeskTXT"

# Durations, lags, maximum lags and resources used each with probability RF: time-feasible, the
# figures in range, the .sch described as its row, a row made again from its columns gives the
# same file, and the keys at their defaults change nothing.
mkdir K
KEYS=(--set NumberOfNodes=30 --set RelationsPerNode=1.7 --set CycleShare=0.6 --set CycleMaxLags=0.8
  --set DurationMin=1 --set DurationMax=10 --set FinishStartShare=0.3 --set ZeroLagShare=0.15
  --set LagMin=1 --set LagMax=30 --set Resources=4 --set ResourceUse=each --set ResourceFactor=0.75)
"$BATCH" "${KEYS[@]}" --count 6 --seed 3 -q --manifest K/m.csv -o 'K/{i}.sch' > /dev/null
expect_code 0 $? "set with durations and lags"
[ "$(column positive_cycle K/m.csv | sort -u)" = false ] || fail "durations and lags: a positive cycle"
columns K/m.csv duration_min duration_max demand_min | while read -r low high demand; do
  [ "$low" -ge 1 ] && [ "$high" -le 10 ] && [ "$demand" -ge 1 ] || fail "durations $low..$high, demand $demand"
done
column maximum_lag_share K/m.csv | awk '{ s += $1 } END { if (s / NR < 0.2) exit 1 }' ||
  fail "maximum lags: $(column maximum_lag_share K/m.csv | paste -sd' ')"
"$BATCH" --describe K/2.sch > K/d.csv
[ "$(columns K/d.csv "${SHAPE_FIGURES[@]}")" = "$(columns K/m.csv "${SHAPE_FIGURES[@]}" | sed -n 2p)" ] ||
  fail "the .sch with durations and lags is described otherwise than its row"
again=()
for key in CycleShare CycleMaxLags DurationMin DurationMax FinishStartShare ZeroLagShare LagMin LagMax \
  Resources ResourceUse ResourceFactor NumberOfNodes NumberOfEdges; do
  again+=(--set "$key=$(column "$key" K/m.csv | sed -n 4p)")
done
"$BATCH" "${again[@]}" --seed 6 -q -o K/again.sch > /dev/null
cmp -s K/4.sch K/again.sch || fail "instance 4 made again from its row differs"
"$BATCH" --set NumberOfNodes=30 --seed 6 -q -o K/plain.sch -o K/plain.json > /dev/null
"$BATCH" --set NumberOfNodes=30 --set CycleMaxLags=0 --set ResourceUse=fixed --set FinishStartShare=0 \
  --set ZeroLagShare=0 --seed 6 -q -o K/off.sch -o K/off.json > /dev/null
cmp -s K/plain.sch K/off.sch && cmp -s K/plain.json K/off.json || fail "the new keys at their defaults changed a file"

# Refusals: exit 2, a clear message, nothing made.
crlf "{ Test Settings }" "GTMSchemeFeatures=true" > gtm.VeskS
crlf "{ Test Settings }" "NoNegativeWeights=true" > nonegative.VeskS
mkdir U && cd U || exit 1
while IFS='|' read -r message args; do
  # shellcheck disable=SC2086
  eval "\"\$BATCH\" $args" > out.txt 2> err.txt
  expect_code 2 $? "$args"
  grep -qF -- "$message" err.txt || fail "$args: $(head -1 err.txt)"
  [ "$(find . -type f ! -name out.txt ! -name err.txt | wc -l)" = 0 ] || fail "$args made files: $(ls)"
done <<'CASES'
use one of them|--set RelationsPerNode=2 --set NumberOfEdges=500 -o x.Vesk
DemandMin 20 is above DemandMax 10|--set DemandMin=20 --set Resources=2 -o x.sch
--set DurationMin needs --set DurationMax|--set DurationMin=5 -o x.sch
LagMin 9 is above LagMax 8|--set LagMin=9 --set LagMax=8 -o x.sch
ResourceUse takes fixed or each|--set ResourceUse=some -o x.sch
every duration 0, so resources would carry nothing|--set GTMSchemeFeatures=false,true --set Resources=0,3 -o x.sch
GTMSchemeFeatures=true, which makes every duration 0|../gtm.VeskS --set Resources=2 -o x.sch
cycle structures are closed by them|--set NoNegativeWeights=true,false --set CycleShare=0,0.4 -o x.sch
NoNegativeWeights=true, which allows no maximum-type relation|../nonegative.VeskS --set CycleShare=0.3 -o x.sch
Resources: "101" is not accepted; Resources takes an integer from 0 to 100|--set Resources=101
CycleSize takes an integer from 2 to 2000000|--set CycleSize=1
unknown name "edges"|--require 'edges > 5'
takes = or != only|--require 'positive_cycle < true'
--tries needs an integer from 1 to 1000000|--tries 0
--describe|--describe
CASES
cd ..

finish "set feature checks"
