/*
 * Tests how a colour is matched against a set of entries and how a replacement is picked from that
 * set. An entry holds four CMYK inks, plus a name when it is a spot colour, and a tint is one
 * common factor applied to those inks. The first tests cover the fitting of a tint and the
 * matching of process and spot colours, the middle ones Lab conversion and the ranking of
 * candidates. The last test joins these in the search for the nearest colour. The fixture starts
 * the colour engine before each test and stops it afterwards, since the Lab values depend on it.
 */
#include "GOColorSet.h"

#include <gtest/gtest.h>

#include <string>

#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GOCMYKValue.h"
#include "GOColorSpaceResource.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOTintValue.h"

namespace {

using gocolortest::ColorTest;

// Gives an empty table for a colour without a value, so callers assert Count() before they index
// the result.
GTable<double> GOCSTComponents(const GOColorSpec& color) {
    GTable<double> out;
    if (color.GetValue()) color.GetValue()->AppendComponents(out);
    return out;
}

class GOColorSetTest : public ColorTest {
protected:
    // The base fixture comes up first and goes down last, with the engine running in between.
    // Levels live in a shared instance, so they are reset here before one is pushed and again in
    // TearDown, which keeps a test from inheriting the level of the one before.
    void SetUp() override {
        ColorTest::SetUp();
        // The device formulas of the colour engine, without colour management.
        GCColorManagement::Start();
        GCColorManipulation::Instance().ResetLevels();
        GCColorManipulation::Instance().PushLevel();
        GCConverterFactory::Install(1);
    }
    void TearDown() override {
        GCColorManipulation::Instance().ResetLevels();
        GCColorManagement::Stop();
        ColorTest::TearDown();
    }

    // The inks stay readable as CMYK; setting the name is what makes the entry a spot entry
    // instead of a process entry.
    GOColorSetEntry Spot(const char* name, double c, double m, double y, double k) {
        GOColorSetEntry entry(c, m, y, k);
        entry.SetSpotName(GBuffer(name));
        return entry;
    }
    // [/Separation /name /alternate {type 2 function from 0 to the inks}].
    GOColorSpaceResource* Separation(const char* name, const char* alternate, std::initializer_list<double> inks) {
        // C0 needs as many numbers as C1, one for each component of the alternate space, so the
        // zeros are counted from the inks. With N = 1 the function is linear: tint 0.5 of the inks
        // 0, 0.2, 0.9, 0.1 gives 0, 0.1, 0.45, 0.05.
        GAArray zeros(fDoc, kGADirect);
        for (size_t i = 0; i < inks.size(); ++i) zeros.Append(Num(0));
        GAArray array = Arr({Name("Separation"), Name(name), Name(alternate),
                             Dict({{"FunctionType", Num(2)},
                                   {"Domain", Numbers({0, 1})},
                                   {"C0", zeros},
                                   {"C1", Numbers(inks)},
                                   {"N", Num(1)}})},
                            kGAIndirect);
        return GOObjectFactory::GetInstance()->CreateColorSpace(array, false);
    }

};

// Every ink must give the same factor: 0.2/0.4, 0.1/0.2 and 0.4/0.8 are all 0.5, while 0.5 0.5 0 0
// cannot come from pure cyan. An entry without ink fits nothing, not even a colour without ink,
// yet that colour fits a real entry with factor 0. On failure the factor is set to 1, which the
// start value of -1 makes visible.
TEST_F(GOColorSetTest, ATintFitsWithOneFactorOfAtMostOne) {
    const struct {
        double c[4], e[4];
        bool fits;
        double factor;
    } rows[] = {
        {{0.5, 0, 0, 0}, {1, 0, 0, 0}, true, 0.5},
        {{1, 0, 0, 0}, {0.5, 0, 0, 0}, false, 1},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, false, 1},
        {{0.3, 0, 0, 0}, {0, 0, 0, 0}, false, 1},
        {{0.2, 0.1, 0, 0.4}, {0.4, 0.2, 0, 0.8}, true, 0.5},
        {{0.5, 0.5, 0, 0}, {1, 0, 0, 0}, false, 1},
        {{0, 0, 0, 0}, {1, 0, 0, 0}, true, 0},
    };
    for (const auto& r : rows) {
        double factor = -1;
        EXPECT_EQ(GOColorSet::FitTint(r.c, r.e, factor), r.fits) << r.c[0] << " " << r.e[0];
        EXPECT_NEAR(factor, r.factor, 1e-9);
    }
}

