#!/usr/bin/env bash
# The translations' markup check (scripts/check-translation-markup.py) on a
# small file of three translations that keep their sources' markup, and on
# copies of it with one fault each, a row per fault: each copy is refused,
# the file itself taken.
#   MarkupCheckTest.sh SOURCE_DIR
set -uo pipefail
src=$1
check=("/usr/bin/python3" "$src/scripts/check-translation-markup.py")
good="$src/tests/translations/markup.ts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

"${check[@]}" "$good" 2>"$scratch/err" || { echo "FAIL: the sound file is refused:"; cat "$scratch/err"; failed=1; }

# name | sed expression that breaks one translation
rows=(
  'typographic quotes in an attribute|s/&lt;table border=&quot;1&quot;&gt;&lt;tr&gt;&lt;td&gt;Total/\&lt;table border=“1”\&gt;\&lt;tr\&gt;\&lt;td\&gt;Total/'
  'an attribute value changed|s/&lt;table border=&quot;1&quot;&gt;&lt;tr&gt;&lt;td&gt;Total/\&lt;table border=\&quot;0\&quot;\&gt;\&lt;tr\&gt;\&lt;td\&gt;Total/'
  'a tag dropped|s/%2 has &lt;b&gt;%1&lt;\/b&gt;/%2 has %1/'
  'a placeholder dropped|s/%2 has &lt;b&gt;%1&lt;\/b&gt;/all has \&lt;b\&gt;%1\&lt;\/b\&gt;/'
  'an attribute dropped|s/&lt;img title=&quot;Icon&quot; src=&quot;:\/icon.svg&quot;&gt;/\&lt;img title=\&quot;Icon\&quot;\&gt;/'
)
for row in "${rows[@]}"; do
  name=${row%%|*}
  expr=${row#*|}
  sed -e "$expr" "$good" >"$scratch/bad.ts"
  if cmp -s "$good" "$scratch/bad.ts"; then
    echo "FAIL: $name: the row's expression changes nothing"
    failed=1
  elif "${check[@]}" "$scratch/bad.ts" 2>"$scratch/err"; then
    echo "FAIL: $name: taken"
    failed=1
  else
    echo "PASS: $name: refused ($(head -n 1 "$scratch/err" | sed 's/^ *//'))"
  fi
done
exit $failed
