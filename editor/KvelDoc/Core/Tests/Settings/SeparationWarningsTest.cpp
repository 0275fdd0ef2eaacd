// New separations against the ink library of a settings folder and against
// earlier definitions: the values they get and the warnings raised, with
// texts from a "KvelDoc" table in which every placeholder shows.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ConfiguratorXML.h"
#include "SeparationWarnings.h"
#include "SettingsConnection.h"
#include "SettingsTestHome.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;
using KvelSys::Core::uni16string;

namespace separation_warnings_test {

// Makes names printable in failure messages, which are narrow streams.
std::string Utf8(const uni16string& text) { return KvelSys::Core::Uni16ToUtf8String(text); }

// Opens the settings store on the test ink library before a test and resets it afterwards. Each
// test gets a fresh fixture and so starts with an empty aggregator.
class SeparationWarningsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is shared by the whole process, so whatever an earlier test left open must go
        // before the library folder is opened.
        kveldocsettingstest::ResetSettingsStore();
        auto* configurator = dynamic_cast<SettingsConfigurator::ConfiguratorXML*>(
            UseCentralFileSettingsStore(kveldocsettingstest::FolderSpec(kveldocsettingstest::LibraryFolder())));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its library.
        ASSERT_NE(configurator, nullptr);
    }
    void TearDown() override { kveldocsettingstest::ResetSettingsStore(); }

    // Lists the collected errors as separation warnings, in the order they were raised. The
    // aggregator keeps ownership, so the pointers are good while it holds the errors. An error of
    // another type fails the test and is left out, so callers never meet a null pointer.
    std::vector<const SeparationWarning*> Warnings() {
        std::vector<const SeparationWarning*> warnings;
        for (auto e = aggregator.ErrorsBegin(); e != aggregator.ErrorsEnd(); ++e) {
            auto* warning = dynamic_cast<const SeparationWarning*>(e->get());
            EXPECT_NE(warning, nullptr);
            if (warning) warnings.push_back(warning);
        }
        return warnings;
    }

    ErrorAggregator aggregator;
};

// Takes percentages. The representation stores them as fractions of 1, as ExpectCmyk shows.
KvelColor::Representation Cmyk(double c, double m, double y, double k) {
    KvelColor::Representation representation;
    representation.SetCmykPercent(c, m, y, k);
    return representation;
}