TEST_F(GOColorSetTest, BlackInkAloneMatchesAnySetWhenBlackIsAllowed) {
    GOColorSetEntries empty;
    GOColorSetEntries set;
    set.Append(Spot("Black", 0, 0, 0, 1));
    set.Append(GOColorSetEntry(0.2, 0, 0, 0.6));
    GOColorSetEntries blackSource;
    blackSource.Append(GOColorSetEntry(0, 0, 0, 0.6));
    EXPECT_TRUE(GOColorSet::MatchesProcess(0, 0, 0, 0.3, true, empty));
    EXPECT_TRUE(GOColorSet::MatchesProcess(0, 0, 0, 0.3, true, set));
    EXPECT_FALSE(GOColorSet::MatchesProcess(0, 0, 0, 0.3, false, empty));
    // The spot entry has the inks but is no process entry.
    EXPECT_FALSE(GOColorSet::MatchesProcess(0, 0, 0, 0.3, false, set));
    EXPECT_TRUE(GOColorSet::MatchesProcess(0, 0, 0, 0.3, false, blackSource));
    // Half of the process entry 0.2 0 0 0.6 gives exactly these inks.
    EXPECT_TRUE(GOColorSet::MatchesProcess(0.1, 0, 0, 0.3, false, set));
    // Allowing black does not help here: the colour also holds cyan, which the black entry cannot
    // supply at any factor.
    EXPECT_FALSE(GOColorSet::MatchesProcess(0.1, 0, 0, 0.3, true, blackSource));
}

TEST_F(GOColorSetTest, ASpotMatchesAnEntryOfItsNameAndInks) {
    GOColorSetEntries set;
    set.Append(GOColorSetEntry(0, 0.2, 0.9, 0.1));
    set.Append(Spot("Gold", 0, 0.2, 0.9, 0.1));
    GOColorSetEntries near;
    // Inks may differ slightly: 0.008 off in cyan and 0.005 in yellow still matches, but 0.05 off
    // in cyan, as in the next set, does not. The name has no such leeway, and even its case
    // counts.
    near.Append(Spot("Gold", 0.008, 0.2, 0.895, 0.1));
    GOColorSetEntries far;
    far.Append(Spot("Gold", 0.05, 0.2, 0.9, 0.1));
    GOColorSetEntries otherName;
    otherName.Append(Spot("gold", 0, 0.2, 0.9, 0.1));
    GOColorSpaceResource* cmyk = Separation("Gold", "DeviceCMYK", {0, 0.2, 0.9, 0.1});
    GOColorSpaceResource* rgb = Separation("Gold", "DeviceRGB", {0, 0.2, 0.9});
    ASSERT_NE(cmyk, nullptr);
    ASSERT_NE(rgb, nullptr);
    EXPECT_TRUE(GOColorSet::MatchesSpot(cmyk, set));
    EXPECT_TRUE(GOColorSet::MatchesSpot(cmyk, near));
    EXPECT_FALSE(GOColorSet::MatchesSpot(cmyk, far));
    EXPECT_FALSE(GOColorSet::MatchesSpot(cmyk, otherName));
    EXPECT_FALSE(GOColorSet::MatchesSpot(rgb, set));
    EXPECT_FALSE(GOColorSet::MatchesSpot(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), set));
    EXPECT_FALSE(GOColorSet::MatchesSpot(nullptr, set));
}

