#!/usr/bin/env python3
"""Which pages of a PDF file need flattening under the flattener's default
parameters, read from qpdf's JSON of the file (qpdf --json=2, streams
decoded and inline).

A page needs flattening when something it paints, directly or in a form it
draws, is painted
  - with a fill alpha (ca) below 1 where it fills, or a stroke alpha (CA)
    below 1 where it strokes,
  - under a blend mode other than Normal and Compatible (every name of a BM
    array counts),
  - through a soft mask of the graphics state,
  - as an image with an SMask, an image mask (an XObject or inline image),
  - as a form that is a transparency group;
and, because the defaults make them count,
  - with fill or stroke overprint where it fills or strokes, or as text with
    text knockout off,
  - in a DeviceN space (also as the base of an Indexed or pattern space),
  - inside marked content of optional content that does not print (ISO
    32000 configuration rules: BaseState, then the ON and OFF arrays; a
    group's Usage Print PrintState, else View ViewState, decides first).
Anything painted counts as filled unless it is a path or text, whose
painting operator or text render mode says what it fills and strokes.

Prints one line per page, in page order: the page index, then the reasons
found (none for a page that needs nothing).
"""
import base64
import json
import re
import subprocess
import sys

MAX_DEPTH = 24


def qpdf_json(path):
    out = subprocess.run(["qpdf", "--json=2", "--json-stream-data=inline", "--decode-level=generalized", path],
                         capture_output=True, check=False).stdout
    # qpdf writes some names of broken files in their own bytes.
    return json.loads(out.decode("utf-8", "replace"))


class Doc:
    def __init__(self, data):
        self.objects = data["qpdf"][1]
        self.pages = [p["object"] for p in data["pages"]]

    def resolve(self, value, depth=0):
        while isinstance(value, str) and value.endswith(" R") and depth < MAX_DEPTH:
            obj = self.objects.get("obj:" + value)
            if obj is None:
                return None
            value = obj.get("value", obj.get("stream"))
            depth += 1
        return value

    def get(self, d, key):
        d = self.resolve(d)
        if is_stream(d):
            d = d["dict"]
        return self.resolve(d.get(key)) if isinstance(d, dict) else None

    def stream(self, ref):
        s = self.resolve(ref)
        if is_stream(s):
            data = s.get("data")
            return s["dict"], base64.b64decode(data) if data is not None else b""
        return None, b""


def is_stream(value):
    # PDF dictionary keys start with "/"; qpdf's stream objects hold "dict".
    return isinstance(value, dict) and "dict" in value


def dict_of(doc, value):
    value = doc.resolve(value)
    if is_stream(value):
        return value["dict"]
    return value if isinstance(value, dict) else None


DELIMS = b"()<>[]{}/%"
WHITE = b" \t\r\n\f\x00"


def tokens(data):
    """(kind, value) pairs: 'num', 'name', 'str', 'op', '[', ']', '<<', '>>', and 'inline' for a whole
    inline image (its dictionary)."""
    i, n = 0, len(data)
    while i < n:
        c = data[i]
        if c in WHITE:
            i += 1
        elif c == 0x25:  # %
            while i < n and data[i] not in b"\r\n":
                i += 1
        elif c == 0x28:  # (
            depth, i = 1, i + 1
            while i < n and depth:
                if data[i] == 0x5C:
                    i += 2
                    continue
                if data[i] == 0x28:
                    depth += 1
                elif data[i] == 0x29:
                    depth -= 1
                i += 1
            yield ("str", None)
        elif c == 0x3C:
            if data[i:i + 2] == b"<<":
                i += 2
                yield ("<<", None)
            else:
                j = data.find(b">", i)
                i = n if j < 0 else j + 1
                yield ("str", None)
        elif c == 0x3E:
            i += 2 if data[i:i + 2] == b">>" else 1
            yield (">>", None)
        elif c in b"[]{}":
            i += 1
            yield (chr(c), None)
        elif c == 0x2F:
            j = i + 1
            while j < n and data[j] not in WHITE and data[j] not in DELIMS:
                j += 1
            name = re.sub(rb"#([0-9A-Fa-f]{2})", lambda m: bytes([int(m.group(1), 16)]), data[i + 1:j])
            yield ("name", name.decode("latin-1"))
            i = j
        else:
            j = i
            while j < n and data[j] not in WHITE and data[j] not in DELIMS:
                j += 1
            word = data[i:j].decode("latin-1")
            i = max(j, i + 1)
            if re.fullmatch(r"[+-]?(\d+\.?\d*|\.\d+)", word):
                yield ("num", float(word))
            elif word == "BI":
                # The inline dictionary up to ID, then the data up to EI.
                k = data.find(b"ID", i)
                head = data[i:k] if k >= 0 else b""
                entries = {}
                parts = list(tokens(head))
                for a, b in zip(parts, parts[1:]):
                    if a[0] == "name" and b[0] in ("name", "num"):
                        entries.setdefault(a[1], b[1])
                    elif a[0] == "name" and b[0] == "op":
                        entries.setdefault(a[1], b[1])
                end = re.compile(rb"[\s]EI(?=[\s]|$)").search(data, k + 3) if k >= 0 else None
                i = n if end is None else end.end()
                yield ("inline", entries)
            else:
                yield ("op", word)


