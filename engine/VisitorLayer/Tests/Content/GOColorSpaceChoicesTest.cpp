// Sets of colour-space kinds: which spaces each kind takes, the report texts
// of a set, the complement, the ten boolean parameters and the stored form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GBuffer.h"
#include "GOColorSpaceChoices.h"
#include "GOColorSpaceResource.h"
#include "GOPath.h"
#include "GOVColorRuleTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"

namespace {

// Keeps order and duplicates and checks nothing, so the tests can also pass unsorted sets,
// repeated kinds and unknown codes.
GTable<int32_t> CSCKinds(const std::vector<int32_t>& kinds) {
    GTable<int32_t> out;
    for (int32_t kind : kinds) out.Append(kind);
    return out;
}

// The way back into a vector, which gtest can compare and print. Order is kept here too, so the
// comparisons below are about sequences and not just membership.
std::vector<int32_t> CSCCodes(const GTable<int32_t>& table) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(table[i]);
    return out;
}

// Each space fills one square; the ICC-based ones name their alternates,
// and /Bad has neither an alternate nor a profile nor a usable N.
const char* const kCSCResources =
    "/ColorSpace << /IG [/ICCBased 5 0 R] /IR [/ICCBased 6 0 R] /IC [/ICCBased 7 0 R] /IL [/ICCBased 8 0 R] "
    "/CG [/CalGray << /WhitePoint [0.9505 1 1.089] >>] /CR [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] "
    "/L [/Lab << /WhitePoint [0.9505 1 1.089] >>] /Sp [/Separation /Spot /DeviceGray 9 0 R] "
    "/Bad [/ICCBased 10 0 R] >>";

// Numbered from 5 on, in the order that the resources refer to them. The streams are not readable
// as profiles, so the kind has to come from /Alternate: the second and the fourth both have N 3,
// and just the alternate tells RGB from Lab. The last has two components and no alternate, so it
// belongs to no kind.
const std::vector<std::string> kCSCObjects = {
    govfixture::Stream("/N 1 /Alternate /DeviceGray", "not a profile"),
    govfixture::Stream("/N 3 /Alternate /DeviceRGB", "not a profile"),
    govfixture::Stream("/N 4 /Alternate /DeviceCMYK", "not a profile"),
    govfixture::Stream("/N 3 /Alternate [/Lab << /WhitePoint [0.9505 1 1.089] >>]", "not a profile"),
    "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>",
    govfixture::Stream("/N 2", "not a profile"),
};

// One row for each square painted, in painting order. A space belongs to one kind at most: an
// ICC-based gray is kind 3 and not also kind 1, and plain Lab is 9 while ICC-based Lab is 6. A
// Separation space belongs to none, even over DeviceGray.
const struct {
    const char* fill;
    std::vector<int32_t> kinds;  // the single-kind sets that take the space
} kCSCSpaces[] = {
    {"0 0 0 1 k", {0}},        {"0.5 g", {1}},           {"1 0 0 rg", {2}},
    {"/IG cs 0.5 scn", {3}},   {"/IR cs 1 0 0 scn", {4}}, {"/IC cs 0 0 0 1 scn", {5}},
    {"/IL cs 50 0 0 scn", {6}}, {"/CG cs 0.5 scn", {7}},   {"/CR cs 1 0 0 scn", {8}},
    {"/L cs 50 0 0 scn", {9}},  {"/Sp cs 1 scn", {}},      {"/Bad cs 0 0 scn", {}},
};

class GOColorSpaceChoicesTest : public govcolortest::ColorRuleTest {};

}  // namespace

