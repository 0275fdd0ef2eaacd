/*
 * Averages ink over a grid of cells and finds the 2 x 2 blocks of them that meet a comparison.
 * SetImage or SetRenderedImage must come first: it picks the pixel source and works out which
 * channels count. HasArea and FindAreas then share Scan, which reads the pixels in order, holds
 * two rows of cell means at a time, and turns runs of matching blocks into rectangles that
 * GOInkFile groups into areas. Without an output list Scan stops at the first match.
 */
#include "GOInkCoverageCalculator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "GBuffer.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOImageFilterSource.h"
#include "GOImageInterface.h"
#include "GOSpecialColorSpace.h"
#include "GTable.h"
#include "GprChannelSet.h"
#include "GprRenderedImage.h"

namespace {

// Pixels asked of the sample source at once.
constexpr int64_t kGOInkRunPixels = 1 << 16;

// Limits are included, so rectangles that share an edge or just a corner touch: one ending at x =
// 20 touches one starting there.
bool GOInkTouches(const GOInkCoverageRect& a, const GOInkCoverageRect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// Files a rectangle among the areas: into the first area it touches (a
// touching rectangle of the same columns grows to cover it), joining every
// other area it touches into that one; a new area when it touches none.
void GOInkFile(std::vector<GOInkCoverageArea>& areas, const GOInkCoverageRect& rect) {
    size_t first = areas.size();
    // `a` stays put after an erase, since the next area moves into its place; `first` lies below
    // `a` then, so it stays valid.
    for (size_t a = 0; a < areas.size();) {
        GOInkCoverageArea& area = areas[a];
        size_t touching = area.size();
        for (size_t r = 0; r < area.size() && touching == area.size(); ++r)
            if (GOInkTouches(area[r], rect)) touching = r;
        if (touching == area.size()) {
            ++a;
            continue;
        }
        if (first == areas.size()) {
            first = a;
            GOInkCoverageRect& near = area[touching];
            // Successive block rows overlap by one cell row: with cells 10 high, y 0 to 20
            // followed by y 10 to 30 over the same columns becomes one rectangle, 0 to 30.
            if (near.x0 == rect.x0 && near.x1 == rect.x1) {
                near.y0 = std::min(near.y0, rect.y0);
                near.y1 = std::max(near.y1, rect.y1);
            } else {
                area.push_back(rect);
            }
            ++a;
        } else {
            GOInkCoverageArea& target = areas[first];
            target.insert(target.end(), area.begin(), area.end());
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(a));
        }
    }
    if (first == areas.size()) areas.push_back(GOInkCoverageArea(1, rect));
}

}  // namespace

void GOInkCoverageCalculator::SetImage(GOImageInterface& image) {
    fImage = &image;
    fRendered = nullptr;
    // Cleared up front so that the early returns below leave an image with nothing to count, which
    // Scan refuses.
    fWidth = fHeight = fChannels = fCountedChannels = 0;
    fCounted.clear();
    fInverted = false;
    image.GetSize(fWidth, fHeight);
    if (image.IsImageMask()) return;
    GOColorSpaceResource* space = image.GetColorSpace();
    GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
    if (!base) return;
    switch (base->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceCMYK: fCounted.assign(4, 1); break;
        case GOColorSpaceResource::kDeviceGray:
            fCounted.assign(1, 1);
            fInverted = true;
            break;
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN: {
            auto* special = dynamic_cast<GOSpecialColorSpace*>(base);
            if (!special) return;
            GTable<GBuffer> names;
            special->GetColorantNames(names);
            for (int32_t i = 0; i < names.Count(); ++i) {
                const int32_t kind = GOGetColorantKind(names[i]);
                // Colorants that do not count still take a place, because the index in fCounted is
                // the channel's index in a pixel.
                fCounted.push_back(kind != kGOColorantNone && kind != kGOColorantAll);
            }
            break;
        }
        default: return;
    }
    fChannels = static_cast<int32_t>(fCounted.size());
    fCountedChannels = static_cast<int32_t>(std::count(fCounted.begin(), fCounted.end(), 1));
}

