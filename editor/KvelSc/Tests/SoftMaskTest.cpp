// Soft and stencil masks: the mask values of one line from a mask's
// content, backdrop, transfer flag and kind, the pixel functions, masked
// objects and groups rendered through the front end, and nested and
// self-referring masks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ContentClasses.h"
#include "ConverterScene.h"
#include "FromScratchPictureSource.h"
#include "FrontEnd.h"
#include "ObjectCollector.h"
#include "PathBuilder.h"
#include "SoftMaskGetter.h"

using namespace KvelSc;

namespace soft_mask_test {

// A page of 10 x 4 points rendered at one pixel a point, y downward.
constexpr int32_t kWidth = 10, kHeight = 4;

KvelDoc::Path* RectPath(double x0, double y0, double x1, double y1) {
    auto* path = new KvelDoc::Path;
    path->AddSourceGeometry(scscene::RectCompound(x0, y0, x1, y1, kHeight));
    return path;
}

KvelDoc::Path* FilledRect(double x0, double y0, double x1, double y1,
                          const std::shared_ptr<const KvelPaint::Paint>& paint,
                          const std::shared_ptr<KvelBlend::Transparency>& t = nullptr) {
    KvelDoc::Path* path = RectPath(x0, y0, x1, y1);
    path->SetFillPaint(paint);
    path->SetTransparency(t);
    return path;
}

ConverterGeometry PageGeometry() {
    ConverterGeometry g;
    g.Set(KvelObj::Rectangle(0, 0, kWidth * 1000, kHeight * 1000), kWidth, kHeight, false);
    return g;
}

// A mask content over the process inks, or over black alone.
std::shared_ptr<KvelDoc::FormContent> MaskContent(bool grayOnly) {
    auto content = std::make_shared<KvelDoc::FormContent>();
    if (grayOnly)
        KvelColor::EnsureBlack(content->GetColorList());
    else
        KvelColor::EnsureProcessSeparations(content->GetColorList());
    return content;
}

KvelColor::TintList BlackTint(float v) {
    KvelColor::TintList list;
    list.GetEntries().emplace_back(v, &scscene::Process(3));
    return list;
}

std::shared_ptr<KvelBlend::SoftMask> Soft(const std::shared_ptr<KvelDoc::FormContent>& content,
                                          const KvelColor::TintList& backdrop, bool alpha = false,
                                          bool transfer = false) {
    return std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, content, backdrop,
                                                 alpha, transfer);
}

// The mask values of the first line of a masked object covering the page.
struct MaskLineProbe {
    explicit MaskLineProbe(const std::shared_ptr<KvelBlend::Transparency>& t) : scene(kWidth, kHeight, 1000) {
        geometry = PageGeometry();
        const DeviceRectangle page{0, 0, kWidth, kHeight};
        collector = CreateMaskCollector(geometry, page, t);
        info = scene.FillRect(geometry, 0, 0, kWidth, kHeight, scscene::Cmyk(0, 0, 0, 1), t);
        auto line = boost::shared_ptr<ScanLineAllocator>(new ScanLineAllocator(
            boost::shared_ptr<Backdrop>(new ConstBackdrop(kWidth, 4))));
        owner.reset(new ScanConverterImpl(geometry, page, scscene::CmykOptions(), HighlightOptions(),
                                          std::make_shared<ObjectInfoContainer>(), line));
        getter = MakeSoftMaskGetter(*owner, *info, t.get(), collector);
    }
    std::vector<float> Values(double y) {
        getter->PrepareLine(y);
        return std::vector<float>(getter->MaskValues(0), getter->MaskValues(0) + kWidth);
    }

    scscene::Scene scene;
    ConverterGeometry geometry;
    std::shared_ptr<Collector> collector;
    std::shared_ptr<FillableObjectInfo> info;
    std::unique_ptr<ScanConverterImpl> owner;
    std::shared_ptr<SoftMaskGetter> getter;
};

