// The ICC tagging selection and check over small one-page files (qpdf
// accepts each): the three rules, the fill and stroke sides, the reference
// profile compared by its bytes and read once per stream, the stored form in
// an action list's container, and damaged profiles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GOContainerFile.h"
#include "GOObjectFactory.h"
#include "GOPDFXSupport.h"
#include "GOVCheckICCTag.h"
#include "GOVColorSelectTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectICCTag.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GmActionList.h"
#include "GmActionListFile.h"

using govcolortest::FileBytes;
using govcolortest::ProfileStream;
using govfixture::Stream;

namespace {

// 5 sRGB, 6 the same bytes again, 7 another RGB profile, 8 CMYK, 9 an
// ICC RGB image, 10 an image Indexed over ICC RGB, 11 a Separation tint
// transform, 12 a DeviceRGB image, 13 a four-byte "profile", 14 sRGB whose
// tag table points past its end.
const char* const kTagResources =
    "/ColorSpace << /ICC [/ICCBased 5 0 R] /ICC2 [/ICCBased 6 0 R] /IOther [/ICCBased 7 0 R] "
    "/ICMYK [/ICCBased 8 0 R] /Sep [/Separation /Orange /DeviceCMYK 11 0 R] /Tiny [/ICCBased 13 0 R] "
    "/Cut [/ICCBased 14 0 R] /NoStream [/ICCBased << /N 3 >>] >> "
    "/XObject << /ImC 9 0 R /ImX 10 0 R /ImR 12 0 R >> /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

std::string TagImage(const std::string& space, int components) {
    return Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace " + space,
                  std::string(static_cast<size_t>(components), '\x20'));
}

// sRGB with its first tag's offset moved far beyond the profile's end.
std::string CutProfile() {
    std::string bytes = FileBytes(govcolortest::kSRGB);
    if (bytes.size() > 140) bytes.replace(136, 4, std::string("\x7f\xff\xff\x00", 4));
    return bytes;
}

std::vector<std::string> TagObjects() {
    return {ProfileStream(govcolortest::kSRGB, 3),
            ProfileStream(govcolortest::kSRGB, 3),
            ProfileStream(govcolortest::kOtherRGB, 3),
            ProfileStream(govcolortest::kCMYK, 4),
            TagImage("[/ICCBased 5 0 R]", 3),
            TagImage("[/Indexed [/ICCBased 5 0 R] 0 <FF0000>]", 1),
            "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.5 1 0] /N 1 >>",
            TagImage("/DeviceRGB", 3),
            Stream("/N 3", "abcd"),
            Stream("/N 3", CutProfile())};
}

const char* const kTagImageAndCMYKPath = "q 10 0 0 10 0 0 cm /ImC Do Q 0 0 0 1 k 0 0 5 5 re f";

GPathName TagPathOf(const char* path) { return GPathName(GString(path, GUTF8Encoding::Instance())); }

}  // namespace

class GOVICCTagTest : public govcolortest::ColorSelectTest {
protected:
    std::string SeenBy(GOVisitorBase* selection, const std::string& content) {
        return Seen(selection, kTagResources, content, TagObjects());
    }
    // A selection of the rule with the sRGB reference and the sides.
    GOVSelectICCTag* Select(int32_t rule, int32_t sides, bool invert) {
        GOVSelectICCTag made(rule, TagPathOf(govcolortest::kSRGB));
        const GOVICCTagRule& r = made.GetRule();
        return new GOVSelectICCTag(rule, sides, r.fColorSpaceType, r.fICCSpace, r.fICCProfileDescription, invert);
    }
    std::vector<std::string> CheckLogged(GOVCheckICCTag& check, const std::string& content) {
        std::unique_ptr<GODocument> document = OpenPage(kTagResources, content, TagObjects());
        check.LinkNew();
        check.PrepareRun();
        govdoctest::RunVisitorOverPages(check, *document);
        return govdoctest::LoggedValues(check, "ObjectType");
    }
};

