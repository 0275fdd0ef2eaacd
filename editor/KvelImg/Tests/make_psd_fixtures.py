# Photoshop files written by psd-tools' record classes, and for each the
# rows a reader must deliver: psd-tools' own decoding of the channel planes,
# ink planes inverted to amounts (alpha planes not), 32-bit floats as
# fractions of 2^32, indices through the palette, and the channels ordered
# process, spot, alpha. Usage: make_psd_fixtures.py FOLDER; writes NAME.psd,
# NAME.rows and a manifest line per fixture:
# NAME width height depth channels(delivered) colorspace colors alphas.
import struct
import sys

import numpy as np
from psd_tools.constants import ColorMode, Compression
from psd_tools.psd import PSD
from psd_tools.psd.color_mode_data import ColorModeData
from psd_tools.psd.header import FileHeader
from psd_tools.psd.image_data import ImageData
from psd_tools.psd.image_resources import ImageResource, ImageResources

folder = sys.argv[1]
rng = np.random.default_rng(280)


def pascal(names):
    return b''.join(bytes([len(n)]) + n.encode('latin-1') for n in names)


def unicode_names(names):
    out = b''
    for n in names:
        out += struct.pack('>I', len(n) + 1) + n.encode('utf-16-be') + b'\0\0'
    return out


def display(space, components, opacity, kind):
    return struct.pack('>H4HHBB', space, *(list(components) + [0, 0, 0, 0])[:4], opacity, kind, 0)


def knot(selector, x, y):
    p = struct.pack('>ii', int(y * 2**24), int(x * 2**24))
    return struct.pack('>H', selector) + p * 3


def path(points):
    out = struct.pack('>HH', 0, len(points)) + b'\0' * 22
    for x, y in points:
        out += knot(1, x, y)
    return out


TRIANGLE = [(0.25, 0.125), (0.75, 0.5), (0.125, 0.875)]
MODES = {'gray': ColorMode.GRAYSCALE, 'indexed': ColorMode.INDEXED, 'rgb': ColorMode.RGB,
         'cmyk': ColorMode.CMYK, 'multi': ColorMode.MULTICHANNEL, 'lab': ColorMode.LAB}
PROCESS = {'gray': 1, 'indexed': 1, 'rgb': 3, 'cmyk': 4, 'multi': 0, 'lab': 3}
KIND = {'gray': 3, 'indexed': 4, 'rgb': 4, 'cmyk': 2, 'multi': 2, 'lab': 6}

# name, mode, depth, channels, compression, extra channels (name, display kind 0 1 2), resources
FIXTURES = [
    ('gray1', 'gray', 1, 1, 0, [], {}),
    ('gray1rle', 'gray', 1, 1, 1, [], {}),
    ('gray8', 'gray', 8, 1, 1, [], {1005: struct.pack('>IHHIHH', 300 << 16, 1, 1, 150 << 16, 1, 1)}),
    ('gray16', 'gray', 16, 1, 0, [], {}),
    ('gray32', 'gray', 32, 1, 0, [], {}),
    ('grayalpha', 'gray', 8, 2, 1, [('Mask', 0)], {}),
    ('indexed8', 'indexed', 8, 1, 1, [], {}),
    ('indexedraw', 'indexed', 8, 1, 0, [], {}),
    ('rgb8', 'rgb', 8, 3, 1, [], {'path': True}),
    ('rgb16', 'rgb', 16, 3, 0, [], {'icc': True}),
    ('rgb32', 'rgb', 32, 3, 1, [], {}),
    ('rgbalpha', 'rgb', 8, 4, 0, [('Alpha 1', 1)], {}),
    ('cmyk8', 'cmyk', 8, 4, 1, [], {}),
    ('cmyk16', 'cmyk', 16, 4, 0, [], {}),
    ('cmyk32', 'cmyk', 32, 4, 1, [], {}),
    ('cmykalphaspot', 'cmyk', 8, 6, 1, [('Mask', 0), ('PANTONE 485 C', 2)], {'unicode': True}),
    ('cmykspot16', 'cmyk', 16, 5, 0, [('Gold', 2)], {}),
    ('multi8', 'multi', 8, 2, 1, [('Gold', 2), ('Silver', 2)], {}),
    ('multi16', 'multi', 16, 2, 0, [('Gold', 2), ('Silver', 2)], {}),
    ('lab8', 'lab', 8, 3, 0, [], {}),
    ('lab16', 'lab', 16, 3, 1, [], {}),
]

