#!/usr/bin/python3
"""Lists the extra channels of a TIFF file's Photoshop block (tag 34377) as
psd-tools reads them: name, display colour, opacity and kind."""
import io
import struct
import sys

from psd_tools.constants import Resource
from psd_tools.psd.image_resources import ImageResources


def photoshop_block(path):
    data = open(path, "rb").read()
    order = "<" if data[:2] == b"II" else ">"
    (ifd,) = struct.unpack(order + "I", data[4:8])
    (count,) = struct.unpack(order + "H", data[ifd:ifd + 2])
    for i in range(count):
        tag, kind, n, value = struct.unpack(order + "HHII", data[ifd + 2 + 12 * i:ifd + 14 + 12 * i])
        if tag == 34377:
            return data[value:value + n] if n > 4 else data[ifd + 10 + 12 * i:ifd + 10 + 12 * i + n]
    return b""


block = photoshop_block(sys.argv[1])
resources = ImageResources.read(io.BytesIO(len(block).to_bytes(4, "big") + block))
names = resources.get_data(Resource.ALPHA_NAMES_UNICODE)
display = resources.get_data(Resource.DISPLAY_INFO_OBSOLETE)
# psd-tools keeps the display records as bytes: 14 bytes each.
for i, name in enumerate(names):
    space, r, g, b, _, opacity, kind, _ = struct.unpack(">HHHHHHBB", display[14 * i:14 * i + 14])
    print(name.rstrip("\0"), r, g, b, opacity, kind)
