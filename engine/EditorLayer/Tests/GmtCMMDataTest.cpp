// The colour-management settings the editors fill in: the profile menus of
// action lists and profiles, choosing profiles by menu entry or by reader,
// the linked source and target slots, and copying one category onto the
// other.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GICCProfileReader.h"
#include "GStringTable.h"
#include "GmtCMMData.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// Checks how colour-management categories build their profile menus and how a chosen entry, or a
// reader handed in, ends up in a slot. The fixture makes one folder with a gray and an RGB profile
// and one with none; a category takes its installed profiles from the folder it is given. Slots
// come in pairs, an even source and the odd target after it, so 0 and 1 are gray and 2 and 3 are
// RGB. Menu indexes count separators, so an entry's index shifts whenever the mode or the
// additional profiles change the menu.
const char* const kCMMDataGray = "/usr/share/color/icc/ghostscript/default_gray.icc";
const char* const kCMMDataRGB = "/usr/share/color/icc/ghostscript/default_rgb.icc";
const char* const kCMMDataOtherRGB = "/usr/share/color/icc/ghostscript/esrgb.icc";

// The menus take these texts from the string table by number, so they must be loaded before a menu
// is compared.
const GStringTableItem kCMMTestTexts[] = {
    {11022010, "(No ICC profiles available)"},
    {11022015, "(None)"},
    {11022016, "(Default)"},
};

class GmtCMMDataTest : public gmtest::TempFolderTest {
protected:
    void SetUp() override {
        gmtest::TempFolderTest::SetUp();
        // A skip returns from SetUp and keeps the test body from running, so no test sees
        // half-prepared folders.
        for (const char* path : {kCMMDataGray, kCMMDataRGB, kCMMDataOtherRGB})
            if (!std::ifstream(path).good()) GTEST_SKIP() << "needs the installed ICC profiles";
        // The last argument is the number of items in the array and must grow with it.
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kCMMTestTexts, 3);
        mkdir(fScratch.File("installed").c_str(), 0700);
        mkdir(fScratch.File("empty").c_str(), 0700);
        Copy(kCMMDataGray, fScratch.File("installed/gray.icc"));
        Copy(kCMMDataRGB, fScratch.File("installed/rgb.icc"));
        fInstalled = PathOf(fScratch.File("installed"));
        fEmpty = PathOf(fScratch.File("empty"));
    }
    static void Copy(const std::string& from, const std::string& to) {
        std::ifstream in(from, std::ios::binary);
        std::ofstream(to, std::ios::binary) << in.rdbuf();
    }
    // A new reader for each call, because SelectProfile takes the reader over through the
    // unique_ptr.
    static std::unique_ptr<GICCProfileReader> Reader(const std::string& path) {
        return std::unique_ptr<GICCProfileReader>(new GICCProfileReader(PathOf(path)));
    }
    // Expected menu entries come from the profiles themselves, so the tests do not depend on the
    // wording in the installed files.
    static std::string Description(const std::string& path) {
        GString text;
        Reader(path)->GetDescription(text);
        return Text(text);
    }
    // Separators come back as empty strings, so a comparison also checks where they stand.
    static std::vector<std::string> Menu(const GmtCMMCategoryData& category, int32_t slot) {
        GTable<GString> names;
        category.GetProfileChoices(slot, names);
        std::vector<std::string> out;
        for (int32_t i = 0; i < names.Count(); ++i) out.push_back(Text(names[i]));
        return out;
    }

    // Categories receive a pointer to this path. As a fixture member it outlives the categories
    // that are local to a test.
    GPathName fInstalled;
    GPathName fEmpty;
};

