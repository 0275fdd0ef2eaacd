#pragma once
// Line renderers drive the converter one output line at a time: the line's
// colour values, its runs and, with highlighting on, one highlight value a
// pixel. The anti-aliased renderer filters each output pixel from 3 x 3
// sub-samples weighted 1-2-1 in each direction.
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "ConverterSettings.h"
#include "RunMap.h"
#include "ScanConverterImpl.h"

namespace KvelSc {

// Whether any of the five highlight flags is set.
bool HighlightsOn(const HighlightOptions& options);

// Walks runs up to the closing entry in stretches: a per-pixel run, with the
// runs after it that are per pixel or painted and narrower than 5 columns,
// is one stretch of kind 2; any other run is a stretch of its own kind
// (ClassifyRun: 0 background, 1 uniform). Calls visit(kind, a, b).
template <class Visit>
void ForEachStretch(RunMap::const_iterator it, RunMap::const_iterator closing, Visit visit) {
    while (it != closing) {
        const int32_t kind = ClassifyRun(it->second);
        const int32_t a = it->first;
        int32_t b = std::next(it)->first;
        ++it;
        if (kind == 2) {
            while (it != closing) {
                const int32_t k = ClassifyRun(it->second);
                const int32_t next = std::next(it)->first;
                if (!(k == 2 || (k != 0 && next - it->first < 5))) break;
                b = next;
                ++it;
            }
        }
        visit(kind, a, b);
    }
}

// Fills one highlight value a pixel for the converter's current line.
class HighlightPass {
public:
    HighlightPass(ScanConverterImpl& converter, const HighlightOptions& options)
        : fConverter(converter), fOptions(options) {}
    void HighlightLine(float* row);

private:
    ScanConverterImpl& fConverter;
    const HighlightOptions& fOptions;
};

class LineRenderer {
public:
    LineRenderer(const LineRenderer&) = delete;
    LineRenderer& operator=(const LineRenderer&) = delete;
    virtual ~LineRenderer();

    virtual bool RenderNextLine() = 0;
    virtual RunMap::const_iterator FirstRun() const = 0;
    virtual RunMap::const_iterator LastRun() const = 0;
    virtual int32_t OutputWidth() const = 0;
    virtual int32_t ColorantCount() const;
    virtual int32_t ValuesPerPixel() const;
    virtual const float* ColorValues() const = 0;
    virtual const float* HighlightValues() const = 0;

protected:
    // Options may be null: highlighting off.
    LineRenderer(ScanConverterImpl& converter, const HighlightOptions* options);

    ScanConverterImpl& fConverter;
    HighlightOptions fOptions;
};

class NonAALineRenderer : public LineRenderer {
public:
    NonAALineRenderer(ScanConverterImpl& converter, const HighlightOptions* options);

    bool RenderNextLine() override;
    RunMap::const_iterator FirstRun() const override { return fConverter.GetRunMap().begin(); }
    RunMap::const_iterator LastRun() const override { return std::prev(fConverter.GetRunMap().end()); }
    int32_t OutputWidth() const override { return fConverter.Line().width; }
    const float* ColorValues() const override { return fConverter.Line().lineColour; }
    const float* HighlightValues() const override { return fHighlight.empty() ? nullptr : fHighlight.data(); }

private:
    std::vector<float> fHighlight;
};

class AALineRenderer : public LineRenderer {
public:
    AALineRenderer(ScanConverterImpl& converter, const HighlightOptions* options);

    bool RenderNextLine() override;
    RunMap::const_iterator FirstRun() const override { return fOutputRuns.begin(); }
    RunMap::const_iterator LastRun() const override { return std::prev(fOutputRuns.end()); }
    int32_t OutputWidth() const override { return fConverter.Line().width / 2; }
    const float* ColorValues() const override { return fOutput.empty() ? nullptr : fOutput.data(); }
    const float* HighlightValues() const override { return fOutputHighlight.empty() ? nullptr : fOutputHighlight.data(); }

    // Exposed for the tests of the run transforms.
    static void MergeSubRow(RunMap& accumulated, const RunMap& subRow);
    void BuildHalfResolutionRuns();
    RunMap& AccumulatedRuns() { return fAccumulated; }

private:
    bool RenderSubRow();
    void AddOutputRun(int32_t start, int32_t end, uint32_t state);
    void SwapRunMaps();

    RunMap fAccumulated;
    RunMap fOutputRuns;
    std::vector<std::pair<int32_t, uint32_t>> fScratch;
    std::vector<float> fTop;
    std::vector<float> fMiddle;
    std::vector<float> fSum;
    std::vector<float> fOutput;
    std::vector<float> fCurrentHighlight;
    std::vector<float> fTopHighlight;
    std::vector<float> fMiddleHighlight;
    std::vector<float> fSumHighlight;
    std::vector<float> fOutputHighlight;
    bool fStarted = false;
};

}  // namespace KvelSc