void GOInkCoverageCalculator::SetRenderedImage(GprRenderedImage& image) {
    fImage = nullptr;
    fRendered = &image;
    const GprRect& rect = image.GetDeviceRect();
    fWidth = rect.x1 - rect.x0;
    fHeight = rect.y1 - rect.y0;
    // A negative component count is taken as none, leaving the spot channels alone to count.
    const int32_t process = std::max(GprComponentCount(image.GetColorSpace()), 0);
    fCounted.assign(static_cast<size_t>(process + image.GetSpotChannels().Count()), 1);
    fInverted = process == 1;
    fChannels = static_cast<int32_t>(fCounted.size());
    fCountedChannels = fChannels;
}

int32_t GOInkCoverageCalculator::Percent(double coverage) {
    // The small addend absorbs rounding: 0.29 x 100 comes out just under 29 in doubles and would
    // truncate to 28, while 0.29999 still gives 29.
    return static_cast<int32_t>(std::trunc(100.0 * coverage + 0.0005));
}

bool GOInkCoverageCalculator::Matches(int32_t comparison, int32_t percent, int32_t reference) {
    switch (comparison) {
        case 1: return percent < reference;
        case 2: return percent > reference;
        case 3: return percent <= reference;
        case 4: return percent == reference;
        case 5: return percent != reference;
        case 6: return percent >= reference;
        default: return false;
    }
}

bool GOInkCoverageCalculator::HasArea(int32_t cellWidth, int32_t cellHeight, int32_t comparison,
                                      int32_t reference) {
    return Scan(cellWidth, cellHeight, comparison, reference, nullptr);
}

void GOInkCoverageCalculator::FindAreas(int32_t cellWidth, int32_t cellHeight, int32_t comparison,
                                        int32_t reference, std::vector<GOInkCoverageArea>& out) {
    out.clear();
    Scan(cellWidth, cellHeight, comparison, reference, &out);
}

