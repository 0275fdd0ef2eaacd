# The colour families each page of a PDF paints in, found independently of
# the engine with pikepdf: the page's content is interpreted (colour state
# under q/Q, the text render mode, the painting operators) and followed into
# forms, tiling patterns, Type 3 glyphs and soft masks; page and form
# transparency groups add their blending space. Annotations are left out.
# The cell of an uncoloured pattern and a "d1" glyph paint in the colour of
# their use: their own colour operators count nothing.
#
#   GOVGatherColorInfoFamilies.py FILE...
#
# prints, for each page, "NAME INDEX FAMILIES" with FAMILIES made of G (device
# gray), R (device RGB), C (device CMYK) and I (CIE-based: CalGray, CalRGB,
# Lab, ICC-based), "-" for none; a file pikepdf cannot read gives
# "NAME error". Separation and DeviceN count by their alternate, Indexed by
# its base, an uncoloured pattern by its underlying space, a shading pattern
# by the shading's space; a coloured pattern counts nothing of its own.
import os
import sys

import pikepdf

N = pikepdf.Name
MAX_LEVEL = 16  # nested bases, alternates and contents followed at most
ABBREVIATIONS = {"/G": "/DeviceGray", "/RGB": "/DeviceRGB", "/CMYK": "/DeviceCMYK", "/I": "/Indexed"}
DEVICE = {"/DeviceGray": "G", "/DeviceRGB": "R", "/DeviceCMYK": "C"}
CIE = {"/CalGray", "/CalRGB", "/Lab", "/ICCBased"}
FILL_OPS = {"f", "F", "f*"}
STROKE_OPS = {"S", "s"}
BOTH_OPS = {"B", "B*", "b", "b*"}
TEXT_OPS = {"Tj", "TJ", "'", '"'}


def name_of(obj):
    if isinstance(obj, pikepdf.Name):
        s = str(obj)
        return ABBREVIATIONS.get(s, s)
    return None


def is_dict(obj):
    return isinstance(obj, (pikepdf.Dictionary, pikepdf.Stream))


def lookup(resources, category, key):
    if resources is None or key is None:
        return None
    group = resources.get(N("/" + category))
    if not isinstance(group, pikepdf.Dictionary):
        return None
    return group.get(N(key))


def resolve_space(space, resources):
    """A colour space operand: device names stay, other names come from the
    resources' ColorSpace."""
    name = name_of(space)
    if name is not None and name not in DEVICE and name != "/Pattern":
        found = lookup(resources, "ColorSpace", name)
        return found if found is not None else space
    return space


def space_families(space, resources, level=0):
    """The families a colour of this space files (its value does not matter:
    Pattern spaces are dealt with by the caller)."""
    if level > MAX_LEVEL or space is None:
        return set()
    space = resolve_space(space, resources)
    name = name_of(space)
    if name is not None:
        if name in DEVICE:
            return {DEVICE[name]}
        if name in CIE:
            return {"I"}
        return set()
    if not isinstance(space, pikepdf.Array) or len(space) == 0:
        return set()
    family = name_of(space[0])
    if family in CIE:
        return {"I"}
    if family == "/Indexed" and len(space) > 1:
        return space_families(space[1], resources, level + 1)
    if family == "/Separation" and len(space) > 2:
        return space_families(space[2], resources, level + 1)
    if family == "/DeviceN" and len(space) > 2:
        return space_families(space[2], resources, level + 1)
    if family in DEVICE:
        return {DEVICE[family]}
    return set()


def is_pattern_space(space, resources):
    space = resolve_space(space, resources)
    if name_of(space) == "/Pattern":
        return True
    return isinstance(space, pikepdf.Array) and len(space) > 0 and name_of(space[0]) == "/Pattern"


class Colour:
    def __init__(self):
        self.space = N("/DeviceGray")
        self.resources = None  # where the space's names resolve
        self.pattern = None    # the pattern name of a Pattern space


class State:
    def __init__(self):
        self.fill = Colour()
        self.stroke = Colour()
        self.render = 0
        self.font = None

    def copy(self):
        other = State()
        for attr in ("fill", "stroke"):
            src, dst = getattr(self, attr), getattr(other, attr)
            dst.space, dst.resources, dst.pattern = src.space, src.resources, src.pattern
        other.render, other.font = self.render, self.font
        return other


