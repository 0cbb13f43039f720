#!/usr/bin/env bash
# Plays one pairing of the tournament in shards, side by side on the cores,
# keeps each shard's report and sums them up: wins, losses and draws of the
# first side with a 95 % Wilson interval, and each side's thinking time (the
# decisions' mean over all shards, the median and largest of the shards' 99th
# percentiles).
#
#   bench/shards.sh TOURNAMENT PAIRING SHARDS ROUNDS [FIRST_SEED [JOBS [DIR [ARGS...]]]]
#
# e.g. bench/shards.sh build-bench/bench/bench_tournament hard-reference10 20 50 1000 14
#      bench/results/shards --adjudicate
# Shard k plays ROUNDS rounds with seed FIRST_SEED + k, so a shard's rounds
# are its own and a pairing can be grown by more shards with later seeds.
# SUM_ONLY=1 sums up the shards already in DIR without playing.
set -euo pipefail
if (($# < 4)); then
  sed -n '2,13p' "$0" >&2
  exit 2
fi
tournament=$1 pairing=$2 shards=$3 rounds=$4
first=${5:-1000}
jobs=${6:-$(nproc)}
dir=${7:-$(mktemp -d)}
shift $(($# < 7 ? $# : 7))
mkdir -p "$dir"
name=${pairing//@/}

if [[ ${SUM_ONLY:-} != 1 ]]; then
  seq "$first" $((first + shards - 1)) |
  xargs -P "$jobs" -I{} sh -c 't=$0 p=$1 r=$2 s=$3 d=$4 n=$5; shift 5
      "$t" --only "$p" --rounds "$r" --seed "$s" "$@" > "$d/$n-seed$s.txt"' \
    "$tournament" "$pairing" "$rounds" {} "$dir" "$name" "$@"
fi

files=()
for ((s = first; s < first + shards; ++s)); do files+=("$dir/$name-seed$s.txt"); done
awk -v pairing="$pairing" '
  / vs / && $0 ~ /% CI/ {
    # "a vs b   W (..) L (..) D (..) ticks": the three counts each stand before a "("
    line = $0; k = 0
    while (match(line, /[0-9]+ \(/)) {
      v[++k] = substr(line, RSTART, RLENGTH - 2) + 0; line = substr(line, RSTART + RLENGTH)
    }
    wins += v[1]; losses += v[2]; draws += v[3]
  }
  /openings played from both seats/ {
    # the counts follow "seats:", "won both", "lost both", "seat won both" and "draw in"
    line = $0; k = 0
    while (match(line, /(: |both |in )[0-9]+/)) {
      u[++k] = substr(line, RSTART, RLENGTH); sub(/^[^0-9]*/, "", u[k])
      line = substr(line, RSTART + RLENGTH)
    }
    pairs += u[1]; bothWon += u[2]; bothLost += u[3]; seatWon += u[4]; drawn += u[5]
  }
  /by when the spaces parted/ {
    # nine counts after "lost:", three for each of the three spans
    line = substr($0, index($0, "lost: ") + 6)
    gsub(/before tick 100|ticks 100-999|later or never/, "", line)
    k = 0
    while (match(line, /[0-9]+/)) {
      parted[k++] += substr(line, RSTART, RLENGTH); line = substr(line, RSTART + RLENGTH)
    }
    hasParted = 1
  }
  /^thinking per decision/ { timing = 1; next }
  timing && NF == 5 && $2 ~ /^[0-9]+$/ {
    count[$1] += $2; total[$1] += $2 * $3; p99[$1] = p99[$1] " " $4
    if ($4 + 0 > worst[$1] + 0) worst[$1] = $4
  }
  /^wall time/ { timing = 0 }
  END {
    rounds = wins + losses + draws
    if (rounds == 0) { printf "%s: no rounds in these shards\n", pairing; exit 1 }
    z = 1.959964; p = rounds ? wins / rounds : 0
    d = 1 + z * z / rounds; c = (p + z * z / (2 * rounds)) / d
    h = z * sqrt(p * (1 - p) / rounds + z * z / (4 * rounds * rounds)) / d
    printf "%s: %d rounds: first side wins %d (%.1f %%, 95 %% CI %.1f-%.1f), loses %d, draws %d\n",
      pairing, rounds, wins, 100 * p, 100 * (c - h), 100 * (c + h), losses, draws
    if (pairs > 0) {
      printf "   openings played from both seats: %d; first side won both %d, lost both %d, the same seat won both %d, a draw in %d\n",
        pairs, bothWon, bothLost, seatWon, drawn
    }
    if (hasParted) {
      printf "   by when the spaces parted, first side won / drew / lost: before tick 100 %d / %d / %d, ticks 100-999 %d / %d / %d, later or never %d / %d / %d\n",
        parted[0], parted[1], parted[2], parted[3], parted[4], parted[5], parted[6], parted[7], parted[8]
    }
    for (k in count) {
      m = split(substr(p99[k], 2), v, " ")
      for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
      printf "   %s: %d decisions, mean %.2f ms, p99 per shard median %.2f ms (max %.2f)\n",
        k, count[k], total[k] / count[k] / 1000, v[int((m + 1) / 2)] / 1000, worst[k] / 1000
    }
  }' "${files[@]}"