void ExpectAll(const std::vector<float>& values, float expected, const char* what) {
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], expected, 1e-6) << what << " at " << i;
}

}  // namespace soft_mask_test

using namespace soft_mask_test;

TEST(SoftMaskTest, PixelFunctions) {
    const float s1[4] = {1, 1, 1, 0};
    EXPECT_EQ(PixelLuminosity(s1), 0.0f);
    const float s139[4] = {1, 1, 0, 0.5f};
    EXPECT_EQ(PixelLuminosity(s139), 0.0f);
    EXPECT_EQ(PixelDarkness(s139), 1.0f);
    const float half[4] = {1, 0, 0, 0.5f};
    EXPECT_NEAR(PixelLuminosity(half), 0.2f, 1e-6);
    EXPECT_NEAR(PixelDarkness(half), 0.8f, 1e-6);
    const float black[4] = {0, 0, 0, 1};
    EXPECT_EQ(PixelLuminosity(black), 0.0f);
    EXPECT_EQ(PixelDarkness(black), 1.0f);
    const float white[4] = {0, 0, 0, 0};
    EXPECT_EQ(PixelLuminosity(white), 1.0f);
    EXPECT_EQ(PixelDarkness(white), 0.0f);
}

TEST(SoftMaskTest, BackdropsWithoutContent) {
    MaskLineProbe white(Soft(MaskContent(false), KvelColor::TintList()));
    ExpectAll(white.Values(0.5), 1.0f, "white backdrop");
    MaskLineProbe black(Soft(MaskContent(false), BlackTint(1.0f)));
    ExpectAll(black.Values(0.5), 0.0f, "black backdrop");
    MaskLineProbe gray(Soft(MaskContent(true), BlackTint(0.25f)));
    ExpectAll(gray.Values(0.5), 0.75f, "gray mask, backdrop 0.25");
    // A mask without a content of its own shows its backdrop.
    MaskLineProbe none(Soft(nullptr, KvelColor::TintList()));
    ExpectAll(none.Values(0.5), 1.0f, "no content");
}

// The mask records only that its transfer function is not the identity;
// whatever the function, it is taken as the inversion, giving the darkness
// of the content (an inverting function agrees with Ghostscript in the
// scene test, any other function deviates from it).
TEST(SoftMaskTest, LuminosityAndTransferOfContent) {
    for (const bool transfer : {false, true}) {
        auto content = MaskContent(false);
        // Cyan 0.5 over columns 2 to 6: luminosity 1 - 0.15.
        content->AddObject(FilledRect(2, 0, 6, kHeight, scscene::Cmyk(0.5f, 0, 0, 0)));
        MaskLineProbe probe(Soft(content, KvelColor::TintList(), false, transfer));
        const std::vector<float> v = probe.Values(0.5);
        for (int32_t x = 0; x < kWidth; ++x) {
            const float lum = x >= 2 && x < 6 ? 0.85f : 1.0f;
            EXPECT_NEAR(v[static_cast<size_t>(x)], transfer ? 1.0f - lum : lum, 1e-6) << x << " transfer " << transfer;
        }
    }
}

TEST(SoftMaskTest, GrayMaskOfContent) {
    auto content = MaskContent(true);
    content->AddObject(FilledRect(0, 0, 5, kHeight, scscene::Cmyk(0, 0, 0, 0.4f)));
    MaskLineProbe probe(Soft(content, BlackTint(0.25f)));
    const std::vector<float> v = probe.Values(0.5);
    for (int32_t x = 0; x < kWidth; ++x) EXPECT_NEAR(v[static_cast<size_t>(x)], x < 5 ? 0.6f : 0.75f, 1e-6) << x;
}

