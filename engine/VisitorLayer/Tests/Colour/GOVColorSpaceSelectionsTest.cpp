// The selections by colour space, by colour-space resource and by ICC tag
// subtype, and the check of colours against their blending space, over
// small one-page files (qpdf accepts each).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GSharedObject.h"
#include "GValue.h"
#include "GAString.h"
#include "GOColorSpaceResource.h"
#include "GOObjectFactory.h"
#include "GOVCheckColorSpaceMismatch.h"
#include "GOVColorSelectTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByColorSpace.h"
#include "GOVSelectByICCTagSubType.h"
#include "GOVSelectColorSpaceResource.h"
#include "GOValueDict.h"
#include "GString.h"

using govcolortest::ProfileStream;
using govfixture::Stream;

namespace {

// Objects 5 on: 5 an RGB profile without Alternate, 6 a DeviceN tint
// transform, 7 an Indexed RGB image, 8 an ICC RGB image, 9 a CMYK profile,
// 10 an image Indexed over ICC CMYK, 11 a Separation tint transform,
// 12 a form in a DeviceCMYK group, 13 a DeviceRGB image, 14 a gray profile.
const char* const kCSResources =
    "/ColorSpace << /ICC [/ICCBased 5 0 R] /ICMYK [/ICCBased 9 0 R] /IGray [/ICCBased 14 0 R] "
    "/NC [/DeviceN [/Cyan /Spot] /DeviceCMYK 6 0 R << /Subtype /NChannel >>] "
    "/DN [/DeviceN [/Cyan /Spot] /DeviceCMYK 6 0 R] /Sep [/Separation /Orange /DeviceCMYK 11 0 R] >> "
    "/Pattern << /Sh << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 1 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >> >> >> >> "
    "/Shading << /ShR << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0 0] /N 1 >> >> "
    "/ShI << /ShadingType 2 /ColorSpace [/ICCBased 5 0 R] /Coords [0 0 1 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0 0] /N 1 >> >> >> "
    "/XObject << /ImI 7 0 R /ImC 8 0 R /ImX 10 0 R /Fm 12 0 R /ImR 13 0 R >> "
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

// One pixel at 8 bits takes one byte per component, so `components` must suit the space: 3 for
// RGB, but 1 for an Indexed space, whose sample is an index whatever its base.
std::string CSImage(const std::string& space, int components) {
    return Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace " + space,
                  std::string(static_cast<size_t>(components), '\x10'));
}

// Position decides the object number: the first entry becomes object 5 and the last 14, and
// kCSResources refers to them by number. New objects therefore belong at the end. `formContent` is
// the content of form 12, which has its own resources and can name just /ICMYK and /Sep from them.
std::vector<std::string> CSObjects(const std::string& formContent = "0 0 1 1 re f") {
    return {ProfileStream(govcolortest::kSRGB, 3),
            Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{0 0}"),
            CSImage("[/Indexed /DeviceRGB 0 <FF0000>]", 1),
            CSImage("[/ICCBased 5 0 R]", 3),
            ProfileStream(govcolortest::kCMYK, 4),
            CSImage("[/Indexed [/ICCBased 9 0 R] 0 <00FF0000>]", 1),
            "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.5 1 0] /N 1 >>",
            Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS /DeviceCMYK >> "
                   "/Resources << /ColorSpace << /ICMYK [/ICCBased 9 0 R] /Sep [/Separation /Orange /DeviceCMYK 11 0 R] >> >>",
                   formContent),
            CSImage("/DeviceRGB", 3),
            ProfileStream(govcolortest::kGray, 1)};
}

// An image fills the unit square, so the matrix scales it to 10 by 10 units; q and Q keep that
// scale from whatever is painted after it.
const char* const kCSIndexedImage = "q 10 0 0 10 0 0 cm /ImI Do Q";
const char* const kCSICCImage = "q 10 0 0 10 0 0 cm /ImC Do Q";
const char* const kCSShadingFill = "/Pattern cs /Sh scn 0 0 10 10 re f";

}  // namespace

class GOVColorSpaceSelectionsTest : public govcolortest::ColorSelectTest {
protected:
    // Each call writes and opens a new file with the full set of objects, so cases don't influence
    // each other. The selection is handed over to Seen and must come from new.
    std::string SeenBy(GOVisitorBase* selection, const std::string& content) {
        return Seen(selection, kCSResources, content, CSObjects());
    }
};

