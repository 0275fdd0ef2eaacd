#pragma once
// Device-space outlines of the content model's geometry: path data and the
// glyphs of text objects, every point mapped by the caller's
// content-to-device matrix and appended to an outline builder.
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "Outline.h"

class GOTextBase;
class GPathBuffer;
class GOTextIterator;

// The elements of one path data buffer (GPathBuffer layout): m, l, c, v, y,
// h and re, each point mapped by `matrix`. A rectangle becomes a move to its
// first corner, lines to the other three in order and a close, so that under
// a rotation it stays the rotated quadrilateral. A line or curve before any
// move starts the outline at its end point instead of drawing.
void GprAppendDevicePath(const GBuffer& pathData, const GMatrixBase<double>& matrix, VOZOrivu::Private::OutlineBuilder& out);

// Glyph space to the space of `matrix`'s output at the iterator's position:
// the font matrix, the glyph's placement in the text, the text object's own
// matrix, then `matrix`.
GMatrixBase<double> GprGlyphMatrix(const GOTextBase& text, GOTextIterator& glyph, const GMatrixBase<double>& matrix);

// The device pixels an em of the iterator's glyph spans under `matrix`
// when the glyph is drawn upright at one size across and down (only
// scaled, flipped or turned by a right angle); 0 for any other placement,
// which grid fitting would distort.
double GprGlyphPixelsPerEm(const GOTextBase& text, GOTextIterator& glyph, const GMatrixBase<double>& matrix);

// The glyph at the iterator's position: its outline in glyph space mapped
// by the font matrix, the glyph's placement in the text, the text object's
// own matrix and `matrix`. A glyph without an outline raises
// GprSimpleException kGprFontMissingGlyphs.
void GprAppendGlyphPath(const GOTextBase& text, GOTextIterator& glyph, const GMatrixBase<double>& matrix,
                        VOZOrivu::Private::OutlineBuilder& out);
// The same placement for an outline in the glyph's space given by the
// caller (a stand-in font's glyph); null raises kGprFontMissingGlyphs.
// With `wholePixelOrigin` the glyph's origin moves to the nearest pixel
// corner of `matrix`'s output, as text is filled when printed without
// anti-aliasing: every copy of a glyph then takes the same pixels, and its
// stems keep their width wherever the pen stands.
void GprAppendGlyphPath(const GOTextBase& text, GOTextIterator& glyph, const GPathBuffer* outline,
                        const GMatrixBase<double>& matrix, VOZOrivu::Private::OutlineBuilder& out,
                        bool wholePixelOrigin = false);

// Every glyph of the text as GprAppendGlyphPath places it; glyphs without an
// outline are left out.
void GprAppendTextPath(const GOTextBase& text, const GMatrixBase<double>& matrix, VOZOrivu::Private::OutlineBuilder& out);
