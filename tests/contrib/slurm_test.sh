#!/usr/bin/env bash
# Runs contrib/slurm/submit.sh on a real one-node Slurm started here: slurmctld, slurmd and munged
# with their configuration, state and logs in one scratch folder, on 127.0.0.1 and free ports.
# Four array tasks and the merge must give the files of a local run of the same seeds. The
# daemons are stopped on every way out, and by a watchdog should this script itself be killed.
# Where the daemons cannot run, the test says why and is skipped (exit 77), never passed.
#   slurm_test.sh HAILSTONE SUBMIT_SCRIPT
set -euo pipefail
hailstone=$1 submit=$2
readonly SKIP=77 HOURS=0.05 SEEDS=1-8 SHARDS=4

skip() {
    echo "SKIPPED: the Slurm test did not run: $*" >&2
    exit $SKIP
}

for program in slurmctld slurmd munged mungekey sbatch squeue scancel sinfo ss; do
    command -v "$program" >/dev/null || skip "$program is not installed (./dev installs slurm-wlm and munge)"
done
[ "$(id -u)" -eq 0 ] || skip "Slurm's daemons here run as root, and this is user $(id -un)"

# A short path: Slurm and munge keep sockets in it (at most 108 bytes).
scratch=$(mktemp -d /tmp/hs-slurm.XXXXXX)
chmod 755 "$scratch"
export SLURM_CONF=$scratch/etc/slurm.conf
mkdir -p "$scratch"/{etc,state,spool,log,run,munge}
chmod 755 "$scratch/munge" # munged wants its socket folder open to all, read-only

# Stops what this test started, by the PIDs it wrote: jobs first (their steps outlive slurmd).
stop_daemons() {
    if [ -f "$scratch/run/slurmctld.pid" ]; then
        timeout 5 scancel --quiet --full --user=root 2>/dev/null || true
        for _ in $(seq 50); do
            [ -z "$(timeout 2 squeue -h -o %i 2>/dev/null)" ] && break
            sleep 0.2
        done
    fi
    local pids=()
    for name in slurmd slurmctld munged; do
        [ -f "$scratch/run/$name.pid" ] && pids+=("$(cat "$scratch/run/$name.pid")")
    done
    [ ${#pids[@]} -gt 0 ] || return 0
    kill -TERM "${pids[@]}" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "${pids[@]}" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "${pids[@]}" 2>/dev/null || true
}
cleanup() {
    stop_daemons
    [ -n "${watchdog:-}" ] && kill "$watchdog" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# Outside this script's process group, so a kill of the group (a test timeout) leaves it to clean.
test_pid=$$
watchdog_script="while kill -0 $test_pid 2>/dev/null; do sleep 1; done
for f in '$scratch'/run/*.pid; do [ -f \"\$f\" ] && kill -KILL \"\$(cat \"\$f\")\" 2>/dev/null; done
rm -rf '$scratch'"
setsid bash -c "$watchdog_script" </dev/null >/dev/null 2>&1 &
watchdog=$!

# Ports nothing listens on now, away from the kernel's range for outgoing connections.
free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 12000))
        ss -Htln "sport = :$port" | grep -q . || { echo "$port"; return; }
    done
}
ctld_port=$(free_port)
slurmd_port=$(free_port)
[ "$slurmd_port" != "$ctld_port" ] || slurmd_port=$((ctld_port + 1))
srun_first=$(free_port)

# "localhost" resolves in any network namespace, where this machine's own name may not.
host=localhost
memory_mb=$(( $(awk '/MemTotal/ {print int($2 / 1024)}' /proc/meminfo) - 512 ))
cat >"$SLURM_CONF" <<CONF
ClusterName=hailstone-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SrunPortRange=$srun_first-$((srun_first + 20))
CommunicationParameters=NoCtldInAddrAny,NoInAddrAny,EnableIPv6
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$scratch/munge/munge.sock
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/run/slurmctld.pid
SlurmdPidFile=$scratch/run/slurmd.pid
SlurmctldLogFile=$scratch/log/slurmctld.log
SlurmdLogFile=$scratch/log/slurmd.log
PlugStackConfig=$scratch/etc/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/filetxt
JobCompLoc=$scratch/log/jobcomp.txt
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
SchedulerParameters=sched_interval=1,bf_interval=1
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) RealMemory=$memory_mb State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
: >"$scratch/etc/plugstack.conf"

start_failed() {
    echo "--- $1" >&2
    tail -n 20 "$scratch"/log/*.log >&2 2>/dev/null || true
    skip "$1"
}
mungekey -c -k "$scratch/munge/munge.key" || start_failed "mungekey could not make a key"
munged --key-file="$scratch/munge/munge.key" --socket="$scratch/munge/munge.sock" \
    --pid-file="$scratch/run/munged.pid" --seed-file="$scratch/munge/munge.seed" \
    --log-file="$scratch/log/munged.log" || start_failed "munged did not start"
slurmctld -i || start_failed "slurmctld did not start"
slurmd -N "$host" || start_failed "slurmd did not start"
node_state() { timeout 2 sinfo -h -o %T 2>&1 || true; }
deadline=$((SECONDS + 30))
while [ "$(node_state)" != idle ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.2
done
[ "$(node_state)" = idle ] || start_failed "the node did not come up (sinfo: \"$(node_state)\")"
echo "Slurm is up on 127.0.0.1 (slurmctld port $ctld_port, slurmd port $slurmd_port)"
# The daemons listen on loopback alone, never on the machine's other addresses.
listening=$(ss -Htln "( sport = :$ctld_port or sport = :$slurmd_port )" | awk '{print $4}')
if [ -z "$listening" ] || echo "$listening" | grep -Ev '^(127\.0\.0\.1|\[::1\]):' >&2; then
    echo "FAILED: slurmctld and slurmd must listen on 127.0.0.1 alone, not on: $listening" >&2
    exit 1
fi

run=$scratch/run-slurm
if ! timeout 120 "$submit" --hours "$HOURS" --seeds "$SEEDS" --shards "$SHARDS" --cpus 2 \
    --out "$run" --hailstone "$hailstone" --wait; then
    echo "FAILED: the Slurm run did not end well" >&2
    tail -n 20 "$run"/logs/*.log "$scratch"/log/slurmctld.log >&2 || true
    exit 1
fi
cat "$scratch/log/jobcomp.txt"
completed=$(grep -c 'JobState=COMPLETED' "$scratch/log/jobcomp.txt" || true)
if [ "$completed" -ne $((SHARDS + 1)) ]; then
    echo "FAILED: $completed jobs completed, not the $SHARDS shards and the merge" >&2
    exit 1
fi

"$hailstone" simulate --hours "$HOURS" --seeds "$SEEDS" --out "$scratch/local" 2>/dev/null
failed=0
for name in samples.csv levels.csv summary.txt level.png money.png minutes_per_level.png \
    tracks.png game_overs.png; do
    if cmp "$scratch/local/$name" "$run/merged/$name"; then
        echo "same: $name"
    else
        failed=1
    fi
done
[ "$failed" -eq 0 ] || { echo "FAILED: the merged Slurm run differs from the local run" >&2; exit 1; }
echo "PASSED: $SHARDS shards on Slurm merged to the files of a local run of seeds $SEEDS"
