#!/usr/bin/env python3
"""Prints the PDF single-byte encodings as independent sources give them.

Sources (Debian packages):
  python3-pdfminer   pdfminer.latin_enc (Latin character set: name and the
                     Standard, MacRoman, WinAnsi and PDFDoc codes) and
                     pdfminer.utils.PDFDocEncoding (Unicode value per code)
  python3-fonttools  fontTools.encodings (StandardEncoding, MacRoman glyph
                     names) and fontTools.agl (the Adobe Glyph List)
  libgs10-common     the MacExpertEncoding resource of the PostScript
                     interpreter's initialisation files
  python3 itself     the cp1252 and mac_roman codecs

Output, one record a line, numbers in decimal:
  latin NAME STD MAC WIN PDF      a row of the Latin set, in source order
                                  (0: not in the encoding)
  std CODE NAME                   StandardEncoding glyph names
  macfont CODE NAME               MacRoman glyph names
  expert CODE NAME                MacExpertEncoding glyph names
  agl NAME HEX                    glyph list value of a name used above
  unicode ENCODING CODE HEX       Unicode value of a code, for ENCODING
                                  cp1252, mac_roman or pdfdoc
Exit status 77 with a "missing:" line when a source is not installed.
"""
import glob
import re
import sys


def missing(what):
    print("missing: " + what)
    sys.exit(77)


try:
    from pdfminer.latin_enc import ENCODING
    from pdfminer.utils import PDFDocEncoding
except ImportError:
    missing("python3-pdfminer")
try:
    from fontTools.agl import LEGACY_AGL2UV
    from fontTools.encodings.MacRoman import MacRoman
    from fontTools.encodings.StandardEncoding import StandardEncoding
except ImportError:
    missing("python3-fonttools")

expert_files = sorted(glob.glob("/usr/share/ghostscript/*/Resource/Init/gs_mex_e.ps"))
if not expert_files:
    missing("libgs10-common")
with open(expert_files[-1], encoding="latin-1") as f:
    text = f.read()
start = text.index("/MacExpertEncoding") + len("/MacExpertEncoding")
expert = re.findall(r"/([^\s/\[\]{}()<>%]+)", text[start:text.index("packedarray", start)])
if len(expert) != 256:
    missing("a readable MacExpertEncoding resource")

out = []
names = set()
for name, std, mac, win, pdf in ENCODING:
    out.append("latin %s %d %d %d %d" % (name, std or 0, mac or 0, win or 0, pdf or 0))
    names.add(name)
for code, name in enumerate(StandardEncoding):
    if name != ".notdef":
        out.append("std %d %s" % (code, name))
        names.add(name)
for code, name in enumerate(MacRoman):
    out.append("macfont %d %s" % (code, name))
for code, name in enumerate(expert):
    if name != ".notdef":
        out.append("expert %d %s" % (code, name))
        names.add(name)
for name in sorted(names):
    values = LEGACY_AGL2UV.get(name)
    if values and len(values) == 1:
        out.append("agl %s %04X" % (name, values[0]))
for codec in ("cp1252", "mac_roman"):
    for code in range(256):
        try:
            value = bytes([code]).decode(codec)
        except UnicodeDecodeError:
            continue
        out.append("unicode %s %d %04X" % (codec, code, ord(value)))
for code, value in enumerate(PDFDocEncoding):
    if ord(value) != 0:
        out.append("unicode pdfdoc %d %04X" % (code, ord(value)))
print("\n".join(out))
