// The colour type check and its embedded selection over small one-page
// files (qpdf accepts each): which colours each colour type matches for
// each element type, the spot names it records, its identities and its
// stored versions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOVCheckColorType.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVWalkTestSupport.h"
#include "GOValueDict.h"
#include "GValue.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

namespace {

// Names that the page contents below refer to. The references 5 to 8 count on Hits placing the
// catalog, the page tree, the page and its content as objects 1 to 4, with MoreObjects following
// directly.
const char* const kResources =
    "/ColorSpace << /Orange [/Separation /Orange /DeviceCMYK 5 0 R] /Cyan [/Separation /Cyan /DeviceCMYK 5 0 R] "
    "/All [/Separation /All /DeviceCMYK 5 0 R] /None [/Separation /None /DeviceCMYK 5 0 R] "
    "/CM [/DeviceN [/Cyan /Magenta] /DeviceCMYK 6 0 R] >> "
    "/Pattern << /Sh << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 1 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >> >> >> /Tile 7 0 R >> "
    "/XObject << /Im 8 0 R >>";

// The order fixes the object numbers: 5 is the tint transform, 6 the DeviceN transform, 7 the
// tiling pattern and 8 the image. Inserting an entry shifts the references in kResources. The
// tile's content ends its path with n and paints nothing, so it adds no colour of its own. The
// image sample is a string of explicit length 1, because a zero byte would otherwise end the
// literal as empty.
std::vector<std::string> MoreObjects() {
    return {"<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.5 1 0] /N 1 >>",
            Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{0 0 exch}"),
            Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
                   "/Resources << >>",
                   "0 0 5 5 re n"),
            Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
                   "/ColorSpace [/Indexed /DeviceRGB 0 <FF0000>]",
                   std::string("\x00", 1))};
}

}  // namespace

// Turns a piece of page content into a one-page file, walks it with a check and counts the
// reported groups. The table test and the spot name test both go through Hits.
class GOVColorTypeTest : public govfixture::FixtureTest {
protected:
    // The hits of the check over a one-page file with the content.
    int Hits(GOVCheckColorType& check, const std::string& content) {
        std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(kResources, 4), Stream("", content)};
        for (const std::string& more : MoreObjects()) bodies.push_back(more);
        const std::string path = fScratch.File("types.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        // An invalid fixture fails here with its content named, so a mistake in the test data is
        // not taken for a wrong match.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0) << content;
        fDoc.reset(new GODocument(GPathName(path.c_str())));
        fLogged.clear();
        GOVDefaultCheck& base = check;
        base.PrepareRun();
        govdoctest::RunVisitorOverPages(check, *fDoc);
        fLogged = govdoctest::Logged(check);
        int hits = 0;
        // Adds one for each logged value that starts with the ten characters of "Instances=". The
        // number behind the sign is not read, so "Instances=3" counts as one hit.
        for (const std::string& value : fLogged) hits += value.compare(0, 10, "Instances=") == 0;
        return hits;
    }
    // A member, so the document outlives Hits while the test still reads values from the check.
    std::unique_ptr<GODocument> fDoc;
    std::vector<std::string> fLogged;
};

