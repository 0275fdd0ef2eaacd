"""Digests of what the main job writes for a set of files, for the test that
keeps its results the same while its speed work goes on.

    same_results.py TOOL WORK CORPUS NAME...

makes the generated inputs in WORK (one page of 1,024 link annotations, a
file of 240 text pages in two simple fonts and a composite one, and a merge
of the named corpus files), copies the named corpus files there, runs TOOL
once over all of them into WORK/out and prints, per input, its name, the
SHA-256 of its items.tsv and the SHA-256 of its report's text (pdftotext
-layout), the report's dates and times masked. Exit 1 when an output is
missing.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys

import pikepdf
from reportlab.pdfgen import canvas

# "December 29, 2026 - 12:44:50": when the report was made.
DATE = re.compile(rb"(January|February|March|April|May|June|July|August|September|October|November|December)"
                  rb" \d{1,2}, \d{4} - \d{2}:\d{2}:\d{2}")


def links_page(path, links):
    # Boxes repeat every 4,096 links; every link has its own URI.
    pdf = pikepdf.new()
    page = pdf.add_blank_page(page_size=(612, 792))
    annots = pikepdf.Array()
    for i in range(links):
        cell = i % 4096
        x, y = 20 + (cell % 64) * 9, 20 + (cell // 64) * 9
        annots.append(pdf.make_indirect(pikepdf.Dictionary(
            Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Link, Border=[0, 0, 0], Rect=[x, y, x + 8, y + 8],
            A=pikepdf.Dictionary(S=pikepdf.Name.URI, URI=pikepdf.String("https://example.com/link/%d" % i)))))
    page.Annots = annots
    pdf.save(path, static_id=True)


def text_pages(path, pages):
    # More pages than the report database keeps in memory, each with text.
    # The file is the one the digests were made of whatever moment the run
    # asks writers to stamp: its dates are the invariant ones.
    moment = os.environ.pop("SOURCE_DATE_EPOCH", None)
    c = canvas.Canvas(path, pagesize=(300, 300), invariant=1)
    for p in range(pages):
        c.setFont("Helvetica", 9)
        c.drawString(20, 260, "Page %d: the quick brown fox jumps over the lazy dog" % (p + 1))
        c.setFont("Times-Roman", 7 + p % 5)
        for line in range(6):
            c.drawString(20, 230 - 20 * line, "line %d of page %d %s" % (line, p + 1, "x" * (p % 17)))
        c.showPage()
    c.save()
    if moment is not None:
        os.environ["SOURCE_DATE_EPOCH"] = moment


def digest(data):
    return hashlib.sha256(data).hexdigest()


def main():
    tool, work, corpus, names = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    os.makedirs(work, exist_ok=True)
    inputs = []
    for name in names:
        shutil.copyfile(os.path.join(corpus, name), os.path.join(work, name))
        inputs.append(name)
    links_page(os.path.join(work, "links-1024.pdf"), 1024)
    text_pages(os.path.join(work, "text-240.pdf"), 240)
    subprocess.run(["qpdf", "--empty", "--pages"] + [os.path.join(work, n) for n in names] +
                   ["--", os.path.join(work, "merged.pdf")], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    inputs += ["links-1024.pdf", "text-240.pdf", "merged.pdf"]
    out = os.path.join(work, "out")
    os.makedirs(out, exist_ok=True)
    subprocess.run([tool, "--quiet", "--out", out] + [os.path.join(work, n) for n in inputs],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    missing = False
    for name in inputs:
        stem = name[:-4]
        listing = os.path.join(out, stem + " items.tsv")
        report = os.path.join(out, stem + " report.pdf")
        if not os.path.exists(listing) or not os.path.exists(report):
            print("%s\tmissing\tmissing" % name)
            missing = True
            continue
        with open(listing, "rb") as f:
            tsv = f.read()
        text = subprocess.run(["pdftotext", "-layout", report, "-"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, check=False).stdout
        # The date's own length moves the words after it between lines:
        # the text is compared with its white space as single blanks.
        flowing = re.sub(rb"\s+", b" ", DATE.sub(b"<date>", text))
        print("%s\t%s\t%s" % (name, digest(tsv), digest(flowing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
