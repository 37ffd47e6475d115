#!/usr/bin/env bash
# The style gates: the C++ files against the repository's .clang-format,
# the shell scripts (the launcher among them) through shellcheck at the
# level of warnings, the JavaScript through node's syntax check. Each
# finding is one line "lint: FILE:LINE: what" (followed by the tool's own
# words); exit status 1 when there is any.
#
#   scripts/lint.sh
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

# The project's own files: git's list in a checkout, else every file
# under the folders the project keeps its sources in.
files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- "$@"
  else
    local pattern
    for pattern in "$@"; do
      find . -path ./tests/web/node_modules -prune -o -path './build*' -prune -o \
        -type f -path "./$pattern" -print | sed 's#^\./##'
    done
  fi
}

status=0
found() {
  status=1
  echo "lint: $1"
}

mapfile -t cxx < <(files '*.cpp' '*.h')
for file in "${cxx[@]}"; do
  # clang-format's own lines name the file, the line and the column.
  if ! out=$(clang-format --dry-run -Werror "$file" 2>&1); then
    where=$(sed -n 's/^\([^:]*:[0-9]*\):[0-9]*: .*/\1/p' <<<"$out" | head -n 1)
    found "${where:-$file}: not as .clang-format lays it out (clang-format -i $file)"
    echo "$out" | head -n 6
  fi
done

# The scripts: every *.sh, the CI's entry, and the launcher's template
# (a POSIX sh script whose @NAMES@ the build fills in).
mapfile -t scripts < <(files '*.sh' '.ci/run' 'packaging/vesper-dome.in')
for file in "${scripts[@]}"; do
  if ! out=$(shellcheck -S warning -f gcc "$file" 2>&1); then
    while IFS= read -r line; do
      [ -n "$line" ] && found "$line"
    done <<<"$out"
  fi
done

# The page's modules (web/, whose package.json makes its .js modules for
# node) and the unit tests' .mjs are checked as the modules they are.
mapfile -t js < <(files '*.js' '*.mjs')
for file in "${js[@]}"; do
  if ! out=$(node --check "$file" 2>&1); then
    # node names the file and line on the first line of its message.
    where=$(head -n 1 <<<"$out")
    found "${where:-$file}: $(grep -m 1 -E 'Error' <<<"$out")"
    echo "$out" | head -n 6
  fi
done

if [ "$status" -eq 0 ]; then
  echo "lint: ${#cxx[@]} C++ files, ${#scripts[@]} scripts and ${#js[@]} JavaScript files are clean"
fi
exit $status
