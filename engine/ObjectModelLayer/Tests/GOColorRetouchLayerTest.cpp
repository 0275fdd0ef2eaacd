// Colour retouch layers: kinds and subtypes by place, version, resolution
// from the document information, first image, ink counts, visits, and the
// numbering of layer sections in conversion order.
#include "GOColorRetouchLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "GOCMYKValue.h"
#include "GName.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOGraphicsState.h"
#include "GOMarkedClipSequence.h"
#include "GOObjectFactory.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "ObjectModelTestSupport.h"

namespace {

// Adds a strategy of its own to the tracing visitor. It starts without added types, so each test
// states which kinds it wants before calling Accept.
class CRLTestVisitor : public omtest::TraceVisitor {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GOProcessingStrategyDefault strategy;
};

class GOColorRetouchLayerTest : public gocolortest::ColorTest {
protected:
    // Makes a layer with the given name and version 3. The test owns the result until it is
    // appended to a page; layers that are never appended are deleted by the test itself.
    GOColorRetouchLayer* Layer(const char* name, int32_t index) {
        return new GOColorRetouchLayer(Dict({{"Layer", Name(name)}, {"Version", Num(3)}}, kGAInline), index, fDoc);
    }
};

TEST_F(GOColorRetouchLayerTest, KindsFollowTheLayerNameAndItsPlace) {
    struct Case {
        const char* name;
        std::vector<const char*> layers;  // nullptr: another object
        std::vector<int32_t> kinds;
    };
    // The name alone does not settle the kind. An LW at index 1 is expected to be kind 2 on a page
    // of three objects, 3 on a page of two and 4 on a page of four.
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
                // A plain path fills a place on the page without using up a layer index, since
                // index advances only for named layers.
                page.Append(new GOPath());
                continue;
            }
            GOColorRetouchLayer* layer = Layer(name, index++);
            layers.push_back(layer);
            page.Append(layer);
        }
        // Guards the loop below, which indexes both lists by the same i. The kinds are read only
        // now, after the page is complete, because they depend on how many objects it holds.
        ASSERT_EQ(layers.size(), c.kinds.size()) << c.name;
        for (size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(layers[i]->GetLayerKind(), c.kinds[i]) << c.name << " " << i;
    }
    GOColorRetouchLayer bare(0, fDoc);
    EXPECT_EQ(bare.GetLayerKind(), 0);
    EXPECT_EQ(bare.GetVersion(), 0);
    GOColorRetouchLayer* versioned = Layer("Scitex_CT", 0);
    EXPECT_EQ(versioned->GetVersion(), 3);
    EXPECT_EQ(std::string(versioned->GetTag().CString()), "SCTX_TagLayer");
    delete versioned;
}

