# The independent verdicts on the fonts that page content shows (Tf in the
# pages, their annotations' normal appearances and the forms they place),
# one line per font and rule:
#   file, rule, font name without subset tag, verdict ("hit", "pass", "any"
#   for no constraint; for "tounicode" the font's object number).
# Rules: cidtogid, charset and cidset (the programs mutool extract writes,
# read by fontTools; only with --programs), embedded-cmap,
# symbolic-encoding, widths (Widths against fontTools' hmtx, every code of
# the font: "pass" when all agree), tounicode (composite fonts under an
# Identity CMap outside the predefined character collections).
import sys, os, re, glob, shutil, subprocess, tempfile, pikepdf
from fontTools import ttLib, t1Lib
from fontTools.cffLib import CFFFontSet
N = pikepdf.Name
def used_fonts(resources, content, seen):
    fonts = resources.get("/Font", {}) if resources else {}
    names = set(re.findall(rb"/([^\s/\[\]()<>{}%]+)\s+[-\d.]+\s+Tf", content))
    for name in names:
        f = fonts.get("/" + name.decode("latin1"))
        if f is not None: yield f
    for key, x in (resources.get("/XObject", {}) if resources else {}).items():
        if x.get("/Subtype") == N.Form and x.objgen not in seen and ("/" + key[1:]).encode() in content:
            seen.add(x.objgen)
            yield from used_fonts(x.get("/Resources"), x.read_bytes(), seen)
def first(d, *keys):
    for k in keys:
        if d is not None and k in d: return d[k]
    return None
def strip(name):
    name = str(name)[1:]
    while len(name) > 7 and name[6] == "+" and name[:6].isupper() and name[:6].isalpha(): name = name[7:]
    return name
def subset(f): n = str(f.get("/BaseFont", "")); return len(n) > 7 and n[7] == "+" and n[1:7].isalpha() and n[1:7].isupper()
def charset_glyphs(file):
    if file.endswith(".cff"):
        c = CFFFontSet(); c.decompile(open(file, "rb"), None); return set(c[c.fontNames[0]].charset)
    # The embedded program's eexec part, decrypted by fontTools; the glyph
    # names are the CharStrings entries.
    from fontTools.misc import eexec
    data = open(file, "rb").read()
    at = data.index(b"eexec") + 5
    while data[at:at + 1] in (b"\r", b"\n", b" "): at += 1
    body = data[at:]
    if re.fullmatch(rb"[0-9A-Fa-f\s]{8,}", body[:64]): body = bytes.fromhex(re.sub(rb"[^0-9A-Fa-f]", b"", body.split(b"0000000000")[0]).decode())
    plain, _ = eexec.decrypt(body, 55665)
    charstrings = plain[plain.index(b"/CharStrings"):]
    return set(n.decode("latin1") for n in re.findall(rb"/([^\s/{}\[\]()<>]+)\s+\d+\s+(?:RD|-\|)", charstrings))
