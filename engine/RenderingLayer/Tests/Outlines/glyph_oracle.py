"""Chooses text pages of the corpus and renders their text with Ghostscript.

Arguments: the corpus folder and an output folder. The pages: page 1 of
tracemonkey_a11y.pdf and the first four other upright pages whose text is
shown in the page's own content, in fonts with embedded programs, and that
paint no form XObjects. Each page is rendered by gs at 72 and 150 dpi with
text only, without anti-aliasing, and without annotations: the glyphs
compared are those of the page's content streams, and the appearances of
the four FreeText annotations on the paper's first page (text in a font
without an embedded program) are no part of them. One line per page:
file, page object number, the MediaBox x0 y0 x1 y1, and the two PGM files.
"""
import os
import subprocess
import sys

import pikepdf

corpus, out = sys.argv[1:3]


def embedded(font):
    if font.get("/Subtype") == "/Type3":
        return False
    if font.get("/Subtype") == "/Type0":
        font = font.DescendantFonts[0]
    d = font.get("/FontDescriptor")
    return d is not None and any(k in d for k in ("/FontFile", "/FontFile2", "/FontFile3"))


def usable(page):
    if int(page.obj.get("/Rotate", 0)) % 360:
        return False
    res = page.obj.get("/Resources")
    if res is None or "/Font" not in res or len(res.Font) == 0:
        return False
    if "/XObject" in res and any(res.XObject[k].get("/Subtype") == "/Form" for k in res.XObject.keys()):
        return False
    if "/Annots" in page.obj and len(page.obj.Annots):
        return False
    if not all(embedded(res.Font[k]) for k in res.Font.keys()):
        return False
    ops = pikepdf.parse_content_stream(page)
    shows = sum(1 for _, op in ops if str(op) in ("Tj", "TJ", "'", '"'))
    modes = [int(operands[0]) for operands, op in ops if str(op) == "Tr"]
    return shows > 0 and all(m == 0 for m in modes)


chosen = [("tracemonkey_a11y.pdf", 0)]
for name in sorted(os.listdir(corpus)):
    if len(chosen) >= 5:
        break
    if not name.endswith(".pdf") or name.startswith("tracemonkey_a11y"):
        continue
    try:
        pdf = pikepdf.open(os.path.join(corpus, name))
        for i, page in enumerate(pdf.pages[:3]):
            if usable(page):
                chosen.append((name, i))
                break
    except Exception:
        continue

for name, index in chosen:
    path = os.path.join(corpus, name)
    pdf = pikepdf.open(path)
    page = pdf.pages[index]
    box = [float(v) for v in page.obj.MediaBox]
    pgms = []
    for dpi in (72, 150):
        pgm = os.path.join(out, "%s-%d-%d.pgm" % (name, index, dpi))
        subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw", "-r%d" % dpi,
                        "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1", "-dFILTERIMAGE", "-dFILTERVECTOR",
                        "-dShowAnnots=false",
                        "-dFirstPage=%d" % (index + 1), "-dLastPage=%d" % (index + 1), "-sOutputFile=" + pgm, path],
                       check=True)
        pgms.append(pgm)
    print(path, page.obj.objgen[0], *box, *pgms)
