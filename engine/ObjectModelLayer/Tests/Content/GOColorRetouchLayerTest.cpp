// Colour retouch layers: kinds and subtypes by place, version, resolution
// from the document information, first image, ink counts, visits, and the
// numbering of layer sections in conversion order.
#include "GOColorRetouchLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GABool.h"
#include "GMemoryInStream.h"
#include "GOCMYKValue.h"
#include "GName.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOMarkedClipSequence.h"
#include "GOObjectFactory.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOTintValue.h"
#include "GOVDefault.h"
#include "ObjectModelTestSupport.h"

namespace {

// Builds retouch layers from small property dictionaries, puts them in pages or fills them with
// paths and images, and checks what they work out from that. A layer's kind depends on its
// siblings, its resolution on the document information or else its first image, and its ink counts
// on the colours of its content. Visits reach a layer only if the strategy lists its kind, and its
// content needs a kind of its own. The fixture's builders return raw objects, which a test appends
// to a container, wraps or deletes.
class CRLTestVisitor : public omtest::TraceVisitor {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GOProcessingStrategyDefault strategy;
};

class GOColorRetouchLayerTest : public gocolortest::ColorTest {
protected:
    // The new layer has no owner yet. The index is only what the layer is told; it has to agree
    // with the place where the test appends it.
    GOColorRetouchLayer* Layer(const char* name, int32_t index) {
        return new GOColorRetouchLayer(Dict({{"Layer", Name(name)}, {"Version", Num(3)}}, kGAInline), index, fDoc);
    }
    // A Separation space of one colorant, or a DeviceN space of several.
    GOColorSpaceResource* Spot(std::initializer_list<const char*> colorants) {
        std::vector<GAObject> names;
        for (const char* c : colorants) names.push_back(Name(c));
        // One function serves both forms of space. It runs linearly from no ink to full yellow, so
        // a tint of 0.5 becomes 0 0 0.5 0 in CMYK.
        const GADict tint = Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})},
                                  {"C0", Numbers({0, 0, 0, 0})}, {"C1", Numbers({0, 0, 1, 0})}, {"N", Num(1)}});
        // The DeviceN form reads exactly the first two names, so callers pass either one colorant
        // or two.
        GAArray array = names.size() == 1 ? Arr({Name("Separation"), names[0], Name("DeviceCMYK"), tint}, kGAIndirect)
                                          : Arr({Name("DeviceN"), Arr({names[0], names[1]}), Name("DeviceCMYK"), tint},
                                                kGAIndirect);
        return GOObjectFactory::GetInstance()->CreateColorSpace(array, false);
    }
    // An image of `width` x `height` samples of 8 bits in `space`, placed by `m`.
    GOImage* Image(int32_t width, int32_t height, GOColorSpaceResource* space, const GMatrixBase<double>& m) {
        GBuffer samples;
        // Three bytes per sample suit RGB: the 4 x 3 image gets 36. The cast lets the values wrap
        // round after 255.
        for (int32_t i = 0; i < width * height * 3; ++i) samples.AppendByte(static_cast<uint8_t>(i));
        GMemoryInStream data(samples);
        const GTable<GAFilter> none;
        GOImage* image = new GOImage(fDoc, width, height, 8, data, space, none, true);
        image->SetMatrix(m);
        return image;
    }
    // A stencil image painted with `color` (none: without a mask colour).
    GOImage* Mask(const GOColorSpec* color) {
        const GTable<GAFilter> none;
        // A stencil has one bit per sample, so a width of 8 and a height of 1 need just the single
        // byte given as data.
        const GAStream stream(fDoc,
                              Dict({{"Type", Name("XObject")}, {"Subtype", Name("Image")}, {"Width", Num(8)},
                                    {"Height", Num(1)}, {"ImageMask", GABool(fDoc, true, kGADirect)}}),
                              GBuffer("\x0f", 1), none, 0);
        GOImage* mask = new GOImage(new GOImageResource(stream));
        if (color) mask->SetMaskColor(*color);
        return mask;
    }
};

