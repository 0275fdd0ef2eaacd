/*
 * Mirrors the samples of the preceding stage within cached component ranges. The cache is filled
 * whenever a source is attached and ReadPixels relies on it, so a new source has to arrive through
 * SetSource to keep both in step.
 */
#include "GOColorInvertingFilter.h"

#include "GOUniformColorSpace.h"

GOColorInvertingFilter::GOColorInvertingFilter(GOImageFilter* source) : GOImageChainingFilter(source) {
    if (source) LoadRanges();
}

GOColorInvertingFilter::~GOColorInvertingFilter() = default;

void GOColorInvertingFilter::SetSource(GOImageFilter* source) {
    GOImageChainingFilter::SetSource(source);
    fRanges.RemoveAll();
    if (source) LoadRanges();
}

void GOColorInvertingFilter::LoadRanges() {
    fRanges.RemoveAll();
    GOColorSpaceResource* space = Source().GetColorSpace();
    if (space && space->IsUniform()) static_cast<GOUniformColorSpace*>(space)->GetRanges(fRanges);
}

bool GOColorInvertingFilter::ReadPixels(GTable<double>& values, int32_t pixels) {
    const bool read = Source().ReadPixels(values, pixels);
    if (!read) return false;
    const int32_t stride = Source().GetNumberOfComponents();
    if (stride <= 0) return read;
    double* v = values.Data();
    for (int32_t i = 0; i < values.Count(); ++i) {
        // Samples are interleaved: with four components and three ranges, index 7 is component 3
        // and stays as it is.
        const int32_t component = i % stride;
        if (component >= fRanges.Count()) continue;
        const GORange& range = fRanges[component];
        double inverted = range.min + range.max - v[i];
        // Input outside the range is clamped after mirroring: 1.2 in [0, 1] gives -0.2, then 0.
        if (inverted < range.min) inverted = range.min;
        if (inverted > range.max) inverted = range.max;
        v[i] = inverted;
    }
    return read;
}
