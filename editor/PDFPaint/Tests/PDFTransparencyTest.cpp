// The transparency of paints: the algebra of shape and alpha factors, the
// record's operations, the mask grid and the rasters of combined masks,
// bounded in size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "CodedError.h"
#include "FromScratchPictureSource.h"
#include "PDFColorManager.h"
#include "PDFPaintBlender.h"
#include "PDFPaintManager.h"
#include "PDFTransparency.h"
#include "PaintFactory.h"
#include "PaintTestSupport.h"

namespace {

const GRectBase<double> kRegion(0.1, 0.1, 1.0, 1.0);

// Gives the code of the paint error thrown, or 0 if nothing was thrown. Another kind of exception
// passes through and fails the test.
uint32_t CodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PDFPaintError& e) {
        return e.GetErrorCode();
    }
    return 0;
}

class PDFTransparencyTest : public ::testing::Test {
protected:
    // A flat mask paint of the manager whose record takes 1 − black: the
    // mask value is 1 − blackInk.
    PDFPaint* MaskOfBlack(double black) {
        std::unique_ptr<PDFPaintFlat> paint = painttest::Flat(painttest::Entry(Inks(), {0, 0, 0, black}));
        PDFSoftMaskSpec record;
        record.kind = PDFSoftMaskSpec::kImageMask;
        paint->SetSoftMaskSpec(record);
        // The manager owns the paint, which may be an earlier equal one; the pointer lasts as long
        // as the manager keeps its paints, and the test must not delete it.
        return fManager.GetPaint(static_cast<uint32_t>(fManager.Register(paint.release())));
    }
    PDFColorManager& Inks() { return *fManager.GetColorManager(); }
    static std::vector<int> Pixels(KvelImg::FromScratchPictureSource& raster) {
        const auto stream = raster.CreateRandomAccessStream();
        std::vector<int> pixels;
        std::vector<uint8_t> row(raster.GetWidth());
        for (int32_t y = 0; y < raster.GetHeight(); ++y) {
            EXPECT_TRUE(stream->ReadRun(0, y, row.data(), raster.GetWidth()));
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
        return pixels;
    }
    PDFPaintManager fManager;
};

}  // namespace

// Constants combine as numbers; a masked factor meeting 0 or 1 needs no
// raster (the manager would otherwise be asked for a mask paint).
TEST_F(PDFTransparencyTest, FactorsCombineWithoutRastersWherever) {
    PDFPaint* m = MaskOfBlack(0.3);
    auto masked = [&](double value) {
        PDFTransObject f(value);
        f.mask = m;
        return f;
    };
    struct Case {
        const char* name;
        PDFTransObject a, b;
        int op;
        double value;
        // Whether the result still carries m itself. Meeting 1 in a union or sum, or 0 in a
        // product, fixes the result and drops the mask. A constant in a product changes only the
        // number: 0.5 × 0.4 = 0.2 with m kept.
        bool keepsMask;
    } cases[] = {
        {"union of halves", PDFTransObject(0.5), PDFTransObject(0.5), 0, 0.75, false},
        {"product of halves", PDFTransObject(0.5), PDFTransObject(0.5), 2, 0.25, false},
        {"sum of halves", PDFTransObject(0.5), PDFTransObject(0.5), 3, 1.0, false},
        {"sum clamped", PDFTransObject(0.7), PDFTransObject(0.6), 3, 1.0, false},
        {"sum", PDFTransObject(0.2), PDFTransObject(0.3), 3, 0.5, false},
        {"union with 1", masked(1), PDFTransObject(1), 0, 1.0, false},
        {"union with 0", masked(0.6), PDFTransObject(0), 0, 0.6, true},
        {"product with 0", masked(1), PDFTransObject(0), 2, 0.0, false},
        {"product with 0.4", masked(0.5), PDFTransObject(0.4), 2, 0.2, true},
        {"constant times mask", PDFTransObject(0.4), masked(0.5), 2, 0.2, true},
        {"sum with 1", masked(0.5), PDFTransObject(1), 3, 1.0, false},
        {"complement", PDFTransObject(0.3), PDFTransObject(), 4, 0.7, false},
    };
    for (Case& c : cases) {
        PDFTransObject result;
        switch (c.op) {
            case 0: c.a.Union(result, c.b, kRegion, &fManager, nullptr); break;
            case 2: c.a.Multiply(result, c.b, kRegion, &fManager, nullptr); break;
            case 3: c.a.AddClamped(result, c.b, kRegion, &fManager, nullptr); break;
            default: c.a.Complement(result, kRegion, &fManager, nullptr); break;
        }
        EXPECT_NEAR(result.value, c.value, 1e-12) << c.name;
        EXPECT_EQ(result.mask, c.keepsMask ? m : nullptr) << c.name;
    }
    EXPECT_FALSE(masked(1).IsOpaque());
    EXPECT_FALSE(PDFTransObject(0.9999).IsOpaque());
    EXPECT_TRUE(PDFTransObject(1).IsOpaque());
    // The grid is no part of a factor's meaning.
    PDFTransObject gridded(0.5);
    gridded.bounds[2] = 7;
    EXPECT_EQ(gridded, PDFTransObject(0.5));
}