TEST_F(GmtCMMDataTest, ActionListMenusOfferDefaultOnlyInModeZero) {
    GmtCMMCategoryDataActionList category(true, &fInstalled);
    const std::string rgb = Description(kCMMDataRGB);
    category.SetCMMMode(0);
    EXPECT_TRUE(category.IsDefaultOffered());
    // Indexes here are 0 for the default, 2 for none and 4 for the RGB profile; 1 and 3 are
    // separators.
    EXPECT_EQ(Menu(category, 2), (std::vector<std::string>{"(Default)", "", "(None)", "", rgb}));
    category.SelectProfileChoice(0, 2);
    EXPECT_EQ(Text(category.GetSlot(2).GetName()), "(Default)");
    EXPECT_EQ(category.GetProfileChoiceIndex(2), 0);
    category.SelectProfileChoice(4, 2);
    EXPECT_EQ(Text(category.GetSlot(2).GetName()), rgb);
    EXPECT_EQ(category.GetProfileChoiceIndex(2), 4);
    // Leaving mode 0 drops the default entry and its separator, so the same selected profile moves
    // from index 4 to index 2.
    category.SetCMMMode(1);
    EXPECT_FALSE(category.IsDefaultOffered());
    EXPECT_EQ(Menu(category, 2), (std::vector<std::string>{"(None)", "", rgb}));
    EXPECT_EQ(category.GetProfileChoiceIndex(2), 2);
    category.SelectProfileChoice(0, 2);
    EXPECT_EQ(Text(category.GetSlot(2).GetName()), "(None)");
    EXPECT_FALSE(category.GetSlot(2).HasProfile());
    EXPECT_EQ(category.GetProfileChoiceIndex(2), 0);
    // Separators and entries past the end choose none.
    for (int32_t index : {1, 3, 9, -7}) {
        category.SelectProfileChoice(index, 0);
        EXPECT_EQ(Text(category.GetSlot(0).GetName()), "(None)") << index;
    }
}

TEST_F(GmtCMMDataTest, ProfilesEqualToAnInstalledOneAreShownAsIt) {
    // A copy under another path: the match is made on the profile, not on where its file lies.
    Copy(kCMMDataRGB, fScratch.File("elsewhere.icc"));
    GmtCMMCategoryDataActionList category(false, &fInstalled);
    category.SetCMMMode(1);
    category.SelectProfile(Reader(fScratch.File("elsewhere.icc")), 2);
    // The argument picks the colour kind; 1 is RGB, the kind shared by slots 2 and 3.
    EXPECT_EQ(category.GetAdditionalCount(1), 0);
    EXPECT_EQ(category.GetProfileChoiceIndex(2), 2);
    // One that is not installed joins the additional choices once.
    category.SelectProfile(Reader(kCMMDataOtherRGB), 2);
    category.SelectProfile(Reader(kCMMDataOtherRGB), 3);
    EXPECT_EQ(category.GetAdditionalCount(1), 1);
    const std::string other = Description(kCMMDataOtherRGB);
    // Additional profiles stand before the installed ones, so the installed RGB profile moves from
    // index 2 to index 4.
    EXPECT_EQ(Menu(category, 3), (std::vector<std::string>{"(None)", "", other, "", Description(kCMMDataRGB)}));
    EXPECT_EQ(category.GetProfileChoiceIndex(2), 2);
    category.SelectProfileChoice(4, 2);  // the installed profile after the additional block
    EXPECT_EQ(category.GetProfileChoiceIndex(2), 4);
    // No reader empties an action-list slot.
    category.SelectProfile(nullptr, 2);
    EXPECT_FALSE(category.GetSlot(2).HasProfile());
}

TEST_F(GmtCMMDataTest, LinkedTargetsFollowTheirSources) {
    // While the link is on, choosing a source also sets its target, but choosing a target never
    // reaches back to the source.
    GmtCMMCategoryDataActionList category(true, &fInstalled);
    category.SetCMMMode(1);
    category.SelectProfileChoice(2, 2);
    EXPECT_TRUE(category.GetSlot(3).HasProfile());
    EXPECT_TRUE(GmtICCProfileChoice::SameProfile(category.GetSlot(2).GetReader(), category.GetSlot(3).GetReader()));
    category.SelectProfileChoice(0, 3);  // a target leaves its source alone
    EXPECT_TRUE(category.GetSlot(2).HasProfile());
    EXPECT_FALSE(category.GetSlot(3).HasProfile());
    category.SetSameAsSource(false);
    category.SelectProfileChoice(0, 2);
    EXPECT_FALSE(category.GetSlot(2).HasProfile());
    // The target now has a profile and its source has none, so switching the link on again has a
    // visible effect.
    category.SelectProfileChoice(2, 3);
    category.SetOverrideSourceProfiles(1);
    // With the link off, the source option leaves the target option at 2.
    EXPECT_EQ(category.overrideTargetProfiles, 2);
    // Linking copies at once: the empty slot 2 empties slot 3, and the target option goes from 2
    // to 1.
    category.SetSameAsSource(true);  // sources and the source option go to the targets
    EXPECT_FALSE(category.GetSlot(3).HasProfile());
    EXPECT_EQ(category.overrideTargetProfiles, 1);
}

