# The graphics-state colour controls of a PDF file as qpdf's JSON gives
# them, one "name=values" line per fact (values sorted, comma-separated,
# each as a short summary):
#   gs/<key>     the values of <key> in the ExtGStates that pages, forms and
#                patterns list in their resources (BG, BG2, UCR, UCR2, TR,
#                TR2, HT, HTP, RI); /Default of BG2, UCR2 and TR2 names the
#                device's own function, which every page starts with, and
#                is left out
#   ri           the operands of "ri" in those contents
#   intent       the /Intent of the images they use ("none" without)
#   pagecs       the /Group /CS of the pages ("none" without)
#   formcs       the /Group /CS of the forms they use, soft-mask groups
#                included ("none" without)
#   backdrop     the /BC of the soft masks of those ExtGStates
#   mkbg         how many annotations have a background colour (/MK /BG)
#   otherintent  how many other dictionaries have an /Intent
# Argument: the PDF file.
import base64
import json
import re
import subprocess
import sys

KEYS = ["BG", "BG2", "UCR", "UCR2", "TR", "TR2", "HT", "HTP", "RI"]


def load(path):
    out = subprocess.run(["qpdf", "--json=2", "--json-stream-data=inline", "--decode-level=generalized", path],
                         check=False, capture_output=True).stdout
    return json.loads(out)["qpdf"][1]


class Facts:
    def __init__(self, objects):
        self.objects = objects
        self.facts = {"gs/" + key: set() for key in KEYS}
        for name in ["ri", "intent", "pagecs", "formcs", "backdrop"]:
            self.facts[name] = set()
        self.mkbg = 0
        self.otherintent = 0
        self.seen = set()

    def entry(self, ref):
        return self.objects.get("obj:" + ref) if isinstance(ref, str) and ref.endswith(" R") else None

    def resolve(self, value):
        entry = self.entry(value)
        if entry is None:
            return value
        if "value" in entry:
            return entry["value"]
        return entry.get("stream", {}).get("dict")

    def data(self, value):
        entry = self.entry(value)
        if entry is None or "stream" not in entry or "data" not in entry["stream"]:
            return b""
        return base64.b64decode(entry["stream"]["data"])

    def summary(self, value, depth=0):
        value = self.resolve(value)
        if isinstance(value, dict):
            for key in ["/FunctionType", "/HalftoneType"]:
                if key in value:
                    return key[1:] + str(value[key])
            return "dict"
        if isinstance(value, list):
            return "[" + " ".join(self.summary(v, depth + 1) for v in value) + "]" if depth < 2 else "array"
        if isinstance(value, (int, float)) and not isinstance(value, bool):
            return "%g" % value
        return str(value)

    def once(self, ref):
        if not isinstance(ref, str):
            return True
        if ref in self.seen:
            return False
        self.seen.add(ref)
        return True

    def content(self, data):
        for name in re.findall(rb"/([A-Za-z]+)\s+ri\b", data):
            self.facts["ri"].add("/" + name.decode())

    def extgstate(self, ref):
        state = self.resolve(ref)
        if not isinstance(state, dict):
            return
        for key in KEYS:
            if "/" + key not in state:
                continue
            value = self.summary(state["/" + key])
            if key.endswith("2") and value == "/Default":
                continue
            self.facts["gs/" + key].add(value)
        mask = self.resolve(state.get("/SMask"))
        if isinstance(mask, dict):
            if "/BC" in mask:
                self.facts["backdrop"].add(self.summary(mask["/BC"]))
            if "/G" in mask:
                self.xobject(mask["/G"])

    def resources(self, ref):
        res = self.resolve(ref)
        if not isinstance(res, dict) or not self.once(ref if isinstance(ref, str) else None):
            return
        for state in (self.resolve(res.get("/ExtGState")) or {}).values():
            self.extgstate(state)
        for xobject in (self.resolve(res.get("/XObject")) or {}).values():
            self.xobject(xobject)
        for pattern in (self.resolve(res.get("/Pattern")) or {}).values():
            dict_ = self.resolve(pattern)
            if not isinstance(dict_, dict) or not self.once(pattern):
                continue
            if "/ExtGState" in dict_:
                self.extgstate(dict_["/ExtGState"])
            if "/Resources" in dict_:
                self.resources(dict_["/Resources"])
                self.content(self.data(pattern))

    def xobject(self, ref):
        dict_ = self.resolve(ref)
        if not isinstance(dict_, dict) or not self.once(ref):
            return
        if dict_.get("/Subtype") == "/Image":
            self.facts["intent"].add(str(dict_.get("/Intent", "none")))
        elif dict_.get("/Subtype") == "/Form":
            group = self.resolve(dict_.get("/Group"))
            self.facts["formcs"].add(self.summary(group.get("/CS", "none")) if isinstance(group, dict) else "none")
            self.content(self.data(ref))
            if "/Resources" in dict_:
                self.resources(dict_["/Resources"])

    def page(self, ref, inherited):
        node = self.resolve(ref)
        if not isinstance(node, dict) or not self.once(ref):
            return
        res = node.get("/Resources", inherited)
        if node.get("/Type") == "/Pages":
            for kid in node.get("/Kids", []):
                self.page(kid, res)
            return
        group = self.resolve(node.get("/Group"))
        self.facts["pagecs"].add(self.summary(group.get("/CS", "none")) if isinstance(group, dict) else "none")
        if res is not None:
            self.resources(res)
        contents = node.get("/Contents")
        for stream in contents if isinstance(contents, list) else [contents]:
            self.content(self.data(stream))

    def counts(self):
        for entry in self.objects.values():
            value = entry.get("value") if "value" in entry else entry.get("stream", {}).get("dict")
            if not isinstance(value, dict):
                continue
            mk = self.resolve(value.get("/MK"))
            if isinstance(mk, dict) and "/BG" in mk:
                self.mkbg += 1
            if "/Intent" in value and value.get("/Subtype") != "/Image":
                self.otherintent += 1


objects = load(sys.argv[1])
facts = Facts(objects)
root = facts.resolve(objects["trailer"]["value"]["/Root"])
facts.page(root["/Pages"], None)
facts.counts()
for name in sorted(facts.facts):
    print("%s=%s" % (name, ",".join(sorted(facts.facts[name]))))
print("mkbg=%d" % facts.mkbg)
print("otherintent=%d" % facts.otherintent)
