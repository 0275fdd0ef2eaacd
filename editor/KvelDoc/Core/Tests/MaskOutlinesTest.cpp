// Masks and picture alpha traced into outlines of the planar-map input:
// which masks can be traced, the coverage that clips the masked elements,
// fully masked elements left out, the opaque regions of pictures and masks,
// knockout groups, stencils, and the choice of the mask channel.
#include <gtest/gtest.h>

#include "PlanarInputTestSupport.h"

using namespace KvelDoc;

namespace mask_outlines_test {

using namespace planar_input_support;

// A picture of one sample a pixel on the process black separation, placed
// over the square of 4000 units at the origin.
std::shared_ptr<const KvelPaint::PicturePaint> BlackPicture(int32_t w, int32_t h, const std::vector<uint8_t>& bytes) {
    KvelPaint::PicturePaintFactory factory;
    factory.GetPicture() = KvelImg::PictureData::Create(picture_support::MakeSource(w, h, 1, 0, bytes));
    factory.GetChannelMapping().GetEntries().emplace_back(KvelPaint::PictureChannel{0, false}, &picture_support::Process(3));
    factory.GetTransformation() = KvelPaint::Transformation(4000, 0, 0, 4000, 0, 0);
    return std::static_pointer_cast<const KvelPaint::PicturePaint>(factory.CreatePaint());
}

// Four columns: the first white, the others black.
std::vector<uint8_t> FirstColumnWhite() {
    std::vector<uint8_t> bytes(16, 255);
    for (int y = 0; y < 4; ++y) bytes[size_t(y) * 4] = 0;
    return bytes;
}

std::shared_ptr<FormContent> MaskContent(const std::shared_ptr<const KvelPaint::PicturePaint>& picture) {
    auto content = std::make_shared<FormContent>();
    Path* shape = PlainRect(0, 0, 4000, 4000);
    shape->SetFillPaint(picture);
    content->AddObject(shape);
    return content;
}

std::shared_ptr<KvelBlend::SoftMask> Soft(const std::shared_ptr<FormContent>& content, bool inverted = false) {
    return std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, content,
                                                 KvelColor::TintList(), false, inverted);
}

double Area(FormContent& content, bool outlines = true) {
    GeoMapperOpaqueInputStack stack(nullptr);
    stack.Populate(content, AllObjects(), outlines, false);
    return CoveredArea(stack.GetStack());
}

TEST(MaskOutlinesTest, EdgeCases) {
    ReadyPlanar();
    const double column = 1000.0 * 4000.0;
    // One unstroked picture on black: the coverage clips the element; the
    // inverted mask takes the other samples.
    for (const bool inverted : {false, true}) {
        FormContent content;
        Path* masked = FilledRect(0, 0, 4000, 4000);
        masked->SetTransparency(Soft(MaskContent(BlackPicture(4, 4, FirstColumnWhite())), inverted));
        content.AddObject(masked);
        EXPECT_DOUBLE_EQ(Area(content), inverted ? 3 * column : column) << inverted;
        EXPECT_DOUBLE_EQ(Area(content, false), 4 * column);
    }
    // A second object, a stroke or half opacity in the mask: no outline.
    enum Spoil { kSecond, kStroked, kHalf };
    for (const Spoil spoil : {kSecond, kStroked, kHalf}) {
        auto mask = MaskContent(BlackPicture(4, 4, FirstColumnWhite()));
        Path* shape = static_cast<Path*>(*mask->ContentBegin());
        if (spoil == kSecond) mask->AddObject(FilledRect(0, 0, 10, 10));
        if (spoil == kStroked) {
            shape->SetStrokePaint(FlatInk(1.0f));
            shape->SetLineWidth(10);
        }
        if (spoil == kHalf)
            shape->SetTransparency(
                std::make_shared<KvelBlend::Transparency>(KvelBlend::Normal, 0.5f, 0.5f, false, false, false));
        FormContent content;
        Path* masked = FilledRect(0, 0, 4000, 4000);
        masked->SetTransparency(Soft(mask));
        content.AddObject(masked);
        EXPECT_DOUBLE_EQ(Area(content), 4 * column) << spoil;
    }
    // A mask that lets nothing through: the element is not pushed and uses
    // no index.
    {
        FormContent content;
        Path* masked = FilledRect(0, 0, 4000, 4000);
        masked->SetTransparency(Soft(MaskContent(BlackPicture(4, 4, std::vector<uint8_t>(16, 255)))));
        Path* next = FilledRect(5000, 0, 100, 100);
        content.AddObject(masked);
        content.AddObject(next);
        RecordingStack stack(nullptr, false);
        stack.Populate(content, AllObjects(), true, false);
        ASSERT_EQ(stack.elements.size(), 1u);
        EXPECT_EQ(stack.elements[0].owner, next);
        EXPECT_EQ(stack.elements[0].index, 0);
    }
    // Inside a knockout group nothing is traced, for masks and for pictures
    // with alpha alike.
    {
        FormContent content;
        auto* group = new Group;
        auto knockout = std::make_shared<KvelBlend::Transparency>();
        knockout->SetKnockout(true);
        group->SetTransparency(knockout);
        Path* masked = FilledRect(0, 0, 4000, 4000);
        masked->SetTransparency(Soft(MaskContent(BlackPicture(4, 4, FirstColumnWhite()))));
        group->AddObject(masked);
        std::vector<uint8_t> alpha(32, 0);
        for (int i = 0; i < 16; ++i) alpha[size_t(i) * 2] = 7;
        alpha[1] = 255;
        Path* pictured = PlainRect(10000, 0, 4000, 4000);
        pictured->SetFillPaint(picture_support::MakePaint(picture_support::MakeSource(4, 4, 1, 1, alpha), 1, true, false,
                                                          KvelPaint::Transformation(4000, 0, 0, 4000, 10000, 0)));
        group->AddObject(pictured);
        content.AddObject(group);
        RecordingStack stack;
        stack.Populate(content, AllObjects(), true, false);
        ASSERT_EQ(stack.elements.size(), 3u);  // the masked path, the mask's picture, the picture
        EXPECT_EQ(stack.elements[0].geometry, masked);
        EXPECT_EQ(stack.elements[2].geometry, pictured);
        EXPECT_EQ(stack.GetAdoptedCount(), 0u);
    }
}

