#!/bin/bash
# Checks that the C++ sources follow the tree's .clang-format (clang-format
# 14, Debian 12's): prints each file that clang-format would change and
# exits 1 if any.
#   check-format.sh [SOURCE_DIR]     check
#   check-format.sh --fix            format the tree in place
set -u
fix=0
if [[ ${1:-} == --fix ]]; then
  fix=1
  shift
fi
cd "${1:-$(dirname "$0")/..}" || exit 2
format=$(command -v clang-format-14 || command -v clang-format) || {
  echo "format: clang-format is not installed (scripts/install-deps.sh installs it)"
  exit 1
}
mapfile -t files < <(find core model document cases widgets ui python app tests bench fuzz \
  -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
if ((fix)); then
  "$format" --style=file -i "${files[@]}"
  exit
fi
faults=0
for file in "${files[@]}"; do
  if ! "$format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "format: $file does not follow .clang-format"
    faults=$((faults + 1))
  fi
done
if ((faults > 0)); then
  echo "format: $faults file(s); scripts/check-format.sh --fix formats them"
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
