#!/bin/sh
# Renders every page of the PDF files given after the output folder with
# Ghostscript and mutool at 72 dpi in RGB, annotations as each draws them,
# without anti-aliasing: <out>/gs/<file>-<page>.ppm and
# <out>/mu/<file>-<page>.ppm. A file a peer cannot finish in 120 s is
# left with what it wrote.
out=$1; shift
mkdir -p "$out/gs" "$out/mu"
for f in "$@"; do
    name=$(basename "$f" .pdf)
    timeout 120 gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r72 -dTextAlphaBits=1 -dGraphicsAlphaBits=1 \
        -dUseCropBox "-sOutputFile=$out/gs/$name-%d.ppm" "$f" >/dev/null 2>&1
    timeout 120 mutool draw -q -A 0 -r 72 -o "$out/mu/$name-%d.ppm" "$f" >/dev/null 2>&1
done
