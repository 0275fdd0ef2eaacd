# Prints every image placement of the PDF files given: the matrix of the
# image's unit square in points (a b c d) and the image's width and height,
# one placement per line. Pages and the forms they draw are followed with
# their q, Q and cm operators.
import sys

import pikepdf


def mul(m, n):
    # m applied first, then n.
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return (a * A + b * C, a * B + b * D, c * A + d * C, c * B + d * D, e * A + f * C + E, e * B + f * D + F)


def walk(stream_owner, resources, ctm, depth, out):
    if depth > 12:
        return
    try:
        ops = pikepdf.parse_content_stream(stream_owner)
    except Exception:
        return
    stack = []
    xobjects = resources.get("/XObject", {}) if resources is not None else {}
    for operands, op in ops:
        op = str(op)
        if op == "q":
            stack.append(ctm)
        elif op == "Q":
            if stack:
                ctm = stack.pop()
        elif op == "cm" and len(operands) == 6:
            try:
                ctm = mul(tuple(float(v) for v in operands), ctm)
            except Exception:
                pass
        elif op == "Do" and operands:
            try:
                x = xobjects[operands[0]]
            except Exception:
                continue
            subtype = x.get("/Subtype")
            if subtype == "/Image":
                try:
                    w, h = int(x.Width), int(x.Height)
                except Exception:
                    continue
                out.append("%r %r %r %r %d %d" % (ctm[0], ctm[1], ctm[2], ctm[3], w, h))
            elif subtype == "/Form":
                m = tuple(float(v) for v in x.get("/Matrix", [1, 0, 0, 1, 0, 0]))
                walk(x, x.get("/Resources", resources), mul(m, ctm), depth + 1, out)


for path in sys.argv[1:]:
    try:
        pdf = pikepdf.open(path)
    except Exception:
        continue
    out = []
    for page in pdf.pages:
        try:
            walk(page, page.obj.get("/Resources"), (1, 0, 0, 1, 0, 0), 0, out)
        except Exception:
            continue
    for line in out:
        print(line)