TEST(SoftMaskTest, AlphaMaskTakesTheContentsAlpha) {
    auto content = MaskContent(false);
    // Black at opacity 0.5 over columns 0 to 4, opaque cyan over 4 to 7;
    // the backdrop colour is not seen.
    content->AddObject(FilledRect(0, 0, 4, kHeight, scscene::Cmyk(0, 0, 0, 1), scscene::Blend(0, 0.5f)));
    content->AddObject(FilledRect(4, 0, 7, kHeight, scscene::Cmyk(1, 0, 0, 0)));
    for (const bool transfer : {false, true}) {
        MaskLineProbe probe(Soft(content, BlackTint(1.0f), true, transfer));
        const std::vector<float> v = probe.Values(0.5);
        for (int32_t x = 0; x < kWidth; ++x) {
            const float a = x < 4 ? 0.5f : (x < 7 ? 1.0f : 0.0f);
            EXPECT_NEAR(v[static_cast<size_t>(x)], transfer ? 1.0f - a : a, 1e-6) << x;
        }
    }
}

TEST(SoftMaskTest, StencilWithoutPictureShowsNothing) {
    for (const bool inverted : {false, true}) {
        MaskLineProbe probe(std::make_shared<KvelBlend::StencilMask>(nullptr, KvelBlend::StencilMask::Transformation(),
                                                                     inverted));
        ExpectAll(probe.Values(0.5), 0.0f, inverted ? "inverted" : "plain");
    }
}

TEST(SoftMaskTest, SecondRequestForALineRendersNothing) {
    auto content = MaskContent(false);
    content->AddObject(FilledRect(2, 0, 6, kHeight, scscene::Cmyk(0.5f, 0, 0, 0)));
    MaskLineProbe probe(Soft(content, KvelColor::TintList()));
    probe.getter->PrepareLine(0.5);
    probe.getter->PrepareLine(0.5);
    EXPECT_EQ(probe.getter->RenderedLines(), 1);
    probe.getter->PrepareLine(2.5);
    EXPECT_EQ(probe.getter->RenderedLines(), 2);
    // Past the mask's last line only the backdrop shows.
    probe.getter->PrepareLine(50.5);
    ExpectAll(std::vector<float>(probe.getter->MaskValues(0), probe.getter->MaskValues(0) + kWidth), 1.0f, "past");
}

TEST(SoftMaskTest, StencilIsZeroOutsideItsRectangle) {
    auto picture = std::make_shared<KvelImg::FromScratchPictureSource>(2, 2, KvelImg::kPictureGray, 0, nullptr);
    // The unit square placed over columns 3 to 7 of the page.
    const KvelBlend::StencilMask::Transformation placement(4000, 0, 0, kHeight * 1000, 3000, 0);
    for (const bool inverted : {false, true}) {
        auto stencil = std::make_shared<KvelBlend::StencilMask>(picture, placement, inverted);
        MaskLineProbe probe(stencil);
        const std::vector<float> v = probe.Values(0.5);
        // Inside, the values of the picture painted in black.
        EXPECT_NE(dynamic_cast<StencilMaskObjectCollector*>(probe.collector.get()), nullptr);
        for (int32_t x = 0; x < kWidth; ++x) {
            if (x < 3 || x >= 7) {
                EXPECT_EQ(v[static_cast<size_t>(x)], 0.0f) << x << " inverted " << inverted;
            } else {
                EXPECT_GE(v[static_cast<size_t>(x)], 0.0f) << x;
                EXPECT_LE(v[static_cast<size_t>(x)], 1.0f) << x;
            }
        }
    }
}

namespace soft_mask_test {

// The first row of the page as values of the four process inks.
std::vector<float> RenderRow(KvelDoc::FormContent& page, int32_t row = 0) {
    const ConverterGeometry geometry = PageGeometry();
    ObjectCollector collector(geometry, DeviceRectangle{0, 0, kWidth, kHeight}, page);
    ScanConverter converter(geometry, {0, 0, kWidth, kHeight}, collector, scscene::CmykOptions());
    const float* line = nullptr;
    for (int32_t y = 0; y <= row; ++y) line = converter.GetLine();
    if (line == nullptr) return {};
    return std::vector<float>(line, line + 4 * kWidth);
}

}  // namespace soft_mask_test