TEST_F(PDFTransparencyTest, RecordOperations) {
    PDFTransparency t;
    // alpha and groupAlpha take the factor; shape takes it only when the flag is true, as for s
    // below.
    t.ApplyObjectAlpha(0.5, false);
    EXPECT_EQ(t.shape.value, 1);
    EXPECT_EQ(t.alpha.value, 0.5);
    EXPECT_EQ(t.groupAlpha.value, 0.5);
    PDFTransparency s;
    s.ApplyObjectAlpha(0.5, true);
    EXPECT_EQ(s.shape.value, 0.5);
    PDFTransparency g;
    g.ApplyGroupAlpha(0.5, true);
    EXPECT_EQ(g.shape.value, 0.5);
    EXPECT_EQ(g.alpha.value, 0.5);
    EXPECT_EQ(g.groupAlpha.value, 1);
    EXPECT_TRUE(g.IsTransparent());
    EXPECT_FALSE(PDFTransparency().IsTransparent());

    PDFTransparency before = t;
    before.SetBlendMode(4);
    PDFTransparency swapped = before;
    swapped.groupAlpha.value = 0.25;
    const PDFTransparency kept = swapped;
    // The swap trades alpha and groupAlpha, sets mode 17 and returns the old mode, which the
    // caller has to keep: RestoreAfterCompensation swaps back but takes the mode from its
    // argument, as 9 instead of 4 shows.
    const int32_t mode = swapped.SwapForCompensation();
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(swapped.blendMode, 17);
    EXPECT_EQ(swapped.alpha.value, 0.25);
    swapped.RestoreAfterCompensation(9);
    PDFTransparency expected = kept;
    expected.SetBlendMode(9);
    EXPECT_EQ(swapped, expected);

    // A group painted as an object: the content's group alpha times the
    // group's alpha.
    PDFTransparency content;
    content.groupAlpha.value = 0.5;
    PDFTransparency group;
    group.alpha.value = 0.6;
    group.shape.value = 0.8;
    group.groupAlpha.value = 0.9;
    group.SetBlendMode(5);
    // content.groupAlpha 0.5 × group.alpha 0.6 gives alpha 0.3. groupAlpha and the blend mode then
    // become those of the group, so the old groupAlpha has to be used before it is overwritten.
    content.ApplyGroup(group, kRegion, &fManager, nullptr);
    EXPECT_DOUBLE_EQ(content.alpha.value, 0.3);
    EXPECT_DOUBLE_EQ(content.shape.value, 0.8);
    EXPECT_DOUBLE_EQ(content.groupAlpha.value, 0.9);
    EXPECT_EQ(content.blendMode, 5);

    content.MakeTransparent();
    EXPECT_EQ(content.shape, PDFTransObject(0.0));
    EXPECT_EQ(content.alpha, PDFTransObject(0.0));
    EXPECT_EQ(content.groupAlpha, PDFTransObject(0.0));
    EXPECT_EQ(content.blendMode, 0);
}

// At 300 pixels per inch a pixel is 0.24 points: (0.1, 0.1, 1.0, 1.0)
// becomes (0, 0, 1.2, 1.2), 5 × 5.
TEST_F(PDFTransparencyTest, MaskGridsSnapToTheFlatteningResolution) {
    struct Case {
        double x0, y0, x1, y1;
        double snapped[4];
        int w, h;
    } cases[] = {
        {0.1, 0.1, 1.0, 1.0, {0, 0, 1.2, 1.2}, 5, 5},
        {-0.1, 0.5, 0.24, 0.5, {-0.24, 0.48, 0.48, 0.72}, 3, 1},
    };
    for (const Case& c : cases) {
        PDFTransObject f;
        f.bounds[0] = c.x0;
        f.bounds[1] = c.y0;
        f.bounds[2] = c.x1;
        f.bounds[3] = c.y1;
        int32_t size[2];
        // The snapped bounds replace those given. The lower side is rounded down to a grid line,
        // the upper goes to the next line beyond it, even when it lies on one: in the second row
        // 0.24 becomes 0.48, and y from 0.5 to 0.5, of no height, becomes 0.48 to 0.72, one pixel.
        f.GetMaskGrid(size, PDFTransObject());
        EXPECT_EQ(size[0], c.w);
        EXPECT_EQ(size[1], c.h);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(f.bounds[i], c.snapped[i], 1e-12);
    }
}

