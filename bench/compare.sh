#!/usr/bin/env bash
# Compares two runs of one pairing played with --each (shards.sh's report
# directories), round by round: how many rounds went the same, and of those
# that did not, how the first side's result changed (W won, D drawn, L lost),
# by when the spaces parted in the first run. Against a steady reference
# (--steady-reference) the rounds that change are exactly those where the
# first side's own moves differ.
#
#   bench/compare.sh BEFORE_DIR AFTER_DIR [--list]
#
# --list also prints every changed round: the shard's seed, the round, and
# both results with their ticks and parting.
set -euo pipefail
if (($# < 2)); then
  sed -n '2,12p' "$0" >&2
  exit 2
fi
before=$1 after=$2 list=${3:-}

# One line a round: seed:round result parted ticks.
rounds() {
  local file seed
  for file in "$1"/*-seed*.txt; do
    seed=${file##*-seed}
    seed=${seed%.txt}
    awk -v seed="$seed" '
      /^each round [0-9]+: / {
        round = $3; sub(":", "", round)
        player = $7; sub(",", "", player)
        winner = $11; sub(",", "", winner)
        ticks = $13; sub(",", "", ticks)
        parted = $15; sub(",", "", parted)
        result = winner == 0 ? "D" : winner == player ? "W" : "L"
        print seed ":" round, result, parted, ticks
      }' "$file"
  done | sort
}

join <(rounds "$before") <(rounds "$after") |
  awk -v list="$list" '
    function phase(parted) {
      return parted > 0 && parted < 100 ? "race" : parted > 0 && parted < 1000 ? "middle" : "late"
    }
    {
      ++total
      if ($2 == $5 && $3 == $6 && $4 == $7) { ++same; next }
      change = $2 ">" $5
      ++changed[change]
      ++byPhase[phase($3) " " change]
      if (list != "") printf "  %s: %s parted %s ticks %s -> %s parted %s ticks %s\n", $1, $2, $3, $4, $5, $6, $7
      delta += ($5 == "W") - ($5 == "L") - (($2 == "W") - ($2 == "L"))
    }
    END {
      printf "%d of %d rounds the same; wins minus losses %+d\n", same, total, delta
      for (c in changed) printf "  %s %d\n", c, changed[c] | "sort"
      close("sort")
      for (p in byPhase) printf "    %s %d\n", p, byPhase[p] | "sort"
    }'