TEST_F(GOColorSpaceChoicesTest, EachKindTakesItsOwnSpaces) {
    std::string content;
    for (const auto& space : kCSCSpaces) content += space.fill + std::string(" 0 0 10 10 re f\n");
    Load(kCSCResources, content, kCSCObjects);
    std::vector<GOColorSpaceResource*> spaces;
    govcolortest::ObjectWalk walk;
    // Collects the fill spaces in painting order, so that position i here is row i of kCSCSpaces.
    walk.onPath = [&spaces](GOPath* path) { spaces.push_back(path->GetFillColor().GetColorSpace()); };
    Walk(walk);
    // Fatal, because a path that was missed would shift the later spaces against their rows.
    ASSERT_EQ(spaces.size(), std::size(kCSCSpaces));
    for (size_t i = 0; i < spaces.size(); ++i) {
        std::vector<int32_t> taken;
        // Tries sets of one kind in turn, so a space that is taken by a second kind as well shows
        // up as an extra code.
        for (int32_t kind = 0; kind < GOColorSpaceChoices::kCodeCount; ++kind)
            if (GOColorSpaceChoices::Matches(CSCKinds({kind}), spaces[i])) taken.push_back(kind);
        EXPECT_EQ(taken, kCSCSpaces[i].kinds) << kCSCSpaces[i].fill;
        // A set with every kind takes every space that one kind takes.
        EXPECT_EQ(GOColorSpaceChoices::Matches(CSCKinds({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), spaces[i]),
                  !kCSCSpaces[i].kinds.empty())
            << kCSCSpaces[i].fill;
    }
    // No space at all matches nothing, and null is accepted as an argument.
    EXPECT_FALSE(GOColorSpaceChoices::Matches(CSCKinds({0, 1, 2}), nullptr));
}

// The order of the texts does not depend on the order of the set: {6, 3} gives the text of 3
// first. When 3, 4, 5 and 6 are all present, one text, 4310894, stands for the four and comes
// last; with one of them missing, as in {3, 4, 5}, each is named separately. The order is not
// numeric either, as 4310900 stands before 4310899.
TEST_F(GOColorSpaceChoicesTest, SetsAreDescribedInReportOrder) {
    const struct {
        std::vector<int32_t> kinds;
        std::vector<int32_t> texts;
    } cases[] = {
        {{6, 5, 4, 3}, {4310894}},
        {{3, 4, 5}, {4310895, 4310896, 4310897}},
        {{6, 3}, {4310895, 4310898}},
        {{9, 8, 7, 2, 1, 0}, {4310891, 4310892, 4310893, 4310900, 4310899, 4310901}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {4310891, 4310892, 4310893, 4310900, 4310899, 4310901, 4310894}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        GTable<int32_t> texts;
        GOColorSpaceChoices::MessageIds(CSCKinds(c.kinds), texts);
        EXPECT_EQ(CSCCodes(texts), c.texts) << c.kinds.size();
    }
    GString text;
    GStringTable::GetString(4310894, text);
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "ICC tagged");
    const char* const names[] = {"Device CMYK",     "Device gray",     "Device RGB",     "ICC tagged gray",
                                 "ICC tagged RGB",  "ICC tagged CMYK", "ICC tagged Lab", "Calibrated gray",
                                 "Calibrated RGB",  "Lab"};
    // A set of one kind must give one text, and that text is the name at the kind's own index.
    for (int32_t kind = 0; kind < 10; ++kind) {
        GTable<int32_t> ids;
        GOColorSpaceChoices::MessageIds(CSCKinds({kind}), ids);
        ASSERT_EQ(ids.Count(), 1);
        GString name;
        GStringTable::GetString(ids[0], name);
        EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), names[kind]) << kind;
    }
}