// Each pixel is 255 − trunc(v × 255.99) of the combination at its centre:
// a combined 1 gives 0, 0 gives 255.
TEST_F(PDFTransparencyTest, CombinedMasksAreRasterisedPixelByPixel) {
    PDFTransObject a(1.0);
    a.mask = MaskOfBlack(0.3);  // 0.7
    const PDFTransObject half(0.5);
    PDFTransObject b(1.0);
    b.mask = MaskOfBlack(1.0);  // 0
    struct Case {
        const PDFTransObject& other;
        int op;
        int byte;
    } cases[] = {
        {half, PDFTransObject::kUnion, 255 - int(0.85 * 255.99)},
        {half, PDFTransObject::kMultiply, 255 - int(0.35 * 255.99)},
        {half, PDFTransObject::kAddClamped, 0},
        {half, PDFTransObject::kComplement, 255 - int(0.3 * 255.99)},
        {b, PDFTransObject::kMultiply, 255},
        {b, PDFTransObject::kUnion, 255 - int(0.7 * 255.99)},
    };
    for (const Case& c : cases) {
        // With a at 0.7 and the other at 0.5, the union 0.7 + 0.5 − 0.35 = 0.85 gives
        // trunc(217.59) = 217 and the byte 38, the product 0.35 gives 166, and the sum 1.2 is
        // clamped to 1 and gives 0. The complement, 0.3, takes nothing from the other factor.
        const auto raster = a.MaskRaster(c.other, kRegion, Inks(), c.op);
        ASSERT_EQ(raster->GetWidth(), 5);
        ASSERT_EQ(raster->GetHeight(), 5);
        EXPECT_EQ(Pixels(*raster), std::vector<int>(25, c.byte)) << c.op;
        EXPECT_NEAR(a.bounds[2], 1.2, 1e-12);
    }
}

// A mask whose raster would be too large fails before anything is made;
// so do bounds that are not numbers and a resolution of nothing.
TEST_F(PDFTransparencyTest, HostileMaskGridsEndInPaintErrors) {
    PDFTransObject a(0.5);
    // Both factors have a mask and neither value is 0 or 1, so the union cannot avoid a raster and
    // has to work out the grid.
    a.mask = MaskOfBlack(0.3);
    PDFTransObject b(0.5);
    b.mask = MaskOfBlack(0.6);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // A side has to be judged before it becomes an integer, because converting 1e300, an
        // infinity or NaN is undefined. NaN also makes a test for "too large" false, so it needs a
        // check that asks for a side within range.
        GRectBase<double> region;
        uint32_t code;
    } cases[] = {
        {GRectBase<double>(0, 0, 10000, 10000), 0x52},   // 1.7 × 10^9 pixels
        {GRectBase<double>(0, 0, 1e300, 1), 0x52},       // a side past every integer
        {GRectBase<double>(0, 0, nan, 1), 0x52},
        {GRectBase<double>(-inf, 0, 1, 1), 0x52},
        {GRectBase<double>(0, 0, 100, 100), 0x40},       // within the cap: no image paint to carry it
    };
    for (const Case& c : cases) {
        PDFTransObject result;
        EXPECT_EQ(CodeOf([&] { a.Union(result, b, c.region, &fManager, nullptr); }), c.code)
            << c.region.right;
    }
    PDFPaintBlender& blender = PDFPaintBlender::Instance();
    // The blender is one object for the whole process, so the resolution has to go back to 300 at
    // the end; later grids count on pixels of 72 / 300 = 0.24 points.
    blender.SetResolution(0);
    PDFTransObject result;
    EXPECT_EQ(CodeOf([&] { a.Multiply(result, b, kRegion, &fManager, nullptr); }), 0x142u);
    blender.SetResolution(300);
}

namespace {

// std::atexit takes a plain function without arguments, so the question comes as a type. _exit
// ends the process at once with the outcome: 3 for the dead reference, 4 for another logic_error,
// 5 for no exception. Calling exit again from a handler would be undefined.
template <typename Ask>
void AskAfterExit() {
    try {
        Ask()();
    } catch (const std::logic_error& e) {
        if (std::string(e.what()) == "Dead Reference Detected") _exit(3);
        _exit(4);
    }
    _exit(5);
}

struct AskBlender {
    void operator()() const { PDFPaintBlender::Instance(); }
};
struct AskFactory {
    void operator()() const { PaintFactory::Instance(); }
};

}  // namespace

// The mixing context and the factory, asked for after their destruction at
// exit, are dead references, not made again.
TEST(PaintSingletonsDeathTest, UseDuringExitIsADeadReference) {
    // The threadsafe style starts the test program anew for the child, where no earlier test has
    // made the blender. With a plain fork it could exist already, its destruction registered
    // before the handler, and the handler would still find it alive.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit handlers run in reverse order of registration: the question is registered first and the
    // singleton made after it, so at exit the singleton is destroyed before the question is asked.
    EXPECT_EXIT(
        {
            std::atexit(AskAfterExit<AskBlender>);
            PDFPaintBlender::Instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            std::atexit(AskAfterExit<AskFactory>);
            PaintFactory::Instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
}