// Expects four percentages and compares them as fractions: 44 is checked against 0.44 within 1e-6.
// The assertions leave this helper only, so the calling test carries on after a failure.
void ExpectCmyk(const KvelColor::Separation& separation, std::vector<float> expected) {
    ASSERT_TRUE(separation.GetRepresentation().HasCmyk());
    const std::vector<float>& cmyk = separation.GetRepresentation().GetCmyk();
    ASSERT_EQ(cmyk.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(cmyk[i], expected[i] / 100.0f, 1e-6);
}

TEST(InkProperties, ColourBookNamesMapToTheirCurrentSpelling) {
    // The ending decides: CVC and CV become C, CVU and CU become U. The space before it is part of
    // the match, so a bare "CVC" gives an empty result, as do lower-case endings and names that
    // are already current.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Spot 300 CVC", u"Spot 300 C"}, {u"Spot 300 CVU", u"Spot 300 U"}, {u"Spot 300 CV", u"Spot 300 C"},
        {u"Spot 300 CU", u"Spot 300 U"},  {u" CVC", u" C"},                 {u" CVU", u" U"},
        {u" CV", u" C"},                  {u" CU", u" U"},                  {u"Spot 300 C", u""},
        {u"CVC", u""},                    {u"CV", u""},                     {u"", u""},
        {u"Spot 300 cvc", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(CurrentColorBookName(c.first), uni16string(c.second)) << Utf8(c.first);
    // The result is a space and one letter, with nothing left over from the longer ending.
    EXPECT_EQ(CurrentColorBookName(u" CVC").size(), 2u);
}

TEST(InkProperties, ProcessIndicesAndTypeTexts) {
    EXPECT_EQ(ProcessSeparationIndex(u"Cyan"), 0);
    EXPECT_EQ(ProcessSeparationIndex(u"Magenta"), 1);
    EXPECT_EQ(ProcessSeparationIndex(u"Yellow"), 2);
    EXPECT_EQ(ProcessSeparationIndex(u"Black"), 3);
    // Process names are matched exactly, so "cyan" gets -1 just like a spot ink.
    EXPECT_EQ(ProcessSeparationIndex(u"cyan"), -1);
    EXPECT_EQ(ProcessSeparationIndex(u"Spot 1"), -1);
    // The last two rows lie outside the known types 0 to 5 and fall back to the text for standard
    // ink.
    const std::pair<InkType, const char16_t*> texts[] = {
        {0, u"standard ink"}, {1, u"black ink"}, {2, u"opaque ink"}, {3, u"white ink"},
        {4, u"technical ink"}, {5, u"varnish"}, {6, u"standard ink"}, {-1, u"standard ink"}};
    for (const auto& t : texts) EXPECT_EQ(InkTypeText(t.first), uni16string(t.second)) << t.first;
}

TEST_F(SeparationWarningsTest, OlderColourBookNamesTakeTheLibraryValuesWithoutWarning) {
    // The flag is true for endings that stand for C and false for those that stand for U. The two
    // lead to different library records.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"Spot 300 CVC", true}, {u"Spot 300 CV", true}, {u"Spot 300 CVU", false}, {u"Spot 300 CU", false}};
    for (const auto& c : cases) {
        // Neither a colour nor a type is given, so there is nothing that could contradict the
        // library, and both are filled in from it.
        auto separation = DefineSeparation(c.first, KvelColor::Representation(), std::nullopt, aggregator);
        ASSERT_TRUE(separation);
        // The library is searched under the current spelling, yet the ink is registered under the
        // name it was given.
        EXPECT_EQ(separation->GetName(), uni16string(c.first));
        if (c.second) {
            ExpectCmyk(*separation, {100, 44, 0, 0});
            EXPECT_TRUE(separation->GetRepresentation().HasLab());
            EXPECT_EQ(separation->GetInkType(), kInkStandard);
        } else {
            ExpectCmyk(*separation, {90, 40, 0, 0});
            EXPECT_EQ(separation->GetInkType(), kInkOpaque);
        }
        // -1 marks an ink that is not one of the four process colours.
        EXPECT_EQ(separation->GetIndex(), -1);
    }
    EXPECT_EQ(aggregator.GetCount(), 0u);
}

TEST_F(SeparationWarningsTest, AnotherSpellingOfARegisteredInkGivesOneNameWarning) {
    const auto& registered = *KvelColor::SeparationManager::Instance().Find(u"Cyan")->second;
    // Passing the registered colour back and leaving the type open makes the spelling the one
    // difference, so exactly one warning is due.
    auto separation = DefineSeparation(u"cyan", registered.GetRepresentation(), std::nullopt, aggregator);
    // Names are matched ignoring case, and the earlier ink itself is returned instead of a second
    // one.
    EXPECT_EQ(separation.get(), &registered);
    auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->GetKind(), SeparationWarning::kNameAgainstEarlier);
    EXPECT_EQ(warnings[0]->GetSeparationName(), u"cyan");
    EXPECT_EQ(warnings[0]->GetTitle(), u"Name of cyan");
    EXPECT_EQ(warnings[0]->GetDescription(), u"cyan was defined as Cyan");
    EXPECT_EQ(std::string(warnings[0]->what()), "cyan was defined as Cyan");
    EXPECT_EQ(warnings[0]->GetCode(), 2);
}

TEST_F(SeparationWarningsTest, AMatchingCmykIsCompletedFromTheLibrary) {
    // The given colour has CMYK only. As it agrees with the library, the Lab values are taken over
    // from there and no warning is needed.
    auto separation = DefineSeparation(u"Spot 300 C", Cmyk(100, 44, 0, 0), std::nullopt, aggregator);
    EXPECT_EQ(aggregator.GetCount(), 0u);
    ASSERT_TRUE(separation->GetRepresentation().HasLab());
    const std::vector<float>& lab = separation->GetRepresentation().GetLab();
    EXPECT_NEAR(lab[0], 0.42f, 1e-6);
    // The a and b values are stored shifted and scaled to 0 to 1: -4 becomes 124 / 255, about
    // 0.486, and -52 becomes 76 / 255, about 0.298. Lightness is stored as a fraction, 0.42.
    EXPECT_NEAR(lab[1], (-4.0f + 128.0f) / 255.0f, 1e-6);
    EXPECT_NEAR(lab[2], (-52.0f + 128.0f) / 255.0f, 1e-6);
    ExpectCmyk(*separation, {100, 44, 0, 0});
}

TEST_F(SeparationWarningsTest, TheRepresentationToleranceIsOnePercentagePointExclusive) {
    auto near = DefineSeparation(u"Spot Close", Cmyk(20.5, 30, 40, 0), std::nullopt, aggregator);
    EXPECT_EQ(aggregator.GetCount(), 0u);
    // Within the tolerance the given values win: 20.5 is stored as it came and not replaced by the
    // library's figure.
    ExpectCmyk(*near, {20.5, 30, 40, 0});
    // A second ink of the same library values through another registered
    // name is not possible; the far one is checked on a name of its own.
    ErrorAggregator far;
    KvelColor::Representation given = Cmyk(20, 31.5, 40, 0);
    uni16string libraryName;
    KvelColor::Representation library;
    InkType libraryType = 0;
    ASSERT_TRUE(LookUpInkLibrary(u"Spot Close", libraryName, library, libraryType));
    // Runs the comparison alone, without defining an ink, so it does not matter that the name is
    // already registered by now. Name and type agree with the library, which leaves the colour as
    // the one thing to report.
    ReportSeparationInconsistencies(u"Spot Close", given, kInkStandard, libraryName, library, libraryType, true, far);
    ASSERT_EQ(far.GetCount(), 1u);
    auto* warning = dynamic_cast<const SeparationWarning*>(far.GetError(0).get());
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->GetKind(), SeparationWarning::kRepresentationAgainstLibrary);
    EXPECT_EQ(warning->GetTitle(), u"Colour of Spot Close");
    EXPECT_EQ(warning->GetDescription(), u"Spot Close differs from the library; Spot Close keeps its values");
}

