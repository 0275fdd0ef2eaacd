#pragma once
// An image filter that passes on only the pixels inside a rectangle of the
// image, reading the stage before it strictly in pixel order and dropping
// what lies outside.
#include <cstdint>

#include "GOImageFilter.h"
#include "GRectBase.h"
#include "GTable.h"

class GOImageCropFilter : public GOImageChainingFilter {
public:
    // `rectangle` in pixel indices, both ends included: columns `left` to
    // `right`, rows `top` to `bottom` counted from the first row of the data
    // (so top <= bottom). Takes `source` (null allowed).
    GOImageCropFilter(GOImageFilter* source, const GRectBase<int32_t>& rectangle);
    ~GOImageCropFilter() override;

    // Reads the new stage's size; the rectangle is then kept within the
    // image (an unbounded side ends at the image's edge).
    void SetSource(GOImageFilter* source) override;
    // The size of the part of the rectangle inside the image. A rectangle
    // that leaves nothing of the image, or whose size does not fit 32 bits,
    // is refused with GOSimpleException 1116000.
    void GetSize(int32_t& width, int32_t& height) override;
    void Reset() override;
    // Up to `pixels` pixels of the rectangle, in row order; false when it
    // has none left (or the stage before fails).
    bool ReadPixels(GTable<double>& values, int32_t pixels) override;
    bool PassesValuesUnchanged() override { return false; }
    // Cropping changes the geometry: a palette cannot stand for it.
    bool CanFilterPalette() override { return false; }

    // The pixels dropped between the end of the crop in one row and its
    // start in the next.
    int64_t GetSkip() const { return fSkip; }

private:
    void Clip();
    bool AdvanceToCrop();
    // Reads and drops `count` pixels; false when the stage before ends first.
    bool Discard(int64_t count);

    GRectBase<int32_t> fRequested;
    int32_t fLeft = 0;
    int32_t fTop = 0;
    int32_t fRight = -1;
    int32_t fBottom = -1;
    int32_t fSourceWidth = 0;
    int32_t fSourceHeight = 0;
    int32_t fColumn = 0;
    int32_t fRow = 0;
    int64_t fSkip = 0;
    GTable<double> fScratch;
};
