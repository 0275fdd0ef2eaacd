# One pass over the PDF files named on the command line: for each file the
# font objects that text shows ("U num gen") and the colour-space families
# that page content paints with ("C family"), read from the content streams
# of the pages, their forms, patterns, Type 3 glyphs and annotation
# appearances; and whether the file has output intents ("O").
import sys, pikepdf
N = pikepdf.Name
DEVICE = {"/DeviceGray": "DeviceGray", "/DeviceRGB": "DeviceRGB", "/DeviceCMYK": "DeviceCMYK",
          "/G": "DeviceGray", "/RGB": "DeviceRGB", "/CMYK": "DeviceCMYK", "/Pattern": "Pattern"}

def families(space, resources, out, depth=0):
    """The family of a colour space and the bases this system lists with it."""
    if depth > 8 or space is None: return
    if isinstance(space, pikepdf.Name):
        name = str(space)
        if name in DEVICE: out.add(DEVICE[name]); return
        cs = resources.get("/ColorSpace") if resources is not None else None
        if cs is not None and name in cs: families(cs[name], resources, out, depth + 1)
        return
    if isinstance(space, pikepdf.Array) and len(space) > 0:
        kind = str(space[0])
        if kind in ("/Indexed", "/I"):
            out.add("Indexed")
            if len(space) > 1: families(space[1], resources, out, depth + 1)
        elif kind == "/Pattern":
            out.add("Pattern")
            if len(space) > 1: families(space[1], resources, out, depth + 1)
        elif kind in DEVICE: out.add(DEVICE[kind])
        else: out.add(kind[1:])

class Walker:
    def __init__(self):
        self.fonts = set(); self.colors = set(); self.seen = set()
    def pattern(self, resources, name, out):
        pats = resources.get("/Pattern") if resources is not None else None
        if pats is None or name not in pats: return
        pat = pats[name]
        if pat.get("/PatternType") == 2:
            sh = pat.get("/Shading")
            if sh is not None: families(sh.get("/ColorSpace"), resources, out)
        elif pat.get("/PaintType") == 1:
            self.content(pat, pat.get("/Resources"))
    def content(self, stream, resources, depth=0):
        key = stream.objgen
        if depth > 12 or (key != (0, 0) and key in self.seen): return
        if key != (0, 0): self.seen.add(key)
        try: ops = pikepdf.parse_content_stream(stream)
        except Exception: return
        fill, stroke = {"DeviceGray"}, {"DeviceGray"}
        fillname = strokename = None
        stack = []; mode = 0; font = None
        def paint(f, s):
            for use, spaces, name in ((f, fill, fillname), (s, stroke, strokename)):
                if not use: continue
                self.colors |= spaces
                if name is not None and "Pattern" in spaces: self.pattern(resources, name, self.colors)
        for item in ops:
            if isinstance(item, pikepdf.ContentStreamInlineImage):
                img = item.iimage.obj
                if not img.get("/ImageMask", img.get("/IM", False)):
                    families(img.get("/ColorSpace", img.get("/CS")), resources, self.colors)
                continue
            operands, op = item.operands, str(item.operator)
            if op == "q": stack.append((fill, stroke, fillname, strokename, mode))
            elif op == "Q" and stack: fill, stroke, fillname, strokename, mode = stack.pop()
            elif op in ("cs", "CS") and operands:
                s = set(); families(operands[0], resources, s)
                if op == "cs": fill, fillname = s, None
                else: stroke, strokename = s, None
            elif op in ("scn", "SCN") and operands and isinstance(operands[-1], pikepdf.Name):
                if op == "scn": fillname = operands[-1]
                else: strokename = operands[-1]
            elif op == "g": fill = {"DeviceGray"}
            elif op == "G": stroke = {"DeviceGray"}
            elif op == "rg": fill = {"DeviceRGB"}
            elif op == "RG": stroke = {"DeviceRGB"}
            elif op == "k": fill = {"DeviceCMYK"}
            elif op == "K": stroke = {"DeviceCMYK"}
            elif op == "Tr" and operands: mode = int(operands[0])
            elif op == "Tf" and operands:
                fonts = resources.get("/Font") if resources is not None else None
                font = fonts.get(operands[0]) if fonts is not None else None
            elif op in ("Tj", "TJ", "'", '"'):
                if font is not None:
                    self.fonts.add(font.objgen)
                    if font.get("/Subtype") == "/Type3" and font.get("/CharProcs") is not None:
                        for name in font.CharProcs.keys():
                            self.content(font.CharProcs[name], font.get("/Resources", resources), depth + 1)
                paint(mode in (0, 2, 4, 6), mode in (1, 2, 5, 6))
            elif op in ("f", "F", "f*"): paint(True, False)
            elif op in ("S", "s"): paint(False, True)
            elif op in ("B", "B*", "b", "b*"): paint(True, True)
            elif op == "sh" and operands:
                shs = resources.get("/Shading") if resources is not None else None
                if shs is not None and operands[0] in shs: families(shs[operands[0]].get("/ColorSpace"), resources, self.colors)
            elif op == "Do" and operands:
                xs = resources.get("/XObject") if resources is not None else None
                x = xs.get(operands[0]) if xs is not None else None
                if x is None: continue
                if x.get("/Subtype") == "/Image":
                    if not x.get("/ImageMask", False): families(x.get("/ColorSpace"), resources, self.colors)
                elif x.get("/Subtype") == "/Form":
                    self.content(x, x.get("/Resources", resources), depth + 1)

for path in sys.argv[1:]:
    print("F " + path)
    try:
        pdf = pikepdf.open(path)
        if pdf.Root.get("/OutputIntents") is not None: print("O")
        w = Walker()
        for page in pdf.pages:
            w.content(page.obj, page.obj.get("/Resources")) if "/Contents" in page.obj else None
            for annot in page.obj.get("/Annots", []):
                ap = annot.get("/AP")
                n = ap.get("/N") if ap is not None else None
                if isinstance(n, pikepdf.Stream): w.content(n, n.get("/Resources"))
                elif isinstance(n, pikepdf.Dictionary):
                    for k in n.keys():
                        if isinstance(n[k], pikepdf.Stream): w.content(n[k], n[k].get("/Resources"))
    except Exception as e:
        print("E " + str(e).replace("\n", " "))
        continue
    for num, gen in sorted(w.fonts): print("U %d %d" % (num, gen))
    for c in sorted(w.colors): print("C " + c)
