#!/usr/bin/python3
"""For every image XObject of the PDF files of a folder (as pdfimages -list
lists them), writes its decoded samples into a file of an output folder and
prints one line "file object width height bpc comp color enc kind path":
kind "raw" when qpdf decodes every filter (the samples as stored), "pnm"
for JBIG2, JPEG 2000 and CCITT images, whose pdfimages PBM/PGM/PPM output
is written (PBM inverted, so that 0 is black as in DeviceGray), "-" when
neither gives samples."""
import os
import subprocess
import sys
import tempfile


def pnm_payload(path):
    with open(path, "rb") as f:
        data = f.read()
    magic = data[:2]
    fields, pos = [], 2
    wanted = 2 if magic == b"P4" else 3
    while len(fields) < wanted:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(int(data[pos:end]))
        pos = end
    payload = data[pos + 1:]
    if magic == b"P4":
        # Inverted, with the bits that pad each row to a byte left 0.
        width, height = fields
        row = (width + 7) // 8
        last = (0xFF << (row * 8 - width)) & 0xFF
        out = bytearray(255 - b for b in payload[:row * height])
        for y in range(height):
            out[y * row + row - 1] &= last
        payload = bytes(out)
    return payload


def main(folder, out):
    count = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pdf"):
            continue
        path = os.path.join(folder, name)
        listing = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True).stdout
        rows = [line.split() for line in listing.splitlines()[2:] if line.strip()]
        extracted = None
        seen = set()
        for row in rows:
            num, kind, width, height, color, comp, bpc, enc, obj = row[1], row[2], row[3], row[4], row[5], row[6], \
                row[7], row[8], row[10]
            if kind not in ("image", "stencil") or obj == "[inline]" or obj in seen:
                continue
            seen.add(obj)
            target = os.path.join(out, f"{count}.bin")
            count += 1
            mode = "-"
            if enc in ("jbig2", "jpx", "ccitt"):
                if extracted is None:
                    extracted = tempfile.mkdtemp(dir=out)
                    subprocess.run(["pdfimages", path, os.path.join(extracted, "i")], capture_output=True)
                for ext in ("pbm", "pgm", "ppm"):
                    candidate = os.path.join(extracted, f"i-{int(num):03d}.{ext}")
                    if os.path.exists(candidate):
                        with open(target, "wb") as f:
                            f.write(pnm_payload(candidate))
                        mode = "pnm"
                        break
            else:
                with open(target, "wb") as f:
                    done = subprocess.run(["qpdf", "--show-object=" + obj, "--filtered-stream-data",
                                           "--decode-level=all", path], stdout=f, stderr=subprocess.DEVNULL)
                ncomp = int(comp) if comp.isdigit() else 1
                expected = (int(width) * ncomp * int(bpc) + 7) // 8 * int(height)
                if done.returncode in (0, 3) and os.path.getsize(target) >= expected:
                    mode = "raw"
            print(name, obj, width, height, bpc, comp, color, enc, mode, target)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