class State:
    def __init__(self):
        self.ca = 1.0
        self.CA = 1.0
        self.bm = []
        self.smask = False
        self.op = False
        self.OP = False
        self.tk = True
        self.tr = 0
        self.fill_space = None
        self.stroke_space = None

    def copy(self):
        s = State()
        s.__dict__.update(self.__dict__)
        s.bm = list(self.bm)
        return s


class PrintStates:
    def __init__(self, doc):
        self.states = {}
        root = doc.resolve(doc.objects.get("trailer", {}).get("value", {}).get("/Root"))
        props = doc.get(root, "/OCProperties") if root else None
        groups = doc.get(props, "/OCGs") if isinstance(props, dict) else None
        config = doc.get(props, "/D") if isinstance(props, dict) else None
        if not isinstance(groups, list) or not isinstance(config, dict):
            return
        base_off = doc.get(config, "/BaseState") == "/OFF"
        exceptions = doc.get(config, "/ON" if base_off else "/OFF")
        chosen = {}
        for ref in groups:
            chosen[ref] = not base_off
        if isinstance(exceptions, list):
            for ref in exceptions:
                if ref in chosen or isinstance(ref, str):
                    chosen[ref] = base_off
        for ref, visible in chosen.items():
            group = doc.resolve(ref)
            usage = doc.get(group, "/Usage") if isinstance(group, dict) else None
            if isinstance(usage, dict):
                printing = doc.get(usage, "/Print")
                viewing = doc.get(usage, "/View")
                state = doc.get(printing, "/PrintState") if isinstance(printing, dict) else None
                if not (isinstance(state, str) and state.startswith("/")):
                    state = doc.get(viewing, "/ViewState") if isinstance(viewing, dict) else None
                if isinstance(state, str) and state.startswith("/"):
                    visible = state != "/OFF"
            self.states[ref] = visible

    def visible(self, doc, ref):
        value = doc.resolve(ref)
        if not isinstance(value, dict):
            return True
        kind = value.get("/Type")
        if kind == "/OCG":
            return self.states.get(ref, True) if isinstance(ref, str) else True
        if kind != "/OCMD" or "/OCGs" not in value:
            return True
        members = value["/OCGs"]
        members = members if isinstance(members, list) else [members]
        on = sum(1 for m in members if self.states.get(m, True))
        off = len(members) - on
        policy = value.get("/P")
        if policy == "/AllOn":
            return off == 0
        if policy == "/AnyOff":
            return off > 0
        if policy == "/AllOff":
            return on == 0
        return on > 0


