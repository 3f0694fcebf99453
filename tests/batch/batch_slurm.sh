#!/usr/bin/env bash
# A set made by a real Slurm job array, as the documentation's array script makes it: a one-node
# Slurm of its own (munged, slurmctld, slurmd) in a scratch folder, the array run, one task
# cancelled while it runs and submitted again, the shards merged by --merge and compared with
# one process (files byte for byte, manifest but runtime_ms). Every daemon it starts is stopped
# by its pid at exit. Without root, munge or Slurm the test says so and is skipped (exit 77);
# in CI (CI=true) that is a failure. Every wait has a time limit.
set -u
# shellcheck source=support.bash
source "$(dirname "$0")/support.bash"
DOCS=$(realpath "$(dirname "$0")/../..")

missing() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $* (CI must run the Slurm test)"
    exit 1
  fi
  echo "SKIPPED: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || missing "not root: munged and slurmd cannot be started"
for command in munged mungekey munge unmunge slurmctld slurmd sbatch squeue scancel sinfo \
    scontrol setpriv; do
  command -v "$command" > /dev/null || missing "$command is not installed (scripts/setup)"
done
id munge > /dev/null 2>&1 || missing "no user munge (the munge package makes it)"

PIDS=()
stop_daemons() {
  # Jobs first, so that no job step outlives its slurmd; then the daemons, each by its pid.
  if [ -n "${SLURM_CONF:-}" ] && [ ${#PIDS[@]} -gt 1 ]; then
    timeout 10 scancel --full --quiet --partition=veskgen 2> /dev/null
    for _ in $(seq 50); do
      [ -z "$(timeout 5 squeue -h 2> /dev/null)" ] && break
      sleep 0.2
    done
  fi
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2> /dev/null; done
  for pid in "${PIDS[@]}"; do
    for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2> /dev/null
  done
  [ -n "${MUNGE_DIR:-}" ] && rm -rf "$MUNGE_DIR"
}
start_scratch "$1" slurm stop_daemons
chmod 755 "$WORK"

# munged runs as its own user and refuses a socket folder that others may write to or that not
# everyone may enter: a folder of its own.
MUNGE_DIR=$(mktemp -d /tmp/veskgen-munge-XXXXXX)
chown munge:munge "$MUNGE_DIR" && chmod 755 "$MUNGE_DIR"
run_as_munge() { setpriv --reuid=munge --regid=munge --init-groups "$@"; }
run_as_munge mungekey --create --keyfile="$MUNGE_DIR/munge.key" || missing "mungekey failed"
SOCKET=$MUNGE_DIR/munge.socket
# Started directly (not through a function, whose subshell would take the pid).
setpriv --reuid=munge --regid=munge --init-groups munged --foreground --socket="$SOCKET" \
  --key-file="$MUNGE_DIR/munge.key" --log-file="$MUNGE_DIR/munged.log" \
  --pid-file="$MUNGE_DIR/munged.pid" --seed-file="$MUNGE_DIR/munged.seed" > /dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do [ -S "$SOCKET" ] && break; sleep 0.1; done
munge --socket="$SOCKET" -n | unmunge --socket="$SOCKET" > /dev/null ||
  missing "munged did not start: $(cat "$MUNGE_DIR/munged.log" 2> /dev/null)"

# Two free ports: nothing answers on them.
free_port() {
  local port
  for _ in $(seq 100); do
    port=$((20000 + RANDOM % 30000))
    (: < "/dev/tcp/127.0.0.1/$port") 2> /dev/null || { echo "$port"; return; }
  done
  echo 0
}
CTLD_PORT=$(free_port)
SLURMD_PORT=$(free_port)
[ "$CTLD_PORT" != "$SLURMD_PORT" ] || SLURMD_PORT=$((CTLD_PORT + 1))
mkdir state spool
node=$(slurmd -C | head -n 1 | sed 's/^NodeName=[^ ]*/NodeName=localhost/')
cat > slurm.conf << EOF
ClusterName=veskgen
SlurmctldHost=localhost
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$CTLD_PORT
SlurmdPort=$SLURMD_PORT
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$SOCKET
StateSaveLocation=$WORK/state
SlurmdSpoolDir=$WORK/spool
SlurmctldPidFile=$WORK/slurmctld.pid
SlurmdPidFile=$WORK/slurmd.pid
SlurmctldLogFile=$WORK/slurmctld.log
SlurmdLogFile=$WORK/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MailProg=/bin/true
ReturnToService=2
KillWait=5
$node State=UNKNOWN
PartitionName=veskgen Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$WORK/slurm.conf
slurmctld -D -i -f "$SLURM_CONF" > slurmctld.out 2>&1 &
PIDS+=($!)
slurmd -D -N localhost -f "$SLURM_CONF" > slurmd.out 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do
  [ "$(timeout 5 sinfo -h -o %T 2> /dev/null)" = idle ] && break
  sleep 0.2
done
[ "$(timeout 5 sinfo -h -o %T 2> /dev/null)" = idle ] ||
  missing "Slurm did not come up: $(tail -n 3 slurmctld.log slurmd.log 2> /dev/null)"

# The array script as documented; a small set and the tool under test in place of the example's.
awk '/^```/ {
    if (inside && !found && block ~ /#SBATCH --job-name=veskgen-set/) { found = 1; printf "%s", block }
    inside = !inside; block = ""; next
  }
  inside { block = block $0 "\n" }' "$DOCS"/README.md "$DOCS"/docs/*.md > documented.sh 2> /dev/null
grep -q '^#SBATCH --array=1-8$' documented.sh || fail "no array script found in the documentation"
# 24 instances, 6 a task: a task runs for a second or two after its first row.
set_text="set_options=(--set NumberOfNodes=10000,15000 --set RelationsPerNode=2 --count 12
  --seed 31 -o 'out/net-{i}.sch' -o 'out/net-{i}.Vesk')"
eval "$set_text"
awk -v options="$set_text" -v tool="$BATCH" '
  /^set_options=\(/ { skip = 1; print options }
  skip { if (/\)$/) skip = 0; next }
  { sub(/^shards=8/, "shards=4"); sub(/--array=1-8/, "--array=1-4"); gsub(/veskgen-batch /, tool " ") }
  { print }' documented.sh > array.sh
grep -q -- '--resume' array.sh || fail "the array script does not resume"
grep -q '^shards=4' array.sh || fail "the array script does not keep its shard count"

wait_for_job() {  # job id: until it leaves the queue, at most 60 s
  local queued
  for _ in $(seq 300); do
    # Only an answer counts: a squeue that timed out under load says nothing of the job.
    queued=$(timeout 10 squeue -h -j "$1" 2> /dev/null) && [ -z "$queued" ] && return 0
    sleep 0.2
  done
  fail "job $1 still queued after 60 s: $(timeout 10 squeue -h -j "$1")"
  return 1
}
job=$(sbatch --parsable --output=slurm-%A_%a.out array.sh) || fail "sbatch refused the script"
# Task 2 is cancelled once it has written a row, while its later instances are still to come.
for _ in $(seq 600); do
  [ "$(cat out/set-2.csv 2> /dev/null | wc -l)" -ge 2 ] && break
  sleep 0.05
done
timeout 20 scancel "${job}_2" || fail "scancel ${job}_2 failed"
wait_for_job "$job"
rows=$(($(cat out/set-2.csv 2> /dev/null | wc -l) - 1))
state=$(timeout 10 scontrol -o show job "${job}_2" 2> /dev/null)
[[ $state == *JobState=CANCELLED* ]] && [ "$rows" -ge 1 ] && [ "$rows" -lt 6 ] ||
  fail "task 2 was not cancelled half way: $rows rows of 6 ($state)"
bash array.sh merge > /dev/null 2> err.txt
expect_code 2 $? "a merge without the cancelled task's instances"
grep -q "instances missing: " err.txt || fail "merge of an incomplete set: $(cat err.txt)"

# Only the cancelled task again: its rows stay, its other instances are made.
again=$(sbatch --parsable --array=2 --output=slurm-%A_%a.out array.sh) || fail "sbatch again"
wait_for_job "$again"
bash array.sh merge 2> err.txt
expect_code 0 $? "merge: $(cat err.txt)"

mkdir one && (cd one && "$BATCH" "${set_options[@]}" -q --manifest out/set.csv \
  --summary out/summary.csv > /dev/null) || fail "one process"
for file in one/out/net-*; do
  cmp -s "$file" "out/${file#one/out/}" || fail "${file#one/} differs from the array's"
done
[ "$(ls out/net-* | wc -l)" = 48 ] || fail "the array wrote $(ls out/net-* | wc -l) files, not 48"
cmp -s one/out/summary.csv out/summary.csv || fail "the merged summary differs from one process's"
column=$(head -n 1 out/set.csv | tr , '\n' | grep -nx runtime_ms | cut -d: -f1)
cmp -s <(cut -d, -f"$column" --complement one/out/set.csv) \
  <(cut -d, -f"$column" --complement out/set.csv) ||
  fail "the merged manifest differs from one process's beyond runtime_ms"

stop_daemons
PIDS=()
finish "Slurm array tests"
