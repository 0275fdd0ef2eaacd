// The selection and check by the total ink coverage of flat colours and
// image samples, over small one-page files: which colour spaces count, the
// comparison codes, images only when asked for, stencil masks always, the
// identities that follow the operator and the stored settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOImageInterface.h"
#include "GOVCheckCMYKInkCoverage.h"
#include "GOVColorRuleTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectCMYKInkCoverage.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GValue.h"

using govcolortest::ImageXObject;
using govcolortest::Repeat;

namespace {

// Maps a tint t to the inks 0 0 0 t, so a full tint is 100 % black in the alternate space.
const char* const kGOVInkTint = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>";
// Drops its three inputs and returns no ink at all. A DeviceN colour that still counts must
// therefore be summed from its own colorants and not from the alternate space.
const std::string kGOVInkTint3 =
    govfixture::Stream("/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{pop pop pop 0 0 0 0}");

}  // namespace

class GOVCMYKInkCoverageTest : public govcolortest::ColorRuleTest {
protected:
    // What the selection answers for each image of the content; the images
    // are objects 5 on, `more` follows them.
    std::vector<bool> ImageVerdicts(GOVSelectCMYKInkCoverage& select, const std::string& content,
                                    const std::vector<std::string>& images,
                                    const std::vector<std::string>& more = {}) {
        // Names the images Im0, Im1 and so on, in the order of the list, for objects 5, 6 and up.
        std::string names;
        for (size_t i = 0; i < images.size(); ++i)
            names += " /Im" + std::to_string(i) + " " + std::to_string(5 + i) + " 0 R";
        std::vector<std::string> objects = images;
        // The extra objects come after the images, so the first has number 5 plus the count of
        // images. A reference to it inside an image must change when an image is added.
        objects.insert(objects.end(), more.begin(), more.end());
        Load("/XObject <<" + names + " >>", content, objects);
        std::vector<bool> verdicts;
        govcolortest::ObjectWalk walk;
        // Adds one answer per image drawn, in the order of the content and not of the resources.
        walk.onImage = [&](GOImageInterface* image) { verdicts.push_back(select.SelectImageBase(image)); };
        Walk(walk);
        return verdicts;
    }
};

