#!/usr/bin/python3
"""For each PDF file named, prints the fonts that the text shown by its page
contents is set in (Tj, TJ, ' and " under the font of the graphics state;
text that only clips, render mode 7, shows nothing), and the fonts the
glyph procedures of its Type 3 fonts use,
as lines "file<TAB>page<TAB>font", the page counted from 1 and the font as
the hexadecimal bytes of its BaseFont name ("type3" for a Type 3 font).
Form XObjects and soft-mask groups are followed with their own resources,
else those of what placed them. A file that cannot be read prints
"file<TAB>unreadable"."""
import sys

import pikepdf


def font_key(font):
    if font.get("/Subtype") == "/Type3":
        return "type3"
    name = font.get("/BaseFont")
    if not isinstance(name, pikepdf.Name):
        return "none"
    # The name's own bytes: the written form with its #xx escapes undone.
    written = name.unparse()[1:]
    raw = bytearray()
    at = 0
    while at < len(written):
        if written[at] == 0x23 and at + 2 < len(written):
            raw.append(int(written[at + 1:at + 3], 16))
            at += 3
        else:
            raw.append(written[at])
            at += 1
    return bytes(raw).hex()


SHOWING = {"Tj", "TJ", "'", '"'}


def walk_glyphs(font, resources, found, seen):
    own = font.get("/Resources")
    procedures = font.get("/CharProcs")
    if not isinstance(procedures, pikepdf.Dictionary):
        return
    for _, procedure in procedures.items():
        if isinstance(procedure, pikepdf.Stream):
            walk(procedure, own if own is not None else resources, found, seen, None)


def walk(stream_owner, resources, found, seen, font):
    key = stream_owner.objgen if stream_owner.is_indirect else id(stream_owner)
    if key in seen:
        return
    seen.add(key)
    own = stream_owner.get("/Resources") if isinstance(stream_owner, pikepdf.Stream) else None
    if own is not None:
        resources = own
    try:
        ops = pikepdf.parse_content_stream(stream_owner)
    except Exception:
        return
    fonts = resources.get("/Font", {}) if resources is not None else {}
    xobjects = resources.get("/XObject", {}) if resources is not None else {}
    states = resources.get("/ExtGState", {}) if resources is not None else {}
    saved = []
    mode = 0
    for operands, operator in ops:
        op = str(operator)
        try:
            if op == "q":
                saved.append((font, mode))
            elif op == "Q":
                font, mode = saved.pop() if saved else (font, mode)
            elif op == "Tr" and operands:
                mode = int(operands[0])
            elif op == "Tf" and operands:
                chosen = fonts.get(operands[0])
                font = chosen if isinstance(chosen, pikepdf.Dictionary) else None
            elif op in SHOWING:
                if font is not None and mode != 7:
                    found.add(font_key(font))
                    if font.get("/Subtype") == "/Type3":
                        walk_glyphs(font, resources, found, seen)
            elif op == "Do" and operands:
                xobject = xobjects.get(operands[0])
                if isinstance(xobject, pikepdf.Stream) and xobject.get("/Subtype") == "/Form":
                    walk(xobject, resources, found, seen, font)
            elif op == "gs" and operands:
                state = states.get(operands[0])
                if not isinstance(state, pikepdf.Dictionary):
                    continue
                chosen = state.get("/Font")
                if isinstance(chosen, pikepdf.Array) and len(chosen) > 0 and isinstance(chosen[0], pikepdf.Dictionary):
                    font = chosen[0]
                mask = state.get("/SMask")
                group = mask.get("/G") if isinstance(mask, pikepdf.Dictionary) else None
                if isinstance(group, pikepdf.Stream):
                    walk(group, resources, found, seen, None)
        except Exception:
            continue


def main():
    for path in sys.argv[1:]:
        try:
            pdf = pikepdf.open(path)
            pages = list(pdf.pages)
        except Exception:
            print(path + "\tunreadable")
            continue
        for number, page in enumerate(pages, start=1):
            found = set()
            try:
                walk(page.obj, page.obj.get("/Resources"), found, set(), None)
            except Exception:
                pass
            for key in sorted(found):
                print("%s\t%d\t%s" % (path, number, key))


main()