// Each row walks one content with one setting. An image Indexed over DeviceRGB matches type 0 by
// its base and type 2 as Indexed, but not type 1, which takes the DeviceCMYK shading. A path
// constructed and ended with n gives no hit.
TEST_F(GOVColorTypeTest, ColourTypesMatchThePaintingSpace) {
    struct Case {
        const char* content;
        // Element 0 meets the fills, 1 the images and 2 both. With ignoreDeviceN at 1 the DeviceN
        // of Cyan and Magenta is no spot colour for type 12; with 0 it is.
        int32_t element, type, ignoreDeviceN;
        // Tolerances are pinned from both sides. For type 13 a green of 0.505 beside 0.5 still
        // matches and 0.52 does not. Type 14 is no plain limit on total ink: (0.01, 0, 0, 1) and
        // (0.4, 0.3, 0.2, 1) match, while (0.3, 0.2, 0.1, 1) and pure black do not.
        int want;
    } cases[] = {
        {"q 10 0 0 10 0 0 cm /Im Do Q", 1, 0, 1, 1},
        {"q 10 0 0 10 0 0 cm /Im Do Q", 1, 2, 1, 1},
        {"q 10 0 0 10 0 0 cm /Im Do Q", 2, 3, 1, 1},
        {"q 10 0 0 10 0 0 cm /Im Do Q", 1, 1, 1, 0},
        {"q 10 0 0 10 0 0 cm /Im Do Q", 0, 0, 1, 0},
        {"/Pattern cs /Sh scn 0 0 10 10 re f", 0, 1, 1, 1},
        {"/Pattern cs /Sh scn 0 0 10 10 re f", 0, 3, 1, 1},
        {"/Pattern cs /Sh scn 0 0 10 10 re f", 2, 11, 1, 1},
        {"/Pattern cs /Tile scn 0 0 10 10 re f", 2, 11, 1, 1},
        {"/Pattern cs /Tile scn 0 0 10 10 re f", 0, 0, 1, 0},
        {"/Pattern cs /Tile scn 0 0 10 10 re f", 0, 3, 1, 0},
        {"0.5 g 0 0 10 10 re f", 0, 3, 1, 1},
        {"0.5 g 0 0 10 10 re f", 0, 6, 1, 1},
        {"0.5 g 0 0 10 10 re f", 0, 13, 1, 0},
        {"0.5 0.505 0.5 rg 0 0 10 10 re f", 0, 13, 1, 1},
        {"0.5 0.52 0.5 rg 0 0 10 10 re f", 0, 13, 1, 0},
        {"0 0 0 rg 0 0 10 10 re f", 0, 14, 1, 1},
        {"0.5 0.5 0.5 0.2 k 0 0 10 10 re f", 0, 13, 1, 1},
        {"0 0 0 0.6 k 0 0 10 10 re f", 0, 13, 1, 0},
        {"0 0 0 1 k 0 0 10 10 re f", 0, 14, 1, 0},
        {"0.01 0 0 1 k 0 0 10 10 re f", 0, 14, 1, 1},
        {"0.4 0.3 0.2 1 k 0 0 10 10 re f", 0, 14, 1, 1},
        {"0.3 0.2 0.1 1 k 0 0 10 10 re f", 0, 14, 1, 0},
        {"1 1 1 0 k 0 0 10 10 re f", 0, 14, 1, 1},
        {"/Orange cs 1 scn 0 0 10 10 re f", 0, 12, 1, 1},
        {"/Cyan cs 1 scn 0 0 10 10 re f", 0, 12, 1, 0},
        {"/All cs 1 scn 0 0 10 10 re f", 0, 12, 1, 0},
        {"/None cs 1 scn 0 0 10 10 re f", 0, 12, 1, 0},
        {"/CM cs 1 1 scn 0 0 10 10 re f", 0, 12, 1, 0},
        {"/CM cs 1 1 scn 0 0 10 10 re f", 0, 12, 0, 1},
        {"0 0 10 10 re n", 2, 11, 1, 0},
        {"1 0 0 rg 0 0 10 10 re f", 0, 5, 1, 0},
    };
    for (const Case& c : cases) {
        // A new check per row, so neither hits nor the failed state carry over from the row
        // before.
        GOVCheckColorType check(c.element, c.type, 0, c.ignoreDeviceN);
        check.LinkNew();
        EXPECT_EQ(Hits(check, c.content), c.want) << c.content << " element " << c.element << " type " << c.type;
        EXPECT_EQ(check.HasFailed(), c.want > 0) << c.content;
    }
}

