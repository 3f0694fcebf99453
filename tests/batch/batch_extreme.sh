#!/usr/bin/env bash
# veskgen-batch at the edges of the settings, small enough to run in seconds: each run writes
# every export and must give consistent files (sizes as estimated, settings that retrieve to
# the same network, one data row per node). Full-size runs: scripts/extreme.
# $1: the veskgen-batch binary.
set -u
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
start_scratch "$1" extreme

# name, then settings lines. Prints the report lines into $name.out.
run_consistent() {
  local name=$1
  shift
  crlf "{ Test Settings }" "KeepRandomSeed=true; RandomSeed=1234" "$@" "{ Test Report }" \
    > "$name.in.VeskS"
  local outputs=(-o "$name.Vesk" -o "$name.VeskX" -o "$name.VeskTXT" -o "$name.MPPTXT"
    -o "$name.VeskS" -o "$name.sch")
  local nodes
  nodes=$(grep -ao 'NumberOfNodes=[0-9]*' "$name.in.VeskS" | tail -1 | cut -d= -f2)
  nodes=${nodes:-100}
  [ "$nodes" -le 2000 ] && outputs+=(-o "$name.MFW")
  "$BATCH" "$name.in.VeskS" -q --estimate "${outputs[@]}" > "$name.out" 2> "$name.err"
  local code=$?
  if [ $code != 0 ]; then
    fail "$name: exit code $code: $(cat "$name.err")"
    return
  fi
  local line5 line6 mfw=0
  [ -e "$name.MFW" ] && mfw=$(size "$name.MFW")
  line5=$(sed -n 5p "$name.out" | tr -d .)
  line6=$(sed -n 6p "$name.out" | tr -d .)
  [ "$line5" = "Estimated Filesizes [bytes]: Vesk: $(size "$name.Vesk"); MFW: $mfw" ] ||
    fail "$name: line 5 $line5"
  [ "$line6" = "( VeskX: $(size "$name.VeskX"); VeskTXT: $(size "$name.VeskTXT"); MPPTXT: $(size "$name.MPPTXT"); sch: $(size "$name.sch") )" ] ||
    fail "$name: line 6 $line6"
  # The exported settings retrieve and run; they give the same network again when the
  # generation made as many relations as asked (otherwise they hold the count it made).
  "$BATCH" "$name.VeskS" -q -o "$name.again.Vesk" > /dev/null 2>&1 ||
    fail "$name: the exported settings do not run"
  local asked made
  asked=$(grep -ao 'NumberOfEdges=[0-9]*' "$name.in.VeskS" | tail -1)
  made=$(grep -ao 'NumberOfEdges=[0-9]*' "$name.VeskS")
  if [ "$asked" = "$made" ]; then
    cmp -s "$name.Vesk" "$name.again.Vesk" || fail "$name: exported settings give another network"
  fi
  # One data row per node in both tab-separated tables.
  local rows
  rows=$(sed -n '/^{ Vesk data }\r$/,/^{ Created by/p' "$name.VeskTXT" | grep -c $'^[A-Z]*\t[0-9]')
  [ "$rows" = "$nodes" ] || fail "$name: $rows Vesk data rows for $nodes nodes"
  rows=$(sed -n '/^{ MPP data }\r$/,/^{ Created by/p' "$name.MPPTXT" | grep -c $'^[0-9]')
  [ "$rows" = "$nodes" ] || fail "$name: $rows MPP data rows for $nodes nodes"
}

line1() { sed -n 1p "$1.out"; }
line2() { sed -n 2p "$1.out"; }

# 100 nodes with ten million relations asked: the trial budget ends the search.
run_consistent budget "NumberOfNodes=100; NumberOfEdges=10000000"
line1 budget | grep -q "^100 nodes; " || fail "budget: $(line1 budget)"
sed -n 4p budget.out | grep -q "; 40.000.000 trials; " || fail "budget not spent: $(sed -n 4p budget.out)"

# Every fifth relation maximum-type, with the GTM scheme.
run_consistent negatives "GTMSchemeFeatures=true; NumberOfNodes=1000; NumberOfEdges=5000" \
  "RateOfNegative=5"
# The largest range with the largest tightening: the allowance reaches 100,000.
run_consistent clamp "NumberOfNodes=1000; NumberOfEdges=4000; RangeOfWeight=10000" \
  "Tightening..[%]=1000; RateOfNegative=5"
# The whole spanning structure one trunk, cut into a hundred pieces.
run_consistent trunk "NumberOfNodes=100; NumberOfEdges=300; Trunk[%]=100; CutUp=100"
# Every node renumbered.
run_consistent nomix "NumberOfNodes=2000; NumberOfEdges=6000; NoMix[%]=0"
# Tight maximum-type relations over long paths: the potentials stop at the sweep bound.
run_consistent loop "NumberOfNodes=100; NumberOfEdges=1600; RateOfNegative=5" \
  "RangeOfWeight=10000; Tightening..[%]=1; ConnectedForSure=false; NoNegativeWeights=false"
line2 loop | grep -q "^Pos.loop suspected" || fail "loop: $(line2 loop)"

# Every distribution at the corners of its parameters.
for kind in Constant Normal Fuzzy Beta; do
  for p1 in 0 100; do
    for p2 in 0 100; do
      run_consistent "$kind-$p1-$p2" "NumberOfNodes=100; NumberOfEdges=400" \
        "DistributionType=$kind; DistributionP1=$p1; DistributionP2=$p2"
    done
  done
done

finish "extreme-setting checks"
