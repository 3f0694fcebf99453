#!/usr/bin/env bash
# veskgen-batch end to end on small networks: exit codes, outputs, seeds, counts, refusals.
# $1: the veskgen-batch binary.
set -u
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
start_scratch "$1" batch

crlf "{ Test Settings }" \
  "ConnectedForSure=true; SingleCriticalPath=true" \
  "NumberOfNodes=100; NumberOfEdges=200; RangeOfWeight=10" \
  "{ Test Report }" > small.VeskS

# Usage and usage errors.
"$BATCH" -h > help.txt; expect_code 0 $? "-h"
grep -q "Usage: veskgen-batch" help.txt || fail "-h prints no usage"
"$BATCH" --bogus 2> err.txt; expect_code 2 $? "unknown option"
"$BATCH" small.VeskS -o out.txt 2> err.txt; expect_code 2 $? "unknown extension"
grep -q "out.txt" err.txt || fail "unknown extension not named"
"$BATCH" small.VeskS --seed 12x 2> /dev/null; expect_code 2 $? "bad seed"
"$BATCH" small.VeskS --count 0 2> /dev/null; expect_code 2 $? "zero count"
"$BATCH" small.VeskS --seed +-5 2> /dev/null; expect_code 2 $? "seed with two signs"
"$BATCH" small.VeskS --new-weights +-0 2> /dev/null; expect_code 2 $? "new weights with two signs"
[ -z "$(ls | grep -v -e small.VeskS -e help.txt -e err.txt)" ] || fail "a usage error wrote files"

# A run: four report lines, files named as given whatever the case of their extension.
"$BATCH" small.VeskS --seed 7 -q -o one.vesk -o one.VeskX -o one.veskTXT -o one.MPPTXT \
  -o one.mfw -o one.VeskS > out.txt 2> err.txt
expect_code 0 $? "small run"
[ "$(wc -l < out.txt)" = 4 ] || fail "expected 4 report lines, got $(wc -l < out.txt)"
grep -q "^100 nodes; " out.txt || fail "report line 1: $(head -1 out.txt)"
[ -s err.txt ] && fail "quiet run wrote to stderr: $(cat err.txt)"
for f in one.vesk one.VeskX one.veskTXT one.MPPTXT one.mfw one.VeskS; do
  [ -s "$f" ] || fail "$f not written"
done
head -c 22 one.vesk | grep -q $'^Number of activities\r$' || fail "one.vesk has no CR LF header"
grep -q $'^RandomSeed=7; ' one.VeskS || fail "seed 7 not in the settings file"
grep -q $'^{ "A0" Structure Matrix }\r$' one.mfw || fail "MFW matrix heading missing"

# The same seed gives the same network; a written settings file retrieves to the same block.
"$BATCH" one.VeskS -q -o two.Vesk -o two.VeskS > /dev/null; expect_code 0 $? "rerun from .VeskS"
cmp -s one.vesk two.Vesk || fail "seed 7 from the exported settings gives another network"
diff <(sed -n '/{ Test Settings }/,/{ Test Report }/p' one.VeskS) \
     <(sed -n '/{ Test Settings }/,/{ Test Report }/p' two.VeskS) > /dev/null ||
  fail "settings block changed through export and retrieval"
# Any report with a settings block serves as settings too.
"$BATCH" one.veskTXT -q -o three.Vesk > /dev/null; expect_code 0 $? "retrieve from .VeskTXT"
cmp -s one.vesk three.Vesk || fail "settings from the .VeskTXT report give another network"

# --count: seeds N, N+1, ...; placeholders, or the seed before the extension.
"$BATCH" small.VeskS -q --seed 20 --count 3 -o 'c-{seed}-{i}.Vesk' -o plain.Vesk > out.txt
expect_code 0 $? "--count"
for s in 20 21 22; do
  [ -s "plain-$s.Vesk" ] || fail "plain-$s.Vesk missing"
done
[ -s c-20-1.Vesk ] && [ -s c-21-2.Vesk ] && [ -s c-22-3.Vesk ] || fail "placeholders not replaced"
[ -e plain.Vesk ] && fail "plain.Vesk written although the count is 3"
[ "$(wc -l < out.txt)" = 12 ] || fail "--count 3 printed $(wc -l < out.txt) lines"
"$BATCH" small.VeskS -q --seed 21 -o single.Vesk > /dev/null
cmp -s single.Vesk plain-21.Vesk || fail "second network of --count is not seed 21"
cmp -s plain-20.Vesk plain-21.Vesk && fail "different seeds gave the same network"

# --new-weights keeps the network and redraws the weights.
"$BATCH" small.VeskS -q --seed 7 --new-weights 2 -o nw.Vesk > /dev/null
expect_code 0 $? "--new-weights"
cmp -s <(sed -n '1,4p' nw.Vesk) <(sed -n '1,4p' one.vesk) || fail "new weights changed the header"
cmp -s nw.Vesk one.vesk && fail "new weight sets left every weight as it was"

