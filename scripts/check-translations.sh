#!/usr/bin/env bash
# Fails while translations/zapas_en.ts or zapasdocument_en.ts is not the
# translation of the sources
# as they are: a text with no finished translation (a new one comes in
# unfinished), a translation of a text that no source has any more, or a
# translation whose markup is not its source's: the same tags with the same
# attributes (a title or alt attribute's words aside), in any order, and the
# same placeholders (%1, %n). So `<table border=“1”>`, typographic quotes
# where the source has straight ones, is refused: Qt's rich text would drop
# the attribute.
# Reads the sources into copies of the files as scripts/update-translations.sh
# does; the files themselves are left alone.
#   scripts/check-translations.sh [LUPDATE]
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
files=(zapas_en.ts zapasdocument_en.ts)
for file in "${files[@]}"; do
  cp "translations/$file" "$scratch/$file"
done
ZAPAS_LUPDATE_KEEP_OBSOLETE=1 scripts/update-translations.sh "$scratch" "${1:-}" >/dev/null
failed=0
for file in "${files[@]}"; do
  grep -q -E 'type="(unfinished|obsolete|vanished)"' "$scratch/$file" || continue
  failed=1
  echo "translations/$file is not the translation of the sources: run scripts/update-translations.sh and translate these" >&2
  /usr/bin/python3 - "$scratch/$file" >&2 <<'PY'
import sys, xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).getroot().iter('context'):
    name = context.findtext('name')
    for message in context.iter('message'):
        kind = message.find('translation').get('type')
        if kind in ('unfinished', 'obsolete', 'vanished'):
            print('  %s: %s: %s' % (kind, name, message.findtext('source')))
PY
done
((failed == 0)) || exit 1

for file in "${files[@]}"; do
  /usr/bin/python3 scripts/check-translation-markup.py "translations/$file" >&2
done