TEST_F(GOVICCTagTest, RulesSelectWhatMeetsOrBreaksThem) {
    struct Case {
        int32_t rule, sides;
        bool invert;
        const char* content;
        const char* seen;
    } cases[] = {
        // Rule 0 met by the ICC image, broken by the DeviceCMYK path.
        {0, 2, false, kTagImageAndCMYKPath, "I"},
        {0, 2, true, kTagImageAndCMYKPath, "P"},
        // Indexed over ICC counts as tagged; a Separation is not tagged.
        {0, 2, false, "q 10 0 0 10 0 0 cm /ImX Do Q", "I"},
        {0, 2, true, "/Sep cs 1 scn 0 0 5 5 re f", "P"},
        {2, 2, false, "/Sep cs 1 scn 0 0 5 5 re f", "P"},
        {2, 2, true, kTagImageAndCMYKPath, "I"},
        // Rule 1 (sRGB): CMYK colour is out of reach, DeviceRGB breaks it,
        // the same bytes in another stream meet it, another profile breaks it.
        {1, 2, true, "/ICMYK cs 0 0 0 1 scn 0 0 5 5 re f 0 0 0 1 k 0 0 5 5 re f /Sep cs 1 scn 0 0 5 5 re f", ""},
        {1, 2, true, "1 0 0 rg 0 0 5 5 re f", "P"},
        {1, 2, true, "/ICC cs 1 0 0 sc 0 0 5 5 re f /ICC2 cs 1 0 0 sc 0 0 5 5 re f", ""},
        {1, 2, true, "/IOther cs 1 0 0 sc 0 0 5 5 re f", "P"},
        {1, 2, true, "q 10 0 0 10 0 0 cm /ImR Do /ImC Do Q", "I"},
        // A path that is only stroked is out of a fill-only test, inverted or not.
        {0, 0, true, "0 0 0 1 K 0 0 5 5 re S", ""},
        {0, 0, false, "0 0 0 1 K 0 0 5 5 re S", ""},
        {0, 1, true, "0 0 0 1 K 0 0 5 5 re S", "P"},
        // Fill and stroke: either side breaking takes the object.
        {0, 2, true, "/ICC cs 1 0 0 sc 0 0 0 1 K 0 0 5 5 re B", "P"},
        {0, 0, true, "/ICC cs 1 0 0 sc 0 0 0 1 K 0 0 5 5 re B", ""},
        // Stroke-only tests leave images out.
        {0, 1, true, "q 10 0 0 10 0 0 cm /ImR Do Q", ""},
        // Damaged profiles are profiles that differ from the reference.
        {1, 2, true, "/Tiny cs 1 0 0 sc 0 0 5 5 re f /Cut cs 1 0 0 sc 0 0 5 5 re f", "PP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeenBy(Select(c.rule, c.sides, c.invert), c.content), c.seen)
            << "rule " << c.rule << " sides " << c.sides << " invert " << c.invert << ": " << c.content;
}

TEST_F(GOVICCTagTest, TheCheckRecordsWhatBreaksTheRule) {
    GOVCheckICCTag check(0, GPathName());
    EXPECT_EQ(CheckLogged(check, kTagImageAndCMYKPath), std::vector<std::string>{"#4309403"});
    EXPECT_TRUE(check.HasFailed());
    GOVCheckICCTag tagged(2, GPathName());
    EXPECT_EQ(CheckLogged(tagged, std::string(kTagImageAndCMYKPath) + " BT /F1 9 Tf /ICC cs 1 0 0 sc (A) Tj ET"),
              (std::vector<std::string>{"#4309402", "#4309581"}));
    GOVCheckICCTag reference(1, TagPathOf(govcolortest::kSRGB));
    EXPECT_EQ(CheckLogged(reference, "/ICC2 cs 1 0 0 sc 0 0 5 5 re f 1 0 0 rg 0 0 5 5 re f"),
              std::vector<std::string>{"#4309403"});
    // Descriptions follow the rule.
    GString text;
    reference.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Check if object is not tagged with ICC profile sRGB");
    GOVCheckICCTag none(1, TagPathOf("/nonexistent/profile.icc"));
    none.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Check if object is not tagged with ICC profile (None)");
    GString message;
    EXPECT_FALSE(none.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: No ICC profile selected");
    EXPECT_TRUE(reference.IsReady(message));
    EXPECT_EQ(reference.DescribeArguments(), "(1, \"sRGB\")");
    EXPECT_EQ(reference.GetRule().fColorSpaceType, 3);
}

TEST_F(GOVICCTagTest, FetchingTheParametersRebuildsTheSelection) {
    GOVCheckICCTag check(0, GPathName());
    check.SetParameter(GBuffer("CheckType"), GValue(int32_t(2)));
    check.SetParameter(GBuffer("FillStrokeType"), GValue(true));
    check.ApplyParameters();
    EXPECT_EQ(check.GetTagSelection().GetRule().fCheckType, 2);
    EXPECT_EQ(check.GetTagSelection().GetRule().fFillStrokeType, 2);
    EXPECT_TRUE(check.GetTagSelection().GetInvertSelection());
    EXPECT_EQ(CheckLogged(check, kTagImageAndCMYKPath), std::vector<std::string>{"#4309581"});
}

TEST_F(GOVICCTagTest, EachProfileStreamIsComparedOnce) {
    std::unique_ptr<GODocument> document = OpenPage(kTagResources, "0 0 5 5 re f", TagObjects());
    GOVICCTagRule rule;
    rule.SetRuleFromFile(1, TagPathOf(govcolortest::kSRGB));
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    std::vector<GSharedObject<GOColorSpaceResource>> spaces;
    for (int32_t number : {5, 6, 7, 5, 6, 5}) {
        GAObject stream;
        document->GetGADoc().GetObject(stream, number);
        const GAArray array(document->GetGADoc(), kGADirect);
        array.Append(GAName(document->GetGADoc(), GBuffer("ICCBased"), kGADirect));
        array.Append(stream);
        spaces.emplace_back(factory->CreateColorSpace(array, false));
        ASSERT_TRUE(spaces.back().Get());
    }
    std::string answers;
    for (auto& space : spaces) answers += rule.Breaks(space.Get()) ? "B" : "m";
    EXPECT_EQ(answers, "mmBmmm");
    EXPECT_EQ(rule.GetKeptAnswerCount(), 3);
    rule.ForgetAnswers();
    EXPECT_EQ(rule.GetKeptAnswerCount(), 0);
}

TEST_F(GOVICCTagTest, StoredColourModelsMapBothWays) {
    const int32_t models[][2] = {{2, 1}, {3, 2}, {4, 3}, {8, 6}, {0, 1}, {15, 1}};
    for (const auto& m : models) EXPECT_EQ(GOVICCTagRule::StoredColorModel(m[0]), m[1]) << m[0];
    const int32_t stored[][2] = {{1, 2}, {2, 3}, {3, 4}, {6, 8}, {0, 0}, {4, 0}, {5, 0}};
    for (const auto& s : stored) EXPECT_EQ(GOVICCTagRule::ColorModelOfStored(s[0]), s[1]) << s[0];
}

TEST_F(GOVICCTagTest, TheReferenceTravelsInTheContainer) {
    const GPathName path(GString(fScratch.File("tag.kxl").c_str(), GUTF8Encoding::Instance()));
    GmActionListFile file(path, true);
    GmActionList& list = *file.GetActionList();
    GOContainerFile* container = file.GetContainer();
    const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
    list.GetData().Append(action);
    GOValueDict stored(action);

    // A selection of rule 1 with both sides keeps both sides.
    GOVSelectICCTag select(1, TagPathOf(govcolortest::kSRGB));
    select.SaveIdentity(stored, container);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{2});
    EXPECT_FALSE(stored.Has(5));
    GBuffer name;
    ASSERT_TRUE(stored.GetBytes(0x7FFFFFF0, name));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.Data()), 4), "4521");
    int32_t model = 0;
    ASSERT_TRUE(stored.GetLong(2, model));
    EXPECT_EQ(model, 2);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVSelectICCTag::kIdentity));
    ASSERT_TRUE(loaded);
    loaded->LoadIdentity(stored, container);
    const GOVICCTagRule& read = static_cast<GOVSelectICCTag&>(*loaded).GetRule();
    EXPECT_EQ(read.fCheckType, 1);
    EXPECT_EQ(read.fFillStrokeType, 2);
    EXPECT_EQ(read.fColorSpaceType, 3);
    ASSERT_TRUE(read.fICCSpace.Get());
    EXPECT_EQ(govdoctest::UTF8(GOVICCTagRule::DescriptionOf(read.fICCSpace.Get())), "sRGB");
    EXPECT_EQ(govdoctest::UTF8(read.fICCProfileDescription), "sRGB");

    // A check with a side stores version 3; an old record of version 1
    // gives its description as ASCII under key 3.
    GOVCheckICCTag check(1, 0, TagPathOf(govcolortest::kSRGB));
    const GADict checkAction(file.GetDocument()->GetGADoc(), kGADirect);
    GOValueDict checkStored(checkAction);
    check.SaveIdentity(checkStored, container);
    EXPECT_EQ(govdoctest::StoredVersions(checkStored), std::vector<int32_t>{3});
    GTable<int32_t> old;
    old.Append(1);
    checkStored.PutLongTable(GOVisitorBase::kKeyVersions, old);
    checkStored.Remove(4);
    checkStored.PutBytes(3, GBuffer("Old sRGB"), true);
    std::unique_ptr<GOVisitorBase> oldCheck(GOVRegistry::Create(GOVCheckICCTag::kIdentity));
    ASSERT_TRUE(oldCheck);
    oldCheck->LoadIdentity(checkStored, container);
    auto& readCheck = static_cast<GOVCheckICCTag&>(*oldCheck);
    EXPECT_EQ(govdoctest::UTF8(readCheck.GetRule().fICCProfileDescription), "Old sRGB");
    // Version 1 knew no sides.
    EXPECT_EQ(readCheck.GetRule().fFillStrokeType, 2);
    EXPECT_TRUE(readCheck.GetICCSpace());
    EXPECT_EQ(readCheck.GetTagSelection().GetRule().fICCSpace.Get(), readCheck.GetICCSpace());

    // Without the stored object there is no reference, and no description.
    checkStored.Remove(0x7FFFFFF0);
    oldCheck->LoadIdentity(checkStored, container);
    EXPECT_FALSE(readCheck.GetICCSpace());
    EXPECT_TRUE(readCheck.GetRule().fICCProfileDescription.IsEmpty());
}

