"""Writes a PDF whose Indexed image has a 10-byte lookup for hival 255 and
indices past it; prints the image's object number."""
import sys

import pikepdf

pdf = pikepdf.new()
lookup = pikepdf.String(bytes(range(1, 11)))
image = pikepdf.Stream(pdf, bytes([0, 3, 200, 255]))
image["/Type"] = pikepdf.Name.XObject
image["/Subtype"] = pikepdf.Name.Image
image["/Width"] = 4
image["/Height"] = 1
image["/BitsPerComponent"] = 8
image["/ColorSpace"] = pikepdf.Array([pikepdf.Name.Indexed, pikepdf.Name.DeviceRGB, 255, lookup])
ref = pdf.make_indirect(image)
page = pdf.add_blank_page(page_size=(72, 72))
page.Resources = pikepdf.Dictionary(XObject=pikepdf.Dictionary(Im0=ref))
page.Contents = pdf.make_stream(b"q 72 0 0 72 0 0 cm /Im0 Do Q")
pdf.save(sys.argv[1], static_id=True, object_stream_mode=pikepdf.ObjectStreamMode.disable)
# Saving renumbers the objects.
with pikepdf.open(sys.argv[1]) as saved:
    print(saved.pages[0].Resources.XObject.Im0.objgen[0])
