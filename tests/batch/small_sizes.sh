#!/usr/bin/env bash
# Networks below 100 nodes: the refusals at 1 node and 0 relations, a 2-node network checked by
# hand, and every file kind of a table of small settings hashed against the digests recorded
# beside this script (run time, user and clock lines left out).
# $1: the veskgen-batch binary; with --record as $2, prints the digests instead of checking.
set -u
RECORDED="$(cd "$(dirname "$0")" && pwd)/small_sizes_digests.txt"
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
start_scratch "$1" small

stable() { grep -a -v -e '^Runtime: ' -e '^{ Created by: ' -e '^{ Output Complete: ' "$1"; }

# name seed settings...: each setting a --set KEY=VALUE.
digests() {
  local name seed setting
  while read -r name seed rest; do
    local args=()
    for setting in $rest; do args+=(--set "$setting"); done
    "$BATCH" "${args[@]}" --seed "$seed" -q -o "$name.Vesk" -o "$name.VeskX" -o "$name.VeskTXT" \
      -o "$name.MPPTXT" -o "$name.MFW" -o "$name.VeskS" -o "$name.sch" > "$name.out" ||
      echo "run $name failed"
    for f in "$name".*; do echo "$(stable "$f" | sha256sum | cut -c1-64) $f"; done
  done <<'RUNS'
n2 1 NumberOfNodes=2 NumberOfEdges=1
n2-full 2 NumberOfNodes=2 NumberOfEdges=5 GTMSchemeFeatures=true
n3-trunk 3 NumberOfNodes=3 NumberOfEdges=4 Trunk[%]=100 CutUp=100
n5-gtm 5 NumberOfNodes=5 NumberOfEdges=9 GTMSchemeFeatures=true NoMix[%]=0 RateOfNegative=5
n10-pieces 10 NumberOfNodes=10 NumberOfEdges=14 Trunk[%]=100 CutUp=3 DistributionType=Beta
n10-cuts 11 NumberOfNodes=10 NumberOfEdges=20 Trunk[%]=0 CutUp=4 NoMix[%]=0
n10-open 12 NumberOfNodes=10 NumberOfEdges=18 SingleCriticalPath=false UpperTriangleCoding=true
n20-loose 20 NumberOfNodes=20 NumberOfEdges=30 ConnectedForSure=false RateOfNegative=5
n99-gtm 99 NumberOfNodes=99 NumberOfEdges=200 GTMSchemeFeatures=true NoMix[%]=0 Trunk[%]=50 CutUp=2
RUNS
}

if [ "${2:-}" = "--record" ]; then
  digests
  exit 0
fi

# The least of each range is taken, one below it refused by --set and by retrieval alike.
for refused in NumberOfNodes=1 NumberOfNodes=0 NumberOfEdges=0; do
  "$BATCH" --set "$refused" -q -o x.Vesk > /dev/null 2> err.txt
  expect_code 2 $? "--set $refused"
  grep -q "is not accepted" err.txt || fail "--set $refused: $(cat err.txt)"
  crlf "{ Test Settings }" "$refused" > bad.VeskS
  "$BATCH" bad.VeskS -q -o x.Vesk > /dev/null 2> err.txt
  expect_code 2 $? "retrieval of $refused"
  grep -q "out of range" err.txt || fail "retrieval of $refused: $(cat err.txt)"
done
[ -e x.Vesk ] && fail "a refused size still wrote"

# Two nodes by hand: the one relation AAA -> AAB of weight w; the earliest starts are 0 and w,
# the project ends at max(d1, w + d2).
"$BATCH" --set NumberOfNodes=2 --set NumberOfEdges=1 --seed 9 -q -o two.Vesk -o two.VeskTXT \
  > two.out || fail "2 nodes not made"
tr -d '\r' < two.Vesk > two.txt
w=$(sed -n 's/^AAA,AAB,//p' two.txt)
d1=$(sed -n 's/^AAA,\([0-9]*\)$/\1/p' two.txt)
d2=$(sed -n 's/^AAB,\([0-9]*\)$/\1/p' two.txt)
[ "$(sed -n '2p;4p' two.txt | tr '\n' ' ')" = "2 1 " ] || fail "2 nodes: counts $(head -4 two.txt)"
end=$((w + d2 > d1 ? w + d2 : d1))
grep -qx "Runtime: [0-9]* \[msec\]; 1 trials; TPMax: $w ( $end )" two.out ||
  fail "2 nodes: potentials $w and $end not reported: $(cat two.out)"
grep -qx "No pos.loop; 1 spanning edges + 0 closing edges" two.out || fail "2 nodes: spanning: $(cat two.out)"
grep -q '^1 source ("AAA"); 1 sink ("AAB")' two.out || fail "2 nodes: ends: $(cat two.out)"

# Its measures by hand: the project end as above, 2 levels, 1 arc per 2 nodes, the one pair
# ordered, I2 = (2 - 1) / (2 - 1), I3 and I6 0 with as many levels as nodes, I4 and I5 1 with the
# one arc the levels need.
"$BATCH" --describe two.VeskTXT > two.csv || fail "2 nodes: --describe failed"
[ "$(tail -1 two.csv | tr -d '\r' | cut -d, -f1-22)" = "two.VeskTXT,2,1,$end,2,0.500000,1.000000,0.000000,0.500000,1.000000,0.000000,1.000000,1.000000,0.000000,0,0,0.000000,false,,,," ] ||
  fail "2 nodes: measures $(tail -1 two.csv)"
# Then its durations and its one lag: no resources, so no demands or strength.
shares=$([ "$w" -gt 0 ] && echo "0.000000,1.000000" || echo "1.000000,0.000000")
[ "$(tail -1 two.csv | tr -d '\r' | cut -d, -f23-28,32-)" = \
  ",$((d1 < d2 ? d1 : d2)),$((d1 > d2 ? d1 : d2)),$(awk -v a="$d1" -v b="$d2" 'BEGIN { printf "%.6f", (a + b) / 2 }'),$shares,,," ] ||
  fail "2 nodes: durations and lags $(tail -1 two.csv)"

if diff <(digests) "$RECORDED"; then
  echo "small-size digests match"
else
  fail "small-size digests differ (< now, > recorded)"
fi
finish "small-size checks"
