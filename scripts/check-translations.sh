#!/usr/bin/env bash
# Fails while translations/zapas_en.ts (the windows': app but app/solve,
# widgets, ui) or zapasdocument_en.ts (the layers below them and
# zapas-solve's own, app/solve) is not the translation of the sources as
# they are: a text with no finished translation (a new one comes in
# unfinished), a translation of a text that no source has any more, a text
# translated in both files (the one a program without windows loads is
# zapasdocument_en.ts alone), or a translation whose markup is not its
# source's: the same tags with the same attributes (a title or alt
# attribute's words aside), in any order, and the same placeholders (%1,
# %n). So `<table border=“1”>`, typographic quotes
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

/usr/bin/python3 - translations/zapas_en.ts translations/zapasdocument_en.ts >&2 <<'PY'
import sys, xml.etree.ElementTree as ET
def texts(path):
    return {(context.findtext('name'), message.findtext('source'))
            for context in ET.parse(path).getroot().iter('context') for message in context.iter('message')}
both = sorted(texts(sys.argv[1]) & texts(sys.argv[2]))
for name, source in both:
    print('  in both %s and %s: %s: %s' % (sys.argv[1], sys.argv[2], name, source))
sys.exit(1 if both else 0)
PY

for file in "${files[@]}"; do
  /usr/bin/python3 scripts/check-translation-markup.py "translations/$file" >&2
done

# The layers below the windows are translated without an application
# object (the Python module makes none): their texts go through LayerText
# (document/Translations.h) or ZAPAS_TEXT (core/Texts.h), not through
# QCoreApplication::translate or tr.
if grep -rnE 'QCoreApplication::translate|\btr\(|QObject::tr' core model document cases app/solve python \
  --include='*.cpp' --include='*.h' | grep -v '^document/Translations\.'; then
  echo "these texts below the windows are translated through the application object: write them with LayerText" >&2
  exit 1
fi
