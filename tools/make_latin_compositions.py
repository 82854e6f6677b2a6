#!/usr/bin/env python3
"""Writes src/results/latin_compositions.inc: the canonical compositions of a Latin letter and
one combining mark (U+0300..U+036F) whose result lies in the Latin blocks, and the combining
classes of those marks, from Python's own Unicode data. Run it from the repository's root."""

import unicodedata

RANGES = [(0x00C0, 0x024F), (0x1E00, 0x1EFF)]
MARKS = range(0x0300, 0x0370)

pairs = []
for first, last in RANGES:
    for code in range(first, last + 1):
        char = chr(code)
        parts = unicodedata.decomposition(char).split()
        if len(parts) != 2 or parts[0].startswith("<"):
            continue
        base, mark = (int(p, 16) for p in parts)
        if mark not in MARKS:
            continue
        # Composition exclusions never compose back.
        if unicodedata.normalize("NFC", chr(base) + chr(mark)) != char:
            continue
        pairs.append((base, mark, code))
pairs.sort()

classes = [(m, unicodedata.combining(chr(m))) for m in MARKS]

with open("src/results/latin_compositions.inc", "w", encoding="ascii", newline="\n") as out:
    out.write("// Made by tools/make_latin_compositions.py (Unicode %s): do not edit.\n"
              % unicodedata.unidata_version)
    out.write("// {base, combining mark, composed}, sorted by base then mark.\n")
    out.write("constexpr LatinComposition latinCompositions[] = {\n")
    for base, mark, code in pairs:
        out.write("    {0x%04X, 0x%04X, 0x%04X},\n" % (base, mark, code))
    out.write("};\n")
    out.write("// The canonical combining class of U+0300 + i.\n")
    out.write("constexpr unsigned char combiningClasses[] = {\n")
    for i in range(0, len(classes), 16):
        out.write("    " + ", ".join(str(c) for _, c in classes[i:i + 16]) + ",\n")
    out.write("};\n")
print(len(pairs), "compositions")