TEST(SoftMaskTest, MaskedObjectAndMaskedGroupRender) {
    auto mask = MaskContent(false);
    // Luminosity 0 over columns 0 to 3, 0.5 over 3 to 6, 1 beyond.
    mask->AddObject(FilledRect(0, 0, 3, kHeight, scscene::Cmyk(0, 0, 0, 1)));
    mask->AddObject(FilledRect(3, 0, 6, kHeight, scscene::Cmyk(0, 0, 0, 0.5f)));
    const float expected[kWidth] = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1, 1};
    {
        KvelDoc::FormContent page;
        page.AddObject(FilledRect(0, 0, kWidth, kHeight, scscene::Cmyk(1, 0, 0, 0), Soft(mask, {})));
        const std::vector<float> row = RenderRow(page);
        ASSERT_EQ(row.size(), 4u * kWidth);
        for (int32_t x = 0; x < kWidth; ++x) EXPECT_NEAR(row[4 * x], expected[x], 1e-6) << "object " << x;
    }
    {
        // The group's two halves composite first, then through the mask
        // over a magenta backdrop.
        KvelDoc::FormContent page;
        page.AddObject(FilledRect(0, 0, kWidth, kHeight, scscene::Cmyk(0, 1, 0, 0)));
        auto* group = new KvelDoc::Group;
        group->AddObject(FilledRect(0, 0, 5, kHeight, scscene::Cmyk(1, 0, 0, 0)));
        group->AddObject(FilledRect(5, 0, kWidth, kHeight, scscene::Cmyk(0, 0, 1, 0)));
        group->SetTransparency(Soft(mask, {}));
        page.AddObject(group);
        const std::vector<float> row = RenderRow(page);
        ASSERT_EQ(row.size(), 4u * kWidth);
        for (int32_t x = 0; x < kWidth; ++x) {
            const float m = expected[x];
            const float cyan = x < 5 ? m : 0.0f, yellow = x < 5 ? 0.0f : m;
            EXPECT_NEAR(row[4 * x], cyan, 1e-6) << "group " << x;
            EXPECT_NEAR(row[4 * x + 1], 1.0f - m, 1e-6) << "group " << x;
            EXPECT_NEAR(row[4 * x + 2], yellow, 1e-6) << "group " << x;
        }
    }
}

namespace soft_mask_test {

// Cyan through a chain of masks: each mask's content holds `copies` black
// rectangles side by side masked by the mask inside it; the first row.
std::vector<float> RenderMaskChain(int32_t levels, int32_t copies) {
    std::vector<std::shared_ptr<KvelDoc::FormContent>> contents;
    std::shared_ptr<KvelBlend::Transparency> inner;
    for (int32_t i = 0; i < levels; ++i) {
        auto content = MaskContent(false);
        for (int32_t c = 0; inner && c < copies; ++c)
            content->AddObject(FilledRect(kWidth * c / copies, 0, kWidth * (c + 1) / copies, kHeight,
                                          scscene::Cmyk(0, 0, 0, 1), inner));
        contents.push_back(content);
        inner = Soft(content, {});
    }
    KvelDoc::FormContent page;
    page.AddObject(FilledRect(0, 0, kWidth, kHeight, scscene::Cmyk(1, 0, 0, 0), inner));
    return RenderRow(page);
}

}  // namespace soft_mask_test