# --estimate: lines 5 to 7 give the sizes of the files as written, the solver files with the
# instance's resources and set keys.
"$BATCH" small.VeskS -q --seed 7 --estimate -o e.Vesk -o e.VeskX -o e.VeskTXT -o e.MPPTXT \
  -o e.MFW -o e.sch -o e.json -o e.dzn --set Resources=3 > est.txt
expect_code 0 $? "--estimate"
[ "$(wc -l < est.txt)" = 7 ] || fail "--estimate printed $(wc -l < est.txt) lines"
grep -q '"Resources": 3, ' e.json || fail "the .json does not name its set keys"
[ "$(sed -n 7p est.txt | tr -d .)" = "( json: $(size e.json); dzn: $(size e.dzn) )" ] ||
  fail "line 7: $(sed -n 7p est.txt)"
line5=$(sed -n 5p est.txt | tr -d .)
line6=$(sed -n 6p est.txt | tr -d .)
[ "$line5" = "Estimated Filesizes [bytes]: Vesk: $(size e.Vesk); MFW: $(size e.MFW)" ] ||
  fail "line 5: $line5"
[ "$line6" = "( VeskX: $(size e.VeskX); VeskTXT: $(size e.VeskTXT); MPPTXT: $(size e.MPPTXT); sch: $(size e.sch) )" ] ||
  fail "line 6: $line6"

# MFW: 2,000 nodes are written, 2,001 refused with the message and exit 1.
crlf "{ Test Settings }" "NumberOfNodes=2000; NumberOfEdges=4000" > n2000.VeskS
crlf "{ Test Settings }" "NumberOfNodes=2001; NumberOfEdges=4000" > n2001.VeskS
"$BATCH" n2000.VeskS -q -o ok.MFW > /dev/null; expect_code 0 $? "MFW of 2,000 nodes"
[ -s ok.MFW ] || fail "MFW of 2,000 nodes not written"
"$BATCH" n2001.VeskS -q -o no.MFW -o yes.Vesk > /dev/null 2> err.txt
expect_code 1 $? "MFW of 2,001 nodes"
grep -qxF 'veskgen-batch: "no.MFW": Not executed! - Data size incompatible with MFW.' err.txt ||
  fail "no MFW message: $(cat err.txt)"
[ -e no.MFW ] && fail "refused MFW file written"
[ -s yes.Vesk ] || fail "the other output was not written after the MFW refusal"

# Failed retrievals: the two report lines on stderr, exit 2; unreadable files are named.
crlf "{ Test Settings }" "NumberOfNodes=1" > bad.VeskS
"$BATCH" bad.VeskS -o x.Vesk > /dev/null 2> err.txt; expect_code 2 $? "bad settings"
grep -q "Incomplete or failed retrieval of settings" err.txt || fail "no failure line 1"
grep -q "Check settings data in the selected file!" err.txt || fail "no failure line 2"
[ -e x.Vesk ] && fail "a failed retrieval still wrote"
"$BATCH" missing.VeskS > /dev/null 2> err.txt; expect_code 2 $? "missing settings"
grep -q "missing.VeskS" err.txt || fail "missing settings file not named"
mkdir folder.VeskS
"$BATCH" folder.VeskS > /dev/null 2> err.txt; expect_code 2 $? "folder as settings"
head -c 100000 /dev/urandom > noise.VeskS
"$BATCH" noise.VeskS > /dev/null 2> /dev/null; expect_code 2 $? "binary settings"

# A file whose folder cannot be made: exit 1, the file and the reason named, before anything is
# made.
"$BATCH" small.VeskS -q -o fine.Vesk -o small.VeskS/x.Vesk > out.txt 2> err.txt
expect_code 1 $? "unwritable output"
grep -qF 'cannot write "small.VeskS/x.Vesk": "small.VeskS" is a file, not a folder; nothing written' \
  err.txt || fail "unwritable file not named: $(cat err.txt)"
[ -e fine.Vesk ] && fail "a set with an unwritable folder was made"
[ -s out.txt ] && fail "a set with an unwritable folder made a network"

# Ctrl+C during a large run: the abort protocol, the report, no file, exit 130.
crlf "{ Test Settings }" "NumberOfNodes=2000000; NumberOfEdges=10000000" > huge.VeskS
# With job control, so that the job does not ignore SIGINT as a script's background job does.
set -m
"$BATCH" huge.VeskS -q -o huge.Vesk > huge.txt 2> /dev/null &
pid=$!
set +m
sleep 1
kill -INT $pid
wait $pid; code=$?
expect_code 130 $code "Ctrl+C"
[ -e huge.Vesk ] && fail "an interrupted run wrote its output"
[ "$(wc -l < huge.txt)" = 4 ] || fail "interrupted run printed $(wc -l < huge.txt) lines"
grep -q -e "Task aborted at " -e "Calc.aborted at " huge.txt || fail "no abort text: $(cat huge.txt)"

finish "batch checks"
