#!/usr/bin/env bash
# The merge job of submit.sh: puts OUT/shard-1 to OUT/shard-SHARDS together into OUT/merged.
# Arguments: HAILSTONE SHARDS OUT.
set -euo pipefail
hailstone=$1 shards=$2 out=$3
folders=()
for ((shard = 1; shard <= shards; shard++)); do
    folders+=("$out/shard-$shard")
done
exec "$hailstone" simulate merge "${folders[@]}" --out "$out/merged"
