"""Random XML documents for the reader and writer, and broken variants of
them sorted by xmllint.

    xml_oracle.py DIR COUNT SEED

writes DIR/src_N.xml (valid against their internal DTDs), DIR/bad_N.xml
(each one damaged by cutting it or by a stray markup byte) and
DIR/not_well_formed.txt, the names of the bad files that xmllint refuses as
not well formed.
"""
import os
import random
import subprocess
import sys

KINDS = ["a", "b", "c"]
ATTRIBUTES = ["x", "y", "z"]
ESCAPES = ["&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#65;", "&#x42;", "&ent;"]
WORDS = ["alpha", "b", "c d", "1.5", ">", "'", '"', "x-y", "long text here"]


def text(rng):
    parts = []
    for _ in range(rng.randint(1, 4)):
        parts.append(rng.choice(WORDS + ESCAPES))
    return "".join(parts)


def attribute_value(rng):
    value = "".join(rng.choice(["v", "1", " ", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", ">"])
                    for _ in range(rng.randint(0, 5)))
    quote = rng.choice(["'", '"'])
    return quote + value + quote


def element(rng, kind, mixed, depth, out):
    attrs = rng.sample(ATTRIBUTES, rng.randint(0, 3))
    if kind == "c":
        attrs = ["id"] + attrs
    head = "<" + kind + "".join(" %s=%s" % (a, attribute_value(rng)) for a in attrs)
    children = rng.randint(1 if depth == 0 else 0, 4) if depth < 6 else 0
    if children == 0 and rng.random() < 0.5:
        out.append(head + "/>")
        return
    out.append(head + ">")
    for _ in range(children):
        roll = rng.random()
        if roll < 0.15:
            out.append("<!-- %s -->" % rng.choice(["note", "a > b", "x"]))
        elif roll < 0.25:
            out.append("<e/>")
        elif mixed[kind] and roll < 0.55:
            out.append(text(rng))
        else:
            child = rng.choice(KINDS)
            if not mixed[kind]:
                out.append("\n" + "  " * (depth + 1))
            element(rng, child, mixed, depth + 1, out)
    if not mixed[kind] and children:
        out.append("\n" + "  " * depth)
    out.append("</" + kind + ">")


def document(rng):
    mixed = {kind: rng.random() < 0.6 for kind in KINDS}
    out = []
    if rng.random() < 0.7:
        out.append(rng.choice(["<?xml version='1.0'?>", '<?xml version="1.0" encoding="UTF-8"?>']) + "\n")
    if rng.random() < 0.3:
        out.append("<!-- before -->\n")
    decls = []
    everything = "a | b | c | e"
    decls.append("<!ELEMENT r (#PCDATA | %s)*>" % everything)
    decls.append("<!ATTLIST r %s>" % " ".join("%s CDATA #IMPLIED" % a for a in ATTRIBUTES))
    for kind in KINDS:
        model = "(#PCDATA | %s)*" % everything if mixed[kind] else "(%s)*" % everything
        decls.append("<!ELEMENT %s %s>" % (kind, model))
        attlist = " ".join("%s CDATA #IMPLIED" % a for a in ATTRIBUTES)
        if kind == "c":
            attlist += " id CDATA #REQUIRED"
        decls.append("<!ATTLIST %s %s>" % (kind, attlist))
    decls.append("<!ELEMENT e EMPTY>")
    decls.append("<!-- entities -->")
    decls.append("<!ENTITY ent %s>" % rng.choice(["'v&amp;w'", '"plain"', "'&#x43;'"]))
    rng.shuffle(decls)
    out.append("<!DOCTYPE r [\n" + "\n".join(decls) + "\n]>\n")
    mixed["r"] = True
    element(rng, "r", mixed, 0, out)
    if rng.random() < 0.3:
        out.append("\n<!-- after -->")
    return "".join(out) + "\n"


def damaged(rng, source):
    start = source.index("<r")
    end = source.rindex("</r>")
    if rng.random() < 0.5:
        return source[:rng.randint(start + 1, end)]
    # Before a tag inside the root: markup bytes never stand in values or texts.
    at = rng.choice([i for i in range(start + 1, end + 1) if source[i] == "<"])
    return source[:at] + rng.choice(["<=", "</>", "<a b>", "<1/>"]) + source[at:]


def main():
    folder, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    bad = []
    for n in range(count):
        source = document(rng)
        with open(os.path.join(folder, "src_%d.xml" % n), "w") as f:
            f.write(source)
        name = os.path.join(folder, "bad_%d.xml" % n)
        with open(name, "w") as f:
            f.write(damaged(rng, source))
        bad.append(name)
    refused = []
    for name in bad:
        run = subprocess.run(["xmllint", "--noout", name], capture_output=True, text=True)
        if run.returncode != 0 and "parser error" in run.stderr:
            refused.append(name)
    with open(os.path.join(folder, "not_well_formed.txt"), "w") as f:
        f.write("\n".join(refused) + "\n")


if __name__ == "__main__":
    main()
