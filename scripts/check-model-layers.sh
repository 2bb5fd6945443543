#!/bin/bash
# Checks that the numeric core and the model keep their layering:
#  - no Qt in core/ and model/;
#  - core/ includes nothing of the other folders;
#  - nothing outside the model, its tests and the benchmarks includes the
#    model's internal headers (model/internal/) or the reference searches
#    (model/reference/), and the model's public headers include neither;
#  - no product source of the model includes a reference search, and only
#    the tests and the benchmarks link their target, stockmodelreference;
#  - no unit of core/ or model/ (a header with its source) is in a cycle
#    of includes with another.
# Usage: check-model-layers.sh [SOURCE_DIR]; prints each fault, exits 1 if any.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2

faults=0
fault() {
  echo "layering: $*"
  faults=$((faults + 1))
}

# The project's includes of the given files, as "file included-path" lines.
includes() {
  grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$@" 2>/dev/null |
    sed -E 's/^([^:]+):.*"([^"]+)"/\1 \2/'
}

sources() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) | sort; }

mapfile -t core_model < <(sources core model)

# No Qt.
while IFS= read -r line; do
  fault "Qt in the core or the model: $line"
done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "${core_model[@]}")

# core/ includes core/ only.
while read -r file path; do
  [[ $path == core/* ]] || fault "$file includes $path: core/ includes only core/"
done < <(includes $(sources core))

# The model's internal and reference headers.
mapfile -t outside < <(sources . | sed 's|^\./||' | grep -vE '^(model|tests/model|bench|build)/')
while read -r file path; do
  [[ $path == model/internal/* || $path == model/reference/* ]] &&
    fault "$file includes $path, which is the model's own"
done < <(includes "${outside[@]}")
while read -r file path; do
  [[ $path == model/internal/* || $path == model/reference/* ]] &&
    fault "$file, a public header of the model, includes $path"
done < <(includes model/*.h)
while read -r file path; do
  [[ $path == model/reference/* ]] && fault "$file, a product source, includes $path"
done < <(includes model/*.h model/*.cpp $(sources model/internal))

# Only the tests and the benchmarks link the reference searches.
while IFS= read -r file; do
  case "$file" in
  model/reference/* | tests/* | bench/*) ;;
  *) fault "$file links stockmodelreference: only the tests and the benchmarks may" ;;
  esac
done < <(grep -rlw --include=CMakeLists.txt 'stockmodelreference' . | sed 's|^\./||' | grep -v '^build/')

# No cycle of units: each unit's includes as edges for tsort, which names
# the units of a loop on its standard error.
unit() { echo "${1%.*}"; }
edges=$(includes "${core_model[@]}" | while read -r file path; do
  [[ $path == core/* || $path == model/* ]] || continue
  from=$(unit "$file") to=$(unit "$path")
  [[ $from == "$to" ]] || echo "$from $to"
done)
loops=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null)
if [[ -n $loops ]]; then
  fault "units in a cycle of includes:"
  printf '%s\n' "$loops" | sed 's/^/  /'
fi

if ((faults > 0)); then
  echo "layering: $faults fault(s)"
  exit 1
fi
echo "layering: core/ and model/ hold"