TEST_F(GOColorRetouchLayerTest, ResolutionFromTheDocumentInformation) {
    GOColorRetouchLayer* ct = Layer("Scitex_CT", 0);
    // Starting at 7 shows that a failed call still writes both values: they must come back as 0.
    int32_t h = 7, v = 7;
    EXPECT_FALSE(ct->GetResolution(h, v));
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
    GADict info;
    fDoc.GetOrCreateInfo(info);
    info.Put(GName("CT Resolution"), Str("305"));
    info.Put(GName("LW Resolution"), Str("1200"));
    // The entries are strings, and "305" has to come back as the number 305 for both directions.
    EXPECT_TRUE(ct->GetResolution(h, v));
    EXPECT_EQ(h, 305);
    EXPECT_EQ(v, 305);
    // An LW layer of kind 2 has none, whatever the information holds.
    omtest::Concrete<GOPageContent> page;
    // Three objects with the LW at index 1 give kind 2, as in the first case of the kinds test.
    // The information dictionary still holds "1200" for LW, yet the call must fail and set both
    // values to -1, unlike the 0 above.
    page.Append(Layer("Scitex_CT", 0));
    GOColorRetouchLayer* lw = Layer("Scitex_LW", 1);
    page.Append(lw);
    page.Append(Layer("Scitex_LW", 2));
    EXPECT_FALSE(lw->GetResolution(h, v));
    EXPECT_EQ(h, -1);
    EXPECT_EQ(v, -1);
    delete ct;

    // Without an image: no dimensions, no depth, gray.
    GOColorRetouchLayer empty(0, fDoc);
    int32_t width = 1, height = 1;
    empty.GetDimensions(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(empty.GetBitsPerChannel(), 0);
    EXPECT_EQ(empty.GetColorType(), 0x208);
    EXPECT_EQ(empty.FindFirstImage(), nullptr);
}

TEST_F(GOColorRetouchLayerTest, InkCountsOfTheFills) {
    GOColorRetouchLayer* layer = Layer("Scitex_LW", 0);
    GOColorSpaceResource* cmyk = GOObjectFactory::GetInstance()->GetDeviceCMYKSpace();
    // Both paths get equal CMYK values in separate value objects. With the differing third path,
    // two distinct mixes are in the content.
    for (int i = 0; i < 2; ++i) {
        GOPath* path = new GOPath();
        path->SetFillColor(GOColorSpec(cmyk, new GOCMYKValue(0, 1, 1, 0)));
        path->SetFillRule(2);
        layer->GetContent()->Append(path);
    }
    GOPath* other = new GOPath();
    other->SetFillColor(GOColorSpec(cmyk, new GOCMYKValue(1, 0, 0, 0)));
    layer->GetContent()->Append(other);
    // Starting at -1 makes the expected zeros meaningful: CountColors must have written them.
    int32_t mixes = -1, spots = -1, spotMixes = -1;
    layer->CountColors(mixes, spots, spotMixes);
    EXPECT_EQ(mixes, 2);
    EXPECT_EQ(spots, 0);
    EXPECT_EQ(spotMixes, 0);
    delete layer;
}

TEST_F(GOColorRetouchLayerTest, AVisitorThatDoesNotWantLayersSeesNothing) {
    GOColorRetouchLayer* layer = Layer("Scitex_CT", 0);
    layer->GetContent()->Append(new GOPath());
    // With no type added, not even the container's opening and closing visits may be logged. The
    // tests below use new visitors because both log and strategy keep what they were given.
    CRLTestVisitor none;
    layer->Accept(none);
    EXPECT_TRUE(none.log.empty());
    CRLTestVisitor wanting;
    wanting.strategy.AddTypes(GOTypeSet(GOColorRetouchLayer::kKind));
    layer->Accept(wanting);
    ASSERT_FALSE(wanting.log.empty());
    // Front and back are checked after the assertion that the log is not empty, since reading
    // either from an empty vector is undefined.
    EXPECT_EQ(wanting.log.front(), "BeginMarkedContainer");
    EXPECT_EQ(wanting.log.back(), "EndMarkedContainer");
    auto has = [](const std::vector<std::string>& log, const char* name) {
        for (const std::string& entry : log)
            if (entry == name) return true;
        return false;
    };
    // Wanting the layer does not bring in its content: that is a kind of its own, which the next
    // visitor adds to its strategy to get the visit.
    EXPECT_FALSE(has(wanting.log, "BeginMarkedContainerContent"));
    CRLTestVisitor deep;
    deep.strategy.AddTypes(GOTypeSet(GOColorRetouchLayer::kKind));
    deep.strategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
    layer->Accept(deep);
    EXPECT_TRUE(has(deep.log, "BeginMarkedContainerContent"));
    delete layer;
}

TEST_F(GOColorRetouchLayerTest, ConversionNumbersTheLayersInOrder) {
    GOGraphicsState state;
    // Lives outside the loop because the numbering runs across conversions: each one takes the
    // current value as the layer's index and leaves it one higher, so three rounds give 0, 1, 2
    // and end at 3.
    int32_t counter = 0;
    std::vector<int32_t> indices;
    for (int i = 0; i < 3; ++i) {
        GSharedObject<GOClippingObject> sequence(
            new GOMarkedClipSequence(GOColorRetouchLayer::LayerTag(), Dict({{"Layer", Name("Scitex_LW")}}, kGAInline), false));
        GOContentObject* made =
            GOConvertMarkedSequence(static_cast<GOMarkedClipSequence&>(*sequence), state, counter, nullptr);
        // Must precede the cast below, which is unchecked and valid only if the conversion really
        // made a retouch layer.
        ASSERT_TRUE(made->GetTypeSet().Intersects(GOTypeSet(GOColorRetouchLayer::kKind)));
        indices.push_back(static_cast<GOColorRetouchLayer*>(made)->GetLayerIndex());
        // The converted object belongs to the test, and its index has been copied out before it
        // goes.
        delete made;
    }
    EXPECT_EQ(indices, std::vector<int32_t>({0, 1, 2}));
    EXPECT_EQ(counter, 3);
}

}  // namespace