def cidset_verdict(cidfont, file):
    fd = cidfont.FontDescriptor
    if "/CIDSet" not in fd: return "hit"
    bits = fd.CIDSet.read_bytes()
    isset = lambda c: c // 8 < len(bits) and (bits[c // 8] >> (7 - c % 8)) & 1
    present, drawn = set(), set()
    if file.endswith(".ttf"):
        tt = ttLib.TTFont(file); glyf = tt["glyf"]; order = tt.getGlyphOrder()
        m = cidfont.get("/CIDToGIDMap")
        pairs = [(g, g) for g in range(1, len(order))]
        if isinstance(m, pikepdf.Stream):
            raw = m.read_bytes(); pairs = [(c, raw[2*c] << 8 | raw[2*c+1]) for c in range(len(raw) // 2)]
            pairs = [(c, g) for c, g in pairs if 0 < g < len(order)]
        for c, g in pairs:
            if c == 0 or c >= 65536: continue
            present.add(c)
            if glyf[order[g]].numberOfContours != 0: drawn.add(c)
    else:
        c = CFFFontSet(); c.decompile(open(file, "rb"), None); top = c[c.fontNames[0]]
        for name in top.charset[1:]:
            cid = int(name[3:]); present.add(cid)
            b = top.CharStrings[name].calcBounds(top.CharStrings) if hasattr(top.CharStrings[name], "calcBounds") else None
            if b is not None: drawn.add(cid)
    for cid in range(1, 65536):
        if (isset(cid) and cid not in present) or (not isset(cid) and cid in drawn): return "hit"
    return "pass"
def simple_glyph(font, tt, code):
    # The glyph a code of a simple TrueType font shows: through (3,0) or
    # (1,0) by code for symbolic fonts, else by the glyph name's character
    # through (3,1), then (1,0) by code.
    tables = {(t.platformID, t.platEncID): t.cmap for t in tt["cmap"].tables}
    fd = font.FontDescriptor
    if int(fd.get("/Flags", 0)) & 4:
        for key, c in (((3, 0), 0xF000 + code), ((3, 0), code), ((1, 0), code)):
            if c in tables.get(key, {}): return tables[key][c]
        return None
    e = font.get("/Encoding"); base = "cp1252"; name = None
    if e == N.MacRomanEncoding: base = "mac_roman"
    if isinstance(e, pikepdf.Dictionary):
        if e.get("/BaseEncoding") == N.MacRomanEncoding: base = "mac_roman"
        d = list(e.get("/Differences", [])); at = 0
        for item in d:
            if isinstance(item, int): at = item
            else:
                if at == code: name = str(item)[1:]
                at += 1
    from fontTools import agl
    u = agl.toUnicode(name) if name else bytes([code]).decode(base, errors="ignore")
    if len(u) == 1 and ord(u) in tables.get((3, 1), {}): return tables[(3, 1)][ord(u)]
    return tables.get((1, 0), {}).get(code)
def widths_verdict(font, data):
    import io
    tt = ttLib.TTFont(io.BytesIO(data)); upem = tt["head"].unitsPerEm; hmtx = tt["hmtx"]
    first = int(font.get("/FirstChar", 0)); widths = list(font.get("/Widths", []))
    for i, w in enumerate(widths):
        g = simple_glyph(font, tt, first + i)
        if g is None or g == ".notdef" or g not in hmtx.metrics: continue
        if abs(float(w) - hmtx[g][0] * 1000 / upem) > 1: return "any"
    return "pass"
programs = sys.argv[1] == "--programs"
for path in sys.argv[2:] if programs else sys.argv[1:]:
  work = None
  try:
    pdf = pikepdf.open(path)
    work = tempfile.mkdtemp()
    if programs: subprocess.run(["mutool", "extract", os.path.abspath(path)], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    extracted = {open(f, "rb").read(): f for f in glob.glob(os.path.join(work, "font-*"))}
    def program_file(stream):
        # mutool names its files by objects of its own choosing: match the bytes.
        return extracted.get(stream.read_bytes())
    out = set()
    for page in pdf.pages:
        c = page.Contents if "/Contents" in page else None
        content = b"" if c is None else (c.read_bytes() if isinstance(c, pikepdf.Stream) else b"".join(x.read_bytes() for x in c))
        shown = list(used_fonts(page.resources, content, set()))
        # The normal appearances of the page's annotations paint too.
        for annot in page.get("/Annots", []):
            normal = annot.get("/AP", {}).get("/N") if isinstance(annot, pikepdf.Dictionary) else None
            states = [normal] if isinstance(normal, pikepdf.Stream) else [v for _, v in normal.items()] if isinstance(normal, pikepdf.Dictionary) else []
            for ap in states:
                if isinstance(ap, pikepdf.Stream): shown += list(used_fonts(ap.get("/Resources"), ap.read_bytes(), set()))
        for f in shown:
            name, sub = strip(f.get("/BaseFont", N("/?"))), f.get("/Subtype")
            fd = f.get("/FontDescriptor")
            if sub == N.TrueType and fd is not None and int(fd.get("/Flags", 0)) & 4 and "/Encoding" in f:
                out.add(("symbolic-encoding", name, "hit"))
            if sub == N.TrueType and fd is not None and "/FontFile2" in fd and "/Widths" in f:
                try: out.add(("widths", name, widths_verdict(f, fd.FontFile2.read_bytes())))
                except Exception: out.add(("widths", name, "any"))
            if sub == N.Type0 and f.get("/Encoding") in (N("/Identity-H"), N("/Identity-V")):
                info = f.DescendantFonts[0].get("/CIDSystemInfo")
                if info is None or str(info.get("/Ordering", "")) not in ("GB1", "CNS1", "Japan1", "Korea1"):
                    out.add(("tounicode", name, str(f.objgen[0])))
            if not programs: continue
            if sub == N.Type1 and fd is not None and subset(f):
                prog = first(fd, "/FontFile", "/FontFile3")
                if prog is not None:
                    file = program_file(prog)
                    if "/CharSet" not in fd: out.add(("charset", name, "hit"))
                    elif file:
                        names = set(n[1:] for n in re.findall(r"/[^/\s]+", bytes(fd.CharSet).decode("latin1")))
                        # Names beyond the program's glyphs are allowed.
                        out.add(("charset", name, "pass" if charset_glyphs(file) - {".notdef"} <= names else "hit"))
            if sub == N.Type0:
                d = f.DescendantFonts[0]
                if d.get("/Subtype") == N.CIDFontType2:
                    m = d.get("/CIDToGIDMap")
                    out.add(("cidtogid", name, "pass" if m == N.Identity or isinstance(m, pikepdf.Stream) else "hit"))
                dfd = d.get("/FontDescriptor")
                prog = first(dfd, "/FontFile2", "/FontFile3")
                if prog is not None and (subset(f) or subset(d)):
                    file = program_file(prog)
                    if file: out.add(("cidset", name, cidset_verdict(d, file)))
                e = f.get("/Encoding")
                if isinstance(e, pikepdf.Stream):
                    program = e.read_bytes().decode("latin1")
                    m = re.search(r"/WMode\s+(\d)", program)
                    ok = int(e.get("/WMode", 0)) == (int(m.group(1)) if m else 0)
                    si, di = e.get("/CIDSystemInfo"), d.get("/CIDSystemInfo")
                    ok = ok and si is not None and di is not None and str(si.Registry) == str(di.Registry) and str(si.Ordering) == str(di.Ordering)
                    out.add(("embedded-cmap", name, "pass" if ok else "hit"))
    for row in sorted(out): print("\t".join((os.path.basename(path),) + row))

  except Exception as e:
    print("error", os.path.basename(path), e, file=sys.stderr)
  finally:
    # The programs mutool extracted are read; nothing of them stays.
    if work: shutil.rmtree(work, ignore_errors=True)