TEST_F(GOVColorTypeTest, TheGeneralSpotCheckRecordsTheFillsSpotNames) {
    GOVCheckColorType check(2, 12, 0, 1);
    // The operator B paints both parts, a Separation fill and a red stroke. There is one hit, and
    // the recorded name comes from the fill.
    EXPECT_EQ(Hits(check, "/Orange cs 1 scn 1 0 0 RG 0 0 10 10 re B"), 1);
    EXPECT_EQ(govdoctest::LoggedValues(check, "SpotColorName"), std::vector<std::string>{"[Orange]"});
    // The fixed identities never record names.
    GOVCheckColorType fixed(0, 0, 0, 1);
    // Type 0 is met by the red DeviceRGB stroke here. The Orange fill lies in the same object, and
    // its name is still not recorded.
    EXPECT_EQ(Hits(fixed, "/Orange cs 1 scn 1 0 0 RG 0 0 10 10 re B"), 1);
    EXPECT_TRUE(govdoctest::LoggedValues(fixed, "SpotColorName").empty());
}

// Elements 0 and 1 with types 0 to 4 have numbers of their own, 1135 + 5 * element + type, so (1,
// 4) gives 1135 + 5 + 4 = 1144. Type 5 shares 1240 between them. The other accepted settings give
// 2078, and element 3 does so even with type 99. Element 4, or type 16 with element 0, gives -1.
TEST_F(GOVColorTypeTest, IdentitiesFollowTheSettings) {
    struct Case {
        int32_t element, type, want;
    } cases[] = {{0, 0, 1135}, {0, 4, 1139}, {1, 0, 1140}, {1, 4, 1144}, {0, 5, 1240}, {1, 5, 1240},
                 {0, 6, 2078}, {1, 15, 2078}, {2, 3, 2078}, {3, 99, 2078}, {4, 0, -1},  {0, 16, -1}};
    for (const Case& c : cases) EXPECT_EQ(GOVCheckColorType::IdentityOf(c.element, c.type), c.want);

    GOVCheckColorType check(0, 0, 0, 1);
    check.SetParameter(GBuffer("ElementType"), GValue(int32_t(1)));
    check.SetParameter(GBuffer("ColorType"), GValue(int32_t(2)));
    check.SetParameter(GBuffer("IgnoreDeviceNProcessColors"), GValue(int32_t(0)));
    // The values set by name above count from here on. Element 1 with type 2 moves the identity
    // from 1135 to 1142.
    check.ApplyParameters();
    EXPECT_EQ(check.GetIdentityCode(), 1142);
    // The parameter was set to 0, yet under this identity the flag keeps the 1 given to the
    // constructor.
    EXPECT_TRUE(check.GetColorTypeSelection().GetIgnoreDeviceNProcessColors());
    GString description;
    check.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Check indexed color is not used for Images");
}

// Plain settings store version 2, type 15 needs 3, element 3 needs 4 and the ICC flag needs 5.
// Each row raises one of these, so a changed rule shows in its own row.
TEST_F(GOVColorTypeTest, StoredVersionsAreTheLowestThatHoldTheSettings) {
    struct Case {
        int32_t element, type;
        bool icc;
        int32_t version;
    } cases[] = {{0, 0, false, 2}, {2, 15, false, 3}, {3, 0, false, 4}, {2, 13, true, 5}};
    for (const Case& c : cases) {
        GOVCheckColorType check(c.element, c.type, 1, 0);
        check.SetSpecialColorRangeIncludesICC(c.icc);
        GOValueDict stored{GADict(Doc(), kGADirect)};
        check.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{c.version});
        // Key 5 is written just for the row with the ICC flag.
        EXPECT_EQ(stored.Has(5), c.icc);
        // Created under the general number 2078 whatever was saved. LoadIdentity then changes the
        // identity to that of the stored settings, which is 1135 for the row (0, 0).
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(2078));
        ASSERT_TRUE(loaded);
        loaded->LoadIdentity(stored);
        auto* read = dynamic_cast<GOVCheckColorType*>(loaded.get());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->DescribeArguments(), check.DescribeArguments());
        EXPECT_EQ(read->GetIdentityCode(), GOVCheckColorType::IdentityOf(c.element, c.type));
    }
}
