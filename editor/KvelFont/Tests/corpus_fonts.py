"""The font dictionaries of the PDF files of a corpus folder, read by pikepdf
for the font tests' scripts."""
import os

import pikepdf


def corpus_fonts(folder):
    """(file name, document, font dictionary) for every object whose "Type"
    is "Font" in the PDF files of the folder that open, file by file in name
    order; each document is closed after its last font."""
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pdf"):
            continue
        try:
            pdf = pikepdf.open(os.path.join(folder, name))
        except Exception:
            continue
        with pdf:
            for obj in pdf.objects:
                try:
                    if not isinstance(obj, pikepdf.Dictionary) or obj.get("/Type") != "/Font":
                        continue
                except Exception:
                    continue
                yield name, pdf, obj