TEST_F(GOColorSetTest, FitColorFollowsAlternatesAndStopsOnAChainThatLoops) {
    // Twice the inks of Gold, so its full tint fits with 0.5. Only the ratio matters, which is why
    // a yellow of 1.8 can be used.
    const double entry[4] = {0, 0.4, 1.8, 0.2};
    GOColorSpaceResource* gold = Separation("Gold", "DeviceCMYK", {0, 0.2, 0.9, 0.1});
    double factor = -1;
    EXPECT_TRUE(GOColorSet::FitColor(GOColorSpec(gold, new GOTintValue(1)), entry, factor));
    EXPECT_NEAR(factor, 0.5, 1e-9);
    EXPECT_TRUE(GOColorSet::FitColor(GOColorSet::MakeCMYKColor(0, 0.1, 0.45, 0.05), entry, factor));
    EXPECT_NEAR(factor, 0.25, 1e-9);
    // An RGB colour is refused although its numbers resemble the inks, and the factor left at 0.25
    // by the previous call goes back to 1.
    EXPECT_FALSE(GOColorSet::FitColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(),
                                                  new GORGBValue(0, 0.2, 0.9)),
                                      entry, factor));
    EXPECT_EQ(factor, 1);

    // A Separation whose alternate is the Separation itself.
    GAArray loop(fDoc, kGAIndirect);
    loop.Append(Name("Separation"));
    loop.Append(Name("Loop"));
    // The array is indirect, so its alternate refers back to the array itself. Following
    // alternates would never reach a device space, and FitColor has to give up and return false.
    loop.Append(loop);
    loop.Append(Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})}, {"N", Num(1)}}));
    GOColorSpaceResource* looping = nullptr;
    try {
        // An exception leaves the pointer null, so the assertion below reports a refused space as
        // a test failure.
        looping = GOObjectFactory::GetInstance()->CreateColorSpace(loop, false);
    } catch (const GException&) {
    }
    ASSERT_NE(looping, nullptr);
    EXPECT_FALSE(GOColorSet::FitColor(GOColorSpec(looping, new GOTintValue(1)), entry, factor));
}

