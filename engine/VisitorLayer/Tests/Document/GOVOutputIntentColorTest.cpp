// The selection of objects tagged with the output intent's very profile and
// its check, the selection by the output intent's colour kind, and the
// selection of pages with private application data, over small files
// (qpdf accepts each).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GICCProfileReader.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVCheckICCDiffOutputIntent.h"
#include "GOVColorSelectTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByOutputIntentCS.h"
#include "GOVSelectICCDiffOutputIntent.h"
#include "GOVSelectPieceInfo.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"

using govcolortest::FileBytes;
using govfixture::Stream;

namespace {

// The object numbers depend on the order of OIObjects, whose first entry becomes object 5, so its
// fifth entry, the first image, is 9 0 R. Adding an entry ahead of the images shifts all five
// references here.
const char* const kOIResources =
    "/XObject << /ImSame 9 0 R /ImIntent 10 0 R /ImIndexed 11 0 R /ImOther 12 0 R /ImDevice 13 0 R >>";
// Each image is drawn once, so an expected string such as "III" stands for three selected images
// out of five.
const char* const kOIContent =
    "q 10 0 0 10 0 0 cm /ImSame Do /ImIntent Do /ImIndexed Do /ImOther Do /ImDevice Do Q";

// A 1 by 1 image at 8 bits needs one byte per component, so the count must fit the space: 4 for
// CMYK, 3 for the sRGB profile, 1 for an Indexed space whatever its base.
std::string OIImage(const std::string& space, int components) {
    return Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace " + space,
                  std::string(static_cast<size_t>(components), '\x30'));
}

// The CMYK profile with another rendering intent in its header.
std::string OtherIntent() {
    std::string bytes = FileBytes(govcolortest::kCMYK);
    // Bytes 64 to 67 of an ICC header hold the rendering intent, big-endian, so byte 67 carries
    // its value. A 1 becomes 2 and anything else becomes 1, so the result differs from the source
    // in this byte alone. A file too short for the header comes back unchanged.
    if (bytes.size() > 68) bytes[67] = bytes[67] == '\x01' ? '\x02' : '\x01';
    return bytes;
}

// 5 the intent's profile, 6 the same bytes, 7 with another rendering
// intent, 8 another profile, 9 to 13 images in them, Indexed and DeviceCMYK.
std::vector<std::string> OIObjects() {
    // Objects 5 and 6 hold equal bytes in separate streams, so an image in 6 can match an intent
    // that points at 5 only through the profile's content, not through its object number.
    return {Stream("/N 4", FileBytes(govcolortest::kCMYK)),
            Stream("/N 4", FileBytes(govcolortest::kCMYK)),
            Stream("/N 4", OtherIntent()),
            Stream("/N 3", FileBytes(govcolortest::kSRGB)),
            OIImage("[/ICCBased 6 0 R]", 4),
            OIImage("[/ICCBased 7 0 R]", 4),
            OIImage("[/Indexed [/ICCBased 6 0 R] 0 <00000000>]", 1),
            OIImage("[/ICCBased 8 0 R]", 3),
            OIImage("/DeviceCMYK", 4)};
}

// The profile argument is a raw key and value, which lets a test pass /DestOutputProfile with a
// stream or /DestOutputProfileRef with a dictionary.
std::string Intent(const std::string& profile) {
    return "<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (Custom) " + profile + " >>";
}

std::string OutputIntentCatalog(const std::string& intents) {
    // Several intents are passed as one concatenated string. An empty string still writes the
    // /OutputIntents key, with an empty array.
    return "<< /Type /Catalog /Pages 2 0 R /OutputIntents [" + intents + "] >>";
}

std::string Hex(const uint8_t* bytes, int count) {
    std::string out;
    // Two digits and the terminating zero that snprintf writes. The byte 0x0A gives "0A", so 16
    // digest bytes give 32 digits.
    char two[3];
    for (int i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        out += two;
    }
    return out;
}

}  // namespace

