/*
 * Turns path data and text glyphs into outline elements in device space. Text goes glyph by glyph:
 * GprAppendTextPath steps the iterator, GlyphMatrix combines the font, glyph, text and caller
 * matrices into one, and GprAppendDevicePath replays the glyph's path operators through it into
 * the builder. The builder is the state carried from call to call, so several paths or glyphs
 * collect in one outline. GprGlyphPixelsPerEm measures the glyph's size from the same combined
 * matrix.
 */
#include "GprDeviceOutlines.h"

#include <cmath>

#include "GOFontResource.h"
#include "GOTextBase.h"
#include "GOTextIterator.h"
#include "GPathBuffer.h"
#include "GprSimpleException.h"

namespace {

using Matrix = GMatrixBase<double>;

// Points are row vectors: x takes a, c and e, y takes b, d and f. With (2, 0, 0, 2, 10, 20) the
// point (3, 4) lands on (16, 28).
VOZOrivu::Private::Point2D MapPoint(const Matrix& m, const GPointBase<double>& p) {
    return VOZOrivu::Private::Point2D(m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f);
}

// The glyph-to-device matrix of the iterator's glyph.
Matrix GlyphMatrix(const GOTextBase& text, GOTextIterator& glyph, const Matrix& matrix) {
    Matrix m;
    if (const GOFontResource* font = text.GetFont()) {
        double fm[6];
        font->GetFontMatrix(fm);
        m = Matrix(fm[0], fm[1], fm[2], fm[3], fm[4], fm[5]);
    }
    m.Concat(glyph.GetGlyphMatrix());
    Matrix own;
    text.GetMatrix(own);
    m.Concat(own);
    m.Concat(matrix);
    return m;
}

}  // namespace

void GprAppendDevicePath(const GBuffer& pathData, const Matrix& matrix, VOZOrivu::Private::OutlineBuilder& out) {
    GPathBuffer::Iterator it(pathData);
    // A builder that already holds elements counts as started, so a leading line here joins on to
    // what an earlier call appended.
    bool started = !out.GetOutline().elements.empty();
    while (it.Next()) {
        const int32_t kind = it.Kind();
        if (!started && kind != GPathBuffer::kMoveTo && kind != GPathBuffer::kRect) {
            if (kind == GPathBuffer::kClose || kind == GPathBuffer::kNone) continue;
            // Lines to (1, 1) and (5, 1) with no move before them become a move to (1, 1) and one
            // line.
            out.MoveTo(MapPoint(matrix, it.EndPoint()));
            started = true;
            continue;
        }
        switch (kind) {
            case GPathBuffer::kMoveTo:
                out.MoveTo(MapPoint(matrix, it.Point(0)));
                started = true;
                break;
            case GPathBuffer::kLineTo:
                out.LineTo(MapPoint(matrix, it.Point(0)));
                break;
            case GPathBuffer::kCurveTo:
                out.CurveTo(MapPoint(matrix, it.Point(0)), MapPoint(matrix, it.Point(1)),
                            MapPoint(matrix, it.Point(2)));
                break;
            case GPathBuffer::kCurveV:
                // The first control point is the builder's current point, which is already in
                // device space and must not be mapped again.
                out.CurveToFromCurrent(MapPoint(matrix, it.Point(0)), MapPoint(matrix, it.Point(1)));
                break;
            case GPathBuffer::kCurveY: {
                const VOZOrivu::Private::Point2D end = MapPoint(matrix, it.Point(1));
                out.CurveTo(MapPoint(matrix, it.Point(0)), end, end);
                break;
            }
            case GPathBuffer::kRect: {
                const GPointBase<double> p0 = it.RectCorner0();
                const GPointBase<double> p1 = it.RectCorner1();
                out.MoveTo(MapPoint(matrix, p0));
                out.LineTo(MapPoint(matrix, GPointBase<double>(p1.x, p0.y)));
                out.LineTo(MapPoint(matrix, p1));
                out.LineTo(MapPoint(matrix, GPointBase<double>(p0.x, p1.y)));
                out.ClosePath();
                started = true;
                break;
            }
            case GPathBuffer::kClose:
                out.ClosePath();
                break;
            default:
                break;
        }
    }
}

Matrix GprGlyphMatrix(const GOTextBase& text, GOTextIterator& glyph, const Matrix& matrix) {
    return GlyphMatrix(text, glyph, matrix);
}

double GprGlyphPixelsPerEm(const GOTextBase& text, GOTextIterator& glyph, const Matrix& matrix) {
    const Matrix m = GlyphMatrix(text, glyph, matrix);
    // Glyph space holds 1000 units to the em.
    const double across = std::hypot(m.a, m.b) * 1000;
    const double down = std::hypot(m.c, m.d) * 1000;
    // A flat or non-finite across axis ends here with 0. A flat down axis needs no test of its
    // own: its difference from across is then all of across, far over the tolerance.
    if (!std::isfinite(across) || !std::isfinite(down) || across <= 0) return 0;
    const double tolerance = 1e-3 * across;
    const bool straight = (std::fabs(m.b) <= tolerance && std::fabs(m.c) <= tolerance) ||
                          (std::fabs(m.a) <= tolerance && std::fabs(m.d) <= tolerance);
    if (!straight || std::fabs(across - down) > tolerance) return 0;
    return across;
}

void GprAppendGlyphPath(const GOTextBase& text, GOTextIterator& glyph, const Matrix& matrix,
                        VOZOrivu::Private::OutlineBuilder& out) {
    GprAppendGlyphPath(text, glyph, glyph.GetGlyphOutline(), matrix, out);
}

void GprAppendGlyphPath(const GOTextBase& text, GOTextIterator& glyph, const GPathBuffer* outline,
                        const Matrix& matrix, VOZOrivu::Private::OutlineBuilder& out, bool wholePixelOrigin) {
    if (!outline) throw GprSimpleException(kGprFontMissingGlyphs);
    Matrix placed = GlyphMatrix(text, glyph, matrix);
    // Only the translation is rounded, so the glyph's shape and size stay: an origin at 10.4 goes
    // to 10, one at 10.5 to 11 and one at -0.5 to 0.
    if (wholePixelOrigin && std::isfinite(placed.e) && std::isfinite(placed.f)) {
        placed.e = std::floor(placed.e + 0.5);
        placed.f = std::floor(placed.f + 0.5);
    }
    GprAppendDevicePath(*outline, placed, out);
}

void GprAppendTextPath(const GOTextBase& text, const Matrix& matrix, VOZOrivu::Private::OutlineBuilder& out) {
    GOTextIterator glyph(text);
    while (glyph.Next()) {
        // Without this test a glyph with no outline would throw from GprAppendGlyphPath and end
        // the whole text.
        if (glyph.GetGlyphOutline()) GprAppendGlyphPath(text, glyph, matrix, out);
    }
}