TEST_F(SeparationWarningsTest, UnknownAndInheritedLibraryTypesAreStandard) {
    for (const char16_t* name : {u"Inherited Ink", u"Odd Ink"}) {
        // A separate aggregator for each name lets the count of one be checked per ink.
        ErrorAggregator errors;
        auto separation = DefineSeparation(name, KvelColor::Representation(), kInkBlack, errors);
        // The type given explicitly is kept; the library's view appears in the warning alone.
        EXPECT_EQ(separation->GetInkType(), kInkBlack);
        ASSERT_EQ(errors.GetCount(), 1u) << Utf8(name);
        auto* warning = dynamic_cast<const SeparationWarning*>(errors.GetError(0).get());
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->GetKind(), SeparationWarning::kTypeAgainstLibrary);
        EXPECT_EQ(warning->GetDescription(), uni16string(name) + u" is black ink, the library says standard ink");
    }
}

TEST_F(SeparationWarningsTest, TheFirstDefinitionWins) {
    // With no library record to compare, a first definition is accepted as it is and raises
    // nothing.
    auto first = DefineSeparation(u"Spot Twice", Cmyk(10, 20, 30, 40), kInkOpaque, aggregator);
    EXPECT_EQ(aggregator.GetCount(), 0u) << "not in the library";
    // Differs from the first in three ways: cyan is 50 instead of 10, the spelling is in capitals,
    // and the type is varnish instead of opaque. Each gives one warning, but the registered ink
    // does not change.
    auto second = DefineSeparation(u"SPOT TWICE", Cmyk(50, 20, 30, 40), kInkVarnish, aggregator);
    EXPECT_EQ(first, second);
    ExpectCmyk(*first, {10, 20, 30, 40});
    EXPECT_EQ(first->GetInkType(), kInkOpaque);
    EXPECT_EQ(first->GetName(), u"Spot Twice");
    auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 3u);
    // The order is fixed: colour, then name, then type.
    EXPECT_EQ(warnings[0]->GetKind(), SeparationWarning::kRepresentationAgainstEarlier);
    EXPECT_EQ(warnings[0]->GetDescription(), u"SPOT TWICE differs from its earlier definition");
    EXPECT_EQ(warnings[1]->GetKind(), SeparationWarning::kNameAgainstEarlier);
    EXPECT_EQ(warnings[1]->GetDescription(), u"SPOT TWICE was defined as Spot Twice");
    EXPECT_EQ(warnings[2]->GetKind(), SeparationWarning::kTypeAgainstEarlier);
    EXPECT_EQ(warnings[2]->GetDescription(), u"SPOT TWICE is varnish, it was opaque ink");
    for (const auto* warning : warnings) {
        // Placeholders in the text table are marked with double underscores, so any left in a
        // finished text were not filled in.
        EXPECT_EQ(warning->GetDescription().find(u"__"), uni16string::npos);
        EXPECT_EQ(warning->GetTitle().find(u"__"), uni16string::npos);
        // Clone returns a new object that the caller owns. The cast checks that the copy is still
        // a SeparationWarning and not cut down to the base class.
        std::unique_ptr<KvelSys::Core::Error> copy(warning->Clone());
        auto* cloned = dynamic_cast<SeparationWarning*>(copy.get());
        ASSERT_NE(cloned, nullptr);
        EXPECT_EQ(cloned->GetKind(), warning->GetKind());
        EXPECT_EQ(cloned->GetTitle(), warning->GetTitle());
        EXPECT_EQ(cloned->GetDescription(), warning->GetDescription());
    }
}