class GOVOutputIntentColorTest : public govcolortest::ColorSelectTest {
protected:
    // Each document has the same page and images; only the catalog's intents and the extra page
    // keys vary, so a change in the selection comes from those.
    std::unique_ptr<GODocument> OpenWith(const std::string& intents, const std::string& pageExtra = "") {
        return OpenPage(kOIResources, kOIContent, OIObjects(), pageExtra, OutputIntentCatalog(intents));
    }
};

TEST_F(GOVOutputIntentColorTest, ObjectsWithTheIntentsProfileAreSelectedByProfileIdentifier) {
    struct Case {
        std::string intents;
        const char* seen;
    } cases[] = {
        // The same bytes in another stream, another rendering intent and an
        // Indexed space over it are the intent's profile; sRGB and
        // DeviceCMYK are not.
        {Intent("/DestOutputProfile 5 0 R"), "III"},
        // Two PDF/X intents: no reference.
        {Intent("/DestOutputProfile 5 0 R") + Intent("/DestOutputProfile 8 0 R"), ""},
        // No intent at all.
        {"", ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GODocument> document = OpenWith(c.intents);
        EXPECT_EQ(Seen(new GOVSelectICCDiffOutputIntent(true, true), *document), c.seen) << c.intents;
    }
}

// With no embedded profile, the intent is known only by the MD5 in /CheckSum, so the reference is
// built from the digest that the reader computes for the same CMYK file.
TEST_F(GOVOutputIntentColorTest, AProfileReferenceIsComparedByItsCheckSum) {
    GICCProfileReader reader(GPathName(GString(govcolortest::kCMYK, GUTF8Encoding::Instance())));
    uint8_t digest[16] = {};
    reader.GetDigest(digest);
    std::unique_ptr<GODocument> document =
        OpenWith(Intent("/DestOutputProfileRef << /CheckSum <" + Hex(digest, 16) + "> /ProfileCS (CMYK) >>"));
    // The digest covers the whole profile: another rendering intent differs.
    EXPECT_EQ(Seen(new GOVSelectICCDiffOutputIntent(true, true), *document), "II");
}

TEST_F(GOVOutputIntentColorTest, TheCheckRecordsEachTaggedObjectAndFailsTheCategory) {
    std::unique_ptr<GODocument> document = OpenWith(Intent("/DestOutputProfile 5 0 R"));
    GOVCheckICCDiffOutputIntent check(1, 1);
    // The check is linked and prepared before the pages are visited. The three instances are the
    // images that the selection test finds for the same intent.
    check.LinkNew();
    check.PrepareRun();
    govdoctest::RunVisitorOverPages(check, *document);
    EXPECT_EQ(govdoctest::LoggedValues(check, "Instances").size(), 3u);
    EXPECT_TRUE(check.HasFailed());
    EXPECT_EQ(check.DescribeArguments(), "(1, 1)");

    // A second check is used because the first one has already failed. With no intent there is no
    // reference profile, so nothing is recorded.
    GOVCheckICCDiffOutputIntent clean(1, 1);
    clean.LinkNew();
    std::unique_ptr<GODocument> untagged = OpenWith("");
    govdoctest::RunVisitorOverPages(clean, *untagged);
    EXPECT_FALSE(clean.HasFailed());
}

TEST_F(GOVOutputIntentColorTest, StoredSettingsFollowTheirVersion) {
    struct Case {
        std::vector<int32_t> versions;
        bool hasFill;
        const char* described;
    } cases[] = {
        {{1}, false, "(1, 1)"},  // version 1 without keys: both on
        {{1}, true, "(0, 1)"},
        {{2}, true, "(0, 0)"},
        {{3}, true, "(0, 0)"},  // a newer version is not read
    };
    for (const Case& c : cases) {
        // Both settings start at 0, so a 1 in the description must come from loading. Version 1
        // turns both on before the stored key 1 clears the first, giving (0, 1); version 2 leaves
        // the second at its 0.
        GOVCheckICCDiffOutputIntent check(0, 0);
        GOValueDict stored{GADict(Doc(), kGADirect)};
        GTable<int32_t> versions;
        for (int32_t v : c.versions) versions.Append(v);
        stored.PutLongTable(GOVisitorBase::kKeyVersions, versions);
        if (c.hasFill) stored.PutBool(1, false);
        check.LoadParameters(stored);
        EXPECT_EQ(check.DescribeArguments(), c.described) << c.versions[0];
        // Loading must update the selection too, since it is the selection that picks the objects;
        // a check with a stale selection would describe one setting and apply another.
        EXPECT_EQ(static_cast<const GOVSelectICCDiffOutputIntent*>(check.GetSelection())->GetSelectFill(),
                  check.GetCheckFill());
    }
    GOVCheckICCDiffOutputIntent check(1, 0);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    check.SaveIdentity(stored);
    // Saving writes version 2 only, whatever the settings are.
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{2});
}

