#!/usr/bin/env bash
# veskgen-batch under faults: outputs that cannot be written, report lines on a full device,
# and Ctrl+C at each stage of a run (the tool's test hook raises SIGINT at a named stage).
# $1: the veskgen-batch binary.
set -u
BATCH=$(realpath "$1")
WORK=$(mktemp -d "$PWD/faults-XXXXXX")
trap 'chmod -R u+rwx "$WORK"; rm -rf "$WORK"' EXIT
cd "$WORK"
FAILURES=0

fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
expect_code() {  # expected, actual, what
  [ "$1" = "$2" ] || fail "$3: exit code $2, expected $1"
}
crlf() { printf '%s\r\n' "$@"; }
kinds=(Vesk VeskX VeskTXT MPPTXT MFW VeskS)

crlf "{ Test Settings }" "NumberOfNodes=300; NumberOfEdges=900; RateOfNegative=5" \
  "KeepRandomSeed=true; RandomSeed=99" "{ Test Report }" > net.VeskS

# Every kind of export to a place that cannot take it: exit 1, the file and the reason named,
# the outputs after it still written.
mkdir folder.Vesk folder.VeskX folder.VeskTXT folder.MPPTXT folder.MFW folder.VeskS
echo "regular" > plain
for kind in "${kinds[@]}"; do
  ln -s /dev/full "full.$kind"  # the extension picks the writer, the link the device
  for target in "full.$kind:No space left on device" "folder.$kind:Is a directory" \
      "plain/x.$kind:Not a directory" "missing/x.$kind:No such file or directory"; do
    path=${target%%:*}
    reason=${target#*:}
    "$BATCH" net.VeskS -q -o "$path" -o "after.$kind" > out.txt 2> err.txt
    expect_code 1 $? "$kind to $path"
    grep -qF "\"$path\": $reason" err.txt || fail "$kind to $path: $(cat err.txt)"
    [ -s "after.$kind" ] || fail "$kind to $path: the next output was not written"
    [ "$(wc -l < out.txt)" = 4 ] || fail "$kind to $path: report lines missing"
    rm -f "after.$kind"
  done
done
[ -c /dev/full ] || fail "/dev/full is no longer a device"
[ "$(cat plain)" = regular ] || fail "the regular file in the way was changed"
[ -z "$(ls folder.Vesk)" ] || fail "a folder named as output got content"

# Permission refusals. Root may write and read anything, so as root the tool runs as the
# unprivileged user "nobody" for these cases.
as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$WORK"
fi
mkdir locked && chmod 555 locked
"${as_user[@]}" "$BATCH" net.VeskS -q -o locked/x.Vesk -o locked/x.VeskTXT > /dev/null 2> err.txt
expect_code 1 $? "folder without write permission"
grep -qF '"locked/x.Vesk": Permission denied' err.txt || fail "no permission: $(cat err.txt)"
grep -qF '"locked/x.VeskTXT": Permission denied' err.txt || fail "no permission: $(cat err.txt)"
[ -z "$(ls locked)" ] || fail "files appeared in the locked folder"
crlf "{ Test Settings }" > secret.VeskS && chmod 000 secret.VeskS
"${as_user[@]}" "$BATCH" secret.VeskS > /dev/null 2> err.txt
expect_code 2 $? "settings without read permission"
grep -qF '"secret.VeskS": Permission denied' err.txt || fail "no permission: $(cat err.txt)"
chmod 700 "$WORK"

# Report lines that cannot be written are a failure too, and so is the usage text.
"$BATCH" net.VeskS -q -o ok.Vesk > /dev/full 2> err.txt
expect_code 1 $? "report lines to a full device"
grep -q "No space left on device" err.txt || fail "full stdout not reported: $(cat err.txt)"
"$BATCH" -h > /dev/full 2> /dev/null; expect_code 1 $? "usage text to a full device"

# Settings files that are empty, binary or a folder: exit 2 with the file named where unreadable.
: > empty.VeskS
"$BATCH" empty.VeskS -o x.Vesk > /dev/null 2> err.txt; expect_code 2 $? "empty settings"
grep -q "Incomplete or failed retrieval of settings" err.txt || fail "empty: $(cat err.txt)"
mkdir dir.VeskS
"$BATCH" dir.VeskS -o x.Vesk > /dev/null 2> err.txt; expect_code 2 $? "folder settings"
grep -qF '"dir.VeskS": Is a directory' err.txt || fail "folder: $(cat err.txt)"
[ -e x.Vesk ] && fail "a failed retrieval wrote its output"

# Ctrl+C at each stage: exit 130, the abort texts, nothing written after the abort.
interrupt() {  # stage, then arguments
  local stage=$1
  shift
  VESKGEN_BATCH_TEST_INTERRUPT=$stage "$BATCH" net.VeskS -q "$@" > out.txt 2> err.txt
}
outputs=(-o a.Vesk -o a.VeskX -o a.VeskTXT -o a.MPPTXT -o a.MFW -o a.VeskS)
interrupt startup "${outputs[@]}"; expect_code 130 $? "interrupt during start-up"
grep -q "^Task aborted at " out.txt || fail "start-up interrupt lost: $(cat out.txt)"
ls a.* > /dev/null 2>&1 && fail "a run interrupted at start-up wrote $(ls a.*)"
interrupt generation "${outputs[@]}"; expect_code 130 $? "interrupt while generating"
grep -q "^Task aborted at [0-9:]*, at about [0-9.]* % of generating spanning tree$" out.txt ||
  fail "generation abort text: $(head -1 out.txt)"
[ "$(sed -n 2,4p out.txt | tr -d '\n')" = "" ] || fail "lines 2 to 4 not emptied after the abort"
interrupt potentials "${outputs[@]}"; expect_code 130 $? "interrupt while calculating"
sed -n 4p out.txt | grep -q "; Calc.aborted at [0-9]*/[0-9]*$" || fail "potentials abort: $(cat out.txt)"
interrupt new-weights --new-weights 3 "${outputs[@]}"; expect_code 130 $? "interrupt new weights"
sed -n 4p out.txt | grep -q "; Calc.aborted at [0-9]*/[0-9]*$" || fail "new weights abort: $(cat out.txt)"
ls a.* > /dev/null 2>&1 && fail "an interrupted run wrote $(ls a.*)"
interrupt writing "${outputs[@]}"; expect_code 130 $? "interrupt while writing"
[ -s a.Vesk ] || fail "the file being written when interrupted was not finished"
[ "$(ls a.*)" = a.Vesk ] || fail "files written after the interrupt: $(ls a.*)"
rm -f a.*
interrupt generation --count 3 -o 'c{i}.Vesk'; expect_code 130 $? "interrupt with --count"
[ "$(wc -l < out.txt)" = 4 ] || fail "networks made after an interrupt"
ls c*.Vesk > /dev/null 2>&1 && fail "an interrupted --count wrote files"
VESKGEN_BATCH_TEST_INTERRUPT=none "$BATCH" net.VeskS -q -o fine.Vesk > /dev/null
expect_code 0 $? "an unknown stage name changes nothing"
"$BATCH" --help | grep -q VESKGEN && fail "the test hook shows in --help"

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES failure(s)"
  exit 1
fi
echo "all fault checks passed"
