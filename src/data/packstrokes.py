#!/usr/bin/env python3
"""Packs the stroke data of hanzi-writer-data into the one file the program reads.

    packstrokes.py <hanzi-writer-data-2.0.1.tgz> <sha512 integrity> <output folder>

The package is read straight from its tarball, after its SHA-512 has been checked against the
integrity the registry publishes for it. The output folder gets two files:
  strokes.txt   one line a character, sorted by code point, after the notice lines (#):
                character TAB radical strokes (indexes, comma-separated; may be empty) TAB the
                stroke outlines, SVG path data separated by ';' TAB the stroke medians, points
                "x,y" separated by spaces, strokes separated by ';'
  ARPHICPL.TXT  the package's licence, unaltered
The data is licensed under the Arphic Public License; this script stays with the program's
sources so that the conversion is freely available under the same licence.
"""
import base64
import datetime
import hashlib
import json
import os
import sys
import tarfile

NOTICE = """\
# Stroke data of Chinese characters, converted from hanzi-writer-data {version} (npm) by
# src/data/packstrokes.py of Tolvani on {date}: each character's JSON file became one line of
# this file (outlines, medians and radical strokes unchanged, only their notation).
# The data is distributed under the Arphic Public License (ARPHICPL.TXT beside this file);
# this converted file may be copied and changed only under the same licence.
"""


def check_integrity(tarball, integrity):
    algorithm, _, expected = integrity.partition("-")
    if algorithm != "sha512":
        sys.exit(f"unsupported integrity {integrity}")
    with open(tarball, "rb") as source:
        digest = base64.b64encode(hashlib.sha512(source.read()).digest()).decode()
    if digest != expected:
        sys.exit(f"{tarball}: integrity sha512-{digest} is not the expected {integrity}")


def packed_line(character, data):
    strokes, medians = data["strokes"], data["medians"]
    if len(strokes) != len(medians) or any(";" in s or "\t" in s or "\n" in s for s in strokes):
        raise ValueError(f"{character}: unexpected stroke data")
    radicals = ",".join(str(int(i)) for i in data.get("radStrokes", []))
    outlines = ";".join(" ".join(s.split()) for s in strokes)
    centres = ";".join(" ".join(f"{int(round(x))},{int(round(y))}" for x, y in m) for m in medians)
    return f"{character}\t{radicals}\t{outlines}\t{centres}\n"


def main(tarball, integrity, output):
    check_integrity(tarball, integrity)
    lines = {}
    licence = None
    version = "?"
    with tarfile.open(tarball, "r:gz") as archive:
        for member in archive.getmembers():
            if not member.isfile():
                continue
            name = member.name.removeprefix("package/")
            content = archive.extractfile(member).read()
            if name == "ARPHICPL.TXT":
                licence = content
            elif name == "package.json":
                version = json.loads(content)["version"]
            elif "/" not in name and name.endswith(".json") and len(name) == len("x.json"):
                character = name[0]
                lines[character] = packed_line(character, json.loads(content))
    if licence is None or not lines:
        sys.exit(f"{tarball}: no licence or no characters")
    os.makedirs(output, exist_ok=True)
    date = datetime.date.today().isoformat()
    with open(os.path.join(output, "strokes.txt.part"), "w", encoding="utf-8", newline="\n") as out:
        out.write(NOTICE.format(version=version, date=date))
        out.writelines(lines[c] for c in sorted(lines))
    with open(os.path.join(output, "ARPHICPL.TXT"), "wb") as out:
        out.write(licence)
    os.replace(os.path.join(output, "strokes.txt.part"), os.path.join(output, "strokes.txt"))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
