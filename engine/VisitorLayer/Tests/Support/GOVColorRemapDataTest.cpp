// One colour-remap rule as a record: the defaults of a new rule, copies,
// the source ranges, the link, the separation accessors and the deep copy
// of the rule's colours into another document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOPath.h"
#include "GOVColorRemapData.h"
#include "GOVColorRuleTestSupport.h"
#include "GTable.h"

namespace {

// /Sp a spot Separation, /Cy a Separation named Cyan.
const char* const kCRDResources =
    "/ColorSpace << /Sp [/Separation /Spot /DeviceCMYK 5 0 R] /Cy [/Separation /Cyan /DeviceCMYK 5 0 R] >>";
// Paints two paths, the first in DeviceCMYK, the second in the spot colour at tint 0.5; the tests
// rely on finding them at index 0 and 1 of Fills.
const char* const kCRDContent = "0.1 0.2 0.3 0.4 k 0 0 10 10 re f /Sp cs 0.5 scn 0 0 10 10 re f";
const std::vector<std::string> kCRDFunctions = {
    "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0.2 0.9 0 0] /N 1 >>"};

class GOVColorRemapDataTest : public govcolortest::ColorRuleTest {
protected:
    // The fill colours of the loaded page's paths: CMYK, then the spot.
    std::vector<GOColorSpec> Fills() {
        std::vector<GOColorSpec> out;
        govcolortest::ObjectWalk walk;
        // Called back for the paths while Walk runs; it writes to the local list by reference,
        // which is why the walk has to finish before the list is returned.
        walk.onPath = [&out](GOPath* path) { out.push_back(path->GetFillColor()); };
        Walk(walk);
        return out;
    }
};

// Returns the single component of a separation colour. A colour without a value, or with another
// number of components such as the four of CMYK, gives -1, which is no valid tint.
double CRDTint(const GOColorSpec& color) {
    GTable<double> values;
    if (color.GetValue()) color.GetValue()->AppendComponents(values);
    return values.Count() == 1 ? values[0] : -1;
}

}  // namespace

TEST(GOVColorRemapDataRecordTest, ANewRuleHasTheDefaults) {
    const GOVColorRemapData rule;
    // Compared with plain numbers, the defaults are pinned by value: renumbering a constant behind
    // one of them would fail here.
    EXPECT_EQ(rule.GetSourceKind(), 1000);
    EXPECT_EQ(rule.GetLink(), nullptr);
    EXPECT_FALSE(rule.HasSourceColor());
    EXPECT_FALSE(rule.HasTargetColor());
    EXPECT_EQ(rule.GetRangeColorType(), 3);
    // The eight bounds are four pairs with the lower one at the even index: pair 3 is read at 6
    // and 7 and gives 0 and 100.
    for (int32_t pair = 0; pair < 4; ++pair) {
        EXPECT_EQ(rule.GetRange(2 * pair), 0);
        EXPECT_EQ(rule.GetRange(2 * pair + 1), 100);
    }
    EXPECT_EQ(rule.GetSpecialRange(), 3001);
    EXPECT_EQ(rule.GetSourceColorSpace(), 2);
    EXPECT_TRUE(rule.GetIncludeNone());
    EXPECT_TRUE(rule.GetIncludeAll());
    EXPECT_TRUE(rule.GetIncludeProcess());
    EXPECT_EQ(rule.GetTargetKind(), 2000);
    EXPECT_EQ(rule.GetTargetChannel(), 1);
    EXPECT_EQ(rule.GetTargetColorSpace(), 3);
    EXPECT_EQ(rule.GetOverprintAction(), 1);
    EXPECT_TRUE(rule.GetSpecialRangeIncludesICC());
    EXPECT_EQ(rule.SourceSeparation(), nullptr);
    EXPECT_EQ(rule.TargetSeparation(), nullptr);
}

