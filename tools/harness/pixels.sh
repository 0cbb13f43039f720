# shellcheck shell=bash
# Reading screenshots: the pixels of an 8-bit binary PPM (P6) as text, for
# checks made with awk. Nothing here needs a display: an X session writes its
# window's PPM with xs_shot, a Wayland one converts what it grabbed to PPM.
# Sourced by x_session.sh (and any session helper); needs common.sh.
#
#   px_prepare FILE              checks FILE is an 8-bit PPM and keeps its pixels
#                                as text beside it (FILE with .rows for .ppm),
#                                one image row per line; the readers below
#                                need it. Dies if FILE is no such PPM
#   px_pixels FILE X Y W H       one line "x y r g b" per pixel of the rectangle
#   px_rows FILE Y H             rows Y..Y+H-1, one line "r g b r g b ..." each
#   px_colours FILE X Y W H      the distinct colours of the rectangle,
#                                "r g b: count" each
#   px_count_near FILE X Y W H "R G B" TOLERANCE
#                                pixels whose components all lie within
#                                TOLERANCE of the colour
#   px_max_component FILE X Y W H   the largest colour component
#   px_diff FILE1 FILE2 X Y W H  "x y" of every pixel that differs
#   px_count_diff FILE1 FILE2 X Y W H   how many pixels differ
#   px_outside "X Y W H"...      filter: the "x y" lines outside every rectangle
#   px_summarise                 filter: nothing for no "x y" lines, else their
#                                count and the first few
#   px_cells FILE SCALE          the arena (80 x 50 cells of 6*SCALE pixels
#                                from the top left corner) into the global
#                                associative array CELL["X,Y"] (X, Y from 1):
#                                "r g b" where all the cell's pixels share one
#                                colour, "mixed" elsewhere
#
# On failure the screenshots are kept as PNG (ImageMagick's convert), the
# PPMs and their .rows dropped.

declare -gA CELL=()

px_prepare() {
  local file=$1 magic size depth width header
  { read -r magic; read -r size; read -r depth; } <"$file"
  if [[ $magic != P6 || $depth != 255 ]]; then
    h_die "$file is not an 8-bit PPM ($magic $size $depth)"
  fi
  width=${size%% *}
  header=$((${#magic} + ${#size} + ${#depth} + 3))
  od -An -v -tu1 -w$((width * 3)) -j "$header" "$file" >"${file%.ppm}.rows"
}

px_rows() { sed -n "$(($2 + 1)),$(($2 + $3))p" "${1%.ppm}.rows"; }

px_pixels() {
  local file=$1 x=$2 y=$3 w=$4 h=$5
  px_rows "$file" "$y" "$h" |
    awk -v x0="$x" -v y0="$y" -v w="$w" '
      { for (x = x0; x < x0 + w; x++) print x, y0 + NR - 1, $(3 * x + 1), $(3 * x + 2), $(3 * x + 3) }'
}

px_colours() {
  px_pixels "$@" | awk '{ n[$3 " " $4 " " $5]++ } END { for (c in n) print c ": " n[c] }'
}

px_count_near() {
  local rgb
  read -r -a rgb <<<"$6"
  px_pixels "$1" "$2" "$3" "$4" "$5" |
    awk -v r="${rgb[0]}" -v g="${rgb[1]}" -v b="${rgb[2]}" -v t="$7" '
      function d(a, b) { return a > b ? a - b : b - a }
      d($3, r) <= t && d($4, g) <= t && d($5, b) <= t { n++ }
      END { print n + 0 }'
}

px_max_component() {
  px_pixels "$@" | awk 'BEGIN { m = 0 } { for (i = 3; i <= 5; i++) if ($i > m) m = $i } END { print m }'
}

px_diff() {
  paste -d' ' <(px_pixels "$1" "$3" "$4" "$5" "$6") <(px_pixels "$2" "$3" "$4" "$5" "$6") |
    awk '$3 != $8 || $4 != $9 || $5 != $10 { print $1, $2 }'
}

px_count_diff() { px_diff "$@" | wc -l; }

px_outside() {
  awk -v boxes="$*" '
    BEGIN { n = split(boxes, v, " ") }
    {
      for (i = 1; i <= n; i += 4)
        if ($1 >= v[i] && $1 < v[i] + v[i + 2] && $2 >= v[i + 1] && $2 < v[i + 1] + v[i + 3]) next
      print
    }'
}

px_summarise() {
  awk 'NR <= 3 { s = s " (" $1 "," $2 ")" } END { if (NR) print NR " pixels, e.g." s }'
}

px_cells() {
  local file=$1 scale=$2 x y colour
  CELL=()
  while read -r x y colour; do
    # shellcheck disable=SC2034 # read by the scripts
    CELL[$x,$y]=$colour
  done < <(px_pixels "$file" 0 0 $((480 * scale)) $((300 * scale)) | awk -v s=$((6 * scale)) '
    {
      X = int($1 / s) + 1; Y = int($2 / s) + 1; c = $3 " " $4 " " $5
      if (!((X, Y) in colour)) colour[X, Y] = c
      else if (colour[X, Y] != c) colour[X, Y] = "mixed"
    }
    END { for (Y = 1; Y <= 50; Y++) for (X = 1; X <= 80; X++) print X, Y, colour[X, Y] }')
}

px_keep_as_png() {
  local shot
  for shot in "$H_TMP"/*.ppm; do
    [[ -e $shot ]] || continue
    if /usr/bin/convert "$shot" "${shot%.ppm}.png" 2>/dev/null; then
      rm -f "$shot" "${shot%.ppm}.rows"
    fi
  done
}
h_on_failure px_keep_as_png
