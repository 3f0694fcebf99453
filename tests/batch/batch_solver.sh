#!/usr/bin/env bash
# The .dzn files of small sets solved by a real constraint solver (MiniZinc with Gecode) with the
# model the project installs: no schedule exactly where the manifest says positive_cycle; without
# resources the optimum is project_end; at ResourceStrength 1 (capacities from the earliest-start
# schedule) too. A few 100-node networks, each solve under a time limit.
# $1: the veskgen-batch binary.
set -u
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
MODEL=$(realpath "$(dirname "$0")/../../packaging/rcpsp-max.mzn")
start_scratch "$1" solver

if ! command -v minizinc > /dev/null || ! minizinc --solvers 2> /dev/null | grep -q Gecode; then
  fail "minizinc with Gecode is not installed (scripts/setup installs minizinc and flatzinc)"
  finish "solver checks"
fi

# "unsatisfiable", "optimum T" or what else the solver said.
solve() {  # .dzn file
  local out
  out=$(minizinc --solver gecode --time-limit 20000 "$MODEL" "$1" 2> "$1.err")
  if grep -qx '=====UNSATISFIABLE=====' <<< "$out"; then
    echo unsatisfiable
  elif grep -qx '==========' <<< "$out"; then
    echo "optimum $(sed -n 's/^project_end = \([0-9]*\);$/\1/p' <<< "$out")"
  else
    echo "no verdict: $(tr '\n' ' ' <<< "$out") $(tr '\n' ' ' < "$1.err")"
  fi
}

# The instance, positive_cycle and project_end of every row.
rows() {  # manifest
  awk -F, '{ sub(/\r$/, "") }
    NR == 1 { for (k = 1; k <= NF; ++k) at[$k] = k; next }
    { print $(at["instance"]), $(at["positive_cycle"]), $(at["project_end"]) }' "$1"
}

# Solves every instance of a manifest, counting them in CYCLES and FEASIBLE.
check_set() {  # manifest, file prefix
  local i cycle end verdict
  CYCLES=0
  FEASIBLE=0
  while read -r i cycle end; do
    verdict=$(solve "$2$i.dzn")
    if [ "$cycle" = true ]; then
      CYCLES=$((CYCLES + 1))
      [ "$verdict" = unsatisfiable ] || fail "$2$i.dzn: a positive cycle, but the solver: $verdict"
    else
      FEASIBLE=$((FEASIBLE + 1))
      [ "$verdict" = "optimum $end" ] || fail "$2$i.dzn: project_end $end, the solver: $verdict"
    fi
  done < <(rows "$1")
}

common=(-q --set NumberOfNodes=100 --set RelationsPerNode=3 --set RateOfNegative=20
  --set 'Tightening..[%]=10')

# Time lags only: seeds 1..4 give two feasible instances and two positive cycles.
"$BATCH" "${common[@]}" --seed 1 --count 4 -o 'lags{i}.dzn' --manifest lags.csv > /dev/null
expect_code 0 $? "the set without resources"
check_set lags.csv lags
[ "$CYCLES $FEASIBLE" = "2 2" ] || fail "without resources: $CYCLES cycles, $FEASIBLE feasible"

# Resources that the earliest-start schedule fits exactly; feasible instances only.
"$BATCH" "${common[@]}" --seed 1 --count 2 --set Resources=3 --set ResourceStrength=1 \
  --require 'positive_cycle = false' -o 'rs{i}.dzn' -o 'rs{i}.JSON' --manifest rs.csv > /dev/null
expect_code 0 $? "the set at ResourceStrength 1"
grep -q '^n_resources = 3;$' rs1.dzn || fail "rs1.dzn holds no resources"
[ -s rs1.JSON ] || fail "an output named .JSON not written"
check_set rs.csv rs
[ "$CYCLES $FEASIBLE" = "0 2" ] || fail "at ResourceStrength 1: $CYCLES cycles, $FEASIBLE feasible"

# Activities of duration 0 hold nothing at any instant, demands or not: the smallest instance
# known to show it (seed 18) has one, and its optimum at ResourceStrength 1 is still project_end.
"$BATCH" -q --seed 18 --set NumberOfNodes=5 --set RelationsPerNode=2 --set RateOfNegative=5 \
  --set 'Tightening..[%]=10' --set Resources=3 --set ResourceStrength=1 -o 'zero{i}.dzn' \
  --manifest zero.csv > /dev/null
expect_code 0 $? "the set with an activity of duration 0"
awk -F '[ ,;]+' '/^n_resources = / { r = $3 } /^duration = \[/ { getline; for (i = 1; i < NF; ++i) d[i] = $i }
  /^demand = / { getline; for (i = 1; i in d; ++i) for (k = 1; k <= r; ++k)
    if (d[i] == 0 && $((i - 1) * r + k) > 0) found = 1 }
  END { exit !found }' zero1.dzn || fail "zero1.dzn: no activity of duration 0 with a demand"
check_set zero.csv zero
[ "$CYCLES $FEASIBLE" = "0 1" ] || fail "duration 0: $CYCLES cycles, $FEASIBLE feasible"

finish "solver checks"
