#!/usr/bin/env bash
# veskgen-batch under faults: outputs that cannot be written, report lines on a full device,
# Ctrl+C at each stage of a run (the tool's test hook raises SIGINT at a named stage), and a
# table of faults that must leave every previous file as it was.
# $1: the veskgen-batch binary.
set -u
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
start_scratch "$1" faults 'chmod -R u+rwx "$WORK"'
kinds=(Vesk VeskX VeskTXT MPPTXT MFW VeskS sch json dzn)

crlf "{ Test Settings }" "NumberOfNodes=300; NumberOfEdges=900; RateOfNegative=5" \
  "KeepRandomSeed=true; RandomSeed=99" "{ Test Report }" > net.VeskS

# Every kind of export to a place that cannot take it: exit 1, the file and the reason named.
# A file that cannot be written leaves the outputs after it written; a folder that cannot take
# files is found before the network is made, and nothing is.
for kind in "${kinds[@]}"; do mkdir "folder.$kind"; done
echo "regular" > plain
for kind in "${kinds[@]}"; do
  ln -s /dev/full "full.$kind"  # the extension picks the writer, the link the device
  for target in "full.$kind:No space left on device" "folder.$kind:Is a directory" \
      "plain/x.$kind:\"plain\" is a file, not a folder"; do
    path=${target%%:*}
    reason=${target#*:}
    "$BATCH" net.VeskS -q -o "$path" -o "after.$kind" > out.txt 2> err.txt
    expect_code 1 $? "$kind to $path"
    grep -qF "\"$path\": $reason" err.txt || fail "$kind to $path: $(cat err.txt)"
    case $path in
      plain/*)
        [ -e "after.$kind" ] && fail "$kind to $path: a network was made"
        [ -s out.txt ] && fail "$kind to $path: report lines of a refused set" ;;
      *)
        [ -s "after.$kind" ] || fail "$kind to $path: the next output was not written"
        [ "$(wc -l < out.txt)" = 4 ] || fail "$kind to $path: report lines missing" ;;
    esac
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
grep -qF 'cannot write "locked/x.Vesk": Permission denied; nothing written' err.txt ||
  fail "no permission: $(cat err.txt)"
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
# A reader that closed the pipe (--help | head -1) has what it wanted: nothing to report.
for option in --help --version; do
  perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV or die' \
    -- "$BATCH" "$option" 2> err.txt
  expect_code 0 $? "$option into a closed pipe"
  [ -s err.txt ] && fail "$option into a closed pipe: $(cat err.txt)"
done

# A full disk (a file size limit here) ends a set at the first file or row that cannot be
# written, with a line as a stop gives, and --resume goes on from there. The second instance's
# file passes the limit (one at a time: clock seeds); then, under a lower one, the manifest does
# (two at a time, where the instances after it may have their files already: the line names
# them).
made_beyond='(; instances? ([0-9, ]+) ha(s its|ve their) files but no row)?$'
limited() { sh -c 'ulimit -f "$0"; exec "$@"' "$@" > /dev/null 2> err.txt; }
# The instances the line names as made beyond, and those with files, blank-separated.
beyond() {
  sed -nE 's/.*; instances? ([0-9, ]+) ha(s its|ve their) files but no row$/\1/p' err.txt | tr -d ,
}
files() { ls "$@" 2> /dev/null | tr -dc '0-9\n' | sort -n | paste -sd' '; }
fill_set=(--set NumberOfNodes=20,2000,20,20 -q -o 'fill{i}.Vesk' --manifest fill.csv)
limited 200 "$BATCH" "${fill_set[@]}"
expect_code 1 $? "a set on a full disk"
[ "$(grep -c '^veskgen-batch: cannot write' err.txt)" = 1 ] && grep -qF '"fill2.Vesk": File too large' err.txt ||
  fail "full disk: messages: $(cat err.txt)"
tail -1 err.txt | grep -qE "^veskgen-batch: stopped by a failed write; not written: fill2.Vesk(; nor the outputs of [12] further networks?)?$made_beyond" ||
  fail "full disk: stop line: $(tail -1 err.txt)"
[ "$(files fill*.Vesk)" = "$(echo 1 $(beyond))" ] && [ "$(wc -l < fill.csv)" = 2 ] ||
  fail "full disk: files $(files fill*.Vesk), $(wc -l < fill.csv) lines, and: $(tail -1 err.txt)"
"$BATCH" "${fill_set[@]}" --resume > /dev/null
expect_code 0 $? "a set resumed after a full disk"
[ "$(cut -d, -f1 fill.csv | tr -d '\r' | paste -sd' ')" = "instance 1 2 3 4" ] || fail "resumed: $(cat fill.csv)"
row_set=(--set NumberOfNodes=20 --count 12 --seed 1 -q -o 'row{i}.Vesk' --manifest row.csv)
limited 8 "$BATCH" "${row_set[@]}"
expect_code 1 $? "a manifest on a full disk"
rows=$(($(wc -l < row.csv) - 1))
grep -qxF 'veskgen-batch: cannot write the manifest "row.csv": File too large' err.txt &&
  tail -1 err.txt | grep -qE "^veskgen-batch: stopped by a failed write; not written: the row of instance $((rows + 1)) \(its files are whole\)(; nor the outputs of [0-9]+ further networks?)?$made_beyond" ||
  fail "full disk, manifest: $rows rows, and: $(cat err.txt)"
[ "$(files row*.Vesk)" = "$(echo $(seq 1 $((rows + 1))) $(beyond))" ] ||
  fail "full disk, manifest: files $(files row*.Vesk), $rows rows, and: $(tail -1 err.txt)"
"$BATCH" "${row_set[@]}" --resume > /dev/null
expect_code 0 $? "a set resumed after its manifest filled the disk"
[ "$(wc -l < row.csv)" = 13 ] || fail "resumed manifest: $(wc -l < row.csv) lines"
rm -f fill* row*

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
# A set made two instances at a time, stopped while a file is written: rows in order, each with
# its file, no temporary file, and the stop line names the first instance without a row and
# counts those after it that have no file.
VESKGEN_BATCH_TEST_INTERRUPT=mid-write:TERM "$BATCH" net.VeskS -q --seed 1 --count 40 \
  -o 'c{i}.Vesk' --manifest c.csv > out.txt 2> err.txt
expect_code 143 $? "a set stopped while writing"
rows=0
[ -f c.csv ] && rows=$(($(wc -l < c.csv) - 1))
[ "$rows" = 0 ] || [ "$(cut -d, -f1 c.csv | tail -n +2 | paste -sd' ')" = "$(seq -s' ' 1 "$rows")" ] ||
  fail "stopped set: rows not in order: $(cut -d, -f1 c.csv | paste -sd' ')"
for i in $(seq 1 "$rows"); do [ -s "c$i.Vesk" ] || fail "stopped set: row $i without its file"; done
line=$(cat err.txt)
first=$((rows + 1))
if [[ $line =~ ^veskgen-batch:\ stopped\ by\ SIGTERM\;\ not\ written:\ (c$first.Vesk|the\ row\ of\ instance\ $first\ \(its\ files\ are\ whole\))(\;\ nor\ the\ outputs\ of\ ([0-9]+)\ further\ networks?)?$ ]]; then
  further=${BASH_REMATCH[3]:-0}
  own=$([ "${BASH_REMATCH[1]}" = "c$first.Vesk" ] && echo 0 || echo 1)
  [ "$(ls c*.Vesk 2> /dev/null | wc -l)" = $((rows + own + 40 - first - further)) ] ||
    fail "stopped set: $(ls c*.Vesk | wc -l) files, $rows rows, and: $line"
else
  fail "stopped set, stop line: $line"
fi
ls -a | grep -q '\.tmp$' && fail "stopped set: a temporary file stayed: $(ls -a | grep '\.tmp$')"
rm -f c*.Vesk c.csv
VESKGEN_BATCH_TEST_INTERRUPT=none "$BATCH" net.VeskS -q -o fine.Vesk > /dev/null
expect_code 0 $? "an unknown stage name changes nothing"
"$BATCH" --help | grep -q VESKGEN && fail "the test hook shows in --help"

# The table of faults. Each case runs in a folder of its own that holds the settings, a
# previous export and a dictionary-free working folder; afterwards every file that was there
# is byte-identical, no temporary file remains (only the files named in NEW may appear), and
# the exit status and the message on stderr are the ones stated.
crlf "{ Test Settings }" "NumberOfNodes=100000; NumberOfEdges=200000" \
  "KeepRandomSeed=true; RandomSeed=5" "{ Test Report }" > large.VeskS
snapshot() {  # every file's digest, every link's target (links are not followed), sorted
  { find . -type f -print0 | xargs -0 -r sha256sum; find . -type l -printf '%p -> %l\n'; } |
    LC_ALL=C sort
}
NEW=()
fault_case() {  # name, expected exit status, text expected on stderr, command...
  local name=$1 status=$2 message=$3
  shift 3
  rm -rf case && mkdir case && cd case
  cp ../net.VeskS ../large.VeskS .
  printf 'the previous export\r\n' > old.VeskX
  [ -n "${SETUP:-}" ] && eval "$SETUP"
  local before
  before=$(snapshot)
  "$@" > ../case-out.txt 2> ../case-err.txt
  local actual=$?
  expect_code "$status" "$actual" "$name"
  [ -z "$message" ] || grep -qF -- "$message" ../case-err.txt ||
    fail "$name: message: $(head -c 600 ../case-err.txt)"
  local left
  left=$(LC_ALL=C comm -13 <(printf '%s\n' "$before") <(snapshot))
  for file in "${NEW[@]}"; do left=$(grep -v -F "  ./$file" <<< "$left"); done
  [ -z "$left" ] || fail "$name: files new or changed: $left"
  local lost
  lost=$(LC_ALL=C comm -23 <(printf '%s\n' "$before") <(snapshot))
  [ -z "$lost" ] || fail "$name: files lost or changed: $lost"
  cd ..
  SETUP=
  NEW=()
}
# A pipe whose reading end is closed before the tool starts.
closed_pipe() { perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die;
  exec @ARGV or die' -- "$@"; }
closed_stdout() { "$@" >&-; }
# A pipe filled up and never read, so that the report lines block; SIGINT after a second.
blocked_stdout() { perl -e 'use Fcntl; pipe(my $r, my $w) or die; fcntl($w, F_SETFL, O_NONBLOCK);
  while (defined syswrite($w, "x" x 4096)) {} fcntl($w, F_SETFL, 0);
  my $pid = fork // die; if (!$pid) { open(STDOUT, ">&", $w) or die; exec @ARGV or die }
  close $w; sleep 1; kill "INT", $pid; waitpid($pid, 0); exit($? >> 8 || 128 + ($? & 127))' -- "$@"; }

# A full disk: a 1 MiB tmpfs, where this user may mount one in a private mount namespace.
full_disk() {  # the tool's arguments; runs it with the folder "disk" on the tmpfs
  local mount="mount -t tmpfs -o size=1m tmpfs disk && printf 'the previous export\r\n' > disk/old.VeskX"
  unshare -m sh -c "$mount"' && "$0" "$@"; s=$?; sha256sum disk/old.VeskX > disk.sum; ls -A disk > disk.ls; exit $s' \
    "$BATCH" "$@"
}
mkdir probe
if unshare -m sh -c 'mount -t tmpfs -o size=1m tmpfs probe' 2> /dev/null; then
  SETUP="mkdir disk"
  NEW=(disk.sum disk.ls)
  fault_case "full disk" 1 '"disk/old.VeskX": No space left on device' \
    full_disk large.VeskS -q -o disk/old.VeskX
  grep -q "^$(printf 'the previous export\r\n' | sha256sum | cut -d' ' -f1) " case/disk.sum ||
    fail "full disk: the previous file changed"
  [ "$(cat case/disk.ls)" = old.VeskX ] || fail "full disk: left in the folder: $(cat case/disk.ls)"
else
  echo "SKIP: full disk: no tmpfs can be mounted here (needs mount rights in a mount namespace)"
fi
rmdir probe

fault_case "file size limit" 1 '"old.VeskX": File too large' \
  sh -c 'ulimit -f 2048; exec "$0" "$@"' "$BATCH" large.VeskS -q -o old.VeskX
fault_case "SIGTERM while a large file is written" 143 \
  "veskgen-batch: stopped by SIGTERM; not written: old.VeskX, new.Vesk" \
  env VESKGEN_BATCH_TEST_INTERRUPT=mid-write:TERM "$BATCH" large.VeskS -q -o old.VeskX -o new.Vesk
fault_case "SIGHUP while a large file is written" 129 "stopped by SIGHUP; not written: old.VeskX" \
  env VESKGEN_BATCH_TEST_INTERRUPT=mid-write:HUP "$BATCH" large.VeskS -q -o old.VeskX
fault_case "a second Ctrl+C while a large file is written" 130 \
  "veskgen-batch: stopped at once by a second SIGINT; not written: old.VeskX" \
  env VESKGEN_BATCH_TEST_INTERRUPT=mid-write:INT:twice "$BATCH" large.VeskS -q -o old.VeskX
fault_case "-o naming the settings file" 2 'output "net.VeskS" is the settings file' \
  "$BATCH" net.VeskS -q -o net.VeskS
SETUP="ln -s net.VeskS link.VeskS"
fault_case "-o naming the settings file through a link" 2 \
  'output "link.VeskS" is the settings file "net.VeskS"' "$BATCH" net.VeskS -q -o x.Vesk -o link.VeskS
fault_case "two -o naming the same file" 2 'outputs "old.VeskX" and "./old.VeskX" are the same file' \
  "$BATCH" net.VeskS -q -o old.VeskX -o ./old.VeskX
fault_case "/dev/zero as settings" 2 '"/dev/zero": not a regular file or pipe' \
  "$BATCH" /dev/zero -q -o old.VeskX
SETUP="mkfifo settings.VeskS"
fault_case "Ctrl+C before a settings pipe without writer" 130 \
  "stopped by SIGINT; not written: old.VeskX" \
  env VESKGEN_BATCH_TEST_INTERRUPT=startup "$BATCH" settings.VeskS -q -o old.VeskX
SETUP="ln -s /dev/zero MPP_Dictionary.txt"
fault_case "a device as dictionary" 2 '"MPP_Dictionary.txt": not a regular file or pipe' \
  "$BATCH" net.VeskS -q -o old.VeskX -o new.MPPTXT
fault_case "a closed standard output" 1 "cannot write the report lines: Bad file descriptor" \
  closed_stdout "$BATCH" net.VeskS -q -o old.VeskX
fault_case "standard output a pipe nobody reads" 1 "cannot write the report lines: Broken pipe" \
  closed_pipe "$BATCH" net.VeskS -q -o old.VeskX
fault_case "Ctrl+C while the report lines are blocked" 130 \
  "veskgen-batch: stopped by SIGINT; not written: old.VeskX" blocked_stdout "$BATCH" net.VeskS -q -o old.VeskX
[ "$(wc -l < case-err.txt)" = 1 ] || fail "blocked report lines: $(cat case-err.txt)"
SETUP="crlf '{ Test Settings }' 'CutUp=500; Trunk[%]=x' '' \"\$(printf 'Bogus%d; ' {1..12})\" \
  > bad.VeskS"
fault_case "a failed retrieval names what it rejected" 2 \
  'veskgen-batch: "bad.VeskS": line 2: CutUp=500: out of range 0..100' "$BATCH" bad.VeskS -q -o old.VeskX
[ "$(tail -n 1 case-err.txt)" = 'veskgen-batch: "bad.VeskS": ...' ] ||
  fail "more than ten rejections: $(cat case-err.txt)"
grep -qxF 'veskgen-batch: "bad.VeskS": line 3: empty line' case-err.txt ||
  fail "empty line not named: $(cat case-err.txt)"
[ "$(grep -c '^veskgen-batch: "bad.VeskS": line ' case-err.txt)" = 10 ] ||
  fail "not ten rejections: $(cat case-err.txt)"
grep -qv '^veskgen-batch: ' case-err.txt && fail "a message without the program's name"
if [ "$(id -u)" = 0 ]; then
  SETUP="chmod 777 . && chmod 444 old.VeskX"
  fault_case "a previous file made read-only" 1 '"old.VeskX": Permission denied' \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$BATCH" net.VeskS -q -o old.VeskX
else
  SETUP="chmod 444 old.VeskX"
  fault_case "a previous file made read-only" 1 '"old.VeskX": Permission denied' \
    "$BATCH" net.VeskS -q -o old.VeskX
fi

# The set's checks and the manifest. A previous manifest (m.csv, of two networks) must stay
# byte-identical whenever a set is refused or stopped before its first new row.
previous_set=(net.VeskS -q --seed 1 --count 2 -o 'p{i}.Vesk' --manifest m.csv)
with_previous="\"\$BATCH\" ${previous_set[*]@Q} > /dev/null"
SETUP=$with_previous
fault_case "a manifest locked by another process" 2 'manifest "m.csv" is in use by another process' \
  flock m.csv "$BATCH" net.VeskS -q -o new.Vesk --manifest m.csv
SETUP=$with_previous
fault_case "a set stopped before its first row" 130 "stopped by SIGINT" \
  env VESKGEN_BATCH_TEST_INTERRUPT=generation "$BATCH" "${previous_set[@]}"
SETUP=$with_previous
fault_case "a resumed manifest of another set" 2 \
  '"m.csv" is the manifest of another set: instance 1: seed is "1", not "2"' \
  "$BATCH" net.VeskS -q --seed 2 --count 2 -o 'p{i}.Vesk' --manifest m.csv --resume
SETUP="printf 'my notes\n' > notes.csv"
fault_case "a foreign file as manifest" 2 '"notes.csv" is not a manifest of veskgen-batch' \
  "$BATCH" net.VeskS -q -o new.Vesk --manifest notes.csv
# A temporary manifest left by a killed process is removed (a file not removed shows as new).
NEW=(m.csv new.Vesk)
fault_case "a manifest's temporary file left by a killed process" 0 \
  'removed ".m.csv.4194999-m1.tmp", left by a process that ended' \
  sh -c 'printf "x\r\n" > .m.csv.4194999-m1.tmp && exec "$0" "$@"' \
  "$BATCH" net.VeskS -q -o new.Vesk --manifest m.csv
# One held by a running process stays.
SETUP="flock .m.csv.4194998-m1.tmp sleep 30 & holder=\$!; sleep 0.2"
NEW=(m.csv new.Vesk .m.csv.4194998-m1.tmp)
fault_case "a manifest's temporary file held by a running process" 0 "" \
  "$BATCH" net.VeskS -q -o new.Vesk --manifest m.csv
[ -e case/.m.csv.4194998-m1.tmp ] || fail "a temporary manifest in use was removed"
# shellcheck disable=SC2154  # holder is set by the case's SETUP
kill "$holder"
# A manifest, a summary or a report that is standard output: one file after the other, in
# order, nothing replaced by a rename.
NEW=(out.txt n1.Vesk n2.Vesk)
fault_case "manifest and summary on standard output, a file" 0 "" \
  sh -c '"$0" "$@" > out.txt' "$BATCH" net.VeskS --seed 1 --count 2 -o 'n{i}.Vesk' \
  --manifest /dev/stdout --summary /dev/stderr
[ "$(grep -c '^instance,cell,' case/out.txt)" = 1 ] && [ "$(grep -c '^[12],1,' case/out.txt)" = 2 ] &&
  [ "$(grep -c ' nodes; ' case/out.txt)" = 2 ] || fail "standard output: $(cat case/out.txt)"
grep -q '^cell,NumberOfNodes' case-err.txt || grep -q '^cell,' case-err.txt ||
  fail "summary on standard error: $(cat case-err.txt)"
NEW=(out.txt n1.Vesk n2.Vesk)
fault_case "a manifest on standard output, a pipe" 0 "" \
  sh -c '"$0" "$@" | cat > out.txt' "$BATCH" net.VeskS -q --seed 1 --count 2 -o 'n{i}.Vesk' \
  --manifest /dev/stdout
[ "$(grep -c '^[12],1,' case/out.txt)" = 2 ] || fail "manifest through a pipe: $(cat case/out.txt)"
SETUP="ln -s /dev/stdout m.csv"
NEW=(out.txt new.Vesk)
fault_case "a manifest that is a link to standard output" 0 "" \
  sh -c '"$0" "$@" > out.txt' "$BATCH" net.VeskS -q -o new.Vesk --manifest m.csv
[ "$(grep -c '^1,1,' case/out.txt)" = 1 ] || fail "linked to standard output: $(cat case/out.txt)"
# One SIGTERM sent twice at once by one process (timeout signals the tool and then its process
# group) is one stop.
fault_case "timeout -s TERM" 143 "veskgen-batch: stopped by SIGTERM" \
  timeout --preserve-status -s TERM 0.5 "$BATCH" large.VeskS -q --count 1000
grep -q "at once" case-err.txt && fail "timeout -s TERM: $(cat case-err.txt)"
# The same, sent by the tool to itself with kill() once the first was taken (the test hook).
fault_case "SIGTERM sent twice by one process" 143 \
  "veskgen-batch: stopped by SIGTERM; not written: old.VeskX" \
  env VESKGEN_BATCH_TEST_INTERRUPT=mid-write:TERM:sent-twice "$BATCH" large.VeskS -q -o old.VeskX
grep -q "at once" case-err.txt && fail "SIGTERM sent twice: $(cat case-err.txt)"
# Every value a manifest writes is one --set takes: the way docs/sets.md gives makes a row's instance again.
row_again() {
  "$BATCH" --set NumberOfNodes=100 --set Resources=2 --set ResourceFactor=0.000001 --seed 4 -q \
    -o a.sch --manifest m.csv > /dev/null || return 1
  local keys row args=() k
  IFS=, read -r -a keys < <(head -n 1 m.csv | tr -d '\r')
  IFS=, read -r -a row < <(sed -n 2p m.csv | tr -d '\r')
  for k in "${!keys[@]}"; do
    case ${keys[$k]} in
      seed) args+=(--seed "${row[$k]}") ;;
      new_weight_sets) args+=(--new-weights "${row[$k]}") ;;
      RelationsPerNode) ;;
      [A-Z]*) [ -n "${row[$k]}" ] && args+=(--set "${keys[$k]}=${row[$k]}") ;;
    esac
  done
  "$BATCH" "${args[@]}" -q -o b.sch > /dev/null && cmp a.sch b.sch
}
NEW=(m.csv a.sch b.sch)
fault_case "a row given back to --set" 0 "" row_again
grep -q ',0.000001,' case/m.csv || fail "ResourceFactor 0.000001 written as: $(sed -n 2p case/m.csv)"
# Under --require the seed kept is known only once made: names that a kept seed could make
# meet are refused before the first network, as names that meet are without it.
fault_case "{seed} beside {i} under --require" 2 \
  '-o "a-{seed}.sch" and -o "a-{i}.sch" may name the same file' \
  "$BATCH" --set NumberOfNodes=10001 --set RelationsPerNode=2 --count 4 --seed 3 \
  --require 'nodes>0' -o 'a-{i}.sch' -o 'a-{seed}.sch' --manifest m.csv
fault_case "cells keeping one RandomSeed under --require" 2 \
  "cells 1 and 2 draw their candidates from the same seeds" \
  "$BATCH" net.VeskS -q --set NumberOfNodes=100,200 --count 2 --require 'nodes>0' -o 'b-{seed}.Vesk'
# The summary and the manifest are checked with every name before anything is made.
fault_case "a summary named like a later instance's output" 2 \
  'output "n4.VeskS" is the summary "n4.VeskS"; nothing written' \
  "$BATCH" --set NumberOfNodes=100 --count 5 --seed 1 -q -o 'n{i}.VeskS' --summary n4.VeskS
if [ "$(id -u)" = 0 ]; then
  SETUP="chmod 777 . && mkdir ro && : > ro/m.csv && chmod 555 ro"
  fault_case "a manifest whose folder takes no file" 1 \
    'cannot write the manifest "ro/m.csv": Permission denied; nothing written' \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$BATCH" net.VeskS -q --count 2 --seed 1 \
    -o 'n{i}.Vesk' --manifest ro/m.csv
else
  SETUP="mkdir ro && : > ro/m.csv && chmod 555 ro"
  fault_case "a manifest whose folder takes no file" 1 \
    'cannot write the manifest "ro/m.csv": Permission denied; nothing written' \
    "$BATCH" net.VeskS -q --count 2 --seed 1 -o 'n{i}.Vesk' --manifest ro/m.csv
fi
chmod -R u+w case
# Cells that ask for fewer relations than the spanning and closing ones are told so, once each.
fault_case "relations asked for below those made" 0 "relations made where 1500 were asked for" \
  "$BATCH" --set NumberOfNodes=1000 --set NumberOfEdges=1000,1500,5000 --count 2 --seed 1 -q
grep -qE '^veskgen-batch: cell 1: 17[0-9]{2} relations made where 1000 were asked for .* about 1\.7[0-9]{2} relations per node$' case-err.txt &&
  [ "$(grep -c 'relations made where' case-err.txt)" = 2 ] && ! grep -q '^veskgen-batch: cell 3' case-err.txt ||
  fail "density notes: $(cat case-err.txt)"
# The summary keeps what --require cost: candidates rejected and instances without one.
NEW=(s.csv)
fault_case "a summary of instances that found no candidate" 1 "no candidate meets the requirements" \
  "$BATCH" --set NumberOfNodes=100 --count 2 --seed 1 -q --require 'nodes < 0' --tries 2 \
  --summary s.csv
summary_field() {  # column name: its field in row 1 of case/s.csv
  paste -d= <(head -n 1 case/s.csv | tr -d '\r' | tr , '\n') \
    <(sed -n 2p case/s.csv | tr -d '\r' | tr , '\n') | sed -n "s/^$1=//p"
}
[ "$(summary_field instances_without_candidate)" = 2 ] && [ "$(summary_field instances)" = 0 ] ||
  fail "summary without candidates: $(cat case/s.csv)"
NEW=(s.csv)
fault_case "a summary of instances kept at once" 0 "" \
  "$BATCH" --set NumberOfNodes=100 --count 2 --seed 1 -q --require 'nodes > 0' --summary s.csv
[ "$(summary_field rejected_mean),$(summary_field rejected_max),$(summary_field instances_without_candidate)" \
  = "0.000000,0,0" ] || fail "summary of candidates: $(cat case/s.csv)"
fault_case "a name clash above 250,000 names" 2 'instances 1 and 2 would both write "n1.Vesk"' \
  "$BATCH" --count 250001 -q -o 'n{cell}.Vesk'
SETUP="cp net.VeskS n3.VeskS"
fault_case "instance 3 would overwrite the settings file" 2 \
  'output "n3.VeskS" is the settings file "n3.VeskS"; nothing written' \
  "$BATCH" n3.VeskS -q --count 3 -o 'n{i}.VeskS'
# A name with a control character is shown escaped; a usage error points to --help.
fault_case "an unknown placeholder" 2 \
  '-o "n\t{I}.Vesk": unknown placeholder "{I}"; the placeholders are {i}, {seed}' \
  "$BATCH" net.VeskS -q --count 2 -o $'n\t{I}.Vesk'
[ "$(tail -n 1 case-err.txt)" = "Try 'veskgen-batch --help'." ] && [ "$(wc -l < case-err.txt)" = 2 ] ||
  fail "usage error: $(cat case-err.txt)"
fault_case "a seed out of range" 2 "--seed needs an integer from -2147483648 to 2147483647" \
  "$BATCH" net.VeskS -q --seed 2147483648 -o new.Vesk
fault_case "an option given twice" 2 "--count given more than once" \
  "$BATCH" net.VeskS -q --count 2 --count 3 -o 'n{i}.Vesk'
NEW=(new.Vesk)
fault_case "SIGINT ignored from the start stays ignored" 0 "" \
  bash -c 'trap "" INT; exec env VESKGEN_BATCH_TEST_INTERRUPT=generation "$0" "$@"' \
  "$BATCH" net.VeskS -q -o new.Vesk

# A manifest saved by common tools is the same manifest: --resume keeps its rows and writes it
# back with CR LF, as it was.
mkdir edited && cp net.VeskS edited/ && cd edited || exit 1
"$BATCH" "${previous_set[@]}" > /dev/null && cp m.csv original.csv
for edit in "sed -i 's/\r\$//' m.csv" "sed -i '1s/^/\xef\xbb\xbf/' m.csv" "printf '\r\n' >> m.csv" \
  "printf '\n\n' >> m.csv"; do
  cp original.csv m.csv && eval "$edit"
  cmp -s m.csv original.csv && fail "the edit changed nothing: $edit"
  "$BATCH" "${previous_set[@]}" --resume > /dev/null 2> err.txt
  expect_code 0 $? "a manifest edited by: $edit ($(cat err.txt))"
  cmp -s m.csv original.csv || fail "a manifest edited by $edit was not written back as it was"
done
cd ..

# No thread to be had (a process limit, as on shared nodes): one thread makes the same files.
# The limit counts the user's processes, so as root the tool runs as "nobody".
limited_user=()
[ "$(id -u)" = 0 ] && limited_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
SETUP="chmod 777 ."
NEW=(new.Vesk new.VeskX)
# LeakSanitizer needs a thread of its own at exit, which the limit refuses.
fault_case "a thread limit" 0 "" "${limited_user[@]}" env ASAN_OPTIONS=detect_leaks=0 \
  bash -c 'ulimit -u 1 && exec "$0" "$@"' "$BATCH" large.VeskS -q -o new.Vesk -o new.VeskX
(cd case && "$BATCH" large.VeskS -q -o free.Vesk -o free.VeskX > /dev/null &&
  cmp -s new.Vesk free.Vesk && cmp -s new.VeskX free.VeskX) ||
  fail "a thread limit changed the files"

# An address-space limit: a small network needs little of it; too little is "not enough
# memory". A sanitizer's shadow memory needs more than any such limit allows.
if bash -c 'ulimit -v 1000000 && exec "$0" --version' "$BATCH" > /dev/null 2>&1; then
  NEW=(new.Vesk)
  fault_case "a 100-node network under 1 GB of address space" 0 "" \
    bash -c 'ulimit -v 1000000 && exec "$0" "$@"' "$BATCH" --set NumberOfNodes=100 -q -o new.Vesk
  fault_case "too little address space" 1 "veskgen-batch: not enough memory" \
    bash -c 'ulimit -v 22000 && exec "$0" "$@"' "$BATCH" --set NumberOfNodes=100 -q -o new.Vesk
else
  echo "SKIP: address-space limits: the tool does not start under 1 GB (a sanitizer build)"
fi

# A dictionary that holds settings keys changes only the dictionary: the settings written
# beside the ".MPPTXT" are those of the run, every network of --count is the one its seed
# gives alone, and the estimate is the size of the file written.
SETUP="crlf 'Dict.day=Arbeitstage' 'NumberOfNodes=777; DistributionType=Beta; Dict.SS=AA' \
  > MPP_Dictionary.txt"
NEW=(n1.VeskS n2.VeskS n1.MPPTXT n2.MPPTXT)
fault_case "a dictionary holding settings keys" 0 "" \
  "$BATCH" net.VeskS -q --seed 5 --count 2 --estimate -o 'n{i}.VeskS' -o 'n{i}.MPPTXT'
cd case
grep -q "^NumberOfNodes=300; " n1.VeskS || fail "dictionary changed the settings: $(grep Nodes n1.VeskS)"
grep -q "DistributionType=Constant" n2.VeskS || fail "dictionary changed the distribution"
grep -q "+[0-9]* Arbeitstage" n1.MPPTXT || fail "dictionary not used"
"$BATCH" net.VeskS -q --seed 6 -o alone.MPPTXT > /dev/null
unclocked() { grep -v -e "^{ Output Complete" -e "^Runtime: " "$1"; }
cmp -s <(unclocked n2.MPPTXT) <(unclocked alone.MPPTXT) ||
  fail "network 2 of --count differs from a run of its seed alone"
estimate=$(sed -n 6p ../case-out.txt | grep -o 'MPPTXT: [0-9.]*' | tr -d '.' | cut -d' ' -f2)
[ "$estimate" = "$(stat -c %s n1.MPPTXT)" ] ||
  fail "estimate $estimate for an .MPPTXT of $(stat -c %s n1.MPPTXT) bytes"
cd ..

finish "fault checks"
