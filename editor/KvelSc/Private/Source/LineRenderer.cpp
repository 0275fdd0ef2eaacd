/*
 * Turns sample rows from the converter into output lines. Without anti-aliasing one sample row
 * makes one line. With it, three rows are filtered down to a line of half the width, and the third
 * row is carried over as the first of the next line, along with its runs and highlights.
 * Highlights are found per sample row after painting and blending, then filtered like the colours.
 */
#include "LineRenderer.h"

#include <algorithm>
#include <iterator>

#include "PaintGetter.h"
#include "Thresholds.h"

namespace KvelSc {

bool HighlightsOn(const HighlightOptions& o) {
    return o.overprints || o.transparencies || o.traps || o.breakouts || o.inkCoverage;
}

namespace {

int64_t RoundUp8(int64_t n) { return (std::max<int64_t>(n, 0) + 7) / 8 * 8; }

// Uniform stretches are tested on their first pixel.
template <class Test>
void WalkStretches(const RunMap& runs, float* row, Test highlighted) {
    // The map must not be empty: its last entry only closes the stretch before it. Stretches of a
    // kind other than 1 and 2 are never tested.
    ForEachStretch(runs.begin(), std::prev(runs.end()), [&](int32_t kind, int32_t a, int32_t b) {
        if (kind == 2) {
            for (int32_t x = a; x < b; ++x)
                if (highlighted(x)) row[x] = 1.0f;
        } else if (kind == 1 && a < b && highlighted(a)) {
            std::fill(row + a, row + b, 1.0f);
        }
    });
}

}  // namespace

// Row needs one float per sample. It is cleared first because the tests below only write 1, so
// their results add up to a union.
void HighlightPass::HighlightLine(float* row) {
    ScanLineAllocator& line = fConverter.Line();
    const int32_t width = line.width;
    std::fill(row, row + std::max(width, 0), 0.0f);
    if (fOptions.overprints || fOptions.transparencies || fOptions.traps) {
        if (const RunList* runs = fConverter.Sweep().HighlightRuns()) {
            for (const Run& r : *runs) {
                const int64_t a = std::max<int64_t>(r.x, 0), b = std::min<int64_t>(int64_t(r.x) + r.width, width);
                if (b > a) std::fill(row + a, row + b, 1.0f);
            }
        }
    }
    const int32_t c = ColorantCount(fConverter.Settings());
    const size_t stride = static_cast<size_t>(line.components);
    const float* colour = line.lineColour;
    if (fOptions.breakouts) {
        const float t = static_cast<float>(fOptions.breakoutThreshold);
        WalkStretches(fConverter.GetRunMap(), row, [&](int32_t x) {
            const float* p = colour + static_cast<size_t>(x) * stride;
            // Both limits are strict: a colourant that is absent or exactly at the threshold does
            // not count.
            for (int32_t k = 0; k < c; ++k)
                if (kZero < p[k] && p[k] < t) return true;
            return false;
        });
    }
    if (fOptions.inkCoverage) {
        const float t = static_cast<float>(fOptions.inkCoverageThreshold);
        WalkStretches(fConverter.GetRunMap(), row, [&](int32_t x) {
            const float* p = colour + static_cast<size_t>(x) * stride;
            float sum = 0.0f;
            for (int32_t k = 0; k < c; ++k) sum += p[k];
            return sum > t;
        });
    }
}

LineRenderer::LineRenderer(ScanConverterImpl& converter, const HighlightOptions* options) : fConverter(converter) {
    if (options != nullptr) fOptions = *options;
}

LineRenderer::~LineRenderer() = default;

int32_t LineRenderer::ColorantCount() const { return KvelSc::ColorantCount(fConverter.Settings()); }

int32_t LineRenderer::ValuesPerPixel() const {
    const ConverterSettings& s = fConverter.Settings();
    return s.options.rgbMode ? 4 : static_cast<int32_t>(s.processIndex.size());
}

NonAALineRenderer::NonAALineRenderer(ScanConverterImpl& converter, const HighlightOptions* options)
    : LineRenderer(converter, options) {
    if (HighlightsOn(fOptions)) fHighlight.assign(static_cast<size_t>(std::max(converter.Line().width, 0)), 0.0f);
}

// The run map is reset before the converter paints into a new line. The highlight pass comes last
// because it reads the finished colours and runs.
bool NonAALineRenderer::RenderNextLine() {
    fConverter.GetRunMap().ResetRunMap();
    if (!fConverter.Advance()) return false;
    fConverter.PaintLine();
    fConverter.Line().BlendWithBackdrop();
    if (!fHighlight.empty()) HighlightPass(fConverter, fOptions).HighlightLine(fHighlight.data());
    return true;
}

AALineRenderer::AALineRenderer(ScanConverterImpl& converter, const HighlightOptions* options)
    : LineRenderer(converter, options),
      fAccumulated(converter.Line().width),
      fOutputRuns(converter.Line().width / 2) {
    const size_t values = converter.Line().colourRow.size();
    fTop.assign(values, 0.0f);
    fMiddle.assign(values, 0.0f);
    fSum.assign(values, 0.0f);
    fOutput.assign(values / 2, 0.0f);
    if (HighlightsOn(fOptions)) {
        const size_t w = static_cast<size_t>(RoundUp8(converter.Line().width));
        fCurrentHighlight.assign(w, 0.0f);
        fTopHighlight.assign(w, 0.0f);
        fMiddleHighlight.assign(w, 0.0f);
        fSumHighlight.assign(w, 0.0f);
        fOutputHighlight.assign(w / 2, 0.0f);
    }
}

bool AALineRenderer::RenderSubRow() {
    fConverter.GetRunMap().ResetRunMap();
    if (!fConverter.Advance()) return false;
    fConverter.PaintLine();
    fConverter.Line().BlendWithBackdrop();
    if (!fCurrentHighlight.empty()) HighlightPass(fConverter, fOptions).HighlightLine(fCurrentHighlight.data());
    return true;
}

void AALineRenderer::SwapRunMaps() { fAccumulated.Swap(fConverter.GetRunMap()); }

// The first call renders three sample rows, later ones two, so n lines need 2n + 1 rows. Once a
// row fails the rest are skipped, and false means the output holds no complete line.
bool AALineRenderer::RenderNextLine() {
    ScanLineAllocator& line = fConverter.Line();
    bool ok = true;
    if (!fStarted) {
        fStarted = true;
        ok = RenderSubRow();
        SwapRunMaps();
        line.ExchangeColorBuffer(fTop);
    }
    // The current highlight row still holds the bottom row of the previous call, which is now the
    // top.
    fTopHighlight.swap(fCurrentHighlight);
    if (ok) ok = RenderSubRow();
    // Has to come before the next sub-row, which resets the converter's run map.
    MergeSubRow(fAccumulated, fConverter.GetRunMap());
    line.ExchangeColorBuffer(fMiddle);
    fMiddleHighlight.swap(fCurrentHighlight);
    if (ok) ok = RenderSubRow();
    MergeSubRow(fAccumulated, fConverter.GetRunMap());

    const float* bottom = line.colourRow.data();
    // Weights 1, 2, 1 down and then across add up to 16, hence the factor 0.0625: nine samples of
    // 1 give 1 again. Pixel p reads samples 2p to 2p + 2, so the sample width has to be odd: 9
    // samples make 4 pixels, the last reading 6 to 8.
    for (size_t i = 0; i < fSum.size(); ++i) fSum[i] = fTop[i] + 2.0f * fMiddle[i] + bottom[i];
    const int32_t c = ValuesPerPixel();
    if (c > 0) {
        const int64_t n = static_cast<int64_t>(line.width) * line.components / c;
        for (int64_t p = 0; p < n / 2; ++p)
            for (int32_t k = 0; k < c; ++k)
                fOutput[static_cast<size_t>(p * c + k)] =
                    (fSum[static_cast<size_t>(2 * p * c + k)] + 2.0f * fSum[static_cast<size_t>((2 * p + 1) * c + k)] +
                     fSum[static_cast<size_t>((2 * p + 2) * c + k)]) *
                    0.0625f;
    }
    if (!fTopHighlight.empty()) {
        for (size_t i = 0; i < fTopHighlight.size(); ++i)
            fSumHighlight[i] = fTopHighlight[i] + 2.0f * fMiddleHighlight[i] + fCurrentHighlight[i];
        for (int32_t p = 0; p < line.width / 2; ++p)
            fOutputHighlight[static_cast<size_t>(p)] =
                (fSumHighlight[static_cast<size_t>(2 * p)] + 2.0f * fSumHighlight[static_cast<size_t>(2 * p + 1)] +
                 fSumHighlight[static_cast<size_t>(2 * p + 2)]) *
                0.0625f;
    }
    // Needs the merged runs, so it comes before the swap that leaves the bottom row's runs and
    // colours as the next call's top.
    BuildHalfResolutionRuns();
    SwapRunMaps();
    line.ExchangeColorBuffer(fTop);
    return ok;
}

// Walks both maps by position, which must start at the same x, and splits an accumulated run where
// a sub-row boundary falls inside it: a run 0 to 10 met by a boundary at 4 becomes 0 to 4 and 4 to
// 10.
void AALineRenderer::MergeSubRow(RunMap& accumulated, const RunMap& subRow) {
    RunMap::Map& m = accumulated.Runs();
    const RunMap::Map& s = subRow.Runs();
    if (m.empty() || s.empty()) return;
    auto mi = m.begin();
    auto si = s.begin();
    const auto closing = std::prev(s.end());
    while (si != closing) {
        const auto mn = std::next(mi);
        if (mn == m.end()) break;
        const uint32_t c = (si->second & 0x13u) | 0x0Cu;
        const int32_t a = mn->first, b = std::next(si)->first;
        if (a == b) {
            mi->second = CombineRunState(c, mi->second);
            ++mi;
            ++si;
        } else if (a < b) {
            mi->second = CombineRunState(c, mi->second);
            ++mi;
        } else {
            const uint32_t old = mi->second;
            auto inserted = m.emplace_hint(mn, b, old);
            mi->second = CombineRunState(c, old);
            mi = inserted;
            ++si;
        }
    }
}

// The last scratch entry ends the run before. A later start leaves a gap there; otherwise the
// entry is overwritten, which cuts an overlapped run short: 0 to 3 followed by 2 to 5 becomes 0 to
// 2 and 2 to 5.
void AALineRenderer::AddOutputRun(int32_t start, int32_t end, uint32_t state) {
    end = std::min(end, fOutputRuns.Width());
    if (end - start <= 0 || (state & kUntouched)) return;
    if (fScratch.back().first < start)
        fScratch.emplace_back(start, state);
    else
        fScratch.back() = {start, state};
    fScratch.emplace_back(end, kUntouched);
}

void AALineRenderer::BuildHalfResolutionRuns() {
    fScratch.assign(1, {0, kUntouched});
    const RunMap::Map& runs = fAccumulated.Runs();
    if (!runs.empty()) {
        const auto closing = std::prev(runs.end());
        for (auto it = runs.begin(); it != closing; ++it) {
            const auto next = std::next(it);
            const int32_t x0 = it->first, x1 = next->first;
            const uint32_t f = it->second, g = next->second;
            // The one pixel that reaches from this run into the next takes the next run's state:
            // with x1 at 5 it is pixel 2, which reads samples 4 to 6.
            if (f & kUntouched) {
                AddOutputRun((x1 - 1) >> 1, (x1 + 1) >> 1, g);
            } else if (f & (kColourVaries | kCoverageVaries)) {
                // Takes the pixels whose first sample lies in the run, even across its right end:
                // 4 to 9 gives pixels 2 to 4.
                AddOutputRun((x0 + 1) >> 1, (x1 + 1) >> 1, f);
            } else {
                // Only pixels wholly inside keep the plain state, 2 and 3 for a run from 4 to 9.
                // Pixel 4 reads samples 8 to 10 and gets both runs' states.
                AddOutputRun((x0 + 1) >> 1, (x1 - 1) >> 1, f);
                AddOutputRun((x1 - 1) >> 1, (x1 + 1) >> 1, (g & ~uint32_t(kUntouched)) | f);
            }
        }
    }
    const int32_t w2 = fOutputRuns.Width();
    if (fScratch.back().first < w2) fScratch.emplace_back(w2, kUntouched);
    RunMap::Map& out = fOutputRuns.Runs();
    out.clear();
    for (const auto& pair : fScratch) out.emplace(pair.first, pair.second);
}

}  // namespace KvelSc
