#!/usr/bin/env bash
# Writes every text of the program's sources that a person reads into the
# English translation, translations/zapas_en.ts: new texts come in
# unfinished (translate them with Qt Linguist, linguist-qt6, or in the file
# itself), texts no source has any more go.
#   scripts/update-translations.sh [TS_FILE [LUPDATE]]
# The build (scripts/check-translations.sh) runs the same reading into a
# copy and fails while anything is unfinished or left over.
set -euo pipefail
cd "$(dirname "$0")/.."

ts=${1:-translations/zapas_en.ts}
lupdate=${2:-}
if [[ -z "$lupdate" ]]; then
  for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate || true)"; do
    [[ -x "$candidate" ]] && { lupdate=$candidate; break; }
  done
fi
[[ -x "$lupdate" ]] || { echo "No lupdate: install qt6-l10n-tools" >&2; exit 1; }

# The model (no Qt) marks its texts with ZAPAS_MODEL_TEXT(Context, Text),
# which the Qt layer translates. With ZAPAS_LUPDATE_KEEP_OBSOLETE set (as
# the check sets it) texts that no source has any more stay, marked.
"$lupdate" -silent -locations none -extensions cpp,h -source-language ru -target-language en \
  -tr-function-alias QT_TRANSLATE_NOOP+=ZAPAS_MODEL_TEXT -I . \
  $([[ -n "${ZAPAS_LUPDATE_KEEP_OBSOLETE:-}" ]] || echo -no-obsolete) \
  app core model document cases widgets ui -ts "$ts"
