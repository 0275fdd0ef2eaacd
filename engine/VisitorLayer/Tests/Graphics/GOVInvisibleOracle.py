# What pikepdf reads of invisible text in PDF files, one line per page:
#   "<file> <page> tr3=<0|1>"
# tr3: the page's content, or a form it places (at any depth), sets text
# rendering mode 3 ("3 Tr") somewhere.
import sys

import pikepdf


def sets_mode_3(container, seen, depth):
    if depth > 64:
        return False
    try:
        instructions = pikepdf.parse_content_stream(container)
    except Exception:
        return False
    forms = []
    for operands, operator in instructions:
        name = str(operator)
        if name == "Tr" and operands and float(operands[0]) == 3:
            return True
        if name == "Do" and operands:
            forms.append(operands[0])
    try:
        resources = container.get("/Resources") or {}
        xobjects = resources.get("/XObject") or {}
    except Exception:
        return False
    for form_name in forms:
        xobject = xobjects.get(form_name)
        if xobject is None or xobject.get("/Subtype") != pikepdf.Name.Form:
            continue
        key = xobject.objgen
        if key != (0, 0) and key in seen:
            continue
        seen.add(key)
        if sets_mode_3(xobject, seen, depth + 1):
            return True
    return False


for path in sys.argv[1:]:
    try:
        pdf = pikepdf.open(path)
    except Exception:
        continue
    for number, page in enumerate(pdf.pages):
        print(path, number, "tr3=%d" % (1 if sets_mode_3(page, set(), 0) else 0))
