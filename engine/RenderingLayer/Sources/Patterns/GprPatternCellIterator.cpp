/*
 * Enumerates the cell positions (i, j) of a tiling pattern that can touch a device area, and turns
 * the current position into a device region. Both constructors bring the pattern's matrix to
 * device space and end in Init, which maps the area's box back to pattern space and derives the
 * half-open index ranges from it. Next then walks those ranges, and CellRegion and the Current
 * getters speak of the position it last gave, so they have a meaning only after Next has returned
 * true.
 */
#include "GprPatternCellIterator.h"

#include <algorithm>
#include <cmath>

#include "GOTilingColorSpace.h"
#include "Outline.h"
#include "ScanConverter.h"
#include "ScanParams.h"
#include "VOZOrivuException.h"

namespace {

using Matrix = GMatrixBase<double>;
using VOZOrivu::Private::RessHandle;

// Device coordinates are held this far from 0 when they become integers.
const double kCellCoordinateLimit = 1073741824.0;

// The clamp comes before the cast because converting a double outside the range of int32_t is
// undefined; CellRegion has ruled out NaN and infinities by then.
int32_t CellBound(double v) {
    return static_cast<int32_t>(std::max(-kCellCoordinateLimit, std::min(kCellCoordinateLimit, v)));
}

Matrix PatternToDevice(const Matrix& patternMatrix, const Matrix& ctm) {
    Matrix m = patternMatrix;
    m.Concat(ctm);
    return m;
}

}  // namespace

GprPatternCellIterator::GprPatternCellIterator(GOTilingColorSpace& pattern, const RessHandle& area, const Matrix& ctm)
    : fXStep(0), fYStep(0) {
    // Returning here leaves all index bounds at 0, so the first Next finds fJ equal to fEndJ and
    // returns false.
    if (!area) return;
    fXStep = pattern.GetXStep();
    fYStep = pattern.GetYStep();
    pattern.GetBBox(fBBox);
    Matrix own;
    pattern.GetMatrix(own);
    fMatrix = PatternToDevice(own, ctm);
    Init(area);
}

GprPatternCellIterator::GprPatternCellIterator(double xStep, double yStep, const GRectBase<double>& bbox,
                                               const Matrix& patternMatrix, const RessHandle& area, const Matrix& ctm)
    : fXStep(xStep), fYStep(yStep), fBBox(bbox), fMatrix(PatternToDevice(patternMatrix, ctm)) {
    Init(area);
}

void GprPatternCellIterator::Init(const RessHandle& area) {
    if (!area) return;
    // Tested ahead of the divisions by the steps below, and ahead of the matrix, so a bad step
    // raises even when the matrix has no inverse.
    if (!(std::isfinite(fXStep) && std::isfinite(fYStep) && fXStep != 0 && fYStep != 0))
        throw VOZOrivu::Exception("Tiling pattern has a step that is zero or no number");
    const Matrix& m = fMatrix;
    const double det = m.a * m.d - m.b * m.c;
    // Without an inverse the cells have no area on the device.
    if (det == 0 || !std::isfinite(det)) return;
    Matrix inverse(m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.f - m.d * m.e) / det,
                   (m.b * m.e - m.a * m.f) / det);
    const VOZOrivu::Private::RessRect& box = area->Box();
    const double xs[2] = {static_cast<double>(box.x0), static_cast<double>(box.x1)};
    const double ys[2] = {static_cast<double>(box.y0), static_cast<double>(box.y1)};
    double ax0 = INFINITY, ay0 = INFINITY, ax1 = -INFINITY, ay1 = -INFINITY;
    // All four corners are mapped, since under rotation or skew any of them can be the extreme one
    // in pattern space.
    for (double x : xs) {
        for (double y : ys) {
            const double px = inverse.a * x + inverse.c * y + inverse.e;
            const double py = inverse.b * x + inverse.d * y + inverse.f;
            ax0 = std::min(ax0, px), ax1 = std::max(ax1, px);
            ay0 = std::min(ay0, py), ay1 = std::max(ay1, py);
        }
    }
    const double bx0 = std::min(fBBox.left, fBBox.right), bx1 = std::max(fBBox.left, fBBox.right);
    const double by0 = std::min(fBBox.bottom, fBBox.top), by1 = std::max(fBBox.bottom, fBBox.top);
    // A negative step turns the bounds round; the cells needed lie between
    // them either way.
    auto range = [](double low, double high, double& first, double& end) {
        // The 0.001 keeps a cell that rounding would drop at an edge. With step 10, a BBox from 0
        // to 10 and an area from 0 to 25 the bounds are -1 and 2.5, which give first -2 and end 3,
        // so i runs from -2 to 2.
        first = std::floor(std::min(low, high) - 0.001);
        end = std::ceil(std::max(low, high) + 0.001);
    };
    double i0, i1, j0, j1;
    range((ax0 - bx1) / fXStep, (ax1 - bx0) / fXStep, i0, i1);
    range((ay0 - by1) / fYStep, (ay1 - by0) / fYStep, j0, j1);
    const double cells = (i1 - i0) * (j1 - j0);
    // The comparisons are negated so that a NaN also raises, and the limit of 2e9 keeps the casts
    // below within int32_t.
    if (!(std::fabs(i0) < 2e9 && std::fabs(i1) < 2e9 && std::fabs(j0) < 2e9 && std::fabs(j1) < 2e9) ||
        !(cells <= static_cast<double>(kMaxCells)))
        throw VOZOrivu::Exception("Tiling pattern has too many cells to paint");
    fFirstI = static_cast<int32_t>(i0);
    fEndI = static_cast<int32_t>(i1);
    fFirstJ = static_cast<int32_t>(j0);
    fEndJ = static_cast<int32_t>(j1);
    // One before the first column, because Next increments before it tests.
    fI = fFirstI - 1;
    fJ = fFirstI < fEndI ? fFirstJ : fEndJ;
}

bool GprPatternCellIterator::Next() {
    if (fJ == fEndJ) return false;
    if (++fI >= fEndI) {
        ++fJ;
        fI = fFirstI;
    }
    return fJ != fEndJ;
}

RessHandle GprPatternCellIterator::CellRegion() const {
    // The cell is shifted by whole steps in pattern space first, then taken to the device.
    Matrix cell(1, 0, 0, 1, fI * fXStep, fJ * fYStep);
    cell.Concat(fMatrix);
    const double corners[4][2] = {
        {fBBox.left, fBBox.bottom}, {fBBox.right, fBBox.bottom}, {fBBox.right, fBBox.top}, {fBBox.left, fBBox.top}};
    VOZOrivu::Private::OutlineBuilder outline;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int k = 0; k < 4; ++k) {
        const VOZOrivu::Private::Point2D p(cell.a * corners[k][0] + cell.c * corners[k][1] + cell.e,
                                           cell.b * corners[k][0] + cell.d * corners[k][1] + cell.f);
        if (k == 0) outline.MoveTo(p);
        else outline.LineTo(p);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    outline.ClosePath();
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return RessHandle();
    // The cast truncates toward 0, so the margin of 1 keeps negative bounds outside the outline:
    // -2.5 becomes -3.5 and then -3.
    const VOZOrivu::Private::RessRect bounds{CellBound(x0 - 1), CellBound(y0 - 1), CellBound(x1 + 1), CellBound(y1 + 1)};
    // The non-zero rule fills the quadrilateral whichever way round a mirroring matrix turns it.
    return VOZOrivu::Private::ScanConvertOutline(outline.Take(), bounds,
                                                 VOZOrivu::ScanParams(VOZOrivu::ScanParams::kNonZero, 0.2f));
}
