#!/usr/bin/env bash
# Every C++ source of the game, its tests, benchmarks and tools laid out as
# the root's .clang-format says: `clang-format --dry-run --Werror` over each
# .cpp and .h in engine/, net/, display/, platform/, app/, tests/, bench/, tools/
# and assets/. Names each file that differs, and what to run to fix it.
#
#   format.sh [SOURCE_ROOT]       (the repository's root by default)
#
# Exit status: 0 when every file is formatted, 1 when some file is not, 77
# (skipped) without clang-format 14. The layout is checked with version 14,
# Debian 12's; other versions break some lines differently. CLANG_FORMAT
# names another binary to use anyway.
set -uo pipefail

root=${1:-$(dirname "$0")/../..}
cd "$root" || exit 2

tool=${CLANG_FORMAT:-}
if [[ -z $tool ]]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1 &&
      [[ $("$candidate" --version) =~ version\ 14\. ]]; then
      tool=$candidate
      break
    fi
  done
fi
if [[ -z $tool ]]; then
  echo "format: SKIP: clang-format 14 is not installed (Debian: clang-format-14)" >&2
  exit 77
fi

mapfile -d '' files < <(find engine net display platform app tests bench tools assets -type f \
  \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z)
if ((${#files[@]} == 0)); then
  echo "format: no sources found under $PWD" >&2
  exit 2
fi

unformatted=()
for file in "${files[@]}"; do
  "$tool" --style=file --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done

if ((${#unformatted[@]})); then
  printf '%s\n' "${unformatted[@]}" | sed 's/$/: not formatted as .clang-format says/' >&2
  # The first few differences, to see what is meant.
  "$tool" --style=file --dry-run "${unformatted[@]:0:3}" 2>&1 | head -n 30 >&2
  echo "format: ${#unformatted[@]} of ${#files[@]} files differ; fix them with" >&2
  echo "  $tool -i ${unformatted[*]}" >&2
  exit 1
fi
echo "format: all ${#files[@]} files formatted ($($tool --version))"