TEST_F(GOVColorSpaceSelectionsTest, KindsMatchTheBaseOrTheOwnSpace) {
    struct Case {
        const char* content;
        // Three pairs of kind and component count, for fill, stroke and image in that order. A
        // kind of -1 switches its group off, and a count of -1 accepts any number of components.
        // So {-1, -1, -1, -1, 6, 3} asks for images in an ICC-based space with three components.
        int32_t spaces[6];
        // Letters in painting order, one per object taken. For "/ShR sh /ShI sh" followed by /ImR
        // and image kind 1, the DeviceRGB shading and image give "SI"; the ICC-based shading
        // between them is passed over.
        const char* seen;
    } cases[] = {
        // An Indexed RGB image is RGB by its base and Indexed by itself.
        {kCSIndexedImage, {-1, -1, -1, -1, 1, -1}, "I"},
        {kCSIndexedImage, {-1, -1, -1, -1, 10, -1}, "I"},
        {kCSIndexedImage, {-1, -1, -1, -1, 0, -1}, ""},
        // A shading pattern in DeviceCMYK is CMYK by its base and Shading by itself.
        {kCSShadingFill, {2, -1, -1, -1, -1, -1}, "P"},
        {kCSShadingFill, {11, -1, -1, -1, -1, -1}, "P"},
        {kCSShadingFill, {1, -1, -1, -1, -1, -1}, ""},
        // Every enabled group must hold: a fill criterion wants a fill.
        {"0 0 1 RG 0 0 10 10 re S", {1, -1, -1, -1, -1, -1}, ""},
        {"1 0 0 rg 0 0 10 10 re f", {1, -1, 1, -1, -1, -1}, ""},
        {"1 0 0 rg 0 0 1 RG 0 0 10 10 re B", {1, -1, 1, -1, -1, -1}, "P"},
        {"1 0 0 rg 0 0 0 1 K 0 0 10 10 re B", {1, -1, 1, -1, -1, -1}, ""},
        // ICC-based RGB with the count.
        {kCSICCImage, {-1, -1, -1, -1, 6, -1}, "I"},
        {kCSICCImage, {-1, -1, -1, -1, 6, 3}, "I"},
        {kCSICCImage, {-1, -1, -1, -1, 6, 4}, ""},
        // An NChannel space is a DeviceN space too; a plain DeviceN is no NChannel.
        {"/NC cs 1 1 scn 0 0 10 10 re f", {7, 2, -1, -1, -1, -1}, "P"},
        {"/NC cs 1 1 scn 0 0 10 10 re f", {9, -1, -1, -1, -1, -1}, "P"},
        {"/DN cs 1 1 scn 0 0 10 10 re f", {9, -1, -1, -1, -1, -1}, ""},
        {"/Sep cs 1 scn 0 0 10 10 re f", {8, -1, -1, -1, -1, -1}, "P"},
        // Kind 11 for the image group takes every shading operator, no image.
        {"/ShR sh /ShI sh q 10 0 0 10 0 0 cm /ImR Do Q", {-1, -1, -1, -1, 11, -1}, "SS"},
        {"/ShR sh /ShI sh q 10 0 0 10 0 0 cm /ImR Do Q", {-1, -1, -1, -1, 1, -1}, "SI"},
    };
    for (const Case& c : cases) {
        const int32_t* s = c.spaces;
        // The arguments go in as the table lists them. The failure text shows the three kinds but
        // not the counts, so rows that differ only in a count, such as 3 and 4 for kind 6, look
        // alike there.
        EXPECT_EQ(SeenBy(new GOVSelectByColorSpace(s[0], s[1], s[2], s[3], s[4], s[5]), c.content), c.seen)
            << c.content << " kinds " << s[0] << " " << s[2] << " " << s[4];
    }
}

