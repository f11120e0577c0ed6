#!/usr/bin/env bash
# Submits a balance simulation to Slurm: one array task per shard of the seeds, then a merge job
# that starts once every shard has ended well (afterok) and puts them together in OUT/merged.
#
#   contrib/slurm/submit.sh --hours H --seeds FIRST-LAST --shards N --out OUT
#                           [--cpus C] [--hailstone PATH] [--wait] [-- SBATCH_OPTIONS...]
#
# OUT must be a folder every node sees (a shared file system); it must not exist yet or be empty.
# Each shard plays its games on C cores (default 1) into OUT/shard-K; their logs go to OUT/logs.
# --hailstone is the program the nodes run (default: hailstone on PATH). --wait returns only
# when the merge has ended, with its exit code. Options after -- go to both sbatch calls
# (a partition, an account, a time limit). Prints the two job ids.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
usage() {
    sed -n '5,6p' "$0" | sed 's/^# *//' >&2
    echo "submit.sh: $1" >&2
    exit 2
}

hours='' seeds='' shards='' out='' cpus=1 hailstone=hailstone wait=()
while [ $# -gt 0 ]; do
    case "$1" in
        --hours) hours=${2-}; shift 2 || usage "--hours needs a value" ;;
        --seeds) seeds=${2-}; shift 2 || usage "--seeds needs a value" ;;
        --shards) shards=${2-}; shift 2 || usage "--shards needs a value" ;;
        --out) out=${2-}; shift 2 || usage "--out needs a value" ;;
        --cpus) cpus=${2-}; shift 2 || usage "--cpus needs a value" ;;
        --hailstone) hailstone=${2-}; shift 2 || usage "--hailstone needs a value" ;;
        --wait) wait=(--wait); shift ;;
        --) shift; break ;;
        *) usage "unknown option $1" ;;
    esac
done
[ -n "$hours" ] && [ -n "$seeds" ] && [ -n "$out" ] || usage "--hours, --seeds and --out are needed"
[[ "$shards" =~ ^[1-9][0-9]*$ ]] || usage "--shards needs a whole number of at least 1"
[[ "$cpus" =~ ^[1-9][0-9]*$ ]] || usage "--cpus needs a whole number of at least 1"
if [ -e "$out" ] && [ -n "$(ls -A "$out")" ]; then
    usage "$out already exists and is not empty; choose a new folder"
fi
# The nodes run the same program: resolve it here, where it was named.
if [[ "$hailstone" != */* ]]; then
    hailstone=$(command -v "$hailstone") || usage "no hailstone on PATH; give --hailstone PATH"
fi
hailstone=$(realpath "$hailstone")
mkdir -p "$out/logs"
out=$(realpath "$out")

shard_job=$(sbatch --parsable "$@" --array="1-$shards" --cpus-per-task="$cpus" \
    --job-name=hailstone-shard --output="$out/logs/shard-%a.log" \
    "$here/shard.sbatch" "$hailstone" "$hours" "$seeds" "$shards" "$out")
shard_job=${shard_job%%;*} # the id without the cluster's name
echo "shards: job $shard_job"
merge_job=$(sbatch --parsable "$@" --dependency="afterok:$shard_job" --kill-on-invalid-dep=yes \
    --job-name=hailstone-merge --output="$out/logs/merge.log" "${wait[@]}" \
    "$here/merge.sbatch" "$hailstone" "$shards" "$out")
echo "merge: job ${merge_job%%;*}"