manifest = []
for name, mode, depth, channels, compression, extras, resources in FIXTURES:
    # psd-tools sizes 1-bit rows as width / 8 bytes: whole bytes only.
    width, height = (40 if depth == 1 else 37), 23
    header = FileHeader(channels=channels, height=height, width=width, depth=depth, color_mode=MODES[mode])
    items = {}
    for key, data in resources.items():
        if isinstance(key, int):
            items[key] = ImageResource(key=key, data=data)
    if extras:
        names = [e[0] for e in extras]
        if resources.get('unicode'):
            items[1006] = ImageResource(key=1006, data=pascal([n.lower() for n in names]))
            items[1045] = ImageResource(key=1045, data=unicode_names(names))
        else:
            items[1006] = ImageResource(key=1006, data=pascal(names))
        items[1007] = ImageResource(key=1007, data=b''.join(
            display(2, (65535, 0, 0, 65535), 50, kind) if kind == 2 else display(0, (65535, 0, 0), 50, kind)
            for _, kind in extras))
    if resources.get('path'):
        items[2000] = ImageResource(key=2000, name='Outline', data=path(TRIANGLE))
        items[2999] = ImageResource(key=2999, data=pascal(['Outline']) + b'\0\0')
    if resources.get('icc'):
        with open('/usr/share/color/icc/sRGB.icc', 'rb') as f:
            items[1039] = ImageResource(key=1039, data=f.read())
    colour = ColorModeData()
    palette = None
    if mode == 'indexed':
        palette = rng.integers(0, 256, (3, 256), dtype=np.uint8)
        colour = ColorModeData(palette.tobytes())
    row = (width + 7) // 8 if depth == 1 else width * depth // 8
    if depth == 32:
        values = rng.random(channels * height * width, dtype=np.float32) * 1.2 - 0.1
        values[:5] = [0.0, 1.0, -1.0, 2.0, 0.5]
        raw = values.astype('>f4').tobytes()
    else:
        raw = rng.integers(0, 256, channels * height * row, dtype=np.uint8).tobytes()
        if mode == 'indexed':
            raw = bytes(b % 200 for b in raw)
    image = ImageData(compression=Compression(compression))
    plane = len(raw) // channels
    image.set_data([raw[c * plane:(c + 1) * plane] for c in range(channels)], header)
    psd = PSD(header=header, color_mode_data=colour, image_resources=ImageResources(items), image_data=image)
    with open(f'{folder}/{name}.psd', 'wb') as f:
        psd.write(f)
    # The oracle: psd-tools reads the file back.
    with open(f'{folder}/{name}.psd', 'rb') as f:
        back = PSD.read(f)
    planes = back.image_data.get_data(back.header, split=True)
    alpha = [False] * PROCESS[mode] + [kind in (0, 1) for _, kind in extras]
    alpha += [False] * (channels - len(alpha))
    inverted = mode in ('cmyk', 'multi') or (mode == 'gray' and channels > 1) or depth == 1
    out_planes = []
    for c in range(channels if mode != 'indexed' else 1):
        data = planes[c]
        if depth == 1:
            bits = np.unpackbits(np.frombuffer(data, np.uint8).reshape(height, row), axis=1)[:, :width]
            p = bits.astype(np.uint32)
        elif depth == 8:
            p = np.frombuffer(data, np.uint8).reshape(height, width).astype(np.uint32)
        elif depth == 16:
            p = np.frombuffer(data, '>u2').reshape(height, width).astype(np.uint32)
        else:
            f = np.clip(np.nan_to_num(np.frombuffer(data, '>f4').astype(np.float64)), 0, 1)
            p = np.minimum(np.floor(f * 4294967296.0 + 0.5), 4294967295).astype(np.uint32).reshape(height, width)
        if inverted and not alpha[c]:
            p = (2 ** (depth if depth > 1 else 1) - 1) - p
        out_planes.append(p)
    # Process channels, then spots, then alpha: extra channels keep file
    # order within their kinds, the display kind 1 before kind 0.
    group = lambda c: 0 if c < PROCESS[mode] else {2: 1, 1: 3, 0: 4}[extras[c - PROCESS[mode]][1]]
    order = sorted(range(len(out_planes)), key=lambda c: (group(c), c)) if mode != 'indexed' else [0]
    if mode == 'indexed':
        idx = out_planes[0].astype(np.uint8)
        rgb = np.stack([palette[0][idx], palette[1][idx], palette[2][idx]], axis=2)
        rows = rgb.astype(np.uint8).tobytes()
    elif depth == 1:
        rows = np.packbits(out_planes[0].astype(np.uint8), axis=1).tobytes()
    else:
        stacked = np.stack([out_planes[c] for c in order], axis=2)
        dtype = {8: '>u1', 16: '>u2', 32: '>u4'}[depth]
        rows = stacked.astype(dtype).tobytes()
    with open(f'{folder}/{name}.rows', 'wb') as f:
        f.write(rows)
    delivered = 3 if mode == 'indexed' else channels
    alphas = sum(alpha[:channels])
    kind = KIND[mode]
    if mode == 'cmyk' and channels == 4:
        kind = 1
    if mode == 'gray' and channels > 1:
        kind = 2
    manifest.append(f'{name} {width} {height} {depth} {delivered} {kind} {channels - alphas} {alphas}')
with open(f'{folder}/manifest.txt', 'w') as f:
    f.write('\n'.join(manifest) + '\n')
