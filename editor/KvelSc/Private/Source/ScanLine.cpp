/*
 * Holds the rows of one output line and combines them with the backdrop underneath. BeginLine
 * starts a line: it refreshes the wrapped backdrop, copies its colour where the background shows
 * and clears alpha and shape. Once the line is painted, its colour can be blended with the
 * backdrop or freed of the backdrop's share, using the line's alpha as the weight. The allocator
 * owns the storage, while the other methods reach it through plain row pointers that must be set
 * again whenever the storage changes.
 */
#include "ScanLine.h"

#include <algorithm>

#include "Thresholds.h"

namespace KvelSc {

namespace {

// A line of zero width gets a definite null, since data() of an empty vector need not return one.
float* DataOrNull(std::vector<float>& v) { return v.empty() ? nullptr : v.data(); }

}  // namespace

BufferedAlfaBackdrop::BufferedAlfaBackdrop(const boost::shared_ptr<Backdrop>& base)
    : Backdrop(base->width, base->components, base->flags), base(base) {
    // Only a base with a further backdrop beneath it needs rows of its own for the union;
    // otherwise these stay empty, and Refresh and AccumulateAlpha take that as the sign to use the
    // base's rows directly.
    if (base->UnderlyingBackdrop()) {
        accumulatedAlpha.assign(static_cast<size_t>(std::max(width, 0)), 0.0f);
        accumulatedShape.assign(static_cast<size_t>(std::max(width, 0)), 0.0f);
    }
}

void BufferedAlfaBackdrop::Refresh() {
    // The base goes first, because the pointers read from it below may change when it refreshes.
    base->Refresh();
    if (accumulatedAlpha.empty())
        SetArrays(base->colour, base->alpha, base->shape);
    else
        SetArrays(base->colour, accumulatedAlpha.data(), accumulatedShape.data());
}

// Updates only the pixels from x to x + n, which must lie within the width; the others keep what
// earlier calls left there.
void BufferedAlfaBackdrop::AccumulateAlpha(int32_t x, int32_t n) {
    if (accumulatedAlpha.empty()) return;
    boost::shared_ptr<Backdrop> deeper = base->UnderlyingBackdrop();
    const float* ba = base->alpha;
    const float* bs = base->shape;
    const float* da = deeper->alpha;
    const float* ds = deeper->shape;
    for (int32_t i = x; i < x + n; ++i) {
        // The union of two coverages: 0.5 over 0.5 gives 0.5 + 0.5 - 0.25 = 0.75, and it stays at
        // 1 once either is 1.
        accumulatedAlpha[i] = ba[i] + da[i] - ba[i] * da[i];
        accumulatedShape[i] = bs[i] + ds[i] - bs[i] * ds[i];
    }
}

ScanLine::ScanLine(const boost::shared_ptr<Backdrop>& backdrop)
    : Backdrop(backdrop->width, backdrop->components, 0), below(new BufferedAlfaBackdrop(backdrop)) {}

void ScanLine::PointRows(float* c, float* a, float* s) {
    // The backdrop's arrays and the line pointers must name the same rows, so that a reader using
    // this line as a backdrop sees what was drawn.
    SetArrays(c, a, s);
    lineColour = c;
    lineAlpha = a;
    lineShape = s;
}

void ScanLine::BeginLine(const std::vector<PixelRun>& baseRuns) {
    below->Refresh();
    for (const PixelRun& run : baseRuns) {
        below->AccumulateAlpha(run.x, run.width);
        const ptrdiff_t from = static_cast<ptrdiff_t>(run.x) * components;
        std::copy(below->colour + from, below->colour + from + static_cast<ptrdiff_t>(run.width) * components,
                  lineColour + from);
    }
    // Alpha and shape are cleared over the whole width, but colour outside the base runs still
    // holds the previous line.
    std::fill(lineAlpha, lineAlpha + width, 0.0f);
    std::fill(lineShape, lineShape + width, 0.0f);
}

void ScanLine::BlendWithBackdrop() {
    const int32_t n = components;
    float* c = lineColour;
    const float* a = lineAlpha;
    // Nothing is added from a backdrop of zero colour, so blending is a plain scaling by alpha:
    // 0.8 at alpha 0.5 becomes 0.4. Alpha itself is left as it was.
    if (below->flags & kZeroColour) {
        for (int32_t x = 0; x < width;) {
            if (a[x] < kZero) {
                int32_t end = x;
                while (end < width && a[end] < kZero) ++end;
                std::fill(c + static_cast<ptrdiff_t>(x) * n, c + static_cast<ptrdiff_t>(end) * n, 0.0f);
                x = end;
            } else {
                // Above the threshold the pixel counts as opaque and keeps its colour exactly.
                if (!(a[x] > kOne))
                    for (int32_t k = 0; k < n; ++k) c[x * n + k] *= a[x];
                ++x;
            }
        }
        return;
    }
    const float* g = below->colour;
    for (int32_t x = 0; x < width; ++x) {
        float* p = c + static_cast<ptrdiff_t>(x) * n;
        if (a[x] < kZero) {
            std::copy(g, g + 4, p);
        } else if (!(a[x] > kOne)) {
            for (int32_t k = 0; k < 4; ++k) {
                const float painted = a[x] * p[k];
                const float shown = g[k] * (1.0f - a[x]);
                p[k] = painted + shown;
            }
        }
    }
}

void ScanLine::RemoveBackdropContribution() {
    if (below->flags & kConstant) return;
    const float* c0 = below->colour;
    const float* a0 = below->alpha;
    for (int32_t x = 0; x < width; ++x) {
        const float ag = lineAlpha[x];
        // Skips pixels with no backdrop to remove, those whose tiny alpha would blow up the
        // division below, and opaque ones, where the factor would be about 0.
        if (!(a0[x] >= kZero) || !(ag >= kZero) || ag > kOne) continue;
        // Undoes the blend: with backdrop alpha 1 and line alpha 0.5 the factor is 1, so 0.6 over
        // a backdrop of 0.8 becomes 0.6 - 0.2 = 0.4, and 0.4 and 0.8 mixed in halves give 0.6
        // again.
        const float k = a0[x] / ag - a0[x];
        float* p = lineColour + static_cast<ptrdiff_t>(x) * components;
        const float* q = c0 + static_cast<ptrdiff_t>(x) * components;
        for (int32_t j = 0; j < components; ++j) {
            const float add = (p[j] - q[j]) * k;
            p[j] = p[j] + add;
        }
    }
}

void ScanLine::FillRunCoverage(int32_t x, int32_t n) {
    std::fill(lineAlpha + x, lineAlpha + x + n, 1.0f);
    std::fill(lineShape + x, lineShape + x + n, 1.0f);
}

// Lets a uniform run be computed for its first pixel alone; that pixel must be finished in all
// three rows before this copies it.
void ScanLine::RepeatFirstPixel(int32_t x, int32_t n) {
    if (n < 2) return;
    const float* first = lineColour + static_cast<ptrdiff_t>(x) * components;
    for (int32_t i = x + 1; i < x + n; ++i) {
        std::copy(first, first + components, lineColour + static_cast<ptrdiff_t>(i) * components);
        lineAlpha[i] = lineAlpha[x];
        lineShape[i] = lineShape[x];
    }
}

ScanLineAllocator::ScanLineAllocator(const boost::shared_ptr<Backdrop>& backdrop)
    : ScanLine(backdrop),
      colourRow(static_cast<size_t>(RoundUp4(static_cast<int64_t>(width) * components)), 0.0f),
      alphaRow(static_cast<size_t>(RoundUp4(width)), 0.0f),
      shapeRow(static_cast<size_t>(RoundUp4(width)), 0.0f) {
    // The rows are built after the ScanLine base, so they can be pointed at only here.
    PointAtRows();
}

void ScanLineAllocator::PointAtRows() { PointRows(DataOrNull(colourRow), DataOrNull(alphaRow), DataOrNull(shapeRow)); }

void ScanLineAllocator::ExchangeColorBuffer(std::vector<float>& v) {
    // Swapping moves no pixels but changes which storage is the colour row, so the pointers are
    // set again; a colour pointer taken earlier now refers to the storage held by v.
    if (&v != &colourRow) colourRow.swap(v);
    PointAtRows();
}

}  // namespace KvelSc
