#!/usr/bin/python3
"""A model of one pixel of a paint stack rendered by the scan converter in
separation mode over the four process inks, in 32-bit floats: every item
covers the pixel; stacks that need no group of their own are flattened into
their parent; the visible items are those from the topmost opaque one up
(every item of a knockout group); an opaque Normal item is stored, any other
composited by the compositing model of composite_model.py; a group renders
its items over a zero backdrop (isolated) or over its parent's line (the
parent's initial backdrop in a knockout parent), removes the backdrop's
contribution and composites into its parent; the page is shown over paper.

  paint_stack_model.py CASES

CASES holds one case a line: "case ID", then the stack as tokens ("stack T
MODE OPACITY ISOLATED KNOCKOUT N" with N children following, T 0 for a stack
without transparency; "item T MODE OPACITY C M Y K"), then "got C M Y K".
Prints one BAD line per value that differs by more than 1e-6, then
"checked N"."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import composite_model as cm  # noqa: E402

f = cm.f
ONE, ZERO, F0, F1 = cm.ONE, cm.ZERO, cm.F0, cm.F1
N = 4
PI = [0, 1, 2, 3]


class Node:
    pass


def parse(tokens, at):
    node = Node()
    kind = tokens[at]
    node.has_t = tokens[at + 1] == "1"
    node.mode = int(tokens[at + 2])
    node.opacity = f(float(tokens[at + 3]))
    if kind == "item":
        node.group = False
        node.colour = [f(float(t)) for t in tokens[at + 4:at + 8]]
        return node, at + 8
    node.group = True
    node.isolated = tokens[at + 4] == "1"
    node.knockout = tokens[at + 5] == "1"
    count = int(tokens[at + 6])
    at += 7
    node.children = []
    for _ in range(count):
        child, at = parse(tokens, at)
        node.children.append(child)
    return node, at


def plain(node):
    return not node.has_t or (node.mode == 0 and node.opacity > ONE)


def flatten(children, knockout):
    """The container's entries: items, and stacks that need a group."""
    out = []
    for c in children:
        if c.group and (not c.has_t or (plain(c) and not c.isolated and c.knockout == knockout)):
            out.extend(flatten(c.children, knockout))
        elif c.group:
            entries = flatten(c.children, c.knockout if c.has_t else False)
            if entries:
                out.append((c, entries))
        else:
            out.append((c, None))
    return out


def hides(entry, knockout):
    node, entries = entry
    if not plain(node):
        return False
    if entries is None:
        return True
    if node.has_t and node.knockout:
        return False
    # A group hides where its own children hide their background.
    inner = node.knockout if node.has_t else False
    return not inner and any(hides(e, inner) for e in entries)


def render(entries, knockout, C0, base_alpha, deeper_alpha, constant):
    """The line (colour, alpha, shape) of a container over its backdrop:
    its colour C0 and alpha; where the background shows a backdrop over a
    line beneath it takes the union with that line's alpha (deeper_alpha),
    elsewhere it keeps none."""
    first, hidden = 0, False
    for i in range(len(entries) - 1, -1, -1):
        if hides(entries[i], knockout):
            first, hidden = i, True
            break
    shows = knockout or not hidden
    if deeper_alpha is None:
        a0 = base_alpha
    else:
        a0 = cm.union(base_alpha, deeper_alpha) if shows else F0
    C = list(C0) if shows else [F0] * N
    ag, fg = F0, F0
    for node, inner in entries[first:]:
        if inner is None:
            if plain(node):
                C, ag, fg = list(node.colour), F1, F1
                continue
            C, ag, fg = composite(C, ag, fg, C0, a0, node.colour, F1, F1, node, knockout)
            continue
        # A group over its backdrop: zeros when isolated, the parent's
        # initial backdrop in a knockout parent (only isolated knockout
        # groups are made), else the parent's line so far.
        inner_knockout = node.knockout
        if node.isolated or knockout:
            gC0, gbase, gdeeper, gconst = [F0] * N, F0, None, True
        else:
            gC0, gbase, gdeeper, gconst = list(C), ag, a0, False
        GC, gag, gfg, ga0 = render(inner, inner_knockout, gC0, gbase, gdeeper, gconst)
        if not gconst:
            GC = cm.remove_backdrop({"C": GC, "components": N, "constant": 0, "width": 1, "a0": [ga0], "ag": [gag],
                                     "C0": gC0})
        if plain(node) and not inner_knockout and any(hides(e, inner_knockout) for e in inner):
            C, ag, fg = list(GC), F1, F1
        else:
            C, ag, fg = composite(C, ag, fg, C0, a0, GC, gag, gfg, node, knockout)
    return C, ag, fg, a0


def composite(C, ag, fg, C0, a0, colour, sa, ss, node, knockout):
    case = {"mode": node.mode if node.has_t else 0, "components": N, "stride": N, "x": 0, "count": 1, "C": list(C),
            "ag": [ag], "fg": [fg], "C0": list(C0), "a0": [a0], "pi": PI, "unpainted": 0,
            "opacity": float(node.opacity if node.has_t else F1), "shapeFactor": 1.0, "knockout": int(knockout),
            "uniform": 1, "sa": [float(sa)], "ss": [float(ss)], "cs": list(colour)}
    C, ag_, fg_ = cm.composite(case)
    return [f(v) for v in C], f(ag_[0]), f(fg_[0])


def main():
    checked, bad = 0, 0
    for line in open(sys.argv[1]):
        tokens = line.split()
        if not tokens:
            continue
        case_id = tokens[1]
        root, at = parse(tokens, 2)
        got = [float(t) for t in tokens[at + 1:at + 5]]
        C, ag, _, _ = render(flatten(root.children, False), False, [F0] * N, F0, None, True)
        shown = cm.blend_with_backdrop({"C": C, "components": N, "alpha": [ag], "G": [0] * N, "width": 1, "zero": 1})
        for j in range(N):
            checked += 1
            if not abs(float(shown[j]) - got[j]) <= 1e-6:
                bad += 1
                print("BAD case %s ink %d got %.9g want %.9g" % (case_id, j, got[j], float(shown[j])))
    print("checked %d" % checked)


if __name__ == "__main__":
    main()