// A picture with alpha: its coverage with the picture, then its opaque
// region with the picture without alpha; one plain element without outlines.
TEST(MaskOutlinesTest, PictureAlphaSplitsIntoCoverageAndOpaqueRegion) {
    ReadyPlanar();
    // Alpha: the first pixel 255, the second 128, the rest 0.
    std::vector<uint8_t> bytes(32, 0);
    bytes[1] = 255;
    bytes[3] = 128;
    const auto paint = picture_support::MakePaint(picture_support::MakeSource(4, 4, 1, 1, bytes), 1, true, false,
                                                  KvelPaint::Transformation(4000, 0, 0, 4000, 0, 0));
    for (const bool outlines : {true, false}) {
        FormContent content;
        Path* pictured = PlainRect(0, 0, 4000, 4000);
        pictured->SetFillPaint(paint);
        content.AddObject(pictured);
        RecordingStack stack;
        stack.Populate(content, AllObjects(), outlines, true);
        if (!outlines) {
            ASSERT_EQ(stack.elements.size(), 1u);
            EXPECT_EQ(stack.elements[0].geometry, pictured);
            continue;
        }
        ASSERT_EQ(stack.elements.size(), 2u);
        auto* coverage = dynamic_cast<Path*>(stack.elements[0].geometry);
        auto* opaque = dynamic_cast<Path*>(stack.elements[1].geometry);
        ASSERT_TRUE(coverage && opaque);
        EXPECT_EQ(stack.elements[0].owner, pictured);
        EXPECT_FALSE(stack.elements[0].isStroke);
        const auto& coveragePaint = static_cast<const KvelPaint::PicturePaint&>(*coverage->FillPaint());
        const auto& opaquePaint = static_cast<const KvelPaint::PicturePaint&>(*opaque->FillPaint());
        EXPECT_EQ(coveragePaint.GetMaskChannel(), 1);
        EXPECT_EQ(opaquePaint.GetMaskChannel(), -1);
        EXPECT_EQ(coverage->GetBoundingBox(4, 1.0), KvelObj::Rectangle(0, 3000, 2000, 1000));
        EXPECT_EQ(opaque->GetBoundingBox(4, 1.0), KvelObj::Rectangle(0, 3000, 1000, 1000));
        EXPECT_EQ(stack.GetAdoptedCount(), 2u);
        // Each element clipped by the picture's square and by the painted
        // compound.
        const auto elements = InputChildren(stack.GetStack().GetRoot());
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_EQ(CountKind(InputMasks(elements[0]), TObject::kHardMask), 2u);
    }
}