TEST_F(GOColorRetouchLayerTest, KindsFollowTheLayerNameAndItsPlace) {
    struct Case {
        const char* name;
        std::vector<const char*> layers;  // nullptr: another object
        std::vector<int32_t> kinds;
    };
    // The number of objects on the page matters as well as the index. An LW at index 1 has kind 2
    // among three objects, kind 3 when it is the last of two, and kind 4 among four.
    const Case cases[] = {
        {"CT, LW, LW", {"Scitex_CT", "Scitex_LW", "Scitex_LW"}, {1, 2, 3}},
        {"CT, LW", {"Scitex_CT", "Scitex_LW"}, {1, 3}},
        {"an LW at index 1 of four objects", {"Scitex_CT", "Scitex_LW", nullptr, nullptr}, {1, 4}},
        {"another name", {"Other"}, {0}},
    };
    for (const Case& c : cases) {
        omtest::Concrete<GOPageContent> page;
        std::vector<GOColorRetouchLayer*> layers;
        int32_t index = 0;
        for (const char* name : c.layers) {
            if (!name) {
                // A path takes up a place on the page but uses no layer index, since the index
                // advances only for layers.
                page.Append(new GOPath());
                continue;
            }
            GOColorRetouchLayer* layer = Layer(name, index++);
            layers.push_back(layer);
            page.Append(layer);
        }
        ASSERT_EQ(layers.size(), c.kinds.size()) << c.name;
        // Kinds are asked for only after the whole page is built, because each later object can
        // change the kind of an earlier layer.
        for (size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(layers[i]->GetLayerKind(), c.kinds[i]) << c.name << " " << i;
    }
    // Built without a dictionary, so there is neither a name nor a version to read, and both
    // answers are 0.
    GOColorRetouchLayer bare(0, fDoc);
    EXPECT_EQ(bare.GetLayerKind(), 0);
    EXPECT_EQ(bare.GetVersion(), 0);
    GOColorRetouchLayer* versioned = Layer("Scitex_CT", 0);
    EXPECT_EQ(versioned->GetVersion(), 3);
    EXPECT_EQ(std::string(versioned->GetTag().CString()), "SCTX_TagLayer");
    delete versioned;
    // A version beyond 32 bits, as a file may hold one.
    for (const double huge : {4294967296.0, -1e10}) {
        GOColorRetouchLayer layer(Dict({{"Layer", Name("Scitex_CT")}, {"Version", Num(huge)}}, kGAInline), 0, fDoc);
        // The version is clamped, not wrapped: 4294967296 is 2 to the power of 32, and keeping
        // only its low 32 bits would give 0.
        EXPECT_EQ(layer.GetVersion(), huge > 0 ? INT32_MAX : INT32_MIN);
    }
}

TEST_F(GOColorRetouchLayerTest, ResolutionFromTheDocumentInformation) {
    GOColorRetouchLayer* ct = Layer("Scitex_CT", 0);
    // Starting from 7 shows that a failed call still writes its results, here zeros.
    int32_t h = 7, v = 7;
    EXPECT_FALSE(ct->GetResolution(h, v));
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
    GADict info;
    fDoc.GetOrCreateInfo(info);
    // The two entries carry different figures, so reading 305 proves that a CT layer uses its own
    // key. The single figure serves both directions, and it is stored as text that has to be
    // parsed.
    info.Put(GName("CT Resolution"), Str("305"));
    info.Put(GName("LW Resolution"), Str("1200"));
    EXPECT_TRUE(ct->GetResolution(h, v));
    EXPECT_EQ(h, 305);
    EXPECT_EQ(v, 305);
    // An LW layer of kind 2 has none, whatever the information holds.
    omtest::Concrete<GOPageContent> page;
    page.Append(Layer("Scitex_CT", 0));
    GOColorRetouchLayer* lw = Layer("Scitex_LW", 1);
    page.Append(lw);
    page.Append(Layer("Scitex_LW", 2));
    // This failure is told apart from the one above by its results: -1 where the layer kind has no
    // resolution, 0 where none was found.
    EXPECT_FALSE(lw->GetResolution(h, v));
    EXPECT_EQ(h, -1);
    EXPECT_EQ(v, -1);
    // This layer was never appended to a page, so the test frees it.
    delete ct;

    // Without an image: no dimensions, no depth, gray.
    GOColorRetouchLayer empty(0, fDoc);
    // Nonzero starting values show that the call really writes zeros when there is no image.
    int32_t width = 1, height = 1;
    empty.GetDimensions(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(empty.GetBitsPerChannel(), 0);
    EXPECT_EQ(empty.GetColorType(), 0x208);
    EXPECT_EQ(empty.FindFirstImage(), nullptr);
}

TEST_F(GOColorRetouchLayerTest, InkCountsOfProcessAndSpotColoursOfFillsAndImageMasks) {
    GOColorSpaceResource* cmyk = GOObjectFactory::GetInstance()->GetDeviceCMYKSpace();
    GOColorSpaceResource* gold = Spot({"Gold"});
    GOColorSpaceResource* goldSilver = Spot({"Gold", "Silver"});
    // Confirms the spaces are of the intended types first, as the counts below would otherwise not
    // exercise the spot colour paths.
    ASSERT_EQ(gold->GetColorSpaceType(), GOColorSpaceResource::kSeparation);
    ASSERT_EQ(goldSilver->GetColorSpaceType(), GOColorSpaceResource::kDeviceN);
    // Wraps one tint per colorant, in the order in which the space names them.
    auto tints = [](std::initializer_list<double> values) {
        GTable<double> t;
        for (double v : values) t.Append(v);
        return new GOColorNValue(t);
    };
    struct Child {
        bool mask;  // an image mask, else a filled path
        GOColorSpec color;
    };
    struct Case {
        const char* name;
        std::vector<Child> children;
        int32_t cmykMixes, spotLayers, spotMixes;
    };
    // Spot layers count distinct colorants, and spot mixes count distinct pairs of colorant and
    // tint. In the DeviceN case Gold occurs at 1.0 and 0.2 and Silver twice at 0.3, which gives
    // two layers and three mixes. CMYK mixes count distinct colours, so repeating 0 1 1 0 adds
    // nothing.
    const std::vector<Case> cases = {
        {"two CMYK mixes, one of them twice",
         {{false, GOColorSpec(cmyk, new GOCMYKValue(0, 1, 1, 0))},
          {false, GOColorSpec(cmyk, new GOCMYKValue(0, 1, 1, 0))},
          {false, GOColorSpec(cmyk, new GOCMYKValue(1, 0, 0, 0))}},
         2, 0, 0},
        {"one CMYK mix twice, Gold at two tints",
         {{false, GOColorSpec(cmyk, new GOCMYKValue(0, 1, 1, 0))},
          {false, GOColorSpec(cmyk, new GOCMYKValue(0, 1, 1, 0))},
          {false, GOColorSpec(gold, new GOTintValue(0.5))},
          {false, GOColorSpec(gold, new GOTintValue(1.0))}},
         1, 1, 2},
        {"masks paint with their colour",
         {{false, GOColorSpec(gold, new GOTintValue(0.5))},
          {true, GOColorSpec(gold, new GOTintValue(0.5))},
          {true, GOColorSpec(gold, new GOTintValue(0.25))},
          {true, GOColorSpec(cmyk, new GOCMYKValue(0, 0, 0, 1))}},
         1, 1, 2},
        {"DeviceN colorants count one by one",
         {{false, GOColorSpec(gold, new GOTintValue(1.0))},
          {false, GOColorSpec(goldSilver, tints({1.0, 0.3}))},
          {true, GOColorSpec(goldSilver, tints({0.2, 0.3}))}},
         0, 2, 3},
        {"RGB fills and masks without a colour count nothing",
         {{false, GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace())}, {true, GOColorSpec()}},
         0, 0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GOColorRetouchLayer> layer(Layer("Scitex_LW", 0));
        for (const Child& child : c.children) {
            if (child.mask) {
                // A child without a colour space stands for a mask that is never given a colour,
                // hence the null.
                layer->GetContent()->Append(Mask(child.color.HasColorSpace() ? &child.color : nullptr));
                continue;
            }
            GOPath* path = new GOPath();
            path->SetFillColor(child.color);
            layer->GetContent()->Append(path);
        }
        // No count can be -1, so a result that is left unwritten shows up.
        int32_t mixes = -1, spots = -1, spotMixes = -1;
        layer->CountColors(mixes, spots, spotMixes);
        EXPECT_EQ(mixes, c.cmykMixes) << c.name;
        EXPECT_EQ(spots, c.spotLayers) << c.name;
        EXPECT_EQ(spotMixes, c.spotMixes) << c.name;
    }
}

TEST_F(GOColorRetouchLayerTest, ImageAnswersComeFromTheFirstImage) {
    GOColorSpaceResource* rgb = GOObjectFactory::GetInstance()->GetDeviceRGBSpace();
    GOColorSpaceResource* gray = GOObjectFactory::GetInstance()->GetDeviceGraySpace();
    std::unique_ptr<GOColorRetouchLayer> layer(Layer("Scitex_CT", 0));
    // The leading path makes the search pass over a child that is not an image.
    layer->GetContent()->Append(new GOPath());
    // 4 samples across 0.96 pt: 300 per inch; 3 samples across 1.44 pt: 150 per inch.
    GOImage* first = Image(4, 3, rgb, GMatrixBase<double>(0.96, 0, 0, 1.44, 10, 10));
    layer->GetContent()->Append(first);
    // Differs from the first image in size, colour space and density (2 samples across 72 pt is 2
    // per inch), so an answer taken from it would be noticed.
    layer->GetContent()->Append(Image(2, 2, gray, GMatrixBase<double>(72, 0, 0, 72, 0, 0)));
    EXPECT_EQ(layer->FindFirstImage(), static_cast<GOElement*>(first));
    int32_t width = 0, height = 0;
    layer->GetDimensions(width, height);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(layer->GetBitsPerChannel(), 8);
    EXPECT_EQ(layer->GetColorType(), GOColorSpaceResource::kDeviceRGB);
    int32_t h = 0, v = 0;
    EXPECT_TRUE(layer->GetResolution(h, v));
    EXPECT_EQ(h, 300);
    EXPECT_EQ(v, 150);
    // The document's own figure comes first.
    GADict info;
    fDoc.GetOrCreateInfo(info);
    info.Put(GName("CT Resolution"), Str("305"));
    EXPECT_TRUE(layer->GetResolution(h, v));
    EXPECT_EQ(h, 305);
    EXPECT_EQ(v, 305);
    // An image squeezed to nothing along an edge measures no resolution there.
    first->SetMatrix(GMatrixBase<double>(1e-300, 0, 0, 0, 0, 0));
    // The document's figure has to go first, or it would hide the measured one. Four samples
    // across 1e-300 pt exceed any 32-bit number, and the other edge has length zero; both come out
    // as 0 while the call still succeeds.
    info.Remove(GName("CT Resolution"));
    EXPECT_TRUE(layer->GetResolution(h, v));
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
}

TEST_F(GOColorRetouchLayerTest, AVisitorThatDoesNotWantLayersSeesNothing) {
    GOColorRetouchLayer* layer = Layer("Scitex_CT", 0);
    layer->GetContent()->Append(new GOPath());
    // The default strategy does not list the layer kind, so even the opening and closing visits
    // are left out.
    CRLTestVisitor none;
    layer->Accept(none);
    EXPECT_TRUE(none.log.empty());
    CRLTestVisitor wanting;
    // Listing the layer kind alone gives the bracketing visits but does not open the content.
    wanting.strategy.AddTypes(GOTypeSet(GOColorRetouchLayer::kKind));
    layer->Accept(wanting);
    ASSERT_FALSE(wanting.log.empty());
    EXPECT_EQ(wanting.log.front(), "BeginMarkedContainer");
    EXPECT_EQ(wanting.log.back(), "EndMarkedContainer");
    auto has = [](const std::vector<std::string>& log, const char* name) {
        for (const std::string& entry : log)
            if (entry == name) return true;
        return false;
    };
    EXPECT_FALSE(has(wanting.log, "BeginMarkedContainerContent"));
    CRLTestVisitor deep;
    deep.strategy.AddTypes(GOTypeSet(GOColorRetouchLayer::kKind));
    // The content has a kind of its own, and only with both kinds listed does the visit go inside.
    deep.strategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
    layer->Accept(deep);
    EXPECT_TRUE(has(deep.log, "BeginMarkedContainerContent"));
    delete layer;
}

TEST_F(GOColorRetouchLayerTest, ConversionNumbersTheLayersInOrder) {
    GOGraphicsState state;
    // Lives outside the loop because each conversion takes its index from the counter and moves it
    // on: the layers get 0, 1 and 2, and 3 is left as the next free number.
    int32_t counter = 0;
    std::vector<int32_t> indices;
    for (int i = 0; i < 3; ++i) {
        GSharedObject<GOClippingObject> sequence(
            new GOMarkedClipSequence(GOColorRetouchLayer::LayerTag(), Dict({{"Layer", Name("Scitex_LW")}}, kGAInline), false));
        GOContentObject* made =
            GOConvertMarkedSequence(static_cast<GOMarkedClipSequence&>(*sequence), state, counter, nullptr);
        // Asserted before the cast, since the conversion returns a general content object.
        ASSERT_TRUE(made->GetTypeSet().Intersects(GOTypeSet(GOColorRetouchLayer::kKind)));
        indices.push_back(static_cast<GOColorRetouchLayer*>(made)->GetLayerIndex());
        // The index has already been noted, so the converted object can be freed on each round.
        delete made;
    }
    EXPECT_EQ(indices, std::vector<int32_t>({0, 1, 2}));
    EXPECT_EQ(counter, 3);
}

}  // namespace