// Kind 4 matches the four-component profile and kind 5 the three-component one. Kind 2 matches
// when no single reference exists: with no intent, and also with two, even though each of those
// has a usable profile.
TEST_F(GOVOutputIntentColorTest, DocumentsAreSelectedByTheIntentsColourKind) {
    struct Case {
        std::string intents;
        int32_t kind;
        bool selected;
    } cases[] = {
        {Intent("/DestOutputProfile 5 0 R"), 4, true},
        {Intent("/DestOutputProfile 5 0 R"), 5, false},
        {Intent("/DestOutputProfile 8 0 R"), 5, true},
        {"", 2, true},
        {"", 4, false},
        {Intent("/DestOutputProfile 5 0 R") + Intent("/DestOutputProfile 8 0 R"), 2, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GODocument> document = OpenWith(c.intents);
        GOVSelectByOutputIntentCS select(c.kind);
        EXPECT_EQ(select.SelectDocument(document.get()), c.selected) << c.intents << " " << c.kind;
    }
    GString text;
    GOVSelectByOutputIntentCS(4).GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select if color space in PDF/X output intent is CMYK");
    // Kind 7 has no name, so the sentence ends after "is ". The same string is passed again, which
    // also shows that GetDescription replaces the old text.
    GOVSelectByOutputIntentCS(7).GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select if color space in PDF/X output intent is ");
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(GOVSelectByOutputIntentCS::kIdentity));
    ASSERT_TRUE(prototype);
    EXPECT_EQ(static_cast<GOVSelectByOutputIntentCS&>(*prototype).GetMode(), 4);
}

// A /PieceInfo key is not enough: an empty dictionary and a number are both refused, and only the
// dictionary with an application's entry selects the page.
TEST_F(GOVOutputIntentColorTest, PagesWithPrivateDataAreSelected) {
    struct Case {
        const char* extra;
        bool selected;
    } cases[] = {
        {"", false},
        {"/PieceInfo << >>", false},
        {"/PieceInfo << /Ostrix << /LastModified (D:20260101) /Private << >> >> >>", true},
        {"/PieceInfo 42", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GODocument> document = OpenWith("", c.extra);
        GOVSelectPieceInfo select;
        GSharedObject<GOPage> page = document->GetPage(0);
        // The page's answer is worked out here and kept for the objects that follow. SelectObject
        // then returns it without needing an object, hence the null pointer, so the order of the
        // two calls matters.
        EXPECT_EQ(select.SelectBeginPage(page.Get()), c.selected) << c.extra;
        EXPECT_EQ(select.SelectObject(nullptr), c.selected);
    }
    govdoctest::ExpectPrototype(GOVSelectPieceInfo::kIdentity, "Select pages with PieceInfo", 0x200000u);
    govdoctest::ExpectPrototype(4405, "Check if ICC profile differs from ICC profile in PDF/X output intent", 0x1000u);
}
