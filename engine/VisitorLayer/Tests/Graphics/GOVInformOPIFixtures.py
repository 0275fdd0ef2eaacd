#!/usr/bin/env python3
# Writes the OPI fixtures into the folder given: one page each, drawing
# image or form XObjects whose "OPI" entries the tests read.
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name, Stream, String


def page_with(pdf, xobjects):
    resources = Dictionary(XObject=Dictionary())
    content = b""
    for index, xobject in enumerate(xobjects):
        name = "/X%d" % index
        resources.XObject[name] = xobject
        content += b"q 10 0 0 10 %d 0 cm %s Do Q\n" % (index * 20, name.encode())
    page = pikepdf.Page(Dictionary(Type=Name.Page, MediaBox=[0, 0, 200, 200], Resources=resources,
                                   Contents=Stream(pdf, content)))
    pdf.pages.append(page)


def image(pdf, opi):
    stream = Stream(pdf, b"\x00\x80\xff\x40")
    stream.Type = Name.XObject
    stream.Subtype = Name.Image
    stream.Width = 2
    stream.Height = 2
    stream.ColorSpace = Name.DeviceGray
    stream.BitsPerComponent = 8
    if opi is not None:
        stream.OPI = opi
    return pdf.make_indirect(stream)


def form(pdf, opi):
    stream = Stream(pdf, b"0 0 1 1 re f")
    stream.Type = Name.XObject
    stream.Subtype = Name.Form
    stream.BBox = [0, 0, 1, 1]
    stream.OPI = opi
    return pdf.make_indirect(stream)


def v13(**extra):
    entries = Dictionary(Type=Name.OPI, Version=1.3, F=String("Disk:hi.tif"), Size=[100, 200],
                         CropRect=[0, 0, 100, 200], Position=[0, 0, 0, 10, 10, 10, 10, 0])
    for key, value in extra.items():
        entries[Name("/" + key)] = value
    return entries


def v20(**extra):
    entries = Dictionary(Type=Name.OPI, Version=2.0, F=String("hi20.tif"), Size=[300.5, 400.25],
                         CropRect=[1, 2, 3, 4], IncludedImageDimensions=[30, 40], IncludedImageQuality=2,
                         Inks=Name.full_color, MainImage=String("main.tif"), Overprint=True)
    for key, value in extra.items():
        entries[Name("/" + key)] = value
    return entries


def write(folder, name, build):
    pdf = pikepdf.new()
    build(pdf)
    pdf.save(folder + "/" + name)


def main(folder):
    write(folder, "both.pdf", lambda pdf: page_with(pdf, [form(pdf, Dictionary({"/1.3": v13(
        Color=Array([0.1, 0.2, 0.3, 0.4, String("Gold")]), ColorType=Name.Separation, Tint=0.5,
        ImageType=[4, 8], Resolution=[300, 300], Transparency=True, Comments=String("kept")),
        "/2.0": v20()}))]))
    write(folder, "neither.pdf", lambda pdf: page_with(pdf, [image(pdf, Dictionary(Other=1))]))
    write(folder, "notdict.pdf", lambda pdf: page_with(pdf, [image(pdf, 5), image(pdf, None)]))
    write(folder, "tints.pdf", lambda pdf: page_with(pdf, [
        image(pdf, Dictionary({"/1.3": v13(Tint=-1, Color=Array([0.5, 0.5, 0.5, 0.5, String("")]))})),
        image(pdf, Dictionary({"/1.3": v13(Tint=0.5)}))]))
    write(folder, "hostile.pdf", lambda pdf: page_with(pdf, [
        image(pdf, Dictionary({"/1.3": v13(Position=[1, 2, 3])})),
        image(pdf, Dictionary({"/1.3": v13(CropRect=[1, 2])})),
        image(pdf, Dictionary({"/1.3": v13(Size=String("big"), Comments=String("x" * 300000))})),
        image(pdf, Dictionary({"/2.0": v20(Size=[1])}))]))


if __name__ == "__main__":
    main(sys.argv[1])