TEST_F(GOVCMYKInkCoverageTest, FlatColoursCountByTheirInks) {
    // Objects 5, 6 and 7 are the two tint functions and the ICC stream, in the order in which they
    // are handed to Load below.
    const std::string spaces =
        "/ColorSpace << /All [/Separation /All /DeviceCMYK 5 0 R] /None [/Separation /None /DeviceCMYK 5 0 R] "
        "/Gold [/Separation /Gold /DeviceCMYK 5 0 R] /DN [/DeviceN [/Cyan /Magenta /None] /DeviceCMYK 6 0 R] "
        "/Lab [/Lab << /WhitePoint [0.9505 1 1.089] >>] /ICC [/ICCBased 7 0 R] "
        "/Ix [/Indexed /DeviceCMYK 0 <CCCCCCCC>] >>";
    // Twelve paths, one verdict each; the numbers are the sum of the inks in percent. Four inks of
    // 0.8 give 320. /DN has Cyan and Magenta at 1 and leaves out /None, which gives 200. Gray 0.2
    // counts as 0.8 of black, which gives 80.
    const std::string content =
        "0.8 0.8 0.8 0.8 k 0 0 5 5 re f "      // 320
        "0.75 0.75 0.75 0.75 k 0 0 5 5 re f "  // 300
        "/All cs 1 scn 0 0 5 5 re f "          // never
        "/None cs 1 scn 0 0 5 5 re f "         // never
        "/Gold cs 1 scn 0 0 5 5 re f "         // 100
        "/DN cs 1 1 1 scn 0 0 5 5 re f "       // 200
        "0.2 g 0 0 5 5 re f "                  // 80
        "0 0 0 rg 0 0 5 5 re f "               // never
        "/Lab cs 0 0 0 sc 0 0 5 5 re f "       // never
        "/ICC cs 0 0 0 0 sc 0 0 5 5 re f "     // never
        "/Ix cs 0 sc 0 0 5 5 re f "            // 320 through the table
        "0 0 0 0 k 0.8 0.8 0.8 0.8 K 0 0 5 5 re B ";  // the stroke counts when the fill does not
    const std::string icc = govfixture::Stream("/N 4 /Alternate /DeviceCMYK", "not a profile");
    // Code 2 is "greater", 6 "greater or equal", 4 "equal" and 1 "less"; 7 compares nothing and
    // selects nothing. The row with 1000 and "less" tells a colour that does not count from one of
    // no ink: a coverage of 0 would be below 1000, yet the RGB, Lab and ICC paths stay false.
    struct Case {
        int32_t reference, comparison;
        std::vector<bool> verdicts;
    } cases[] = {
        {300, 2, {true, false, false, false, false, false, false, false, false, false, true, true}},
        {300, 6, {true, true, false, false, false, false, false, false, false, false, true, true}},
        {200, 4, {false, false, false, false, false, true, false, false, false, false, false, false}},
        {80, 4, {false, false, false, false, false, false, true, false, false, false, false, false}},
        {1000, 1, {true, true, false, false, true, true, true, false, false, false, true, true}},
        {100, 7, {false, false, false, false, false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        GOVSelectCMYKInkCoverage select(c.reference, c.comparison, false, 0.0);
        // The order fixes the object numbers that the colour spaces refer to.
        std::vector<std::string> more = {kGOVInkTint, kGOVInkTint3, icc};
        Load(spaces, content, more);
        std::vector<bool> verdicts;
        govcolortest::ObjectWalk walk;
        walk.onPath = [&](GOPath* path) { verdicts.push_back(select.SelectPath(path)); };
        Walk(walk);
        EXPECT_EQ(verdicts, c.verdicts) << c.reference << " " << c.comparison;
    }
}

TEST_F(GOVCMYKInkCoverageTest, ImagesOnlyWhenAskedStencilMasksAlways) {
    // The byte CC is 204 of 255, or 0.8, so each pixel carries 4 x 80 = 320.
    const std::string heavy = ImageXObject(4, 4, "/DeviceCMYK", 8, Repeat("\xCC\xCC\xCC\xCC", 16));
    const std::string rgb = ImageXObject(4, 4, "/DeviceRGB", 8, Repeat(std::string(3, '\0'), 16));
    // Both colorants are at full tint, but neither /None nor /All counts as ink, so the image
    // stays below the limit.
    const std::string noInk = ImageXObject(4, 4, "[/DeviceN [/None /All] /DeviceCMYK 9 0 R]", 8,
                                           Repeat(std::string("\xFF\xFF", 2), 16));
    const std::string mask = govfixture::Stream(
        "/Type /XObject /Subtype /Image /Width 8 /Height 1 /ImageMask true /BitsPerComponent 1", "\x00");
    // The stencil mask has no colour of its own and is painted in the current fill. The k operator
    // just before /Im3 gives it 320; the three images before it are not affected.
    const std::string content = "q 10 0 0 10 0 0 cm /Im0 Do /Im1 Do /Im2 Do 0.8 0.8 0.8 0.8 k /Im3 Do Q";
    const std::vector<std::string> images = {heavy, rgb, noInk, mask};
    // Object 9, after the four images 5 to 8, as the DeviceN space above expects.
    const std::vector<std::string> more = {
        govfixture::Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{pop pop 0 0 0 0}")};
    GOVSelectCMYKInkCoverage flatOnly(300, 2, false, 0.0);
    // With images switched off even the image at 320 is passed over, while the mask is judged like
    // a flat colour.
    EXPECT_EQ(ImageVerdicts(flatOnly, content, images, more), (std::vector<bool>{false, false, false, true}));
    GOVSelectCMYKInkCoverage whole(300, 2, true, 0.0);
    EXPECT_EQ(ImageVerdicts(whole, content, images, more), (std::vector<bool>{true, false, false, true}));
    // An operator of no comparison judges images as ">".
    GOVSelectCMYKInkCoverage other(300, 9, true, 0.0);
    // The mask goes the way of the flat colours, where code 9 matches nothing, so it is false
    // while the heavy image is still selected.
    EXPECT_EQ(ImageVerdicts(other, content, images, more), (std::vector<bool>{true, false, false, false}));
}

TEST_F(GOVCMYKInkCoverageTest, AWindowOfNoSizeJudgesBlocksOfTwoByTwoPixels) {
    // One inked 2 x 2 corner of a 4 x 4 image: one block at 320, the
    // others at most 160.
    const std::string ink("\xCC\xCC\xCC\xCC", 4), none(4, '\0');
    // The first two rows each hold two inked and two empty pixels, and the last eight pixels are
    // empty.
    const std::string image =
        ImageXObject(4, 4, "/DeviceCMYK", 8, ink + ink + none + none + ink + ink + none + none + Repeat(none, 8));
    // Four pixels over four points give one pixel per point, which is 72 dpi.
    const std::string content = "q 4 0 0 4 0 0 cm /Im0 Do Q";
    GOVSelectCMYKInkCoverage pixels(300, 2, true, 0.0);
    // The inked corner fills one block, whose average of 320 is above 300.
    EXPECT_EQ(ImageVerdicts(pixels, content, {image}), std::vector<bool>{true});
    // At 72 dpi a window of 2 points is a cell of two pixels: one block is
    // the whole image, at 80.
    GOVSelectCMYKInkCoverage cells(300, 2, true, 2.0);
    // Four of sixteen pixels are inked, so the average is 320 x 4 / 16 = 80 and the corner no
    // longer stands out.
    EXPECT_EQ(ImageVerdicts(cells, content, {image}), std::vector<bool>{false});
    GOVSelectCMYKInkCoverage quarter(80, 4, true, 2.0);
    // "Equal" to 80 pins the average itself, where the test before shows only that it is not above
    // 300.
    EXPECT_EQ(ImageVerdicts(quarter, content, {image}), std::vector<bool>{true});
}

TEST_F(GOVCMYKInkCoverageTest, TheCheckRecordsFlatColoursAndImagesApart) {
    const std::string heavy = ImageXObject(2, 2, "/DeviceCMYK", 8, Repeat("\xCC\xCC\xCC\xCC", 4));
    // Two flat colours, at 320 and at 90, then an image at 320. Only the first colour and the
    // image are above 300.
    Load("/XObject << /Im 5 0 R >>",
         "0.8 0.8 0.8 0.8 k 0 0 5 5 re f 0.1 g 0 0 5 5 re f q 10 0 0 10 0 0 cm /Im Do Q", {heavy});
    GOVCheckCMYKInkCoverage check(300, 2, true, 0.0);
    check.SetLevel(3);
    EXPECT_EQ(check.GetIdentityCode(), 1153);
    check.PrepareRun();
    govdoctest::RunVisitorOverPages(check, *fDoc);
    int32_t flat = 0, images = 0;
    // Counts the log entries that begin with the ten characters "Instances="; the comparison adds
    // 1 or 0.
    for (const std::string& value : govdoctest::Logged(check, check.GetFlatConfiguration()))
        flat += value.compare(0, 10, "Instances=") == 0;
    for (const std::string& value : govdoctest::Logged(check, check.GetImageConfiguration()))
        images += value.compare(0, 10, "Instances=") == 0;
    EXPECT_EQ(flat, 1);
    EXPECT_EQ(images, 1);
    EXPECT_EQ(govdoctest::Pending(check.GetFlatConfiguration(), "ReferenceInkCoverage"), "300");
    EXPECT_EQ(govdoctest::Pending(check.GetImageConfiguration(), "ReferenceInkCoverage"), "300");
}

TEST_F(GOVCMYKInkCoverageTest, IdentitiesAndDescriptionsFollowTheOperator) {
    // Codes 1 and 2 have identities of their own, and the other codes listed share 4721. The
    // description follows the direction of the comparison: 3 reads as a minimum like 1, 6 as a
    // maximum like 2, and 5 as neither.
    struct Case {
        int32_t comparison, identity;
        const char* description;
    } cases[] = {{1, 1152, "Check minimum ink coverage (basic object check)"},
                 {2, 1153, "Check maximum ink coverage (basic object check)"},
                 {3, 4721, "Check minimum ink coverage (basic object check)"},
                 {5, 4721, "Check total ink coverage (basic object check)"},
                 {6, 4721, "Check maximum ink coverage (basic object check)"}};
    for (const Case& c : cases) {
        GOVCheckCMYKInkCoverage check(300, c.comparison, false, 0.0);
        EXPECT_EQ(check.GetIdentityCode(), c.identity);
        GString text;
        check.GetDescription(text);
        EXPECT_EQ(govdoctest::UTF8(text), c.description);
    }
    // 4334 belongs to none of the codes above but has to be registered as well.
    for (int32_t identity : {1152, 1153, 4721, 4334}) EXPECT_NE(GOVRegistry::Find(identity), nullptr) << identity;
    // A fetched operator moves the identity.
    GOVCheckCMYKInkCoverage check(300, 2, false, 0.0);
    // The identity is computed from the operator, so going from 2 to 1 turns 1153 into 1152 once
    // the parameters are applied.
    check.ReplaceParameter(GBuffer("CompareOperator"), GValue(int32_t(1)));
    check.ApplyParameters();
    EXPECT_EQ(check.GetIdentityCode(), 1152);
    check.ReplaceParameter(GBuffer("CompareOperator"), GValue(true));
    check.ApplyParameters();
    EXPECT_EQ(check.GetIdentityCode(), 1152);
}

TEST_F(GOVCMYKInkCoverageTest, StoredSettingsKeepWhatIsAbsent) {
    // The width of 8 does not come back: the loaded check reports 4. The reference, the operator
    // and the image switch do.
    GOVCheckCMYKInkCoverage check(250, 6, true, 8.0);
    GOValueDict stored = Fresh();
    check.SaveIdentity(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{2});
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(4721));
    ASSERT_TRUE(loaded);
    loaded->LoadIdentity(stored);
    // A view of the object that loaded owns; nothing here may delete it.
    auto* back = dynamic_cast<GOVCheckCMYKInkCoverage*>(loaded.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetInkSelection()->GetReferenceCoverage(), 250);
    EXPECT_EQ(back->GetInkSelection()->GetCompareOperator(), 6);
    EXPECT_EQ(back->GetInkSelection()->GetWindowWidth(), 4.0);
    EXPECT_TRUE(back->GetInkSelection()->GetSelectWholeImage());
    EXPECT_EQ(back->GetIdentityCode(), 4721);
    // Operators 1 and 2 are stored as version 1.
    GOVCheckCMYKInkCoverage less(10, 1, false, 0.0);
    GOValueDict older = Fresh();
    less.SaveIdentity(older);
    EXPECT_EQ(govdoctest::StoredVersions(older), std::vector<int32_t>{1});
    // Without key 2 the operator stays.
    GOValueDict partial = Fresh();
    // Key 1 is the reference coverage. It replaces the 300, while the operator, whose key is
    // absent, keeps the 3 from the constructor.
    partial.PutLong(1, 120);
    GOVSelectCMYKInkCoverage select(300, 3, false, 0.0);
    select.LoadParameters(partial);
    EXPECT_EQ(select.GetReferenceCoverage(), 120);
    EXPECT_EQ(select.GetCompareOperator(), 3);
}

TEST_F(GOVCMYKInkCoverageTest, AHugeImageHeaderEndsCleanly) {
    // The header promises 100000 x 100000 pixels of four bytes, 40,000,000,000 in all, more than
    // 32 bits can count, while the stream holds 256.
    const std::string image = ImageXObject(100000, 100000, "/DeviceCMYK", 8, Repeat("\xCC\xCC\xCC\xCC", 64));
    Load("/XObject << /Im 5 0 R >>", "q 10 0 0 10 0 0 cm /Im Do Q", {image}, "", false);
    GOVCheckCMYKInkCoverage check(300, 2, true, 0.0);
    check.SetLevel(3);
    // The few samples present are at 320, above the limit, yet an image so short of data gives no
    // hit.
    EXPECT_EQ(Hits(check), 0);
}
