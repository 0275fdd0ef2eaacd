#!/usr/bin/env python3
"""Makes real resource forks and a TrueType file, and prints what an
independent reader finds in them.

Usage: resource_fork_oracle.py OUTDIR

Sources (Debian packages):
  fontforge-nox      draws a two-glyph font and writes it as a data-fork
                     suitcase (font.dfont: 'sfnt' and 'FOND' resources), as
                     a MacBinary file of bitmap strikes (whose resource fork,
                     bitmaps.rsrc, holds three 'NFNT' resources and a
                     'FOND'), and as TrueType (font.ttf)
  python3-fonttools  fontTools.misc.macRes reads the forks, and
                     fontTools.ttLib the table directory of the TrueType file

Output, one record a line, numbers in decimal:
  fork FILE SIZE                      a resource fork, in OUTDIR
  res TYPEHEX ID NAMEHEX DATAHEX      its resources, types and references in
                                      file order ("-" for no name, "-" for
                                      empty data)
  sfnt FILE SIZE NUMTABLES            the TrueType file
  table TAGHEX OFFSET                 its table records, in file order
Exit status 77 with a "missing:" line when a source is not installed.
"""
import os
import shutil
import struct
import subprocess
import sys


def missing(what):
    print("missing: " + what)
    sys.exit(77)


try:
    from fontTools.misc.macRes import ResourceReader
    from fontTools.ttLib import TTFont
except ImportError:
    missing("python3-fonttools")

FONTFORGE = shutil.which("fontforge") or "/usr/bin/fontforge"
if not os.path.exists(FONTFORGE):
    missing("fontforge-nox")

SCRIPT = """
New();
Reencode("unicode");
SetFontNames("OvTest", "OvTest", "OvTest Regular");
Select(0u41); SetWidth(500);
Select(0u42); SetWidth(600);
Generate("font.ttf");
Generate("font.dfont");
BitmapsAvail([10, 12, 14]);
BitmapsRegen([10, 12, 14]);
Generate("bitmaps.dfont", "nfnt");
"""


def main():
    out = os.path.abspath(sys.argv[1])
    subprocess.run([FONTFORGE, "-lang=ff", "-c", SCRIPT], cwd=out, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # The strikes come as MacBinary: a 128-byte header with the lengths of
    # the data fork (at 83) and resource fork (at 87), then each fork padded
    # to a multiple of 128 bytes.
    with open(os.path.join(out, "bitmaps.bmap.bin"), "rb") as f:
        binary = f.read()
    dataLength, rsrcLength = struct.unpack(">II", binary[83:91])
    start = 128 + (dataLength + 127) // 128 * 128
    with open(os.path.join(out, "bitmaps.rsrc"), "wb") as f:
        f.write(binary[start:start + rsrcLength])

    for name in ("font.dfont", "bitmaps.rsrc"):
        path = os.path.join(out, name)
        print("fork %s %d" % (name, os.path.getsize(path)))
        reader = ResourceReader(path)
        for resType in reader.keys():
            for res in reader[resType]:
                print("res %s %d %s %s" % (
                    resType.encode("mac-roman").hex(), res.id,
                    res.name.encode("mac-roman").hex() if res.name is not None else "-",
                    res.data.hex() or "-"))
        reader.close()

    path = os.path.join(out, "font.ttf")
    font = TTFont(path)
    tables = font.reader.tables
    print("sfnt font.ttf %d %d" % (os.path.getsize(path), len(tables)))
    # The directory's own order, which is the order of the records.
    with open(path, "rb") as f:
        head = f.read(12 + 16 * len(tables))
    for i in range(len(tables)):
        tag = head[12 + 16 * i:16 + 16 * i]
        print("table %s %d" % (tag.hex(), tables[tag.decode("latin-1")].offset))


main()
