#!/usr/bin/python3
"""Renders a page with pdftoppm beside a page that draws the given CMYK
samples as a plain image on the same box, and prints the largest difference
of their pixels: the samples are those the renderer painted when it is 0."""
import subprocess
import sys
import tempfile

import pikepdf


def render(path, folder, name):
    subprocess.run(["pdftoppm", "-r", "72", "-scale-to", "64", "-aa", "no", "-aaVector", "no",
                    path, f"{folder}/{name}", "-singlefile"], check=True)
    with open(f"{folder}/{name}.ppm", "rb") as f:
        return f.read()


def main(page_pdf, samples_file, width, height):
    with open(samples_file, "rb") as f:
        samples = f.read()
    with tempfile.TemporaryDirectory() as folder:
        pdf = pikepdf.new()
        im = pikepdf.Stream(pdf, samples)
        im.Type, im.Subtype = pikepdf.Name.XObject, pikepdf.Name.Image
        im.Width, im.Height, im.BitsPerComponent = width, height, 8
        im.ColorSpace = pikepdf.Name.DeviceCMYK
        res = pikepdf.Dictionary(XObject=pikepdf.Dictionary(Im=pdf.make_indirect(im)))
        pg = pikepdf.Dictionary(Type=pikepdf.Name.Page, MediaBox=[0, 0, 72, 72], Resources=res,
                                Contents=pdf.make_indirect(pikepdf.Stream(pdf, b"q 72 0 0 72 0 0 cm /Im Do Q")))
        pdf.pages.append(pikepdf.Page(pg))
        pdf.save(f"{folder}/plain.pdf")
        a = render(page_pdf, folder, "page")
        b = render(f"{folder}/plain.pdf", folder, "plain")
    if len(a) != len(b):
        print("sizes differ")
        return
    print(max(abs(x - y) for x, y in zip(a, b)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
