#!/usr/bin/python3
"""Writes the PDF files the picture-source tests open into a folder:
pages drawing images of known sizes on known boxes, pages without image
XObjects, and damaged images."""
import io
import sys
import zlib

import pikepdf
from PIL import Image


def image(pdf, width, height, data, space="/DeviceGray", bits=8, filters=None, **extra):
    stream = pikepdf.Stream(pdf, data)
    stream.Type = pikepdf.Name.XObject
    stream.Subtype = pikepdf.Name.Image
    stream.Width = width
    stream.Height = height
    stream.BitsPerComponent = bits
    stream.ColorSpace = pikepdf.Name(space) if isinstance(space, str) else space
    if filters:
        stream.Filter = pikepdf.Array([pikepdf.Name(f) for f in filters]) if len(filters) > 1 else pikepdf.Name(filters[0])
    for key, value in extra.items():
        stream[pikepdf.Name("/" + key)] = value
    return pdf.make_indirect(stream)


def page(pdf, box, content, xobjects=None):
    resources = pikepdf.Dictionary()
    if xobjects:
        resources.XObject = pikepdf.Dictionary({"/" + k: v for k, v in xobjects.items()})
    pg = pikepdf.Dictionary(Type=pikepdf.Name.Page, MediaBox=pikepdf.Array(box), Resources=resources,
                            Contents=pdf.make_indirect(pikepdf.Stream(pdf, content.encode())))
    pdf.pages.append(pikepdf.Page(pg))


def flate(width, height, value=0, comps=1):
    return zlib.compress(bytes([value]) * (width * height * comps))


def jpeg(width, height, mode, color):
    out = io.BytesIO()
    Image.new(mode, (width, height), color).save(out, "JPEG", quality=95)
    return out.getvalue()


def main(folder):
    def save(name, build):
        pdf = pikepdf.new()
        build(pdf)
        pdf.save(f"{folder}/{name}")

    draw = "q {w} 0 0 {h} 0 0 cm /{n} Do Q\n"

    def sized(box):
        def build(pdf):
            im = image(pdf, 3000, 1500, flate(3000, 1500), filters=["/FlateDecode"])
            page(pdf, box, draw.format(w=box[2], h=box[3], n="Im"), {"Im": im})
        return build

    save("res300.pdf", sized([0, 0, 720, 360]))
    save("res150.pdf", sized([0, 0, 1440, 720]))
    save("zerobox.pdf", sized([0, 0, 0, 360]))

    def order(names):
        def build(pdf):
            ims = {"A": image(pdf, 2, 1, b"\x00\x01"), "B": image(pdf, 3, 1, b"\x00\x01\x02")}
            page(pdf, [0, 0, 72, 72], "".join(draw.format(w=72, h=72, n=n) for n in names), ims)
        return build

    save("ab.pdf", order("AB"))
    save("aba.pdf", order("ABA"))

    def inline_only(pdf):
        page(pdf, [0, 0, 72, 72], "q 72 0 0 72 0 0 cm BI /W 2 /H 1 /BPC 8 /CS /G ID \x00\x01 EI Q\n")

    save("inline.pdf", inline_only)

    def second_page(pdf):
        page(pdf, [0, 0, 72, 72], "0 0 72 72 re f\n")
        page(pdf, [0, 0, 72, 72], draw.format(w=72, h=72, n="Im"), {"Im": image(pdf, 2, 1, b"\x00\x01")})

    save("second.pdf", second_page)
    save("nopages.pdf", lambda pdf: None)

    def one(name, width, height, data, **kw):
        def build(pdf):
            page(pdf, [0, 0, 72, 72], draw.format(w=72, h=72, n="Im"), {"Im": image(pdf, width, height, data, **kw)})
        save(name, build)

    # Damaged images: a huge header over 100 bytes of Flate data, a soft
    # mask shorter than its image, a Mask of one integer, a cut JPEG.
    noise = zlib.compress(bytes(range(256)) * 4)[:100]
    one("huge.pdf", 100000, 100000, noise, filters=["/FlateDecode"])

    def short_mask(pdf):
        mask = image(pdf, 4, 4, b"\xff" * 6)
        im = image(pdf, 4, 4, b"\x80" * 16, SMask=mask)
        page(pdf, [0, 0, 72, 72], draw.format(w=72, h=72, n="Im"), {"Im": im})

    save("shortmask.pdf", short_mask)
    one("onekey.pdf", 2, 1, b"\x05\xc8", Mask=pikepdf.Array([5]))
    cut = jpeg(64, 64, "RGB", (200, 30, 90))
    one("baddct.pdf", 64, 64, cut[: len(cut) // 3], space="/DeviceRGB", filters=["/DCTDecode"])
    # A JPEG behind Flate.
    one("dctflate.pdf", 64, 64, zlib.compress(cut), space="/DeviceRGB", filters=["/FlateDecode", "/DCTDecode"])
    # A CMYK JPEG stored complemented, as some writers store it, with the
    # Decode that undoes it; and the same colours as plain samples.
    cmyk = Image.new("CMYK", (8, 8))
    for y in range(8):
        for x in range(8):
            cmyk.putpixel((x, y), (32 * x, 32 * y, 255 - 16 * x, 8 * y))
    out = io.BytesIO()
    cmyk.save(out, "JPEG", quality=100)
    one("cmykdct.pdf", 8, 8, out.getvalue(), space="/DeviceCMYK", filters=["/DCTDecode"],
        Decode=pikepdf.Array([1, 0, 1, 0, 1, 0, 1, 0]))


if __name__ == "__main__":
    main(sys.argv[1])
