# For each PDF file given: per page, the visual widths of the stroked paths
# and of the stroked text runs that pikepdf's content-stream parser reads,
# forms included (their Matrix and the CTM at the Do), and the flatness of
# every painted path and shown text; and the largest node count of a path
# (clipping paths included) on the page.
# The visual width is the width times the length of the CTM's image of
# (1, 1) over the square root of 2.
# Output lines: "<file> <page> stroke <width>", "... text <width>",
# "... flat <flatness>" (paths), "... tflat <flatness>" (text),
# "... nodes <count>".
import math
import sys

import pikepdf

STROKE = {"S", "s", "B", "B*", "b", "b*"}
PAINT = STROKE | {"f", "F", "f*"}
SHOW = {"Tj", "TJ", "'", '"'}
NODES = {"m": 1, "l": 1, "c": 1, "v": 1, "y": 1, "re": 4}


def mul(m, n):
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return [a * A + b * C, a * B + b * D, c * A + d * C, c * B + d * D, e * A + f * C + E, e * B + f * D + F]


def scale(m):
    return math.hypot(m[0] + m[2], m[1] + m[3]) / math.sqrt(2)


def walk(stream, resources, ctm, out, depth=0):
    state = {"ctm": ctm, "w": 1.0, "tr": 0, "fl": 1.0}
    stack = []
    nodes = 0
    for operands, op in pikepdf.parse_content_stream(stream):
        op = str(op)
        if op == "q":
            stack.append(dict(state))
        elif op == "Q" and stack:
            state = stack.pop()
        elif op == "cm":
            state["ctm"] = mul([float(x) for x in operands], state["ctm"])
        elif op == "w":
            state["w"] = float(operands[0])
        elif op == "i":
            state["fl"] = float(operands[0])
        elif op == "Tr":
            state["tr"] = int(operands[0])
        elif op == "gs":
            gs = resources.get("/ExtGState", {}).get(str(operands[0]))
            if gs is not None:
                if "/LW" in gs:
                    state["w"] = float(gs.LW)
                if "/FL" in gs:
                    state["fl"] = float(gs.FL)
        elif op in NODES:
            nodes += NODES[op]
        elif op in PAINT or op == "n":
            # A painting operator without a path paints nothing.
            if not nodes:
                continue
            if op in STROKE:
                out.append(("stroke", state["w"] * scale(state["ctm"]) if state["w"] else 0.0))
            if op != "n":
                out.append(("flat", min(100.0, state["fl"])))
            out.append(("nodes", nodes))
            nodes = 0
        elif op in SHOW:
            out.append(("tflat", min(100.0, state["fl"])))
            if state["tr"] % 4 in (1, 2):
                out.append(("text", state["w"] * scale(state["ctm"]) if state["w"] else 0.0))
        elif op == "Do" and depth < 10:
            xobject = resources.get("/XObject", {}).get(str(operands[0]))
            if xobject is not None and xobject.get("/Subtype") == "/Form":
                matrix = [float(x) for x in xobject.get("/Matrix", [1, 0, 0, 1, 0, 0])]
                walk(xobject, xobject.get("/Resources", resources), mul(matrix, state["ctm"]), out, depth + 1)


for path in sys.argv[1:]:
    with pikepdf.open(path) as pdf:
        for number, page in enumerate(pdf.pages, 1):
            out = []
            walk(page.obj, page.obj.get("/Resources", pikepdf.Dictionary()), [1, 0, 0, 1, 0, 0], out)
            largest = max([v for k, v in out if k == "nodes"], default=0)
            for kind, value in out:
                if kind != "nodes":
                    print(path, number, kind, "%.6g" % value)
            print(path, number, "nodes", largest)
