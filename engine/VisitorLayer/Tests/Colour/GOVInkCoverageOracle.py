#!/usr/bin/python3
"""Ghostscript's measures of the pages a test names, at 72 dpi over the
MediaBox, annotations hidden, without anti-aliasing.

Reads lines "path<TAB>page" (page from 1) from the file argv[1] and writes
one line per page to stdout:

  path page class inkC inkM inkY inkK shareC shareM shareY shareK total
  windowMax

inkX: the mean ink of the process plate in percent (ink_cov); shareX: the
percentage of pixels carrying that ink (inkcov); total: the summed mean ink
of every tiffsep plate, spots included, in percent; windowMax: the largest
percentage h = trunc(100 e + 0.0005) over every window of 2 x 2 pixels of
the pamcmyk32 raster, e the window's mean of the per-pixel sums of the four
inks (0..1 each); class: 1 when the page paints only in DeviceCMYK,
Separation and DeviceN (through Indexed and patterns too), 2 when in those
and DeviceGray (which the peer maps to its black ink alone), 0 when other
colours are converted. A page gs cannot measure is written with "-" values.
"""
import glob
import os
import subprocess
import sys
import tempfile

import numpy as np
import pikepdf
from PIL import Image

GS = ['gs', '-q', '-dBATCH', '-dNOPAUSE', '-dSAFER', '-r72', '-dShowAnnots=false', '-dGraphicsAlphaBits=1',
      '-dTextAlphaBits=1']
PLAIN = {'/DeviceCMYK', '/Separation', '/DeviceN', '/Pattern', '/Indexed'}


def entries(dictionary):
    """The values of a dictionary, none for anything else."""
    if not isinstance(dictionary, pikepdf.Dictionary):
        return []
    return [dictionary[key] for key in dictionary.keys()]


def space_names(space, seen):
    """The family names of a colour space object and of its bases."""
    out = set()
    if isinstance(space, pikepdf.Name):
        out.add(str(space))
    elif isinstance(space, pikepdf.Array) and len(space) > 0:
        family = str(space[0])
        out.add(family)
        if family == '/Indexed' and len(space) > 1:
            out |= space_names(space[1], seen)
        elif family == '/Pattern' and len(space) > 1:
            out |= space_names(space[1], seen)
        elif family == '/ICCBased':
            out.add('/ICCBased')
    return out


def resources_spaces(res, seen):
    out = set()
    if not isinstance(res, pikepdf.Dictionary) or res.objgen in seen and res.objgen != (0, 0):
        return out
    seen.add(res.objgen)
    for space in entries(res.get('/ColorSpace')):
        out |= space_names(space, seen)
    for shading in entries(res.get('/Shading')):
        out |= space_names(shading.get('/ColorSpace'), seen)
    for pattern in entries(res.get('/Pattern')):
        if pattern.get('/PatternType') == 2:
            out |= space_names(pattern.Shading.get('/ColorSpace'), seen)
        elif '/Resources' in pattern:
            out |= content_spaces(pattern, pattern.Resources, seen)
    for xobject in entries(res.get('/XObject')):
        if xobject.objgen in seen and xobject.objgen != (0, 0):
            continue
        seen.add(xobject.objgen)
        if xobject.get('/Subtype') == '/Image':
            if xobject.get('/ImageMask'):
                continue
            if '/ColorSpace' in xobject:
                out |= space_names(xobject.ColorSpace, seen)
            else:
                out.add('/JPXImage')
        elif xobject.get('/Subtype') == '/Form':
            out |= content_spaces(xobject, xobject.get('/Resources'), seen)
            group = xobject.get('/Group')
            if group is not None and '/CS' in group:
                out |= space_names(group.CS, seen)
    for gstate in entries(res.get('/ExtGState')):
        if '/SMask' in gstate and isinstance(gstate.SMask, pikepdf.Dictionary):
            out.add('/SoftMask')
    return out


def content_spaces(owner, res, seen):
    out = set()
    try:
        operators = pikepdf.parse_content_stream(owner)
    except Exception:
        return {'/Unreadable'}
    for operands, op in operators:
        op = str(op)
        if op in ('rg', 'RG'):
            out.add('/DeviceRGB')
        elif op in ('g', 'G'):
            out.add('/DeviceGray')
        elif op in ('k', 'K'):
            out.add('/DeviceCMYK')
        elif op in ('cs', 'CS') and operands and isinstance(operands[0], pikepdf.Name):
            name = str(operands[0])
            if name in ('/DeviceRGB', '/DeviceGray', '/DeviceCMYK', '/Pattern'):
                out.add(name)
        elif op == 'BI':
            out.add('/InlineImage')
        elif op in ('d0', 'd1'):
            pass
        elif op == 'BT':
            # Text painted before any colour is set is black in DeviceGray.
            pass
    if not out and res is None:
        return out
    return out | resources_spaces(res, seen)


