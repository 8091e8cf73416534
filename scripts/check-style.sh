#!/usr/bin/env bash
# Style checks on what a change touches: clang-format on the changed lines of
# C and C++ files (.clang-format) and clang-tidy on the changed sources
# (.clang-tidy, compiled as build/compile_commands.json says). Exits 1 on any
# finding, printing it; 0 when there is nothing to say.
#   scripts/check-style.sh [BUILD_DIR] [BASE]
# BASE defaults to the merge-base with main (or origin/main), else HEAD~1.
# A clone without either (one commit, shallow) has no base to compare with:
# the checks are skipped with a message, not failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
base=${2:-}
cd "$root"

if [ -z "$base" ]; then
  for ref in main origin/main; do
    if git rev-parse -q --verify "$ref^{commit}" >/dev/null && [ "$(git rev-parse "$ref")" != "$(git rev-parse HEAD)" ]; then
      base=$(git merge-base "$ref" HEAD 2>/dev/null || true)
      [ -n "$base" ] && break
    fi
  done
fi
if [ -z "$base" ] && git rev-parse -q --verify HEAD~1 >/dev/null; then base=HEAD~1; fi
if [ -z "$base" ]; then
  echo "check-style: no base commit to compare with (a one-commit or shallow clone): nothing checked"
  exit 0
fi

# Changed, still present C and C++ files, committed or not.
mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- '*.c' '*.cpp' '*.h' | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "check-style: no C or C++ file changed since $(git rev-parse --short "$base")"
  exit 0
fi
echo "check-style: ${#files[@]} file(s) changed since $(git rev-parse --short "$base")"
status=0

# clang-format: only the lines the change touches, so older code keeps its
# layout until someone edits it.
out=$(git clang-format --diff --extensions c,cpp,h "$base" -- "${files[@]}" 2>&1 || true)
if grep -q '^diff --git' <<<"$out"; then
  echo "clang-format: these changed lines differ from .clang-format (apply with: git clang-format $base):"
  echo "$out"
  status=1
fi

# clang-tidy: the changed sources the build compiles.
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-style: $build/compile_commands.json is missing; configure the build first (scripts/build.sh)" >&2
  exit 2
fi
mapfile -t sources < <(for f in "${files[@]}"; do
  case $f in *.c|*.cpp) grep -qF "\"$root/$f\"" "$build/compile_commands.json" && echo "$f";; esac
done)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for f in "${sources[@]}"; do
  if ! clang-tidy -p "$build" --quiet --warnings-as-errors='*' "$f" >"$log" 2>&1; then
    echo "clang-tidy: $f"
    grep -E 'warning:|error:' -A3 "$log" || cat "$log"
    status=1
  fi
done

[ $status -eq 0 ] && echo "check-style: no findings"
exit $status
