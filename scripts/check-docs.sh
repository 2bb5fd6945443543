#!/usr/bin/env bash
# Checks that what the documents name exists: every link of README.md,
# CHANGELOG.md and docs/*.md to a file of the tree or to a heading of a
# document (GitHub's anchors: the heading in lower case, its punctuation
# dropped, blanks as hyphens), and every path of the tree they name in
# backticks (`model/StockModel.h`, `scripts/screenshot.sh`, a unit as
# `ui/details/DetailsWindow`; paths with a
# wildcard or a <placeholder>, and those below build/, are not files of the
# tree and are left alone).
# Usage: check-docs.sh SOURCE_DIR
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
exec /usr/bin/python3 - <<'PY'
import os, re, sys

docs = ['README.md', 'CHANGELOG.md'] + sorted('docs/' + f for f in os.listdir('docs') if f.endswith('.md'))
tops = {d for d in os.listdir('.') if os.path.isdir(d) and not d.startswith('.') and d != 'build'}
faults = []

def anchors(path):
    found = set()
    fence = False
    for line in open(path, encoding='utf-8'):
        if line.startswith('```'):
            fence = not fence
        if fence or not line.startswith('#'):
            continue
        title = line.lstrip('#').strip().lower()
        title = re.sub(r'[^\w\- ]', '', title)
        found.add(title.replace(' ', '-'))
    return found

for doc in docs:
    text = open(doc, encoding='utf-8').read()
    here = os.path.dirname(doc)
    prose = re.sub(r'```.*?```', '', text, flags=re.S)
    for target in re.findall(r'\]\(([^)\s]+)\)', prose):
        if re.match(r'[a-z]+://', target) or target.startswith('mailto:'):
            continue
        path, _, frag = target.partition('#')
        file = os.path.normpath(os.path.join(here, path)) if path else doc
        if not os.path.exists(file):
            faults.append(f'{doc}: link to {target}: no file {file}')
        elif frag and file.endswith('.md') and frag not in anchors(file):
            faults.append(f'{doc}: link to {target}: {file} has no heading #{frag}')
    for name in re.findall(r'`([^`\s]+)`', text):
        name = name.rstrip('.,;:')
        if '/' not in name or any(c in name for c in '*<>{}$?=') or name.startswith(('build/', '/', '~', '.')):
            continue
        if name.split('/')[0] not in tops:
            continue
        path = name.split(':')[0]
        # A unit is named by its header and source without the ending.
        if not any(os.path.exists(path + end) for end in ('', '.h', '.cpp')):
            faults.append(f'{doc}: names `{name}`, which is not in the tree')

for f in faults:
    print(f, file=sys.stderr)
if faults:
    sys.exit(1)
print(f'check-docs: {len(docs)} documents, every link and path found')
PY
