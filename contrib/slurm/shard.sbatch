#!/usr/bin/env bash
# One array task of submit.sh: plays shard $SLURM_ARRAY_TASK_ID of the seeds into OUT/shard-K.
# Arguments: HAILSTONE HOURS SEEDS SHARDS OUT.
set -euo pipefail
hailstone=$1 hours=$2 seeds=$3 shards=$4 out=$5
shard=$SLURM_ARRAY_TASK_ID
exec "$hailstone" simulate --hours "$hours" --seeds "$seeds" --shard "$shard/$shards" \
    --jobs "${SLURM_CPUS_PER_TASK:-1}" --out "$out/shard-$shard"
