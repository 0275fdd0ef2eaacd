#pragma once
// Turning an image of few colours into an indexed one: a palette of at most
// 256 colours is built while every pixel is replaced by its palette index,
// and the indices are packed into as few bits as the palette allows.
// Replacing the image's data, colour space and Decode is the caller's work.
#include <cstdint>

class GInStream;
class GOColorPalette;

// `source` (adopted) delivers one byte per sample and, after every row, the
// samples that pad the image's packed rows to whole bytes. Answers a stream
// of one palette index per pixel (the caller's) and fills `palette` with
// the colours in 8 bits per component. Gives `source` back, rewound, with
// the palette cleared, when the image has more than 256 colours, when the
// data end before the last pixel, or when the measures do not make an image
// whose indices a buffer can hold.
GInStream* IndexImageSamples(GInStream* source, int32_t width, int32_t height, int32_t components,
                             int32_t bitsPerComponent, GOColorPalette& palette);

// The stream to store as the data of an image of `rowWidth` indices per
// row, and in `bits` its bits per sample: 1 for up to 2 colours, 2 for up
// to 4, 4 for up to 16, else 8 and the index stream itself (its ownership
// unchanged). A packing stream takes over an `owned` index stream; one that
// is not owned is only read and must outlive it.
GInStream* PackIndexSamples(GInStream* indices, bool owned, const GOColorPalette& palette, int32_t rowWidth,
                            int32_t& bits);

// Fills `out` with the colours of `palette`, each component v of
// `bitsPerComponent` bits (1 to 8) scaled to v x 255 / (2^bits - 1).
void ConvertPaletteTo8Bits(int32_t bitsPerComponent, const GOColorPalette& palette, GOColorPalette& out);
