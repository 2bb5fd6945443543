#!/usr/bin/python3
"""Refuses a Qt translation file whose translations' markup is not their
sources': the same tags with the same attributes (a title or alt
attribute's words aside), in any order, and the same placeholders (%1, %n).

    check-translation-markup.py FILE.ts

`<table border="1">` translated as `<table border=“1”>` is refused, and
so is a translation that drops a `<b>` or a `%1`; `<b>%1</b> из %2`
translated as `%2 has <b>%1</b>` is taken. Exit 0 when every translation
keeps its source's markup, 1 (and each fault on standard error) when not.
"""
import re, sys, xml.etree.ElementTree as ET
from collections import Counter

TAG = re.compile(r'<\s*(/?)\s*([A-Za-z][A-Za-z0-9]*)([^<>]*?)(/?)\s*>')
ATTR = re.compile(r"""([A-Za-z_:][-A-Za-z0-9_:.]*)\s*(?:=\s*("[^"]*"|'[^']*'|[^\s"'>]+))?""")
WORDS = {'title', 'alt'}  # attributes whose value is text to translate

def markup(text):
    tags = Counter()
    for closing, name, rest, _ in TAG.findall(text or ''):
        attrs = []
        for key, value in ATTR.findall(rest):
            value = value[1:-1] if value[:1] in ('"', "'") and value[-1:] == value[:1] else value
            attrs.append((key.lower(), '' if key.lower() in WORDS else value))
        tags[(closing, name.lower(), tuple(sorted(attrs)))] += 1
    places = Counter(re.findall(r'%(?:\d+|n|L\d+)', text or ''))
    return tags, places

faults = 0
for context in ET.parse(sys.argv[1]).getroot().iter('context'):
    name = context.findtext('name')
    for message in context.iter('message'):
        source = message.findtext('source')
        translation = message.find('translation')
        texts = [n.text for n in translation.iter('numerusform')] or [translation.text]
        for text in texts:
            if text is not None and markup(text) != markup(source):
                faults += 1
                print('  markup differs: %s: %s\n    -> %s' % (name, source[:200], text[:200]), file=sys.stderr)
if faults:
    print('%s: %d translations whose markup or placeholders differ from their sources' % (sys.argv[1], faults), file=sys.stderr)
    sys.exit(1)