TEST_F(SeparationWarningsTest, QuietDefinitionsTakeTheLibrarySpelling) {
    // The quiet form differs from DefineSeparation in two ways: the ink is registered under the
    // library's spelling, and the library's varnish overrides the standard type passed in.
    auto separation = DefineSeparationQuietly(u"gloss varnish", KvelColor::Representation(), kInkStandard);
    EXPECT_EQ(separation->GetName(), u"Gloss Varnish");
    EXPECT_EQ(separation->GetInkType(), kInkVarnish);
    // For a name already registered, the colour and type passed in are ignored and the existing
    // ink is returned. There is no aggregator to report the difference to.
    EXPECT_EQ(DefineSeparationQuietly(u"GLOSS VARNISH", Cmyk(1, 2, 3, 4), kInkWhite), separation);
}

TEST_F(SeparationWarningsTest, InkChannelsWithoutColourAreDefinedQuietly) {
    std::vector<KvelImg::ChannelInfo> channels;
    // Without a display colour there is nothing to compare, so this channel is registered with no
    // check.
    channels.emplace_back(u"Channel Quiet", KvelImg::ChannelInfo::kColor);
    KvelImg::ChannelInfo coloured(u"Cyan", KvelImg::ChannelInfo::kColor);
    // Pure magenta contradicts the registered Cyan and should raise the one warning.
    coloured.SetDisplayColor(Cmyk(0, 100, 0, 0));
    channels.push_back(coloured);
    // The result counts both channels, including the one whose ink was registered before.
    EXPECT_EQ(DefineInkListSeparations(channels, aggregator), 2);
    EXPECT_NE(KvelColor::SeparationManager::Instance().Find(u"Channel Quiet"),
              KvelColor::SeparationManager::Instance().end());
    auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u) << "only the coloured channel is checked";
    EXPECT_EQ(warnings[0]->GetKind(), SeparationWarning::kRepresentationAgainstEarlier);
}

TEST_F(SeparationWarningsTest, AllIsRefusedAndTheChannelsBeforeItStayDefined) {
    try {
        // "All" is refused with an exception and not a warning, so the caller gets no separation
        // back.
        DefineSeparation(u"All", Cmyk(1, 1, 1, 1), std::nullopt, aggregator);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), "Don't you ever call me All!");
    }
    std::vector<KvelImg::ChannelInfo> channels;
    channels.emplace_back(u"Before All", KvelImg::ChannelInfo::kColor);
    // The refused name stands in the middle to show that channels are handled in order and that
    // nothing is rolled back.
    channels.emplace_back(u"All", KvelImg::ChannelInfo::kColor);
    channels.emplace_back(u"After All", KvelImg::ChannelInfo::kColor);
    try {
        DefineInkListSeparations(channels, aggregator);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), "Don't you ever call me All!");
    }
    const auto& manager = KvelColor::SeparationManager::Instance();
    EXPECT_NE(manager.Find(u"Before All"), manager.end());
    // The exception ends the loop, so the channel after the refused one is not reached.
    EXPECT_EQ(manager.Find(u"After All"), manager.end());
    EXPECT_EQ(manager.Find(u"All"), manager.end());
}

TEST_F(SeparationWarningsTest, RecordsReadTheirValuesAndRgb) {
    uni16string name;
    KvelColor::Representation representation;
    InkType type = 0;
    ASSERT_TRUE(LookUpInkLibrary(u"Screen Red", name, representation, type));
    EXPECT_EQ(name, u"Screen Red");
    EXPECT_EQ(type, kInkTechnical);
    EXPECT_TRUE(representation.HasRgb());
    // The record holds RGB values only, and the lookup does not derive CMYK from them.
    EXPECT_FALSE(representation.HasCmyk());
    // LookUpInkLibrary does not hand out the record itself, so the search is run again here to
    // read the colour from it directly.
    SeparationSearcher searcher(name);
    SearchSettings(searcher);
    ASSERT_TRUE(searcher.IsFound());
    double r = 0, g = 0, b = 0;
    // Writes the three components on a scale of 0 to 1.
    GetInkRecordRgb(searcher.GetRecord(), r, g, b);
    EXPECT_NEAR(r, 1.0, 1e-6);
    EXPECT_NEAR(g, 0.2, 1e-6);
    EXPECT_NEAR(b, 0.0, 1e-6);
    // Not in the library: outputs untouched.
    uni16string untouched = u"kept";
    EXPECT_FALSE(LookUpInkLibrary(u"No Such Ink", untouched, representation, type));
    EXPECT_EQ(untouched, u"kept");
}

}  // namespace separation_warnings_test
