// The colours of the graphics-state bundle: a colour setter copies a shared
// colour state once and leaves the other sub-states shared, a new space
// converts the colour's value, and reading never copies.
#include <gtest/gtest.h>

#include "GOColorSpec.h"
#include "GOColorState.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOGraphicsState.h"
#include "GOLineState.h"
#include "GOMatrixState.h"
#include "GOObjectFactory.h"
#include "GOTextState.h"
#include "GOTintValue.h"
#include "GOTransparencyState.h"

namespace {

class GOGraphicsStateColorTest : public gocolortest::ColorTest {
protected:
    GOColorSpaceResource* Gray() { return GOObjectFactory::GetInstance()->GetDeviceGraySpace(); }
    GOColorSpaceResource* RGB() { return GOObjectFactory::GetInstance()->GetDeviceRGBSpace(); }
};

// The value of a colour as its kind and components, for comparison.
GTable<double> GOGSColorComponents(const GOColorSpec& color) {
    GTable<double> out;
    if (color.GetValue()) color.GetValue()->AppendComponents(out);
    return out;
}

// Stroke or fill, so that one table of cases covers both.
struct GOGSColorSide {
    const char* name;
    void (GOGraphicsState::*setColor)(const GOColorSpec&);
    void (GOGraphicsState::*setSpace)(GOColorSpaceResource*);
    void (GOGraphicsState::*setValue)(GOColorValue*);
    const GOColorSpec& (GOGraphicsState::*getColor)() const;
    const GOColorSpec& (GOGraphicsState::*getOther)() const;
};

const GOGSColorSide kGOGSColorSides[] = {
    {"stroke", &GOGraphicsState::SetStrokeColor, &GOGraphicsState::SetStrokeColorSpace,
     &GOGraphicsState::SetStrokeColorValue, &GOGraphicsState::GetStrokeColor, &GOGraphicsState::GetFillColor},
    {"fill", &GOGraphicsState::SetFillColor, &GOGraphicsState::SetFillColorSpace,
     &GOGraphicsState::SetFillColorValue, &GOGraphicsState::GetFillColor, &GOGraphicsState::GetStrokeColor},
};

}  // namespace

TEST_F(GOGraphicsStateColorTest, ANewBundleStrokesAndFillsBlackInDeviceGray) {
    GOGraphicsState state;
    for (const GOColorSpec* color : {&state.GetStrokeColor(), &state.GetFillColor()}) {
        EXPECT_EQ(color->GetColorSpace(), Gray());
        ASSERT_NE(color->GetValue(), nullptr);
        EXPECT_TRUE(color->GetValue()->Equals(GOTintValue(0)));
    }
}

TEST_F(GOGraphicsStateColorTest, AColourSetOnACopyCopiesOnlyTheColourStateOnce) {
    for (const GOGSColorSide& side : kGOGSColorSides) {
        GOGraphicsState first;
        GOGraphicsState copy(first);
        GOColorState* shared = first.GetColorState();
        ASSERT_EQ(copy.GetColorState(), shared);

        // Reading copies nothing.
        (void)(copy.*side.getColor)();
        EXPECT_EQ(copy.GetColorState(), shared) << side.name;

        (copy.*side.setColor)(GOColorSpec(RGB(), new GORGBValue(1, 0.5, 0)));
        GOColorState* own = copy.GetColorState();
        EXPECT_NE(own, shared) << side.name;
        EXPECT_EQ(own->GetRefCount(), 1) << side.name;
        EXPECT_EQ(shared->GetRefCount(), 1) << side.name;
        EXPECT_EQ(copy.GetTextState(), first.GetTextState()) << side.name;
        EXPECT_EQ(copy.GetLineState(), first.GetLineState()) << side.name;
        EXPECT_EQ(copy.GetTransparencyState(), first.GetTransparencyState()) << side.name;
        EXPECT_EQ(copy.GetMatrixState(), first.GetMatrixState()) << side.name;

        // The first bundle keeps its black; the copy's other colour too.
        EXPECT_EQ((first.*side.getColor)().GetColorSpace(), Gray()) << side.name;
        EXPECT_TRUE((first.*side.getColor)().GetValue()->Equals(GOTintValue(0))) << side.name;
        EXPECT_EQ((copy.*side.getOther)().GetColorSpace(), Gray()) << side.name;
        EXPECT_EQ((copy.*side.getColor)().GetColorSpace(), RGB()) << side.name;
        EXPECT_TRUE((copy.*side.getColor)().GetValue()->Equals(GORGBValue(1, 0.5, 0))) << side.name;

        // Further setters change the private state in place.
        (copy.*side.setSpace)(Gray());
        (copy.*side.setValue)(new GOTintValue(0.25));
        EXPECT_EQ(copy.GetColorState(), own) << side.name;
        EXPECT_TRUE((copy.*side.getColor)().GetValue()->Equals(GOTintValue(0.25))) << side.name;
    }
}

TEST_F(GOGraphicsStateColorTest, ANewSpaceConvertsTheValueItHolds) {
    for (const GOGSColorSide& side : kGOGSColorSides) {
        GOGraphicsState state;
        // Components given as operands of sc/scn become the space's own kind.
        GTable<double> components;
        components.Append(0.1);
        components.Append(0.2);
        components.Append(0.3);
        (state.*side.setColor)(GOColorSpec(RGB(), new GOColorNValue(components)));
        ASSERT_NE((state.*side.getColor)().GetValue(), nullptr) << side.name;
        EXPECT_EQ((state.*side.getColor)().GetValue()->GetKind(), GOColorValue::kRGB) << side.name;
        EXPECT_EQ(GOGSColorComponents((state.*side.getColor)()).Count(), 3) << side.name;

        // An RGB value means nothing in gray: the new space drops it.
        (state.*side.setSpace)(Gray());
        EXPECT_EQ((state.*side.getColor)().GetColorSpace(), Gray()) << side.name;
        EXPECT_EQ((state.*side.getColor)().GetValue(), nullptr) << side.name;

        // A value of another kind than the space's is dropped as well.
        (state.*side.setValue)(new GORGBValue(1, 1, 1));
        EXPECT_EQ((state.*side.getColor)().GetValue(), nullptr) << side.name;
        GTable<double> one;
        one.Append(0.75);
        (state.*side.setValue)(new GOColorNValue(one));
        ASSERT_NE((state.*side.getColor)().GetValue(), nullptr) << side.name;
        EXPECT_TRUE((state.*side.getColor)().GetValue()->Equals(GOTintValue(0.75))) << side.name;
    }
}
