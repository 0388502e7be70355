#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says (clang-format 14, Debian's
# clang-format package) and names its constants in UPPER_SNAKE_CASE. Prints the files that differ and exits 1; `clang-format -i FILE...` fixes them.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=""
for name in clang-format-14 clang-format; do
  if command -v "$name" >/dev/null 2>&1; then tool=$name; break; fi
done
if [ -z "$tool" ]; then
  echo "format check: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
version=$("$tool" --version | grep -o '[0-9][0-9]*\.[0-9]' | head -1)
if [ "${version%%.*}" != 14 ]; then
  echo "format check: $tool is version $version; the tree is laid out by clang-format 14, so other versions may disagree" >&2
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find src tests bench -name '*.cpp' -print0 -o -name '*.h' -print0)
fi

jobs=$(nproc 2>/dev/null || echo 2)
report=$(printf '%s\0' "${files[@]}" | xargs -0 -r -n 16 -P "$jobs" "$tool" --dry-run --Werror 2>&1 >/dev/null || true)
mapfile -t bad < <(printf '%s\n' "$report" | grep -o '^[^:]*:[0-9]*:[0-9]*: error' | cut -d: -f1 | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "format check failed: ${#bad[@]} file(s) differ from .clang-format:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "fix with: $tool -i ${bad[*]}" >&2
  exit 1
fi
if [ -n "$report" ]; then
  # clang-format failed in a way that names no file (a broken .clang-format, say).
  printf '%s\n' "$report" >&2
  exit 1
fi
# One naming style for constants: UPPER_SNAKE_CASE (GEM_PLANE_NEED), never kCamelCase.
mapfile -t knames < <(printf '%s\0' "${files[@]}" | xargs -0 -r grep -nE '\bconst(expr)?\b[^;(]*\bk[A-Z][A-Za-z0-9]*\s*(=|\{|\[)' || true)
if [ ${#knames[@]} -gt 0 ]; then
  echo "naming check failed: constants are named in UPPER_SNAKE_CASE, not kCamelCase:" >&2
  printf '  %s\n' "${knames[@]}" >&2
  exit 1
fi
echo "format check: ${#files[@]} C++ files as .clang-format lays them out, constants in UPPER_SNAKE_CASE"