class Walker:
    def __init__(self):
        self.families = set()
        self.open = []  # the contents being walked, against loops
        self.colourless = 0  # open contents that paint in the colour of their use

    def add(self, families):
        if self.colourless == 0:
            self.families |= families

    def file_colour(self, colour):
        if not is_pattern_space(colour.space, colour.resources):
            self.add(space_families(colour.space, colour.resources))
            return
        pattern = lookup(colour.resources, "Pattern", colour.pattern)
        if not is_dict(pattern):
            return
        if pattern.get(N("/PatternType")) == 2:
            shading = pattern.get(N("/Shading"))
            if is_dict(shading):
                self.add(space_families(shading.get(N("/ColorSpace")), colour.resources))
            return
        if pattern.get(N("/PaintType")) == 2:
            space = resolve_space(colour.space, colour.resources)
            if isinstance(space, pikepdf.Array) and len(space) > 1:
                self.add(space_families(space[1], colour.resources))
        if isinstance(pattern, pikepdf.Stream):
            own = pattern.get(N("/Resources"))
            inner = own if isinstance(own, pikepdf.Dictionary) else colour.resources
            self.content(pattern, inner, State(), len(self.open) + 1, pattern.get(N("/PaintType")) == 2)

    def group_space(self, dictionary, resources):
        group = dictionary.get(N("/Group"))
        if isinstance(group, pikepdf.Dictionary) and N("/CS") in group:
            self.add(space_families(group.get(N("/CS")), resources))

    def paint_text(self, state, resources, level):
        mode = state.render
        if mode in (0, 2, 4, 6):
            self.file_colour(state.fill)
        if mode in (1, 2, 5, 6):
            self.file_colour(state.stroke)
        font = state.font
        if isinstance(font, pikepdf.Dictionary) and font.get(N("/Subtype")) == N("/Type3"):
            procs = font.get(N("/CharProcs"))
            own = font.get(N("/Resources"))
            inner = own if isinstance(own, pikepdf.Dictionary) else resources
            if isinstance(procs, pikepdf.Dictionary):
                for key in procs.keys():
                    glyph = procs.get(key)
                    if isinstance(glyph, pikepdf.Stream):
                        self.content(glyph, inner, state.copy(), level + 1)

    def image(self, dictionary, state, resources):
        mask = dictionary.get(N("/ImageMask"), dictionary.get(N("/IM")))
        if mask is True or (isinstance(mask, pikepdf.Object) and bool(mask)):
            self.file_colour(state.fill)
            return
        space = dictionary.get(N("/ColorSpace"), dictionary.get(N("/CS")))
        self.add(space_families(space, resources))

    def content(self, stream, resources, state, level, colourless=False):
        if level > MAX_LEVEL:
            return
        key = stream.objgen if stream.objgen != (0, 0) else id(stream)
        if key in self.open:
            return
        self.open.append(key)
        colourless = colourless or self.is_d1_glyph(stream)
        self.colourless += colourless
        try:
            self.instructions(pikepdf.parse_content_stream(stream), resources, state, level)
        finally:
            self.colourless -= colourless
            self.open.pop()

    @staticmethod
    def is_d1_glyph(stream):
        for _, operator in pikepdf.parse_content_stream(stream):
            return str(operator) == "d1"
        return False

    def instructions(self, instructions, resources, state, level):
        stack = []
        for operands, operator in instructions:
            op = str(operator)
            if op == "q":
                stack.append(state.copy())
            elif op == "Q":
                if stack:
                    state = stack.pop()
            elif op in ("cs", "CS"):
                colour = state.fill if op == "cs" else state.stroke
                colour.space, colour.resources, colour.pattern = operands[0], resources, None
            elif op in ("scn", "SCN"):
                colour = state.fill if op == "scn" else state.stroke
                if operands and isinstance(operands[-1], pikepdf.Name):
                    colour.pattern = str(operands[-1])
            elif op in ("g", "G", "rg", "RG", "k", "K"):
                colour = state.fill if op.islower() else state.stroke
                colour.space = N({"g": "/DeviceGray", "rg": "/DeviceRGB", "k": "/DeviceCMYK"}[op.lower()])
                colour.resources, colour.pattern = resources, None
            elif op == "Tr" and operands:
                state.render = int(operands[0])
            elif op in FILL_OPS:
                self.file_colour(state.fill)
            elif op in STROKE_OPS:
                self.file_colour(state.stroke)
            elif op in BOTH_OPS:
                self.file_colour(state.fill)
                self.file_colour(state.stroke)
            elif op == "Tf" and operands:
                state.font = lookup(resources, "Font", str(operands[0]))
            elif op in TEXT_OPS:
                self.paint_text(state, resources, level)
            elif op == "sh" and operands:
                shading = lookup(resources, "Shading", str(operands[0]))
                if is_dict(shading):
                    self.add(space_families(shading.get(N("/ColorSpace")), resources))
            elif op == "INLINE IMAGE":
                self.image(operands[0].obj, state, resources)
            elif op == "Do" and operands:
                self.xobject(lookup(resources, "XObject", str(operands[0])), resources, state, level)
            elif op == "gs" and operands:
                self.soft_mask(lookup(resources, "ExtGState", str(operands[0])), resources, level)

    def xobject(self, xobject, resources, state, level):
        if not isinstance(xobject, pikepdf.Stream):
            return
        subtype = xobject.get(N("/Subtype"))
        if subtype == N("/Image"):
            self.image(xobject, state, resources)
        elif subtype == N("/Form"):
            own = xobject.get(N("/Resources"))
            inner = own if isinstance(own, pikepdf.Dictionary) else resources
            self.group_space(xobject, inner)
            self.content(xobject, inner, state.copy(), level + 1)

    def soft_mask(self, gstate, resources, level):
        if not isinstance(gstate, pikepdf.Dictionary):
            return
        mask = gstate.get(N("/SMask"))
        if not isinstance(mask, pikepdf.Dictionary):
            return
        form = mask.get(N("/G"))
        if isinstance(form, pikepdf.Stream):
            own = form.get(N("/Resources"))
            self.content(form, own if isinstance(own, pikepdf.Dictionary) else resources, State(), level + 1)

    def page(self, page):
        resources = page.obj.get(N("/Resources"))
        if not isinstance(resources, pikepdf.Dictionary):
            resources = None
        self.group_space(page.obj, resources)
        self.instructions(pikepdf.parse_content_stream(page), resources, State(), 0)


def main():
    for path in sys.argv[1:]:
        name = os.path.basename(path)
        try:
            pdf = pikepdf.open(path)
            lines = []
            for index, page in enumerate(pdf.pages):
                walker = Walker()
                walker.page(page)
                lines.append("%s %d %s" % (name, index, "".join(f for f in "GRCI" if f in walker.families) or "-"))
        except Exception:
            lines = [name + " error"]
        print("\n".join(lines))


main()
