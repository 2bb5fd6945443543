#!/usr/bin/env bash
# Writes every text of the program's sources that a person reads into the
# English translations: the windows' (app but app/solve, widgets, ui) into
# translations/zapas_en.ts, those of the layers below them (core, model,
# cases, document) and zapas-solve's own (app/solve), which zapas-solve
# and the Python module load alone, into translations/zapasdocument_en.ts. New texts come in unfinished
# (translate them with Qt Linguist, linguist-qt6, or in the file itself),
# texts no source has any more go.
#   scripts/update-translations.sh [DIR [LUPDATE]]   (DIR: where the two files are, translations/)
# The build (scripts/check-translations.sh) runs the same reading into
# copies and fails while anything is unfinished or left over.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-translations}
lupdate=${2:-}
if [[ -z "$lupdate" ]]; then
  for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate || true)"; do
    [[ -x "$candidate" ]] && { lupdate=$candidate; break; }
  done
fi
[[ -x "$lupdate" ]] || { echo "No lupdate: install qt6-l10n-tools" >&2; exit 1; }

# The layers without Qt mark their texts with ZAPAS_MODEL_TEXT(Context,
# Text) and ZAPAS_TEXT(Context, Text) (core/Texts.h), which the Qt layer
# translates. With ZAPAS_LUPDATE_KEEP_OBSOLETE set (as the check sets it)
# texts that no source has any more stay, marked.
read_texts() {
  local ts=$1
  shift
  "$lupdate" -silent -locations none -extensions cpp,h -source-language ru -target-language en \
    -tr-function-alias QT_TRANSLATE_NOOP+=ZAPAS_MODEL_TEXT,QT_TRANSLATE_NOOP+=ZAPAS_TEXT,translate+=LayerText -I . \
    $([[ -n "${ZAPAS_LUPDATE_KEEP_OBSOLETE:-}" ]] || echo -no-obsolete) \
    "$@" -ts "$ts"
}
# The window program's own files: app/ without zapas-solve's folder.
mapfile -t window_app < <(find app -path app/solve -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
read_texts "$dir/zapas_en.ts" "${window_app[@]}" widgets ui
read_texts "$dir/zapasdocument_en.ts" core model document cases app/solve python