TEST_F(GmtCMMDataTest, ProfileMenusListProfilesOnly) {
    GmtCMMCategoryDataProfile none(true, &fEmpty);
    // With no profiles at all the menu is a single line of text, not an empty list.
    EXPECT_EQ(Menu(none, 0), (std::vector<std::string>{"(No ICC profiles available)"}));
    EXPECT_EQ(Menu(none, 7), (std::vector<std::string>{"(No ICC profiles available)"}));
    GmtCMMCategoryDataProfile category(true, &fInstalled);
    EXPECT_EQ(Menu(category, 0), (std::vector<std::string>{Description(kCMMDataGray)}));
    // Mode 1 gives every slot without a profile its first entry.
    category.SetCMMMode(1);
    EXPECT_TRUE(category.GetSlot(0).HasProfile());
    EXPECT_TRUE(category.GetSlot(3).HasProfile());
    EXPECT_FALSE(category.GetSlot(4).HasProfile());  // no CMYK installed
    // Without a reader a profile slot stays as it is.
    category.SelectProfile(nullptr, 0);
    EXPECT_TRUE(category.GetSlot(0).HasProfile());
    category.SelectProfile(Reader(kCMMDataOtherRGB), 2);
    // Profile menus have no none entry, so the additional profile is at 0, a separator at 1 and
    // the installed one at 2.
    EXPECT_EQ(Menu(category, 2), (std::vector<std::string>{Description(kCMMDataOtherRGB), "", Description(kCMMDataRGB)}));
    EXPECT_EQ(category.GetProfileChoiceIndex(2), 0);
    category.SelectProfileChoice(2, 2);
    EXPECT_EQ(category.GetProfileChoiceIndex(2), 2);
    EXPECT_EQ(Text(category.GetSlot(2).GetName()), Description(kCMMDataRGB));
}

TEST_F(GmtCMMDataTest, CopyingACategory) {
    GmtCMMDataProfile data(true, &fInstalled);
    GmtCMMCategoryDataProfile& objects = *data.GetObjectsCategory();
    // Chosen before the mode is set: mode 1 fills empty slots, so this slot keeps the profile it
    // already has.
    objects.SelectProfile(Reader(kCMMDataOtherRGB), 2);
    objects.SetRenderingIntent(3);
    objects.SetOverrideSourceProfiles(1);
    objects.SetCMMMode(1);
    data.CopyObjectsToImages();
    GmtCMMCategoryDataProfile& images = *data.GetImagesCategory();
    EXPECT_EQ(images.cmmMode, 1);
    EXPECT_EQ(images.renderingIntent, 3);
    EXPECT_EQ(images.overrideSourceProfiles, 1);
    // Only the source option was set; the target has it too because the objects category was
    // linked when it was set.
    EXPECT_EQ(images.overrideTargetProfiles, 1);
    EXPECT_EQ(images.GetAdditionalCount(1), 1);
    for (int32_t slot = 0; slot < 8; ++slot) EXPECT_EQ(images.GetSlot(slot), objects.GetSlot(slot)) << slot;
    // Copying a category onto itself must neither lose nor double its additional profiles.
    images.CopyFrom(images);
    EXPECT_EQ(images.GetAdditionalCount(1), 1);
    EXPECT_TRUE(data.allObjectsSame);
}

}  // namespace
