"""The device-dependent graphics-state parameters that each painting operator
of a file's pages paints under, as a reader keeps them, one line per
operator:

    PAGE OPERATOR SA=.. SM=.. BG=.. UCR=.. TR=..

The walk follows q and Q, gs (BG2, UCR2 and TR2 win over BG, UCR and TR;
a key an ExtGState leaves out keeps its value) and form XObjects, which
start from the state in force at their Do and find the names their own
Resources lack in the page's. A function is shown by its content, so that
a copy of it reads as the same. Painting operators are the path-painting
ones, sh and the Do of an image. The normal appearances of the page's
annotations follow the page's content, each from the initial state.
"""
import hashlib
import sys

import pikepdf

PAINTING = {"f", "F", "f*", "B", "B*", "b", "b*", "S", "s", "sh"}
INITIAL = {"SA": "false", "SM": "unset", "BG": "/Default", "UCR": "/Default", "TR": "/Default"}


def shown(value):
    if isinstance(value, pikepdf.Name):
        return str(value)
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float, pikepdf.Object)) and not isinstance(value, (pikepdf.Array, pikepdf.Dictionary,
                                                                                   pikepdf.Stream)):
        try:
            return "%g" % float(value)
        except (TypeError, ValueError):
            return str(value)
    if isinstance(value, pikepdf.Array):
        return "[" + " ".join(shown(v) for v in value) + "]"
    if isinstance(value, pikepdf.Stream):
        keys = sorted(k for k in value.keys() if k not in ("/Length", "/Filter", "/DecodeParms"))
        digest = hashlib.sha1(value.read_bytes()).hexdigest()[:12]
        return "<<" + " ".join(k + " " + shown(value[k]) for k in keys) + " stream " + digest + ">>"
    if isinstance(value, pikepdf.Dictionary):
        return "<<" + " ".join(k + " " + shown(value[k]) for k in sorted(value.keys())) + ">>"
    return str(value)


def look_up(resources_chain, category, name):
    for resources in resources_chain:
        if resources is None:
            continue
        table = resources.get(category)
        if table is not None and name in table:
            return table[name]
    return None


def apply_gs(state, dict_):
    for key, second in (("BG", "/BG2"), ("UCR", "/UCR2"), ("TR", "/TR2")):
        if second in dict_:
            state[key] = shown(dict_[second])
        elif "/" + key in dict_:
            state[key] = shown(dict_["/" + key])
    if "/SA" in dict_:
        state["SA"] = shown(bool(dict_["/SA"]))
    if "/SM" in dict_:
        state["SM"] = shown(dict_["/SM"])


def walk(page_number, stream_owner, resources_chain, state, out, depth=0):
    if depth > 16:
        return
    stack = []
    for operands, operator in pikepdf.parse_content_stream(stream_owner):
        op = str(operator)
        if op == "q":
            stack.append(dict(state))
        elif op == "Q" and stack:
            state = stack.pop()
        elif op == "gs":
            found = look_up(resources_chain, "/ExtGState", operands[0])
            if found is not None:
                apply_gs(state, found)
        elif op in PAINTING:
            out.append(line(page_number, op, state))
        elif op == "Do":
            xobject = look_up(resources_chain, "/XObject", operands[0])
            if xobject is None:
                continue
            if xobject.get("/Subtype") == "/Image":
                out.append(line(page_number, "Do", state))
            elif xobject.get("/Subtype") == "/Form":
                own = xobject.get("/Resources")
                walk(page_number, xobject, [own] + resources_chain, dict(state), out, depth + 1)


def line(page_number, op, state):
    return "%d %s %s" % (page_number, op, " ".join(k + "=" + state[k] for k in ("SA", "SM", "BG", "UCR", "TR")))


def main():
    pdf = pikepdf.open(sys.argv[1])
    out = []
    for number, page in enumerate(pdf.pages, 1):
        walk(number, page, [page.obj.get("/Resources")], dict(INITIAL), out)
        for annotation in page.obj.get("/Annots", []):
            normal = annotation.get("/AP", {}).get("/N")
            streams = [normal] if isinstance(normal, pikepdf.Stream) else [v for _, v in normal.items()] if normal else []
            for stream in streams:
                walk(number, stream, [stream.get("/Resources")], dict(INITIAL), out)
    print("\n".join(out))


if __name__ == "__main__":
    main()