TEST(GOVColorRemapDataRecordTest, RangesAndLinkAreSetAndCopied) {
    GOVColorRemapData rule;
    // All eight values differ, so that a bound copied to the wrong place is noticed.
    const double bounds[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    rule.SetSourceRanges(1, bounds);
    // Just an address to recognise: the test compares the link and does not read through it.
    int owner = 0;
    rule.SetLink(&owner);
    rule.SetSourceKind(GOVColorRemapData::kSourceColorRange);
    const GOVColorRemapData copy(rule);
    EXPECT_EQ(copy.GetRangeColorType(), 1);
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(copy.GetRange(k), bounds[k]) << k;
    EXPECT_EQ(copy.GetLink(), &owner);
    EXPECT_EQ(copy.Describe(), rule.Describe());
    // The link is the caller's: a stored rule neither keeps nor restores it.
    EXPECT_EQ(copy.Describe().find("link"), std::string::npos);
}

TEST_F(GOVColorRemapDataTest, SeparationsAreSetAtFullTintAndCleared) {
    Load(kCRDResources, kCRDContent, kCRDFunctions);
    const std::vector<GOColorSpec> fills = Fills();
    // Stops here if a path is missing, because the code below indexes both fills.
    ASSERT_EQ(fills.size(), 2u);
    GOColorSpaceResource* spot = fills[1].GetColorSpace();
    ASSERT_EQ(spot->GetColorSpaceType(), GOColorSpaceResource::kSeparation);

    GOVColorRemapData rule;
    rule.SetSourceColor(fills[0]);
    EXPECT_TRUE(rule.HasSourceColor());
    EXPECT_EQ(rule.SourceSeparation(), nullptr) << "a DeviceCMYK source has no separation";
    rule.SetSourceColor(fills[1]);
    EXPECT_EQ(rule.SourceSeparation(), spot);

    // Only a space is passed in, and the rule makes a colour in it at tint 1. The source, set
    // before from the page at 0.5, goes to 1 through the same kind of call.
    rule.SetTargetSeparation(spot);
    ASSERT_TRUE(rule.HasTargetColor());
    EXPECT_EQ(rule.TargetSeparation(), spot);
    EXPECT_DOUBLE_EQ(CRDTint(rule.GetTargetColor()), 1.0);
    rule.SetSourceSeparation(spot);
    EXPECT_DOUBLE_EQ(CRDTint(rule.GetSourceColor()), 1.0) << "the tint 0.5 of the page's colour is replaced";

    // A copy shares the space and has a value of its own.
    const GOVColorRemapData copy(rule);
    EXPECT_EQ(copy.TargetSeparation(), spot);
    // Compares pointers, not tints: the copy must have a value object of its own, although both
    // stand at tint 1.
    EXPECT_NE(copy.GetTargetColor().GetValue(), rule.GetTargetColor().GetValue());

    // Null clears the colour instead of storing an empty separation; the copy made before is not
    // affected.
    rule.SetTargetSeparation(nullptr);
    EXPECT_FALSE(rule.HasTargetColor());
    EXPECT_EQ(rule.TargetSeparation(), nullptr);
    EXPECT_TRUE(copy.HasTargetColor());
    rule.SetSourceSeparation(nullptr);
    EXPECT_FALSE(rule.HasSourceColor());
}

TEST_F(GOVColorRemapDataTest, ColoursAreCopiedIntoAnotherDocument) {
    Load(kCRDResources, kCRDContent, kCRDFunctions);
    const std::vector<GOColorSpec> fills = Fills();
    ASSERT_EQ(fills.size(), 2u);
    // Takes the first document out of the fixture before the second is loaded. The fills still
    // refer to its colour spaces, so it has to stay alive for the rest of the test.
    std::unique_ptr<GODocument> source = std::move(fDoc);
    GODocument& target = Load("", "0 g 0 0 10 10 re f");
    // Tells whether a space belongs to the target by comparing the underlying document objects; a
    // null space answers false.
    const auto inTarget = [&target](GOColorSpaceResource* space) {
        return space && space->GetObject().GetDoc().GetObjectImp() == target.GetGADoc().GetObjectImp();
    };

    // Without colours nothing changes.
    GOVColorRemapData empty;
    empty.SetTargetKind(GOVColorRemapData::kTargetColorSpace);
    // The description serves as a snapshot, so one comparison covers all that it lists.
    const std::string before = empty.Describe();
    empty.DeepCopyColorsInto(target.GetGADoc());
    EXPECT_EQ(empty.Describe(), before);
    EXPECT_FALSE(empty.HasSourceColor());
    EXPECT_FALSE(empty.HasTargetColor());

    GOVColorRemapData rule;
    rule.SetSourceColor(fills[1]);
    rule.SetTargetSeparation(fills[1].GetColorSpace());
    const std::string described = rule.Describe();
    // Makes sure that the colours start outside the target; otherwise the checks after the copy
    // would prove nothing.
    ASSERT_FALSE(inTarget(rule.SourceSeparation()));
    rule.DeepCopyColorsInto(target.GetGADoc());
    EXPECT_TRUE(inTarget(rule.SourceSeparation()));
    EXPECT_TRUE(inTarget(rule.TargetSeparation()));
    // The source keeps the page's tint 0.5, and the unchanged description shows that the copy
    // alters where the colours live, not what the rule says.
    EXPECT_DOUBLE_EQ(CRDTint(rule.GetSourceColor()), 0.5);
    EXPECT_EQ(rule.Describe(), described);
    // The source document's colour is its own still.
    EXPECT_FALSE(inTarget(fills[1].GetColorSpace()));
}
