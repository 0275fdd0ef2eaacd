// The crop stage of image filter chains: the pixels inside a rectangle in
// row order, what is dropped before and between its rows, rectangles that
// reach beyond the image or miss it, and short reads of the stage before.
#include "GOImageCropFilter.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "../Colour/GOImageFilterTestSupport.h"
#include "GOColorTestSupport.h"
#include "GOObjectFactory.h"

namespace {

using goimgfiltertest::ReadAllValues;
using goimgfiltertest::ValuesSource;

class GOImageCropFilterTest : public gocolortest::ColorTest {
protected:
    // A gray image `width` x `height` whose pixel values are their indexes.
    ValuesSource* Numbered(int32_t width, int32_t height) {
        std::vector<double> values;
        for (int32_t i = 0; i < width * height; ++i) values.push_back(i);
        return new ValuesSource(values, 1, GOObjectFactory::GetInstance()->GetDeviceGraySpace(), width);
    }
    static GRectBase<int32_t> Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        GRectBase<int32_t> r;
        r.left = left;
        r.top = top;
        r.right = right;
        r.bottom = bottom;
        return r;
    }
};

TEST_F(GOImageCropFilterTest, DeliversTheRectangleRowByRow) {
    struct Row {
        const char* name;
        GRectBase<int32_t> rect;
        int32_t chunk;  // pixels per read of the stage before
        int32_t ask;    // pixels per read of the crop
        int32_t width, height;
        std::vector<double> pixels;
        int64_t skip;
    } rows[] = {
        // From column 5 of a 10-pixel row: 5 dropped first, 5 at each new row.
        {"from column 5", Rect(5, 0, 9, 2), 1 << 30, 100, 5, 3,
         {5, 6, 7, 8, 9, 15, 16, 17, 18, 19, 25, 26, 27, 28, 29}, 5},
        {"inner block", Rect(2, 1, 3, 2), 1 << 30, 1, 2, 2, {12, 13, 22, 23}, 8},
        {"short reads", Rect(2, 1, 3, 2), 3, 7, 2, 2, {12, 13, 22, 23}, 8},
        // Unbounded sides end at the image's edges.
        {"unbounded", Rect(INT_MIN, INT_MIN, INT_MAX, 1), 1 << 30, 64, 10, 2,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ValuesSource* source = Numbered(10, 4);
        source->SetChunk(row.chunk);
        GOImageCropFilter crop(nullptr, row.rect);
        crop.SetSource(source);
        int32_t width = 0, height = 0;
        crop.GetSize(width, height);
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(height, row.height);
        EXPECT_EQ(crop.GetSkip(), row.skip);
        EXPECT_EQ(ReadAllValues(crop, row.ask), row.pixels);
        // Reset starts over.
        crop.Reset();
        EXPECT_EQ(ReadAllValues(crop, row.ask), row.pixels);
        EXPECT_FALSE(crop.CanFilterPalette());
        EXPECT_FALSE(crop.PassesValuesUnchanged());
    }
}

// A rectangle below the last row, or right of the last column, leaves
// nothing: no pixels, and its size is refused rather than given as 0 or
// an overflowed number.
TEST_F(GOImageCropFilterTest, ARectangleOutsideTheImageGivesNothing) {
    for (const GRectBase<int32_t>& rect : {Rect(0, 4, 9, 8), Rect(10, 0, 12, 3), Rect(3, 2, 1, 3)}) {
        GOImageCropFilter crop(Numbered(10, 4), rect);
        GTable<double> out;
        EXPECT_FALSE(crop.ReadPixels(out, 10));
        EXPECT_EQ(out.Count(), 0);
        int32_t width = 0, height = 0;
        EXPECT_EQ(gocolortest::ThrownId([&] { crop.GetSize(width, height); }), 1116000);
    }
    // Without a stage, a rectangle too wide for 32 bits is refused as well.
    GOImageCropFilter unbounded(nullptr, Rect(INT_MIN, 0, INT_MAX, 0));
    int32_t width = 0, height = 0;
    EXPECT_EQ(gocolortest::ThrownId([&] { unbounded.GetSize(width, height); }), 1116000);
}

}  // namespace