class Page:
    def __init__(self, doc, prints):
        self.doc = doc
        self.prints = prints
        self.reasons = set()
        # Fonts and patterns whose content was walked: the engine visits an
        # object once.
        self.walked = set()

    def space_has_devicen(self, space, resources, depth=0):
        doc = self.doc
        space = doc.resolve(space)
        if depth > MAX_DEPTH or space is None:
            return False
        if isinstance(space, str) and space.startswith("/"):
            named = doc.get(doc.get(resources, "/ColorSpace"), space) if resources else None
            return named is not None and self.space_has_devicen(named, resources, depth + 1)
        if isinstance(space, list) and space:
            family = space[0]
            if family == "/DeviceN":
                return True
            if family in ("/Indexed", "/Pattern") and len(space) > 1:
                return self.space_has_devicen(space[1], None, depth + 1)
        return False

    def element(self, state, resources, filled, stroked, spaces=()):
        if any(m not in ("/Normal", "/Compatible") for m in state.bm):
            self.reasons.add("blend")
        if state.smask:
            self.reasons.add("softmask")
        if filled and state.ca != 1.0:
            self.reasons.add("alpha")
        if stroked and state.CA != 1.0:
            self.reasons.add("alpha")
        if (filled and state.op) or (stroked and state.OP):
            self.reasons.add("overprint")
        for space, where in spaces:
            if self.space_has_devicen(space, where):
                self.reasons.add("devicen")

    def apply_gs(self, state, gs):
        doc = self.doc
        for key, value in gs.items():
            value = doc.resolve(value)
            if key == "/ca" and isinstance(value, (int, float)):
                state.ca = float(value)
            elif key == "/CA" and isinstance(value, (int, float)):
                state.CA = float(value)
            elif key == "/BM":
                names = value if isinstance(value, list) else [value]
                state.bm = [doc.resolve(n) for n in names if isinstance(doc.resolve(n), str)]
            elif key == "/SMask":
                state.smask = not (isinstance(value, str) and value == "/None")
            elif key == "/op" and isinstance(value, bool):
                state.op = value
            elif key == "/OP" and isinstance(value, bool):
                state.OP = value
                if "/op" not in gs:
                    state.op = value
            elif key == "/TK" and isinstance(value, bool):
                state.tk = value

    def walk(self, data, resources, state, depth, hidden=0):
        doc = self.doc
        if depth > MAX_DEPTH:
            return
        stack = []
        operands = []
        marks = []
        font = None
        for kind, value in tokens(data):
            if kind != "op" and kind != "inline":
                operands.append((kind, value))
                continue
            if kind == "inline":
                image_mask = value.get("IM") is True or value.get("ImageMask") is True or \
                    value.get("IM") == "true" or value.get("ImageMask") == "true"
                if image_mask:
                    self.reasons.add("imagemask")
                self.element(state, resources, True, False, [(value.get("CS", value.get("ColorSpace")), resources)])
                operands = []
                continue
            op = value
            names = [v for k, v in operands if k == "name"]
            if op == "q":
                stack.append(state.copy())
            elif op == "Q":
                if stack:
                    state = stack.pop()
            elif op == "gs" and names:
                gs = doc.get(doc.get(resources, "/ExtGState"), "/" + names[-1])
                if isinstance(gs, dict):
                    self.apply_gs(state, gs)
            elif op == "cs" and names:
                state.fill_space = "/" + names[-1]
            elif op == "CS" and names:
                state.stroke_space = "/" + names[-1]
            elif op in ("g", "rg", "k"):
                state.fill_space = None
            elif op in ("G", "RG", "K"):
                state.stroke_space = None
            elif op == "Tf" and names:
                font = "/" + names[-1]
            elif op in ("scn", "SCN") and names:
                self.pattern(doc.get(doc.get(resources, "/Pattern"), "/" + names[-1]),
                             (doc.resolve(doc.get(resources, "/Pattern")) or {}).get("/" + names[-1]), depth)
            elif op == "Tr" and operands and operands[-1][0] == "num":
                state.tr = int(operands[-1][1])
            elif op in ("f", "F", "f*", "B", "B*", "b", "b*", "S", "s"):
                filled = op not in ("S", "s")
                stroked = op in ("B", "B*", "b", "b*", "S", "s")
                self.paint(state, resources, filled, stroked)
            elif op in ("Tj", "TJ", "'", '"'):
                if not state.tk:
                    self.reasons.add("knockout")
                tr = state.tr
                self.paint(state, resources, tr in (0, 2, 4, 6), tr in (1, 2, 5, 6))
                fonts = doc.resolve(doc.get(resources, "/Font"))
                if font and isinstance(fonts, dict):
                    self.type3(fonts.get(font), resources, state, depth)
            elif op == "sh" and names:
                shading = doc.get(doc.get(resources, "/Shading"), "/" + names[-1])
                space = doc.get(shading, "/ColorSpace") if isinstance(dict_of(doc, shading), dict) else None
                self.element(state, resources, True, False, [(space, resources)])
            elif op == "Do" and names:
                self.xobject(doc.get(resources, "/XObject"), "/" + names[-1], resources, state, depth)
            elif op in ("BDC", "BMC"):
                tag = names[0] if names else None
                props = operands[-1] if operands else None
                is_hidden = False
                if op == "BDC" and tag == "OC" and props and props[0] == "name":
                    ref = (doc.resolve(doc.get(resources, "/Properties")) or {}).get("/" + props[1])
                    if ref is not None and not self.prints.visible(doc, ref):
                        is_hidden = True
                if is_hidden:
                    self.reasons.add("hidden")
                marks.append(is_hidden)
            elif op == "EMC":
                if marks:
                    marks.pop()
            operands = []

    def paint(self, state, resources, filled, stroked):
        spaces = []
        if filled or stroked:
            spaces = [(state.fill_space, resources), (state.stroke_space, resources)]
        self.element(state, resources, filled, stroked, spaces)

    def xobject(self, xobjects, name, resources, state, depth):
        doc = self.doc
        ref = doc.resolve(xobjects).get(name) if isinstance(doc.resolve(xobjects), dict) else None
        head, data = doc.stream(ref)
        if not isinstance(head, dict):
            return
        subtype = doc.resolve(head.get("/Subtype"))
        if subtype == "/Image":
            if doc.resolve(head.get("/ImageMask")) is True:
                self.reasons.add("imagemask")
            if "/SMask" in head:
                self.reasons.add("smask-image")
            self.element(state, resources, True, False, [(head.get("/ColorSpace"), resources)])
        elif subtype == "/Form":
            group = doc.resolve(head.get("/Group"))
            if isinstance(group, dict) and doc.resolve(group.get("/S")) == "/Transparency":
                self.reasons.add("group")
            self.element(state, resources, True, False)
            inner = doc.resolve(head.get("/Resources"))
            self.walk(data, inner if isinstance(inner, dict) else resources, state.copy(), depth + 1)


    def type3(self, ref, resources, state, depth):
        doc = self.doc
        font = doc.resolve(ref)
        if not isinstance(font, dict) or doc.resolve(font.get("/Subtype")) != "/Type3" or str(ref) in self.walked:
            return
        self.walked.add(str(ref))
        procs = doc.resolve(font.get("/CharProcs"))
        inner = doc.resolve(font.get("/Resources"))
        for glyph in (procs or {}).values():
            self.walk(doc.stream(glyph)[1], inner if isinstance(inner, dict) else resources, state.copy(),
                      depth + 1)

    def pattern(self, pattern, ref, depth):
        doc = self.doc
        if not is_stream(pattern) or str(ref) in self.walked:
            return
        self.walked.add(str(ref))
        head, data = doc.stream(ref)
        if doc.resolve(head.get("/PatternType")) == 1:
            inner = doc.resolve(head.get("/Resources"))
            self.walk(data, inner if isinstance(inner, dict) else None, State(), depth + 1)


def page_resources(doc, page_ref):
    node = doc.resolve(page_ref)
    for _ in range(MAX_DEPTH):
        if not isinstance(node, dict):
            return None
        if "/Resources" in node:
            return doc.resolve(node["/Resources"])
        node = doc.resolve(node.get("/Parent"))
    return None


def main(path):
    try:
        doc = Doc(qpdf_json(path))
    except (ValueError, KeyError, IndexError):
        print("unreadable")
        return
    prints = PrintStates(doc)
    for index, ref in enumerate(doc.pages):
        page = Page(doc, prints)
        node = doc.resolve(ref)
        contents = node.get("/Contents") if isinstance(node, dict) else None
        contents = doc.resolve(contents)
        parts = contents if isinstance(contents, list) else ([node["/Contents"]] if contents is not None else [])
        data = b"\n".join(doc.stream(part)[1] for part in parts)
        page.walk(data, page_resources(doc, ref), State(), 0)
        print(index, *sorted(page.reasons))


if __name__ == "__main__":
    main(sys.argv[1])