// Masked content that is itself opaque and Normal is shown fully where the
// mask lets everything through: a second, opaque element there.
TEST(MaskOutlinesTest, OpaqueMaskedContentGetsItsOpaqueRegion) {
    ReadyPlanar();
    std::vector<uint8_t> bytes(16, 255);
    bytes[0] = 0;    // white: all shows
    bytes[1] = 100;  // grey: some shows
    for (const float opacity : {1.0f, 0.5f}) {
        auto mask = Soft(MaskContent(BlackPicture(4, 4, bytes)));
        mask->SetFillOpacity(opacity);
        FormContent content;
        Path* masked = FilledRect(0, 0, 4000, 4000);
        masked->SetTransparency(mask);
        content.AddObject(masked);
        RecordingStack stack;
        stack.Populate(content, AllObjects(), true, true);
        // The masked element, the mask's own content walked into its mask,
        // then the opaque region's element, unmasked.
        ASSERT_EQ(stack.elements.size(), opacity == 1.0f ? 3u : 2u) << opacity;
        EXPECT_EQ(stack.elements[0].geometry, masked);
        EXPECT_NE(stack.elements[1].geometry, masked);
        EXPECT_EQ(stack.elements[1].owner, masked);
        if (opacity == 1.0f) {
            EXPECT_EQ(stack.elements[2].geometry, masked);
            EXPECT_TRUE(stack.elements[2].transparency->IsFillOpaque());
            const auto elements = InputChildren(stack.GetStack().GetRoot());
            ASSERT_EQ(elements.size(), 2u);
            EXPECT_EQ(CountKind(InputMasks(elements[0]), TObject::kSoftMask), 1u);
            EXPECT_EQ(CountKind(InputMasks(elements[1]), TObject::kSoftMask), 0u);
        }
        EXPECT_EQ(stack.maskAttributes.size(), 1u);
    }
}

// A stencil's square walks into its mask node; its picture traces the
// coverage.
TEST(MaskOutlinesTest, StencilMasks) {
    ReadyPlanar();
    auto source = picture_support::MakeSource(4, 4, 1, 0, FirstColumnWhite());
    for (const bool inverted : {false, true}) {
        auto stencil = std::make_shared<KvelBlend::StencilMask>(source, KvelBlend::StencilMask::Transformation(4000, 0, 0, 4000, 0, 0), inverted);
        std::unique_ptr<ContentObject> square(MakeStencilPath(*stencil));
        EXPECT_EQ(square->GetBoundingBox(4, 1.0), KvelObj::Rectangle(0, 0, 4000, 4000));
        FormContent content;
        Path* masked = FilledRect(0, 0, 4000, 4000);
        masked->SetTransparency(stencil);
        content.AddObject(masked);
        RecordingStack stack;
        stack.Populate(content, AllObjects(), true, false);
        ASSERT_EQ(stack.elements.size(), 2u);
        EXPECT_EQ(stack.elements[1].owner, masked);
        EXPECT_EQ(stack.maskAttributes.size(), 1u);
        EXPECT_DOUBLE_EQ(Area(content), inverted ? 3 * 4e6 : 4e6);
    }
}

TEST(MaskOutlinesTest, MaskChannels) {
    ReadyPlanar();
    const auto source = picture_support::MakeSource(2, 2, 2, 1, std::vector<uint8_t>(12, 0));
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> entries;  // channel, process separation
        int32_t mask;
        int32_t expected;
    };
    const Case cases[] = {
        {{{0, 3}}, -1, 0},          // black only
        {{{1, 3}, {0, 0}}, -1, -1}, // black and cyan
        {{{-1, 0}, {1, 3}}, -1, 1}, // an unmapped cyan is skipped
        {{{0, 0}}, 2, 2},           // the picture's own mask channel
    };
    for (const Case& c : cases) {
        KvelPaint::PicturePaintFactory factory;
        factory.GetPicture() = KvelImg::PictureData::Create(source);
        for (const auto& e : c.entries)
            factory.GetChannelMapping().GetEntries().emplace_back(KvelPaint::PictureChannel{e.first, e.second == 3},
                                                                  &picture_support::Process(e.second));
        factory.GetMaskChannel() = c.mask;
        const auto paint = std::static_pointer_cast<const KvelPaint::PicturePaint>(factory.CreatePaint());
        EXPECT_EQ(ChooseMaskChannel(*paint).channel, c.expected);
    }
    // An entry without a separation is the colour list's error.
    KvelPaint::PicturePaintFactory factory;
    factory.GetPicture() = KvelImg::PictureData::Create(source);
    factory.GetChannelMapping().GetEntries().emplace_back(KvelPaint::PictureChannel{0, false}, nullptr);
    const auto paint = std::static_pointer_cast<const KvelPaint::PicturePaint>(factory.CreatePaint());
    try {
        ChooseMaskChannel(*paint);
        ADD_FAILURE() << "an entry without a separation was read";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.");
    }
}

}  // namespace mask_outlines_test