TEST_F(GOVColorSpaceSelectionsTest, ValidationWantsAGroupAndCountsThatSuitTheKind) {
    struct Case {
        int32_t spaces[6];
        bool ready;
        // The expected text keeps the unfilled %1, because IsReady returns the message as a
        // template. A row that is ready expects an empty message. Kind 6 refuses a count of 2 but
        // takes 4 and 1, kind 11 refuses a count of 1, and a row with no group on is refused
        // before any count matters.
        const char* message;
    } cases[] = {
        {{-1, -1, -1, -1, -1, -1}, false, "Line %1: No object selected"},
        {{-1, -1, -1, -1, 6, 2}, false, "Line %1: Number of color components is invalid for given color space"},
        {{6, 4, -1, -1, 6, 1}, true, ""},
        {{-1, -1, 11, 1, -1, -1}, false, "Line %1: Number of color components is invalid for given color space"},
        {{9, 7, -1, -1, 12, 5}, true, ""},
    };
    for (const Case& c : cases) {
        const int32_t* s = c.spaces;
        GOVSelectByColorSpace select(s[0], s[1], s[2], s[3], s[4], s[5]);
        GString message;
        EXPECT_EQ(select.IsReady(message), c.ready) << s[4] << " " << s[5];
        EXPECT_EQ(govdoctest::UTF8(message), c.message);
    }
    GString message;
    // The same kind and count are tried twice: with the flag true the count of 3 makes kind 2
    // invalid, with false the count is ignored and the selection is ready.
    GOVSelectColorSpaceResource resource(2, true, 3);
    EXPECT_FALSE(resource.IsReady(message));
    EXPECT_TRUE(GOVSelectColorSpaceResource(2, false, 3).IsReady(message));
}

TEST_F(GOVColorSpaceSelectionsTest, StoredVersionsAreTheLowestThatHoldTheSettings) {
    struct Case {
        int32_t spaces[6];
        int32_t version;
        // Fill has its switch in bit 14 and its kind from bit 10, stroke its switch in bit 9 and
        // its kind from bit 5, image its switch in bit 4 and its kind in bits 0 to 3. Fill kind 9
        // alone gives 16384 + 9216 + 1 = 25601: the final 1 is an image kind that is stored
        // although the image switch is off.
        int32_t packed;
    } cases[] = {
        {{0, -1, 0, -1, 1, -1}, 1, (1 << 14) | (1 << 9) | (1 << 4) | 1},
        {{9, -1, -1, -1, -1, -1}, 2, (1 << 14) | (9 << 10) | 1},
        {{6, 3, -1, -1, -1, -1}, 3, (1 << 14) | (6 << 10) | 1},
        {{-1, -1, -1, -1, 10, -1}, 4, (1 << 4) | 10},
        {{-1, -1, 11, -1, 6, 4}, 4, (1 << 9) | (11 << 5) | (1 << 4) | 6},
    };
    for (const Case& c : cases) {
        const int32_t* s = c.spaces;
        GOVSelectByColorSpace select(s[0], s[1], s[2], s[3], s[4], s[5]);
        GOValueDict stored{GADict(Doc(), kGADirect)};
        select.SaveIdentity(stored);
        // Exactly one version is expected in the record. Kind 9 needs version 2, a component count
        // version 3, and kinds 10 and 11 version 4, even when the row has no count.
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{c.version});
        int32_t packed = -1;
        ASSERT_TRUE(stored.GetLong(1, packed));
        EXPECT_EQ(packed, c.packed);
        // Key 2 appears from version 3 on. The row with image kind 10 sets no count, yet being
        // version 4 it has the key as well.
        EXPECT_EQ(stored.Has(2), c.version >= 3);
        // The new object starts with the prototype's settings, (0, 0, 1), so loading has to
        // replace them and also switch off the groups the record leaves out; otherwise the
        // descriptions below would differ.
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVSelectByColorSpace::kIdentity));
        ASSERT_TRUE(loaded);
        loaded->LoadIdentity(stored);
        auto* read = dynamic_cast<GOVSelectByColorSpace*>(loaded.get());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->DescribeArguments(), select.DescribeArguments());
    }
    // The registered prototype: fill and stroke DeviceGray, images DeviceRGB.
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(GOVSelectByColorSpace::kIdentity));
    EXPECT_EQ(static_cast<GOVSelectByColorSpace&>(*prototype).DescribeArguments(), "(0, 0, 1)");
    // A record without key 1 reads as every group off.
    GOVSelectByColorSpace empty(1, 1, 1);
    empty.LoadParameters(GOValueDict{GADict(Doc(), kGADirect)});
    EXPECT_EQ(empty.DescribeArguments(), "(-1, -1, -1)");
    // A fetched value of another type leaves the member.
    GOVSelectByColorSpace fetched(0, 0, 1);
    // A bool offered for an integer setting is ignored, so the image kind stays 1 from the
    // constructor, while the integer for the fill count is taken. Both are read after
    // ApplyParameters has run.
    fetched.SetParameter(GBuffer("PopupImageFill"), GValue(true));
    fetched.SetParameter(GBuffer("TextFillNrOfComponents"), GValue(int32_t(1)));
    fetched.ApplyParameters();
    EXPECT_EQ(fetched.GetImageKind(), 1);
    EXPECT_EQ(fetched.GetFillCount(), 1);
}

