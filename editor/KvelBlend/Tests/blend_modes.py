# Prints every blend-mode name of the PDF files given, one per line: the
# /BM entries of every object, a name or each name of an array.
import sys

import pikepdf

for path in sys.argv[1:]:
    try:
        pdf = pikepdf.open(path)
    except Exception:
        continue
    for obj in pdf.objects:
        try:
            dicts = [obj]
            if isinstance(obj, pikepdf.Stream):
                dicts = [obj.stream_dict]
            for d in dicts:
                if not isinstance(d, pikepdf.Dictionary) or "/BM" not in d:
                    continue
                bm = d["/BM"]
                names = list(bm) if isinstance(bm, pikepdf.Array) else [bm]
                for name in names:
                    if isinstance(name, pikepdf.Name):
                        print(str(name)[1:])
        except Exception:
            continue
