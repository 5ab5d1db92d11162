#!/usr/bin/env python3
"""Rewrites an Android manifest from a key file.

    manifest KEYS MANIFEST [OUT]

KEYS holds one "name = value" a line ("#" starts a comment):
    package    the application's package name (the manifest's package attribute)
    label      the application label (android:label of <application>)
    and every advert or store key, written into the <meta-data> element whose
    android:name is that name (android:value).

Everything else in the manifest stays as it was, byte for byte: only the
values of those attributes change. A key the manifest has no place for, a
place the key file leaves without a value, and a manifest that is not
well-formed XML are errors: one line naming what is wrong, exit status 1, and
nothing written.
"""
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

ANDROID = "{http://schemas.android.com/apk/res/android}"
REQUIRED = ("package", "label")


def fail(message):
    print("manifest: " + message, file=sys.stderr)
    sys.exit(1)


def read_keys(path):
    keys = {}
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        fail("cannot read the key file %s: %s" % (path, e.strerror))
    for number, line in enumerate(lines, 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, eq, value = line.partition("=")
        name, value = name.strip(), value.strip()
        if not eq or not name:
            fail("%s line %d: expected name = value" % (path, number))
        if not value:
            fail("%s line %d: %s has no value" % (path, number, name))
        keys[name] = value
    for name in REQUIRED:
        if name not in keys:
            fail("%s: the key %s is missing" % (path, name))
    return keys


def attribute_span(text, element_start, attribute):
    """The span of the value of `attribute` in the start tag beginning at element_start."""
    end = text.index(">", element_start)
    tag = text[element_start:end]
    m = re.search(r'(\s%s\s*=\s*)(["\'])(.*?)\2' % re.escape(attribute), tag, re.S)
    if not m:
        return None
    return element_start + m.start(3), element_start + m.end(3)


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    keys_path, manifest_path = argv[1], argv[2]
    out_path = argv[3] if len(argv) == 4 else manifest_path
    keys = read_keys(keys_path)
    try:
        with open(manifest_path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        fail("cannot read the manifest %s: %s" % (manifest_path, e.strerror))
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        fail("%s is not a well-formed manifest: %s" % (manifest_path, e))
    if root.tag != "manifest":
        fail("%s is not an Android manifest (its root is <%s>)" % (manifest_path, root.tag))
    if root.find("application") is None:
        fail("%s has no <application>" % manifest_path)

    edits = []  # (start, end, new value)

    def start_of(tag, after=0):
        m = re.compile(r"<%s[\s>/]" % re.escape(tag)).search(text, after)
        return m.start() if m else None

    manifest_at = start_of("manifest")
    span = attribute_span(text, manifest_at, "package")
    if not span:
        fail("%s: <manifest> has no package attribute" % manifest_path)
    edits.append((span[0], span[1], keys["package"]))
    application_at = start_of("application")
    span = attribute_span(text, application_at, "android:label")
    if not span:
        fail("%s: <application> has no android:label" % manifest_path)
    edits.append((span[0], span[1], keys["label"]))

    places = {}
    at = 0
    while True:
        at = start_of("meta-data", at)
        if at is None:
            break
        name = attribute_span(text, at, "android:name")
        value = attribute_span(text, at, "android:value")
        if name and value:
            places[text[name[0]:name[1]]] = value
        at += 1
    for name, value in keys.items():
        if name in REQUIRED:
            continue
        if name not in places:
            fail("%s: no <meta-data android:name=\"%s\"> for the key %s" % (manifest_path, name, name))
        edits.append((places[name][0], places[name][1], value))

    for start, end, value in sorted(edits, reverse=True):
        text = text[:start] + escape(value, {'"': "&quot;", "'": "&apos;"}) + text[end:]
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
