/*
 * Cuts a rectangle out of an image by reading the stage before it in pixel order and throwing away
 * what lies outside. Clip fits the requested rectangle to the source's size; ReadPixels then lets
 * AdvanceToCrop bring the source to the next wanted pixel and reads no further than the end of
 * that row. fColumn and fRow hold the source position of the next pixel, so they are right only
 * while nothing else reads from the source, and Reset must put both back together.
 */
#include "GOImageCropFilter.h"

#include <algorithm>

#include "GOImageMessageIDs.h"
#include "GOSimpleException.h"

namespace {

// Pixels one read asks the stage before for when dropping pixels.
constexpr int64_t kGOCropChunk = 4096;

}  // namespace

GOImageCropFilter::GOImageCropFilter(GOImageFilter* source, const GRectBase<int32_t>& rectangle)
    : GOImageChainingFilter(source), fRequested(rectangle) {
    if (source) Clip();
}

GOImageCropFilter::~GOImageCropFilter() = default;

void GOImageCropFilter::SetSource(GOImageFilter* source) {
    GOImageChainingFilter::SetSource(source);
    if (source) Clip();
}

void GOImageCropFilter::Clip() {
    Source().GetSize(fSourceWidth, fSourceHeight);
    // In 64 bits: a side may be the smallest or largest 32-bit integer.
    const int64_t left = std::max<int64_t>(fRequested.left, 0);
    const int64_t top = std::max<int64_t>(fRequested.top, 0);
    const int64_t right = std::min<int64_t>(fRequested.right, static_cast<int64_t>(fSourceWidth) - 1);
    const int64_t bottom = std::min<int64_t>(fRequested.bottom, static_cast<int64_t>(fSourceHeight) - 1);
    fLeft = static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
    fTop = static_cast<int32_t>(std::min<int64_t>(top, INT32_MAX));
    // A rectangle wholly left of or above the image ends at -1 here, which makes the side zero or
    // negative, so GetSize refuses it and AdvanceToCrop delivers nothing.
    fRight = static_cast<int32_t>(std::max<int64_t>(right, -1));
    fBottom = static_cast<int32_t>(std::max<int64_t>(bottom, -1));
    // With a source 10 wide and columns 2 to 6 kept, this is 2 + 10 - 6 - 1 = 5: columns 7, 8 and
    // 9 of one row, then 0 and 1 of the next.
    fSkip = static_cast<int64_t>(fLeft) + fSourceWidth - fRight - 1;
    fColumn = 0;
    fRow = 0;
}

void GOImageCropFilter::GetSize(int32_t& width, int32_t& height) {
    int64_t w = 0, h = 0;
    if (GetSource()) {
        w = static_cast<int64_t>(fRight) - fLeft + 1;
        h = static_cast<int64_t>(fBottom) - fTop + 1;
    } else {
        // Without a source there is no image to clip to, so the requested rectangle is measured as
        // it stands.
        w = static_cast<int64_t>(fRequested.right) - fRequested.left + 1;
        h = static_cast<int64_t>(fRequested.bottom) - fRequested.top + 1;
    }
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) throw GOSimpleException(kGOCouldNotGetImageDimensions);
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
}

void GOImageCropFilter::Reset() {
    Source().Reset();
    fColumn = 0;
    fRow = 0;
}

bool GOImageCropFilter::Discard(int64_t count) {
    while (count > 0) {
        const int32_t ask = static_cast<int32_t>(std::min(count, kGOCropChunk));
        const int32_t components = Source().GetNumberOfComponents();
        if (components <= 0 || !Source().ReadPixels(fScratch, ask)) return false;
        // The source may deliver less than asked, so only what really arrived is counted off and
        // the loop asks again.
        const int64_t delivered = fScratch.Count() / components;
        if (delivered <= 0) return false;
        count -= delivered;
    }
    return true;
}

bool GOImageCropFilter::AdvanceToCrop() {
    if (fRow > fBottom || fLeft > fRight || fTop > fBottom) return false;
    int64_t pending = 0;
    if (fRow < fTop) {
        // Whole rows above the crop go first; the left margin follows through `pending`. With top
        // 2, left 3 and width 10 that is 20 pixels, then 3.
        if (!Discard(static_cast<int64_t>(fTop - fRow) * fSourceWidth)) return false;
        fRow = fTop;
        pending = fLeft;
        fColumn = fLeft;
    } else if (fColumn == 0 && fRow == 0 && fTop == 0) {
        pending = fLeft;
        fColumn = fLeft;
    }
    if (fColumn > fRight) {
        pending += fSkip;
        fColumn = fLeft;
        ++fRow;
    }
    // Leaving before the discard means that nothing is read after the crop's last row.
    if (fRow > fBottom || fColumn < fLeft || fColumn > fRight) return false;
    return Discard(pending);
}

bool GOImageCropFilter::ReadPixels(GTable<double>& values, int32_t pixels) {
    values.RemoveAll();
    const int32_t components = Source().GetNumberOfComponents();
    if (components <= 0) return false;
    while (pixels > 0 && AdvanceToCrop()) {
        // Stopping at the row's end keeps pixels right of the crop out of `values`; fColumn then
        // becomes fRight + 1, which tells AdvanceToCrop to skip to the next row.
        const int32_t ask = std::min(pixels, fRight - fColumn + 1);
        if (!Source().ReadPixels(fScratch, ask)) break;
        const int32_t delivered = std::min(ask, fScratch.Count() / components);
        if (delivered <= 0) break;
        fColumn += delivered;
        values.AppendRange(fScratch.Data(), delivered * components);
        pixels -= delivered;
    }
    return values.Count() > 0;
}
