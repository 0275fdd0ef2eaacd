# Writes the visibility-expression fixtures into the folder given:
#   ve_pages.pdf  groups A (on), B (off), C (on); one page per expression,
#                 each filling its middle with black under a membership
#                 dictionary whose "VE" is that expression; nested arrays are
#                 indirect objects.
#   ve_self.pdf   one page whose membership dictionary's "VE" contains
#                 itself, one whose two arrays contain each other, and one
#                 whose arrays nest 101 deep.
import os
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, String


def group(pdf, name):
    return pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String(name)))


def add_page(pdf, member):
    content = b"1 1 1 rg 0 0 100 100 re f /OC /M BDC 0 0 0 rg 25 25 50 50 re f EMC"
    page = pikepdf.Page(Dictionary(Type=Name.Page, MediaBox=[0, 0, 100, 100]))
    pdf.pages.append(page)
    page.obj.Contents = pdf.make_stream(content)
    page.obj.Resources = Dictionary(Properties=Dictionary(M=member))


def properties(pdf, groups, off):
    pdf.Root.OCProperties = Dictionary(
        OCGs=Array(groups), D=Dictionary(Name=String("Default"), OFF=Array(off), Order=Array(groups)))


def member(pdf, ve):
    return pdf.make_indirect(Dictionary(Type=Name.OCMD, VE=ve))


def expression(pdf, groups, spec):
    # spec: a group name, or (operator, operand, ...)
    if isinstance(spec, str):
        return groups[spec]
    return pdf.make_indirect(Array([Name("/" + spec[0])] + [expression(pdf, groups, s) for s in spec[1:]]))


EXPRESSIONS = [
    ("And", "A", ("Or", "B", "C")),
    ("And", "A", "B"),
    ("Not", "B"),
    ("Or", "B", ("Not", "A")),
    ("And", "A", ("Or", "B", "C"), ("Not", "C")),
    ("Not", ("And", "A", "C")),
    ("Or", "B", ("And", "A", "C")),
    ("Or", ("Not", ("Or", "B", ("Not", "C"))), "B"),
]


def pages_fixture(path):
    pdf = pikepdf.new()
    groups = {n: group(pdf, n) for n in "ABC"}
    properties(pdf, list(groups.values()), [groups["B"]])
    for spec in EXPRESSIONS:
        add_page(pdf, member(pdf, expression(pdf, groups, spec)))
    pdf.save(path)


def self_fixture(path):
    pdf = pikepdf.new()
    a = group(pdf, "A")
    properties(pdf, [a], [a])
    itself = pdf.make_indirect(Array([Name.And, a]))
    itself.append(itself)
    add_page(pdf, member(pdf, itself))
    first = pdf.make_indirect(Array([Name.Or, a]))
    second = pdf.make_indirect(Array([Name.Not, first]))
    first.append(second)
    add_page(pdf, member(pdf, first))
    deep = pdf.make_indirect(Array([Name.Not, a]))
    for _ in range(100):
        deep = pdf.make_indirect(Array([Name.Not, deep]))
    add_page(pdf, member(pdf, deep))
    pdf.save(path)


out = sys.argv[1]
pages_fixture(os.path.join(out, "ve_pages.pdf"))
self_fixture(os.path.join(out, "ve_self.pdf"))