TEST_F(GOColorSetTest, ColoursGoToLabThroughTheColourEngine) {
    GOColorSpaceResource* lab = GOObjectFactory::GetInstance()->CreateDefaultLabSpace(fDoc);
    // The values start at 1 so that a result of 0 shows the call wrote them.
    double l = 1, a = 1, b = 1;
    GOColorSet::ColorToLab(GOColorSet::MakeCMYKColor(0, 0, 0, 1), GOColorSet::ConversionOptions(), lab, l, a, b);
    EXPECT_NEAR(l, 0, 1e-6);
    // Half black is the gray 0.5 of the device formulas: L* 53.39.
    GOColorSet::ColorToLab(GOColorSet::MakeCMYKColor(0, 0, 0, 0.5), GOColorSet::ConversionOptions(), lab, l, a, b);
    EXPECT_NEAR(l, 53.39, 0.05);
    EXPECT_NEAR(a, 0, 0.05);
    EXPECT_NEAR(b, 0, 0.05);
    // A colour that does not convert (a coloured pattern has no values) is 0, 0, 0.
    l = a = b = 1;
    GOColorSet::ColorToLab(GOColorSpec(), GOColorSet::ConversionOptions(), lab, l, a, b);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

// In the first row the candidate is worse in both factor and distance but still wins, because -2
// marks that there is no best yet. Elsewhere 0.5 at distance 99 beats 1.2 at distance 0; with both
// factors at 2 the smaller distance wins, and a full tie keeps the current best.
TEST_F(GOColorSetTest, PreferenceFollowsFactorThenDistance) {
    using C = GOColorSet::Candidate;
    const struct {
        C candidate, best;
        bool better;
    } rows[] = {
        {{0, 5, 9}, {-2, 0, 0}, true},    {{1, 1.5, 0}, {0, 1, 9}, false}, {{1, 1.5, 9}, {0, 2, 0}, true},
        {{1, 2, 0}, {0, 1.5, 9}, false},  {{1, 2, 1}, {0, 2, 2}, true},    {{1, 2, 2}, {0, 2, 2}, false},
        {{1, 0.5, 99}, {0, 1.2, 0}, true}, {{1, 0.5, 1}, {0, 0.9, 2}, true}, {{1, 0.5, 0}, {-1, 0.3, 0}, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(GOColorSet::IsBetter(r.candidate, r.best), r.better)
            << r.candidate.factor << "/" << r.candidate.distance << " vs " << r.best.factor << "/" << r.best.distance;
}

TEST_F(GOColorSetTest, MakeColorGivesGrayForBlackAndTheEntrysSpaceOtherwise) {
    GOColorSetEntries set;
    set.Append(GOColorSetEntry(0.2, 0.4, 0.6, 0.8));
    set.Append(Spot("Gold", 0, 0.2, 0.9, 0.1));
    // Index -1 stands for black ink instead of an entry. Gray counts light rather than ink, so 0.3
    // black becomes 1 - 0.3 = 0.7.
    GOColorSpec black = GOColorSet::MakeColor(-1, 0.3, set, fDoc);
    ASSERT_TRUE(black.HasColorSpace());
    EXPECT_EQ(black.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    ASSERT_EQ(GOCSTComponents(black).Count(), 1);
    EXPECT_NEAR(GOCSTComponents(black)[0], 0.7, 1e-12);

    // A process entry is scaled by the factor: 0.2 becomes 0.1 and 0.8 becomes 0.4. For the spot
    // entry below, the factor is itself the tint and the inks stay in the colour space.
    GOColorSpec process = GOColorSet::MakeColor(0, 0.5, set, fDoc);
    EXPECT_EQ(process.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    GTable<double> inks = GOCSTComponents(process);
    ASSERT_EQ(inks.Count(), 4);
    EXPECT_NEAR(inks[0], 0.1, 1e-12);
    EXPECT_NEAR(inks[3], 0.4, 1e-12);

    GOColorSpec spot = GOColorSet::MakeColor(1, 0.25, set, fDoc);
    ASSERT_TRUE(spot.HasColorSpace());
    EXPECT_EQ(spot.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kSeparation);
    EXPECT_TRUE(spot.GetColorSpace()->GetObject().GetDoc().GetObjectImp() == fDoc.GetObjectImp());
    EXPECT_NEAR(GOCSTComponents(spot)[0], 0.25, 1e-12);
    EXPECT_TRUE(GOColorSet::MatchesSpot(spot.GetColorSpace(), set));
    // The same entry in another document gets a copy there.
    GOColorSpec there = GOColorSet::MakeColor(1, 1, set, fOther);
    EXPECT_TRUE(there.GetColorSpace()->GetObject().GetDoc().GetObjectImp() == fOther.GetObjectImp());
    EXPECT_TRUE(GOColorSet::MatchesSpot(there.GetColorSpace(), set));

    // Index 2 is past the end of a set of two and gives a colour without a space. A process entry
    // has no spot space to offer, hence the null.
    EXPECT_FALSE(GOColorSet::MakeColor(2, 1, set, fDoc).HasColorSpace());
    EXPECT_EQ(set[0].GetSpotColorSpace(fDoc), nullptr);
}

TEST_F(GOColorSetTest, NearestPrefersATintThenTheSmallestLabDistance) {
    GOColorSpaceResource* lab = GOObjectFactory::GetInstance()->CreateDefaultLabSpace(fDoc);
    const GOColorSet::ConversionOptions options;
    GOColorSetEntries set;
    set.Append(GOColorSetEntry(0, 1, 0, 0));
    set.Append(GOColorSetEntry(1, 0, 0, 0));
    set.Append(GOColorSetEntry(0.9, 0.1, 0, 0));

    GOColorSpec tint = GOColorSet::FindNearest(GOColorSet::MakeCMYKColor(0.5, 0, 0, 0), options, false, set, lab, fDoc);
    GTable<double> inks = GOCSTComponents(tint);
    ASSERT_EQ(inks.Count(), 4);
    EXPECT_NEAR(inks[0], 0.5, 1e-9);
    EXPECT_NEAR(inks[1], 0, 1e-9);

    // No tint fits: the entry of the smallest distance, 0.9 0.1 0 0.
    GOColorSpec near = GOColorSet::FindNearest(GOColorSet::MakeCMYKColor(0.8, 0.12, 0, 0), options, false, set, lab, fDoc);
    // The inks 0.8 and 0.12 need factors of about 0.89 and 1.2 against 0.9 0.1, so no single
    // factor fits, and the two pure entries each lack one of the inks. Magenta above 0 rules out
    // pure cyan as the answer.
    inks = GOCSTComponents(near);
    ASSERT_EQ(inks.Count(), 4);
    EXPECT_GT(inks[1], 0);

    // Black ink alone is a tint of the black candidate.
    GOColorSpec black = GOColorSet::FindNearest(GOColorSet::MakeCMYKColor(0, 0, 0, 0.4), options, true, set, lab, fDoc);
    ASSERT_TRUE(black.HasColorSpace());
    EXPECT_EQ(black.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    // No entry of the set contains black, so the result comes from the allowed black alone: 1 -
    // 0.4 = 0.6 gray.
    EXPECT_NEAR(GOCSTComponents(black)[0], 0.6, 1e-9);

    // Nothing to choose from: no colour.
    GOColorSetEntries empty;
    // Black is not allowed in this call; otherwise it would be a candidate even with an empty set.
    EXPECT_FALSE(GOColorSet::FindNearest(GOColorSet::MakeCMYKColor(0, 0, 0, 0.4), options, false, empty, lab, fDoc)
                     .HasColorSpace());
}

}  // namespace