TEST(SoftMaskTest, NestedMasksStayBoundedAndASelfMaskIsRefused) {
    for (const int32_t levels : {7, 64, 200}) {
        const std::vector<float> row = RenderMaskChain(levels, 1);
        ASSERT_EQ(row.size(), 4u * kWidth);
        // The innermost mask is white (1); the next paints black through it
        // (0), the next black through nothing (1), and so on. Past the depth
        // limit the deepest masked objects are left out.
        if (levels <= kMaxMaskDepth) {
            EXPECT_NEAR(row[0], levels % 2 == 1 ? 1.0f : 0.0f, 1e-6) << levels;
        }
    }
    // A mask whose content holds the object it masks: inside the mask the
    // object is left out, so the mask is its backdrop alone.
    auto content = MaskContent(false);
    auto self = Soft(content, {});
    KvelDoc::FormContent page;
    KvelDoc::Path* object = FilledRect(0, 0, kWidth, kHeight, scscene::Cmyk(1, 0, 0, 0), self);
    page.AddObject(object);
    KvelDoc::Path* inside = FilledRect(0, 0, kWidth, kHeight, scscene::Cmyk(1, 0, 0, 0), self);
    content->AddObject(inside);
    const std::vector<float> row = RenderRow(page);
    ASSERT_EQ(row.size(), 4u * kWidth);
    for (int32_t x = 0; x < kWidth; ++x) EXPECT_NEAR(row[4 * x], 1.0f, 1e-6) << x;
    // The content holds the mask that holds the content.
    inside->SetTransparency(nullptr);
}

TEST(SoftMaskTest, KnockoutShapeTakesTheMaskAsShape) {
    // Luminosity 0.5 everywhere; in an isolated knockout group magenta
    // through the mask over opaque cyan: as alpha only it knocks cyan out
    // and shows at half alpha; as shape too it leaves half of the cyan.
    auto mask = MaskContent(false);
    mask->AddObject(FilledRect(0, 0, kWidth, kHeight, scscene::Cmyk(0, 0, 0, 0.5f)));
    for (const bool shape : {false, true}) {
        auto t = std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, shape, mask,
                                                       KvelColor::TintList(), false, false);
        KvelDoc::FormContent page;
        auto* group = new KvelDoc::Group;
        group->AddObject(FilledRect(0, 0, kWidth, kHeight, scscene::Cmyk(1, 0, 0, 0)));
        group->AddObject(FilledRect(0, 0, kWidth, kHeight, scscene::Cmyk(0, 1, 0, 0), t));
        group->SetTransparency(scscene::Blend(0, 1.0f, true, true));
        page.AddObject(group);
        const std::vector<float> row = RenderRow(page);
        ASSERT_EQ(row.size(), 4u * kWidth);
        for (int32_t x = 0; x < kWidth; ++x) {
            EXPECT_NEAR(row[4 * x], shape ? 0.5f : 0.0f, 1e-6) << x << " shape " << shape;
            EXPECT_NEAR(row[4 * x + 1], 0.5f, 1e-6) << x << " shape " << shape;
        }
    }
}

TEST(SoftMaskTest, HiddenPiecesAreKeptInAKnockoutGroupOnly) {
    // One mask run of value 0 over ten columns.
    RunMap runs(10);
    std::vector<float> zero(10, 0.0f);
    for (const bool keep : {false, true}) {
        SpanList list;
        EmitMaskedSpan(list, nullptr, {2, 5}, nullptr, 0, MaskLine{&runs, 0, zero.data(), keep});
        if (!keep) {
            EXPECT_TRUE(list.empty());
            continue;
        }
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].x, 2);
        EXPECT_EQ(list[0].width, 5);
        // Composited pixel by pixel, so that its shape knocks out.
        EXPECT_EQ(list[0].state, 0x0Au);
    }
}

TEST(SoftMaskTest, MasksSharingContentsStayBounded) {
    // Two objects in each mask's content masked by the next mask: 40
    // levels would collect 2^40 mask contents.
    const std::vector<float> row = RenderMaskChain(40, 2);
    ASSERT_EQ(row.size(), 4u * kWidth);
    for (int32_t x = 0; x < kWidth; ++x) {
        EXPECT_GE(row[4 * x], 0.0f);
        EXPECT_LE(row[4 * x], 1.0f);
    }
}