TEST_F(GOVICCTagTest, TheRegisteredPrototypesAreRuleZero) {
    for (int32_t identity : {GOVSelectICCTag::kIdentity, GOVCheckICCTag::kIdentity}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        ASSERT_TRUE(made) << identity;
        GString message;
        EXPECT_TRUE(made->IsReady(message));
        EXPECT_EQ(made->GetCertifyCategory(), 0x1000u);
    }
    GOVSelectICCTag select(0, GPathName());
    EXPECT_EQ(select.GetRule().fColorSpaceType, 2);
    EXPECT_EQ(select.GetRule().fFillStrokeType, 2);
    EXPECT_FALSE(select.GetInvertSelection());
}

TEST_F(GOVICCTagTest, AnICCBasedArrayWithoutAStreamEndsCleanly) {
    GOVCheckICCTag check(1, TagPathOf(govcolortest::kSRGB));
    std::vector<std::string> logged;
    // The page's content cannot be read past the damaged space; what was
    // read before it is judged.
    EXPECT_NO_FATAL_FAILURE(logged = CheckLogged(check, "1 0 0 rg 0 0 5 5 re f /NoStream cs 1 0 0 sc 0 0 5 5 re f"));
    EXPECT_LE(logged.size(), 2u);
}

TEST_F(GOVICCTagTest, AProfileStreamWithAHugeLengthIsReadWithinBounds) {
    // The dictionary claims two gigabytes; the file holds the profile alone.
    std::vector<std::string> bodies = {govwalktest::kCatalog, govfixture::kPagesObject,
                                       govwalktest::Page("/ColorSpace << /Huge [/ICCBased 5 0 R] >>", 4),
                                       Stream("", "/Huge cs 1 0 0 sc 0 0 5 5 re f"),
                                       "<< /N 3 /Length 2000000000 >>\nstream\n" + FileBytes(govcolortest::kSRGB) +
                                           "\nendstream"};
    const std::string path = fScratch.File("huge.pdf");
    govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
    std::unique_ptr<GODocument> document(new GODocument(GPathName(path.c_str())));
    std::string seen;
    EXPECT_NO_FATAL_FAILURE(seen = Seen(Select(1, 2, true), *document));
    EXPECT_LE(seen.size(), 1u);
}
