#!/usr/bin/env bash
# Every export kind of a fixed set of small networks hashes to the digests recorded beside this
# script, so that a faster writer or calculation that changes one byte is caught. The lines that
# carry the run time or the user, machine and clock stamp are left out of each hash.
# $1: the veskgen-batch binary; with --record as $2, prints the digests instead of checking.
set -u
RECORDED="$(cd "$(dirname "$0")" && pwd)/golden_digests.txt"
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
start_scratch "$1" golden

crlf "{ Test Settings }" "NumberOfNodes=2000; NumberOfEdges=4000" > a.VeskS
crlf "{ Test Settings }" "NumberOfNodes=1500; NumberOfEdges=9000; NoMix[%]=0" \
  "SingleCriticalPath=false; DistributionType=Normal; DistributionP1=30; DistributionP2=70" > b.VeskS
crlf "{ Test Settings }" "NumberOfNodes=1000; NumberOfEdges=3000; GTMSchemeFeatures=true" \
  "RateOfNegative=5; Tightening..[%]=1000; DistributionType=Beta; DistributionP1=20" \
  "DistributionP2=60; Trunk[%]=30; CutUp=2" > c.VeskS
crlf "{ Test Settings }" "NumberOfNodes=300; NumberOfEdges=400; NoMix[%]=50" \
  "UpperTriangleCoding=true; DistributionType=Fuzzy; ConnectedForSure=false" > d.VeskS
# Holds a positive loop: the potentials are discarded.
crlf "{ Test Settings }" "NumberOfNodes=2000; NumberOfEdges=12000; RateOfNegative=50" \
  "Tightening..[%]=10" > e.VeskS

stable() { grep -a -v -e '^Runtime: ' -e '^{ Created by: ' -e '^{ Output Complete: ' "$1"; }

# The estimates of the report files include the run time's digits: they are held against the
# sizes of the files written in the same run instead of being hashed. The .sch file is named
# outside the hashed set and only held against its estimate.
estimates() {  # run prefix
  local five six
  five=$(sed -n 5p "$1.out" | tr -d .)
  six=$(sed -n 6p "$1.out" | tr -d .)
  [ "$five" = "Estimated Filesizes [bytes]: Vesk: $(stat -c %s "$1.Vesk"); MFW: $(stat -c %s "$1.MFW")" ] &&
    [ "$six" = "( VeskX: $(stat -c %s "$1.VeskX"); VeskTXT: $(stat -c %s "$1.VeskTXT"); MPPTXT: $(stat -c %s "$1.MPPTXT"); sch: $(stat -c %s "$1-rcpsp.sch") )" ] &&
    echo "estimates match the files" || echo "estimates differ: $five $six"
}

digests() {
  local name seed extra
  while read -r name seed extra; do
    # shellcheck disable=SC2086
    "$BATCH" "$name.VeskS" --seed "$seed" $extra -q --estimate -o "$name-$seed.Vesk" \
      -o "$name-$seed.VeskX" -o "$name-$seed.VeskTXT" -o "$name-$seed.MPPTXT" \
      -o "$name-$seed.MFW" -o "$name-$seed.VeskS" -o "$name-$seed-rcpsp.sch" > "$name-$seed.out" ||
      echo "run $name $seed failed"
    for f in "$name-$seed".*; do
      if [ "$f" = "$name-$seed.out" ]; then
        echo "$({ sed -n 1,4p "$f" | grep -v '^Runtime: '; estimates "$name-$seed"; } | sha256sum | cut -c1-64) $f"
      else
        echo "$(stable "$f" | sha256sum | cut -c1-64) $f"
      fi
    done
  done <<'RUNS'
a 11
a 12
b 21 --new-weights 1
c 31
d 41
e 1
e 2
RUNS
}

if [ "${2:-}" = "--record" ]; then
  digests
  exit 0
fi
if diff <(digests) "$RECORDED"; then
  echo "all golden digests match"
else
  echo "golden digests differ (< now, > recorded)"
  exit 1
fi