TEST_F(GOVColorSpaceSelectionsTest, ResourcesAreJudgedByTheirOwnKind) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // Builds [/Indexed /DeviceRGB 0 <FF0000>] in memory: the base, the highest index 0, and a
    // table with one RGB entry. The order of the Append calls is the order the PDF array needs.
    const GAArray indexed(Doc(), kGADirect);
    indexed.Append(GAName(Doc(), GBuffer("Indexed"), kGADirect));
    indexed.Append(GAName(Doc(), GBuffer("DeviceRGB"), kGADirect));
    indexed.Append(GANumber(Doc(), 0.0, kGADirect));
    // The length is given because the entry holds zero bytes; read as a C string it would end
    // after FF.
    indexed.Append(GAString(Doc(), GBuffer("\xFF\x00\x00", 3), kGADirect));
    // The created space is held by a shared pointer for the length of the test, while the device
    // RGB space fetched further down is used through a plain pointer.
    GSharedObject<GOColorSpaceResource> owned(factory->CreateColorSpace(indexed, false));
    GOColorSpaceResource* space = owned.Get();
    ASSERT_TRUE(space);
    // Not one of the kinds 0 to 11 takes the Indexed space, including 1, the kind of its base. The
    // count of 1 is passed with the count check switched off.
    for (int32_t kind = 0; kind <= 11; ++kind)
        EXPECT_FALSE(GOVSelectColorSpaceResource::MatchesColorSpace(space, kind, false, 1)) << kind;
    // The selection by colour space sees its base.
    EXPECT_TRUE(GOVSelectByColorSpace::MatchesColorSpace(space, 1, -1));
    EXPECT_TRUE(GOVSelectByColorSpace::MatchesColorSpace(space, 10, -1));
    GOColorSpaceResource* rgb = factory->GetDeviceRGBSpace();
    // A plain DeviceRGB space matches kind 1 with the count check on, as it has three components,
    // and does not match kind 2.
    EXPECT_TRUE(GOVSelectColorSpaceResource::MatchesColorSpace(rgb, 1, true, 3));
    EXPECT_FALSE(GOVSelectColorSpaceResource::MatchesColorSpace(rgb, 2, false, 3));
}

