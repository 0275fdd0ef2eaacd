"""Page trees that lead back to themselves, written by pikepdf.

usage: GAVisitPageTreeFixtures.py KIND OUT.pdf

cyclic: the root lists page A, a Pages node and page A again; the node
lists page B, the root and itself.
deep: a chain of 1000 Pages nodes, each the only kid of the one before,
over page A.
"""
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name


def page(pdf, parent, marker):
    return pdf.make_indirect(
        Dictionary(Type=Name.Page, Parent=parent, MediaBox=[0, 0, 10, 10],
                   Resources=Dictionary(M=Name('/M_' + marker))))


def cyclic(pdf):
    root = pdf.Root.Pages
    node = pdf.make_indirect(Dictionary(Type=Name.Pages, Parent=root, Count=1))
    a = page(pdf, root, 'A')
    node.Kids = Array([page(pdf, node, 'B'), root, node])
    root.Kids = Array([a, node, a])
    root.Count = 2


def deep(pdf):
    root = pdf.Root.Pages
    parent = root
    for _ in range(1000):
        node = pdf.make_indirect(Dictionary(Type=Name.Pages, Parent=parent, Count=1))
        parent.Kids = Array([node])
        parent = node
    parent.Kids = Array([page(pdf, parent, 'A')])


def main():
    kind, out = sys.argv[1], sys.argv[2]
    pdf = pikepdf.new()
    {'cyclic': cyclic, 'deep': deep}[kind](pdf)
    pdf.save(out)


if __name__ == '__main__':
    main()
