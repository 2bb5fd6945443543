#!/bin/bash
# Checks that the tree's folders keep their one-way order,
#
#   app/ -> ui/ -> widgets/, document/ -> model/ -> core/
#   app/solve/, python/ -> cases/ -> document/ -> model/
#
# each folder including only itself and the folders below it:
#   core/      core/
#   model/     model/ core/
#   document/  document/ model/ core/
#   cases/     cases/ document/ model/ core/
#   widgets/   widgets/ core/
#   ui/        ui/ widgets/ document/ model/ core/
#   python/    python/ cases/ document/ model/ core/
#   app/solve/ app/solve/ cases/ document/ model/ core/
#   app/       app/ ui/ widgets/ document/ model/ core/
# The command-line solver (app/solve/) is a folder of its own, not part of
# app/ (the window program): like the Python module (python/) it reaches
# neither the windows (ui/) nor the widgets (widgets/) nor app/. The
# widgets know nothing of the documents: the cell rule reaches the grid
# through an interface (widgets/CellRule.h) that the windows give. A file's
# folder is its first one, app/solve/ for what lies there:
#   app/solve/SolveRun.cpp: #include "ui/limits/Limits.h"      -> refused
#   app/solve/SolveRun.cpp: #include "cases/CaseInput.h" -> passes
#   python/ZapasModule.cpp: #include "widgets/Grids.h" -> refused
#   app/Program.cpp:        #include "ui/main/Unit1.h"       -> passes
# and that no unit of the product (a header with its source, in any of these
# folders) is in a cycle of includes with another. The model's own rules
# (no Qt, its internal headers) are check-model-layers.sh's.
# Usage: check-layers.sh [SOURCE_DIR]; prints each fault, exits 1 if any.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2

declare -A below=(
  [core]="core"
  [model]="model core"
  [document]="document model core"
  [cases]="cases document model core"
  [widgets]="widgets core"
  [ui]="ui widgets document model core"
  [python]="python cases document model core"
  [app/solve]="app/solve cases document model core"
  [app]="app ui widgets document model core"
)
folders="core model document cases widgets ui python app"
layers="$folders app/solve"

faults=0
fault() {
  echo "layering: $*"
  faults=$((faults + 1))
}

includes() {
  grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$@" 2>/dev/null |
    sed -E 's/^([^:]+):.*"([^"]+)"/\1 \2/'
}

mapfile -t product < <(find $folders -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

edges=""
while read -r file path; do
  from=${file%%/*}
  [[ $file == app/solve/* ]] && from=app/solve
  to=${path%%/*}
  [[ $path == app/solve/* ]] && to=app/solve
  # An include without a folder is a file beside the includer.
  if [[ $path != */* ]]; then
    to=$from
    path="$(dirname "$file")/$path"
  fi
  if [[ " $layers " != *" $to "* ]]; then
    fault "$file includes $path, which is outside the product's folders"
    continue
  fi
  [[ " ${below[$from]} " == *" $to "* ]] ||
    fault "$file includes $path: $from/ may include only ${below[$from]// //, }/"
  a=${file%.*} b=${path%.*}
  [[ $a == "$b" ]] || edges+="$a $b"$'\n'
done < <(includes "${product[@]}")

loops=$(printf '%s' "$edges" | tsort 2>&1 >/dev/null)
if [[ -n $loops ]]; then
  fault "units in a cycle of includes:"
  printf '%s\n' "$loops" | sed 's/^/  /'
fi

if ((faults > 0)); then
  echo "layering: $faults fault(s)"
  exit 1
fi
echo "layering: the folders keep their order, no unit is in a cycle"