bool GOInkCoverageCalculator::Scan(int32_t cellWidth, int32_t cellHeight, int32_t comparison, int32_t reference,
                                   std::vector<GOInkCoverageArea>* out) {
    if ((!fImage && !fRendered) || !IsMeasurable() || fWidth <= 0 || fHeight <= 0) return false;
    if (comparison < 1 || comparison > 6) return false;
    const int64_t cw = std::max<int32_t>(cellWidth, 1);
    const int64_t ch = std::max<int32_t>(cellHeight, 1);
    const int64_t width = fWidth;
    // Rounds up: 25 pixels in cells of 10 give 24 / 10 + 1 = 3 columns and so two blocks across. A
    // lone column counts as two, or there would be no block at all.
    const int64_t measuredColumns = (width - 1) / cw + 1;
    const int64_t columns = measuredColumns == 1 ? 2 : measuredColumns;
    const int64_t measuredRows = (fHeight - 1) / ch + 1;
    const int64_t rows = measuredRows == 1 ? 2 : measuredRows;
    // Sums are divided by the full cell size even where the raster's edge cuts a cell: a last
    // column 5 pixels wide in cells of 10, fully inked in one channel, has a mean of 0.5.
    const double area = static_cast<double>(cw) * static_cast<double>(ch);

    // Pixels come from the image's samples or from the rendered page's
    // bands, in the same bounded runs.
    std::unique_ptr<GOImageFilterSource> source;
    if (!fRendered) source.reset(new GOImageFilterSource(*fImage, false));
    const int32_t perPixel = fRendered ? fChannels : source->GetNumberOfComponents();
    int64_t nextPixel = 0;
    auto readPixels = [&](GTable<double>& out, int32_t count) -> bool {
        if (!fRendered) return source->ReadPixels(out, count);
        const int64_t end = std::min<int64_t>(nextPixel + count, fRendered->PixelCount());
        if (end <= nextPixel) return false;
        fRendered->ReadComponents(nextPixel, end, out);
        nextPixel = end;
        return true;
    };
    GTable<double> values;
    bool ended = false;
    int64_t rowsLeft = fHeight;
    // The channels that count, after the gray one of an inverted image.
    std::vector<int32_t> counted;
    // The bound by perPixel keeps v[c] inside the pixel when the source delivers fewer components
    // than the colour space names.
    for (int32_t c = fInverted ? 1 : 0; c < fChannels && c < perPixel; ++c)
        if (fCounted[static_cast<size_t>(c)]) counted.push_back(c);
    // The cells of one row, as far as data reaches them.
    auto readCellRow = [&](std::vector<double>& cells) -> bool {
        cells.assign(static_cast<size_t>(measuredColumns), 0.0);
        if (ended || rowsLeft <= 0) {
            cells.clear();
            return false;
        }
        const int64_t sampleRows = std::min<int64_t>(ch, rowsLeft);
        rowsLeft -= sampleRows;
        int64_t pixels = sampleRows * width;
        int64_t x = 0, cellStart = 0;
        size_t cell = 0, reached = 0;
        bool any = false;
        while (pixels > 0) {
            // Asking for no more than this cell row still needs leaves the source at the start of
            // the next one. x, cell and cellStart live outside the loop, so a run may end in the
            // middle of a line.
            const int32_t ask = static_cast<int32_t>(std::min<int64_t>(pixels, kGOInkRunPixels));
            if (!readPixels(values, ask)) {
                ended = true;
                break;
            }
            const int32_t got = perPixel > 0 ? values.Count() / perPixel : 0;
            if (got <= 0) {
                ended = true;
                break;
            }
            any = true;
            const double* v = values.Data();
            for (int32_t p = 0; p < got; ++p, v += perPixel) {
                // A gray channel counts as 1 minus its value; the channels
                // after it (a rendered page's spots) as they are.
                double ink = fInverted ? 1.0 - v[0] : 0.0;
                for (const int32_t c : counted) ink += v[c];
                cells[cell] += ink;
                reached = std::max(reached, cell + 1);
                // The line end is tested before the cell end: at width 20 and cells of 10, the
                // last pixel would otherwise step to a third cell that the vector lacks.
                if (++x == width) {
                    x = cellStart = 0;
                    cell = 0;
                } else if (x - cellStart == cw) {
                    cellStart = x;
                    ++cell;
                }
            }
            pixels -= got;
        }
        // Cells that no pixel reached are dropped, so the size tells the block loop how far the
        // data went.
        cells.resize(reached);
        for (double& sum : cells) sum /= area;
        return any;
    };

    std::vector<double> upper, lower;
    // A raster of one cell row is compared with a blank row below it.
    if (!readCellRow(upper)) return false;
    bool found = false;
    for (int64_t row = 1; row < rows; ++row) {
        const bool blank = measuredRows == 1;
        // With one measured row this read leaves `lower` empty, and its cells count as 0: a fully
        // inked single cell then gives (1 + 0 + 0 + 0) / 4 = 25 %.
        if (!readCellRow(lower) && !blank) break;
        // Blocks beyond what the data reached stay unjudged when it ended early.
        int64_t windows = columns - 1;
        if (ended) {
            const int64_t reached = static_cast<int64_t>(std::max(upper.size(), lower.size()));
            windows = std::min<int64_t>(windows, reached);
        }
        auto cell = [](const std::vector<double>& cells, int64_t k) {
            return k < static_cast<int64_t>(cells.size()) ? cells[static_cast<size_t>(k)] : 0.0;
        };
        int64_t runStart = -1;
        // `end` is the first block after the run, and block k covers cells k and k + 1: blocks 2
        // and 3 with cells of 10 end at 4 and give x 20 to 50.
        auto closeRun = [&](int64_t end) {
            if (runStart < 0) return;
            GOInkCoverageRect rect;
            rect.x0 = cw * runStart;
            rect.x1 = cw * (end + 1);
            rect.y0 = ch * (row - 1);
            rect.y1 = ch * (row + 1);
            GOInkFile(*out, rect);
            runStart = -1;
        };
        for (int64_t k = 0; k < windows; ++k) {
            const double mean = (cell(upper, k) + cell(upper, k + 1) + cell(lower, k) + cell(lower, k + 1)) * 0.25;
            if (!Matches(comparison, Percent(mean), reference)) {
                if (out) closeRun(k);
                continue;
            }
            found = true;
            if (!out) return true;
            if (runStart < 0) runStart = k;
        }
        // A run that lasts to the final block meets no failing block to close it, so it is closed
        // here.
        if (out) closeRun(windows);
        // The lower row becomes the upper row of the next blocks, so a cell row is read once.
        std::swap(upper, lower);
    }
    return found;
}