TEST_F(GOVColorSpaceSelectionsTest, ColoursAreCheckedAgainstTheInnermostBlendingSpace) {
    struct Case {
        // `form` becomes the content of form 12, whose group is DeviceCMYK; `page` is painted
        // after the form, on a page whose group is DeviceRGB.
        const char* form;
        const char* page;
        // The comparison is by family of space, not by number of components: an ICC-based CMYK
        // fill is reported inside the DeviceCMYK group although both have four.
        std::vector<std::string> logged;
    } cases[] = {
        // A CMYK fill in a CMYK form inside an RGB page is no mismatch.
        {"0 0 0 1 k 0 0 1 1 re f", "", {}},
        {"/ICMYK cs 0 0 0 1 scn 0 0 1 1 re f", "", {"BlendSpace=DeviceCMYK", "ColorSpace=ICCBased"}},
        {"/Sep cs 1 scn 0 0 1 1 re f", "", {"BlendSpace=DeviceCMYK", "ColorSpace=Separation"}},
        // After the form the page's space counts again.
        {"0 0 0 1 k 0 0 1 1 re f", "0 0 0 1 k 0 0 5 5 re f", {"BlendSpace=DeviceRGB", "ColorSpace=DeviceCMYK"}},
        {"0 0 0 1 k 0 0 1 1 re f", "1 0 0 rg 0 0 5 5 re f", {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GODocument> document =
            OpenPage(kCSResources, std::string("/Fm Do ") + c.page, CSObjects(c.form), "/Group << /S /Transparency /CS /DeviceRGB >>");
        GOVCheckColorSpaceMismatch check;
        check.LinkNew();
        // PrepareRun comes after LinkNew and before the pages are visited. A new check for each
        // case keeps earlier hits out of the result.
        check.PrepareRun();
        govdoctest::RunVisitorOverPages(check, *document);
        std::vector<std::string> values;
        // Reads the values name by name, so BlendSpace comes before ColorSpace in the result
        // whatever order the check logged them in.
        for (const char* name : {"BlendSpace", "ColorSpace"})
            for (const std::string& value : govdoctest::LoggedValues(check, name))
                values.push_back(std::string(name) + "=" + value);
        EXPECT_EQ(values, c.logged) << c.form << " | " << c.page;
        EXPECT_EQ(check.HasFailed(), !c.logged.empty());
        // The blending spaces are kept on a stack. Depth 0 after the run shows that what the page
        // and the form pushed was taken off again; a leftover entry would make later colours be
        // judged against the wrong space.
        EXPECT_EQ(check.GetStackDepth(), 0);
    }
    // Without a group nothing is judged.
    std::unique_ptr<GODocument> plain = OpenPage(kCSResources, "/Sep cs 1 scn 0 0 1 1 re f", CSObjects());
    GOVCheckColorSpaceMismatch check;
    check.LinkNew();
    govdoctest::RunVisitorOverPages(check, *plain);
    EXPECT_FALSE(check.HasFailed());
}

TEST_F(GOVColorSpaceSelectionsTest, SubtypesFollowTheAlternateOfICCBasedColour) {
    struct Case {
        const char* content;
        // Subtypes for fill, stroke and image: 0 is gray, 1 RGB, 2 CMYK, and 4 leaves that group
        // out. With {0, 0, 4}, text in mode 0 is not taken, as it paints no stroke that could
        // match, while mode 2 fills and strokes and is taken. {0, 4, 4} drops the stroke
        // condition, so mode 0 is enough.
        int32_t subtypes[3];
        const char* seen;
    } cases[] = {
        // DeviceRGB is not ICC tagged; N 3 without Alternate is RGB by its profile.
        {"q 10 0 0 10 0 0 cm /ImR Do Q", {4, 4, 1}, ""},
        {kCSICCImage, {4, 4, 1}, "I"},
        {kCSICCImage, {4, 4, 2}, ""},
        // Indexed over ICC CMYK.
        {"q 10 0 0 10 0 0 cm /ImX Do Q", {4, 4, 2}, "I"},
        // Text looked at on both sides needs both to match.
        {"BT /F1 12 Tf /IGray cs 0.5 sc /IGray CS 0.5 SC 0 Tr (A) Tj ET", {0, 0, 4}, ""},
        {"BT /F1 12 Tf /IGray cs 0.5 sc /IGray CS 0.5 SC 2 Tr (A) Tj ET", {0, 0, 4}, "T"},
        {"BT /F1 12 Tf /IGray cs 0.5 sc /IGray CS 0.5 SC 0 Tr (A) Tj ET", {0, 4, 4}, "T"},
        {"/ICC cs 1 0 0 sc 0 0 10 10 re f", {1, 4, 4}, "P"},
        // Shadings are judged by the image settings.
        {"/ShI sh /ShR sh", {4, 4, 1}, "S"},
        {"/ShI sh", {1, 1, 4}, ""},
    };
    for (const Case& c : cases) {
        const int32_t* s = c.subtypes;
        // For "/ShI sh /ShR sh" with {4, 4, 1} a single S is expected: the shading over the ICC
        // profile counts, the DeviceRGB one has no profile to judge.
        EXPECT_EQ(SeenBy(new GOVSelectByICCTagSubType(s[0], s[1], s[2]), c.content), c.seen) << c.content;
    }
}

TEST_F(GOVColorSpaceSelectionsTest, SubtypeSettingsPackIntoOneInteger) {
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(GOVSelectByICCTagSubType::kIdentity));
    ASSERT_TRUE(prototype);
    auto& registered = static_cast<GOVSelectByICCTagSubType&>(*prototype);
    // 16913 is 16384 + 512 + 16 + 1, the same number GOVSelectByColorSpace stores for (0, 0, 1) in
    // the test above.
    EXPECT_EQ(registered.GetPacked(), 16913);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    registered.SaveIdentity(stored);
    int32_t packed = 0;
    ASSERT_TRUE(stored.GetLong(1, packed));
    EXPECT_EQ(packed, 16913);
    // Starts with each group off, so the (0, 0, 1) expected below must come from the stored
    // integer.
    GOVSelectByICCTagSubType read(4, 4, 4);
    read.LoadParameters(stored);
    EXPECT_EQ(read.DescribeArguments(), "(0, 0, 1)");

    GOValueDict zero{GADict(Doc(), kGADirect)};
    zero.PutLong(1, 0);
    // Reuses the object that has just had its three groups switched on, which shows that loading
    // also clears them. A stored 0 means no group is checked, not gray for each, and so the
    // selection is not ready.
    read.LoadParameters(zero);
    EXPECT_FALSE(read.GetCheckTextFill() || read.GetCheckTextStroke() || read.GetCheckImageFill());
    GString message;
    EXPECT_FALSE(read.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: No object selected");
}