// The result follows a fixed order, 0 1 2 7 8 9 and then the ICC-based 3 4 5 6. Without Lab both
// Lab kinds, 9 and 6, are left out, so excluding the other eight leaves nothing. In {9, 9, 42} the
// repeated 9 counts once and the unknown 42 has no effect.
TEST_F(GOColorSpaceChoicesTest, TheComplementKeepsItsOrderAndLab) {
    const struct {
        std::vector<int32_t> excluded;
        bool withLab;
        std::vector<int32_t> out;
    } cases[] = {
        {{}, true, {0, 1, 2, 7, 8, 9, 3, 4, 5, 6}},
        {{}, false, {0, 1, 2, 7, 8, 3, 4, 5}},
        {{1, 6}, true, {0, 2, 7, 8, 9, 3, 4, 5}},
        {{0, 1, 2, 3, 4, 5, 7, 8}, false, {}},
        {{9, 9, 42}, true, {0, 1, 2, 7, 8, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        GTable<int32_t> out;
        out.Append(99);  // what the set held before is gone
        GOColorSpaceChoices::Complement(CSCKinds(c.excluded), out, c.withLab);
        EXPECT_EQ(CSCCodes(out), c.out) << c.excluded.size() << " " << c.withLab;
    }
}

TEST_F(GOColorSpaceChoicesTest, ParametersAndTheStoredFormCarryTheSet) {
    // Selects no objects; the visitor serves here as a holder of parameters.
    govfixture::PickSelect visitor([](GOObject*) { return false; });
    GOColorSpaceChoices::Publish(visitor, CSCKinds({5, 0}));
    const char* const keys[] = {"DeviceCMYK",    "DeviceGray",    "DeviceRGB",      "ICCTaggedGray", "ICCTaggedRGB",
                                "ICCTaggedCMYK", "ICCTaggedLab",  "CalibratedGray", "CalibratedRGB", "LabSpace"};
    for (int32_t kind = 0; kind < 10; ++kind) {
        EXPECT_STREQ(GOColorSpaceChoices::KeyOf(kind), keys[kind]);
        // A parameter must exist for the kinds outside the set too, with the value false, and not
        // just for 0 and 5.
        const GValue* value = visitor.FindParameter(GBuffer(keys[kind]));
        ASSERT_NE(value, nullptr) << keys[kind];
        ASSERT_EQ(value->GetType(), GValueTypeOf<bool>::kType);
        bool on = false;
        value->GetValue(on);
        EXPECT_EQ(on, kind == 0 || kind == 5) << keys[kind];
    }
    // The codes end at 9, so 10 is the first one without a key.
    EXPECT_EQ(GOColorSpaceChoices::KeyOf(10), nullptr);
    GTable<int32_t> read;
    // A leftover entry, which shows that Fetch replaces the table's content instead of adding to
    // it.
    read.Append(7);
    GOColorSpaceChoices::Fetch(visitor, read);
    // Published as {5, 0} but fetched as {0, 5}: ten booleans cannot carry an order, so the set
    // comes back in ascending codes.
    EXPECT_EQ(CSCCodes(read), (std::vector<int32_t>{0, 5}));

    // Refreshing changes the values in place; a non-bool value leaves its
    // kind out.
    GOColorSpaceChoices::Republish(visitor, CSCKinds({9, 3, 1}));
    // Kinds 9 and 1 were just switched on. Overwriting them with an integer 1 and a real 1.0 must
    // not count as true, which leaves kind 3.
    visitor.SetParameter(GBuffer("LabSpace"), GValue(int32_t(1)));
    visitor.SetParameter(GBuffer("DeviceGray"), GValue(1.0));
    GOColorSpaceChoices::Fetch(visitor, read);
    EXPECT_EQ(CSCCodes(read), std::vector<int32_t>{3});

    Load("", "0 g 0 0 10 10 re f");
    GOValueDict stored = Fresh();
    // Unlike the parameters, the stored form keeps the order, so {5, 0, 9} is read back as
    // written.
    GOColorSpaceChoices::Write(stored, 2, CSCKinds({5, 0, 9}));
    GTable<int32_t> back = CSCKinds({1});
    GOColorSpaceChoices::Read(stored, 2, back);
    EXPECT_EQ(CSCCodes(back), (std::vector<int32_t>{5, 0, 9}));
    // Nothing was written under 3, so reading it empties the table, which still held the set read
    // under 2.
    GOColorSpaceChoices::Read(stored, 3, back);
    EXPECT_TRUE(back.IsEmpty());
}