def inherited(page, key):
    """A page attribute, looked up through the page tree."""
    node = page.obj
    for _ in range(64):
        if node is None:
            return None
        if key in node:
            return node[key]
        node = node.get('/Parent')
    return None


def page_class(page):
    """1: the page paints only in DeviceCMYK, Separation and DeviceN; 2: in
    those and DeviceGray; 0: other colours, or none named."""
    try:
        spaces = content_spaces(page, inherited(page, '/Resources'), set())
        group = page.obj.get('/Group')
        if group is not None and '/CS' in group:
            spaces |= space_names(group.CS, set())
    except Exception:
        return 0
    # A page that names no colour paints in the initial DeviceGray black, or
    # in colours this scan does not see (glyph procedures, annotations).
    if not spaces:
        return 0
    if spaces <= PLAIN:
        return 1
    return 2 if spaces <= PLAIN | {'/DeviceGray'} else 0


def device_lines(device, path, page):
    out = subprocess.run(GS + ['-sDEVICE=' + device, '-dFirstPage=%d' % page, '-dLastPage=%d' % page, '-o', '-',
                               path], capture_output=True, text=True, timeout=300)
    for line in out.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 5 and fields[4] == 'CMYK':
            return [float(f) for f in fields[:4]]
    return None


def tiffsep_total(path, page, scratch):
    for name in glob.glob(scratch + '/*'):
        os.unlink(name)
    out = subprocess.run(GS + ['-sDEVICE=tiffsep', '-dFirstPage=%d' % page, '-dLastPage=%d' % page,
                               '-o', scratch + '/p.tif', path], capture_output=True, timeout=300)
    plates = [n for n in glob.glob(scratch + '/p(*).tif')]
    if out.returncode != 0 or not plates:
        return None
    total = 0.0
    for plate in plates:
        values = np.asarray(Image.open(plate), dtype=np.float64)
        total += 100.0 * (1.0 - values / 255.0).mean()
    return total


def window_max(path, page, scratch):
    target = scratch + '/w.pam'
    out = subprocess.run(GS + ['-sDEVICE=pamcmyk32', '-dFirstPage=%d' % page, '-dLastPage=%d' % page, '-o', target,
                               path], capture_output=True, timeout=300)
    if out.returncode != 0 or not os.path.exists(target):
        return None
    with open(target, 'rb') as f:
        data = f.read()
    header_end = data.index(b'ENDHDR\n') + 7
    header = dict(line.split(b' ', 1) for line in data[:header_end].splitlines()[1:-1])
    width, height = int(header[b'WIDTH']), int(header[b'HEIGHT'])
    pixels = np.frombuffer(data[header_end:header_end + width * height * 4], dtype=np.uint8)
    sums = pixels.reshape(height, width, 4).astype(np.float64).sum(axis=2) / 255.0
    # Cells of one pixel; a raster of one column or row gets a blank one.
    if width == 1:
        sums = np.hstack([sums, np.zeros((height, 1))])
    if height == 1:
        sums = np.vstack([sums, np.zeros((1, sums.shape[1]))])
    windows = (sums[:-1, :-1] + sums[:-1, 1:] + sums[1:, :-1] + sums[1:, 1:]) * 0.25
    return int(np.floor(100.0 * windows.max() + 0.0005))


def main():
    scratch = tempfile.mkdtemp(prefix='inkoracle')
    with open(sys.argv[1]) as f:
        wanted = [line.rstrip('\n').split('\t') for line in f if line.strip()]
    opened = {}
    for path, page_text in wanted:
        page = int(page_text)
        try:
            if path not in opened:
                opened[path] = pikepdf.open(path)
            plain = page_class(opened[path].pages[page - 1])
        except Exception:
            plain = 0
        ink = device_lines('ink_cov', path, page)
        share = device_lines('inkcov', path, page)
        total = tiffsep_total(path, page, scratch)
        windows = window_max(path, page, scratch)
        fields = [path, str(page), str(plain)]
        fields += ['%.5f' % v for v in ink] if ink else ['-'] * 4
        fields += ['%.5f' % (100 * v) for v in share] if share else ['-'] * 4
        fields.append('%.5f' % total if total is not None else '-')
        fields.append(str(windows) if windows is not None else '-')
        print('\t'.join(fields), flush=True)
    for name in glob.glob(scratch + '/*'):
        os.unlink(name)
    os.rmdir(scratch)


if __name__ == '__main__':
    main()
