#!/usr/bin/env bash
# The scalable icon drawn at 256 px must look like the 256 px PNG: both come
# from the same design, so only the antialiased outline (the PNG's is
# supersampled, an SVG renderer's exact) may differ by more than a trace.
# A missing cell, core, glow, grid or rim, a colour off by a few levels or a
# shape outside the tile is several hundred pixels more.
#
# Usage: check_icon_svg.sh SVG PNG SCRATCH_DIR
# Exits 77 (skipped) without rsvg-convert (librsvg2-bin) or ImageMagick.
set -uo pipefail
SVG=${1:?usage: $0 svg png scratch-dir} PNG=${2:?} SCRATCH=${3:?}
# How many pixels may differ by more than 5 % (the outline's share is about 230).
LIMIT=400

COMPARE=/usr/bin/compare  # ImageMagick's; another `compare` may come first on the PATH
if ! command -v rsvg-convert >/dev/null || [[ ! -x $COMPARE ]]; then
  echo "skipped: rsvg-convert (librsvg2-bin) or ImageMagick's compare is not installed"
  exit 77
fi

mkdir -p "$SCRATCH"
drawn=$SCRATCH/zorbicle-svg-256.png
rsvg-convert --width 256 --height 256 --output "$drawn" "$SVG" || {
  echo "rsvg-convert cannot draw $SVG"
  exit 1
}
# compare prints the count on stderr and exits 1 when the pictures differ.
differing=$("$COMPARE" -metric AE -fuzz 5% "$drawn" "$PNG" "$SCRATCH/difference.png" 2>&1)
if [[ ! $differing =~ ^[0-9]+$ ]]; then
  echo "compare failed: $differing"
  exit 1
fi
echo "$differing pixels differ by more than 5 % (at most $LIMIT may)"
if ((differing > LIMIT)); then
  echo "the SVG icon no longer looks like the PNG: see $SCRATCH/difference.png"
  exit 1
fi
