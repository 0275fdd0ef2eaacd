// The output-intent rules of the PDF/X and PDF/A standards, the profile
// records they judge and the cache that keeps one record per profile stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADocSignals.h"
#include "GAName.h"
#include "GAString.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOPDFXSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOValueDict.h"
#include "GSignal.h"
#include "GValue.h"
#include "ICCProfileInfo.h"
#include "ICCProfileInfoCache.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;

namespace {

// Two printer profiles of different major versions and one display profile; the tests depend on
// these differences, as on the A2B1 table that the first has and the second lacks.
const char kGOPXRCMYK2[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";  // prtr v2 with A2B1
const char kGOPXRCMYK4[] = "/usr/share/color/icc/ghostscript/ps_cmyk.icc";       // prtr v4
const char kGOPXRRGB[] = "/usr/share/color/icc/sRGB.icc";                        // mntr v2

// The tests that read these profiles call this first and skip when one is absent.
bool GOPXRHaveProfiles() {
    for (const char* p : {kGOPXRCMYK2, kGOPXRCMYK4, kGOPXRRGB})
        if (!std::filesystem::exists(p)) return false;
    return true;
}

// Reads in binary mode, as a profile's bytes must arrive unchanged. A path that cannot be opened
// gives an empty string, so callers check for the files beforehand.
std::string GOPXRRead(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds a record the way a real profile would, through a reader over the bytes in memory. Bytes
// that are no profile leave a record equal to a default one, with valid false.
GOPDFXSupport::ICCProfileInfo GOPXRInfoOfBytes(const std::string& bytes) {
    GOPDFXSupport::ICCProfileInfo info;
    const GBuffer data(bytes.data(), static_cast<int32_t>(bytes.size()));
    GICCProfileReader reader(new GMemoryInStream(data), true);
    info.Fill(&reader);
    return info;
}

// Gives the tests short ways to add an intent to a document and to open a one-page PDF with chosen
// colours.
class GOPDFXSupportRulesTest : public DocumentTest {
protected:
    // Adds one intent with just the keys given: a null identifier or an invalid profile object
    // leaves its key out. The registry name is not set here, so a test that needs a registered
    // condition has to set it on the returned intent.
    GOOutputIntent* AddIntent(GODocument& document, const char* subtype, const GAObject& profile,
                              const char* identifier = "Custom") {
        GOOutputIntent* intent = document.AddOutputIntent();
        intent->SetSubtype(GString(subtype));
        if (identifier) intent->SetOutputConditionIdentifier(GString(identifier));
        if (profile.IsValid()) intent->SetDestOutputProfile(profile);
        return intent;
    }
    // Writes and opens a one-page file. Objects are numbered in list order from 1, so the content
    // is object 4 and the RGB profile stream object 5; resources that want an ICC-based space
    // refer to 5 0 R, and a new object put before it would break them.
    std::unique_ptr<GODocument> OpenPage(const std::string& content, const std::string& resources) {
        // Each call writes the same path, so a document from an earlier call should be gone before
        // the next one. The tests hold each in a scope of its own or open only one.
        const std::string path = fScratch.File("page.pdf");
        govfixture::WriteFile(
            path, govfixture::PdfOfObjects(
                      {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources " +
                           resources + " >>",
                       govfixture::Stream("", content), govfixture::Stream("/N 3", GOPXRRead(kGOPXRRGB))}));
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    // A member of the fixture, so the directory outlives the documents that a test body opens from
    // it.
    ovtest::ScratchDir fScratch;
};

TEST_F(GOPDFXSupportRulesTest, TwoPDFXIntentsAreAmbiguousForEveryPDFXKind) {
    // The two intents are alike in every key, so their number alone gives status 2; agreeing with
    // each other does not help them.
    AddIntent(*fDocument, "GTS_PDFX", GAObject(), "FOGRA39");
    AddIntent(*fDocument, "GTS_PDFX", GAObject(), "FOGRA39");
    // A default record stands for no reference profile. With the index at -1 and both flags false,
    // ValidateOutputIntent compares the document with no expected condition or profile and judges
    // only its own intents.
    const GOPDFXSupport::ICCProfileInfo none;
    for (int32_t kind = 0; kind <= 5; ++kind)
        EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(*fDocument, kind, false, -1, GString(), GString(), false, none),
                  2)
            << kind;
}

TEST_F(GOPDFXSupportRulesTest, PDFAIntentsMayShareOneProfileButNotHaveTwo) {
    if (!GOPXRHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    // One stream object goes into both intents, which is what sharing a profile means here.
    const GAStream rgb = govfixture::StreamOfFile(Doc(), kGOPXRRGB);
    AddIntent(*fDocument, "GTS_PDFA1", rgb);
    AddIntent(*fDocument, "GTS_PDFA1", rgb);
    const GOPDFXSupport::ICCProfileInfo none;
    EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(*fDocument, 7, false, -1, GString(), GString(), false, none), 0);
    EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(*fDocument, 6, false, -1, GString(), GString(), false, none), 0);
    // Both intents answer one record of the cache.
    GTable<GOOutputIntent*> intents;
    fDocument->GetOutputIntents(intents);
    ASSERT_EQ(intents.Count(), 2);
    // Each intent hands out its own object for the stream. The cache must see through that to the
    // shared stream.
    GAObject a, b;
    intents[0]->GetDestOutputProfile(a);
    intents[1]->GetDestOutputProfile(b);
    GOPDFXSupport::ICCProfileInfoCache* cache = GOPDFXSupport::ICCProfileInfoCache::GetInstance();
    ASSERT_NE(cache, nullptr);
    // The addresses are compared, not the contents: two separate records with equal fields would
    // not do.
    EXPECT_EQ(&cache->Lookup(a), &cache->Lookup(b));
    EXPECT_TRUE(cache->Lookup(a).valid);

    // The third intent embeds the same file again as a new stream. Equal bytes do not make it the
    // shared profile, so the status turns from 0 to 18.
    AddIntent(*fDocument, "GTS_PDFA1", govfixture::StreamOfFile(Doc(), kGOPXRRGB));
    EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(*fDocument, 7, false, -1, GString(), GString(), false, none), 18);
}

TEST_F(GOPDFXSupportRulesTest, PDFAWithoutIntentNeedsOneOnlyForDeviceColour) {
    if (!GOPXRHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    const GOPDFXSupport::ICCProfileInfo none;
    {
        // The content sets device RGB with rg and fills a rectangle, so with no intent nothing
        // defines the colour and both parts answer 1.
        std::unique_ptr<GODocument> document = OpenPage("1 0 0 rg 0 0 10 10 re f", "<< >>");
        for (int32_t kind : {6, 7})
            EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(*document, kind, false, -1, GString(), GString(), false,
                                                          none),
                      1);
    }
    {
        // The same red is now set through CS0, an ICC-based space over object 5, which defines its
        // own colour and needs no intent. Its block opens after the first document is destroyed,
        // since both use page.pdf.
        std::unique_ptr<GODocument> document =
            OpenPage("/CS0 cs 1 0 0 sc 0 0 10 10 re f", "<< /ColorSpace << /CS0 [/ICCBased 5 0 R] >> >>");
        // The four flags are outputs with no value yet, so ClassifyColorUse has to set each of
        // them.
        bool gray, rgb, cmyk, cie;
        GOPDFXSupport::ClassifyColorUse(*document, -1, gray, rgb, cmyk, cie, true, true, false);
        EXPECT_TRUE(cie);
        // Three components do not make an ICC-based space count as device RGB; the use is reported
        // under cie alone.
        EXPECT_FALSE(rgb || gray || cmyk);
        for (int32_t kind : {6, 7})
            EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(*document, kind, false, -1, GString(), GString(), false,
                                                          none),
                      0);
    }
}

// Colour used only in an annotation's appearance counts as the page's own,
// for every standard that asks about the colours used.
TEST_F(GOPDFXSupportRulesTest, AnnotationAppearancesCountAsColourUse) {
    if (!GOPXRHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    const GOPDFXSupport::ICCProfileInfo none;
    // The page's own content ends its path with n and paints nothing, so whatever colour is found
    // comes from the annotation's normal appearance. By list order object 5 is the profile, 6 the
    // annotation and 7 the appearance form, whose resources may name 5 0 R.
    auto annotated = [&](const std::string& appearance, const std::string& resources) {
        const std::string path = fScratch.File("annotated.pdf");
        govfixture::WriteFile(
            path, govfixture::PdfOfObjects(
                      {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Annots [6 0 R] >>",
                       govfixture::Stream("", "0 0 10 10 re n"), govfixture::Stream("/N 3", GOPXRRead(kGOPXRRGB)),
                       "<< /Type /Annot /Subtype /Square /Rect [10 10 60 60] /AP << /N 7 0 R >> >>",
                       govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources " + resources,
                                          appearance)}));
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    };
    // Device colour without an intent: not PDF/A, whichever part.
    std::unique_ptr<GODocument> device = annotated("1 0 0 rg 0 0 50 50 re f", "<< >>");
    for (int32_t kind : {6, 7})
        EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(*device, kind, false, -1, GString(), GString(), false, none), 1)
            << kind;
    // ICC-based colour needs a PDF/X-3 intent with its own profile.
    std::unique_ptr<GODocument> cie =
        annotated("/CS0 cs 1 0 0 sc 0 0 50 50 re f", "<< /ColorSpace << /CS0 [/ICCBased 5 0 R] >> >>");
    // The intent names a registered condition but embeds no profile. For kind 1 that registration
    // does not cover the ICC-based colour in the appearance, and the status is 9.
    GOOutputIntent* intent = cie->AddOutputIntent();
    intent->SetSubtype(GString("GTS_PDFX"));
    intent->SetOutputConditionIdentifier(GString("FOGRA39"));
    intent->SetRegistryName(GString(GCColorManipulation::GetICCRegistryName()));
    EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(*cie, 1, false, -1, GString(), GString(), false, none), 9);
}

// A DestOutputProfile that is no stream is no profile for the colours that
// need one.
TEST_F(GOPDFXSupportRulesTest, TheIntentsOwnProfileMustBeAStream) {
    if (!GOPXRHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    const GOPDFXSupport::ICCProfileInfo none;
    // The page paints with an ICC-based space, which is what makes kind 1 ask for an embedded
    // profile.
    std::unique_ptr<GODocument> document =
        OpenPage("/CS0 cs 1 0 0 sc 0 0 10 10 re f", "<< /ColorSpace << /CS0 [/ICCBased 5 0 R] >> >>");
    GOOutputIntent* intent = document->AddOutputIntent();
    intent->SetSubtype(GString("GTS_PDFX"));
    intent->SetOutputConditionIdentifier(GString("FOGRA39"));
    intent->SetRegistryName(GString(GCColorManipulation::GetICCRegistryName()));
    // The key is present but holds a dictionary. Judging by presence would accept it; the status
    // must be the same 9 as for an intent without the key.
    intent->SetDestOutputProfile(GADict(document->GetGADoc(), kGADirect));
    EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(*document, 1, false, -1, GString(), GString(), false, none), 9);
    // Its embedded profile answers the colours.
    intent->SetDestOutputProfile(govfixture::StreamOfFile(document->GetGADoc(), kGOPXRCMYK2));
    // The stream took the dictionary's place in the same intent and nothing else changed, so the
    // step from 9 to 0 comes from the profile alone.
    EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(*document, 1, false, -1, GString(), GString(), false, none), 0);
}

// The steps build on one document: each changes one or two entries in the metadata packet or the
// Info dictionary and looks at how the status moves, so their order matters.
TEST_F(GOPDFXSupportRulesTest, VersionKeysOfPDFX4AndPDFA) {
    const std::string pdfx = "<pdfxid:GTS_PDFXVersion xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\">PDF/X-4"
                             "</pdfxid:GTS_PDFXVersion>";
    PutPacket(pdfx);
    // For PDF/X-4 the version in the packet is enough; no Info entry has been put yet.
    EXPECT_EQ(GOPDFXSupport::CompareVersionKeys(*fDocument, 4), 0);
    PutInfo("GTS_PDFXVersion", "PDF/X-3:2003");
    // Now the Info dictionary names another version than the packet, and the disagreement gives 8.
    EXPECT_EQ(GOPDFXSupport::CompareVersionKeys(*fDocument, 4), 8);
    PutInfo("GTS_PDFXVersion", "PDF/X-4");
    // The version entry agrees again, which leaves the conformance entry as the cause of status 4.
    PutInfo("GTS_PDFXConformance", "PDF/X-1a:2001");
    EXPECT_EQ(GOPDFXSupport::CompareVersionKeys(*fDocument, 4), 4);
    // HasValidVersionKeys refuses a document for which CompareVersionKeys gives a status other
    // than 0.
    EXPECT_FALSE(GOPDFXSupport::HasValidVersionKeys(*fDocument, 4));

    PutPacket(pdfx + "<pdfaid:part>1</pdfaid:part>");
    // Part 1 without a conformance is incomplete for kind 6, giving 2, while kind 7 wants another
    // part and gives 3.
    EXPECT_EQ(GOPDFXSupport::CompareVersionKeys(*fDocument, 6), 2);
    EXPECT_EQ(GOPDFXSupport::CompareVersionKeys(*fDocument, 7), 3);
    PutPacket(pdfx + "<pdfaid:part>1</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>");
    // With the conformance added the identification is complete for kind 6. The test has not taken
    // back its PDF/X entries, and they do not disturb the PDF/A answer.
    EXPECT_EQ(GOPDFXSupport::CompareVersionKeys(*fDocument, 6), 0);
    // The second argument is a level, not a kind. Levels 0 and 1 both belong to kind 6 in
    // PDFAKindOfLevel, yet only 1 matches part 1 with conformance B; a level outside the known
    // ones matches nothing.
    EXPECT_TRUE(GOPDFXSupport::MatchesPDFAIdentification(*fDocument, 1));
    EXPECT_FALSE(GOPDFXSupport::MatchesPDFAIdentification(*fDocument, 0));
    EXPECT_FALSE(GOPDFXSupport::MatchesPDFAIdentification(*fDocument, 9));
}

TEST_F(GOPDFXSupportRulesTest, RegistryNamesAndIdentifiers) {
    EXPECT_TRUE(GOPDFXSupport::IsRegisteredCharacterization(GString("FOGRA39")));
    EXPECT_FALSE(GOPDFXSupport::IsRegisteredCharacterization(GString("Custom")));
    EXPECT_FALSE(GOPDFXSupport::IsRegisteredCharacterization(GString()));
    // A negative index gives empty text even though a fallback is passed. Index 0 gives a name
    // from the table, and 1000 lies outside it and gives back the passed text x.
    EXPECT_TRUE(GOPDFXSupport::GetRegistryText(-1, GString("x"), 500000).IsEmpty());
    EXPECT_EQ(GOPDFXSupport::GetRegistryText(0, GString("x"), 500000), GString("CGATS TR 001"));
    EXPECT_EQ(GOPDFXSupport::GetRegistryText(1000, GString("x"), 500000), GString("x"));

    // One intent's identifier and registry, the kind it is checked for and the status that must
    // come back.
    struct Row {
        const char* identifier;
        std::string registry;  // "-" for none
        int32_t kind;
        int32_t expected;
    };
    // The right registry name with one slash too many, which kinds 2 to 5 report as 8 and not as
    // an unknown registry.
    const std::string slash = std::string(GCColorManipulation::GetICCRegistryName()) + "/";
    // Which status a fault gets depends on the identifier and the kind. Without a registry,
    // FOGRA39 gives 5 for kind 0, but Custom gives 4 there and 9 for kind 2. With the ICC registry
    // named, Custom gives 7 for kind 2, and a registry other than the ICC one gives FOGRA39 a 6
    // for kind 1.
    const Row rows[] = {
        {"FOGRA39", slash, 2, 8},  {"FOGRA39", slash, 3, 8},  {"FOGRA39", slash, 4, 8},
        {"FOGRA39", slash, 5, 8},  {"Custom", GCColorManipulation::GetICCRegistryName(), 2, 7},
        {"FOGRA39", "-", 0, 5},    {"FOGRA39", "elsewhere", 1, 6},
        {"Custom", "-", 0, 4},     {"Custom", "-", 2, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.identifier) + " " + row.registry + " " + std::to_string(row.kind));
        GODocument document(true);
        GOOutputIntent* intent = document.AddOutputIntent();
        intent->SetSubtype(GString("GTS_PDFX"));
        intent->SetOutputConditionIdentifier(GString(row.identifier));
        // The dash leaves the key out altogether, which is a different case from a registry name
        // that is wrong.
        if (row.registry != "-") intent->SetRegistryName(GString(row.registry.c_str()));
        GString identifier, registry;
        EXPECT_EQ(GOPDFXSupport::CheckOutputIntentKeys(*intent, row.kind, identifier, registry), row.expected);
    }
    GODocument none(true);
    // Starting from -1, a value other than the expected one, shows that FindOutputIntent writes
    // the status itself when it returns null.
    int32_t status = -1;
    EXPECT_EQ(GOPDFXSupport::FindOutputIntent(none, 4, status), nullptr);
    EXPECT_EQ(status, 1);
    GOOutputIntent* intent = none.AddOutputIntent();
    intent->SetSubtype(GString("GTS_PDFX"));
    GString identifier, registry;
    // An intent with a subtype but no condition identifier stops at 3, whatever else it lacks.
    EXPECT_EQ(GOPDFXSupport::CheckOutputIntentKeys(*intent, 4, identifier, registry), 3);
}

TEST_F(GOPDFXSupportRulesTest, PDFX4pProfileReferences) {
    // One profile reference by its version bytes, colour space and URLs, with the status and the
    // colour kind that CheckDestOutputProfileRef must give for kind 5.
    struct Row {
        const char* name;
        std::string version;
        const char* cs;
        bool withURL;
        int32_t expected;
        int32_t colorKind;
    };
    // The first row is complete, and each other row spoils one entry: a major version of 5, a
    // version of one byte instead of four, a three-character colour space, or no URLs. All four
    // give 15. The lengths are passed explicitly because the version holds zero bytes, at which a
    // plain literal would end.
    const Row rows[] = {
        {"valid", std::string("\x04\x20\x00\x00", 4), "CMYK", true, 0, 4},
        {"version 5", std::string("\x05\x00\x00\x00", 4), "CMYK", true, 15, 2},
        {"short version", std::string("\x02", 1), "CMYK", true, 15, 2},
        {"colour space without the blank", std::string("\x02\x10\x00\x00", 4), "RGB", true, 15, 2},
        {"no URLs", std::string("\x02\x10\x00\x00", 4), "GRAY", false, 15, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GODocument document(true);
        const GADoc doc = document.GetGADoc();
        GOOutputIntent* intent = document.AddOutputIntent();
        intent->SetSubtype(GString("GTS_PDFX"));
        // Name, checksum, colour space and version are present in every row; the checksum has the
        // 16 bytes of an MD5 digest.
        GADict reference(doc, kGADirect);
        reference.Put(GName("ProfileName"), GAString(doc, GBuffer("Coated"), kGADirect));
        reference.Put(GName("CheckSum"), GAString(doc, GBuffer("0123456789abcdef"), kGADirect));
        reference.Put(GName("ProfileCS"), GAString(doc, GBuffer(row.cs), kGADirect));
        // The length comes from the string, so zero bytes inside the version are kept and the
        // one-byte version stays one byte long.
        reference.Put(GName("ICCVersion"),
                      GAString(doc, GBuffer(row.version.data(), static_cast<int32_t>(row.version.size())), kGADirect));
        if (row.withURL) {
            // URLs is an array of file specifications, each a dictionary with the file system name
            // URL and the address as its F entry.
            GAArray urls(doc, kGADirect);
            GADict spec(doc, kGADirect);
            spec.Put(GName("FS"), GAName(doc, GBuffer("URL"), kGADirect));
            spec.Put(GName("F"), GAString(doc, GBuffer("http://example.invalid/p.icc"), kGADirect));
            urls.Append(spec);
            reference.Put(GName("URLs"), urls);
        }
        intent->SetDestOutputProfileRef(reference);
        // Set to 2 before the call, the value the failing rows expect afterwards; only the valid
        // reference turns it into 4 for CMYK.
        int32_t colorKind = 2;
        EXPECT_EQ(GOPDFXSupport::CheckDestOutputProfileRef(*intent, 5, colorKind), row.expected);
        EXPECT_EQ(colorKind, row.colorKind);
        // Only kind 5 may refer to an outside profile. Kind 4 answers 14 for every row, the valid
        // one included.
        EXPECT_EQ(GOPDFXSupport::CheckDestOutputProfileRef(*intent, 4, colorKind), 14);
    }
}

TEST_F(GOPDFXSupportRulesTest, ProfilesAreJudgedForEachStandard) {
    // The record is filled by hand, without a file, so that one property at a time can be changed
    // below.
    GOPDFXSupport::ICCProfileInfo v4;
    v4.valid = true;
    v4.colorSpace = 4;
    v4.deviceClass = static_cast<int32_t>(GICCProfileReader::Signature("prtr"));
    v4.majorVersion = 4;
    v4.hasA2B1 = true;
    // Kinds 4 and 7 take a version 4 profile, but 0, 1 and 6 refuse it with 11. Kind 9 is not a
    // known standard and gives 10.
    EXPECT_EQ(GOPDFXSupport::CheckProfileForStandard(v4, 4), 0);
    EXPECT_EQ(GOPDFXSupport::CheckProfileForStandard(v4, 7), 0);
    EXPECT_EQ(GOPDFXSupport::CheckProfileForStandard(v4, 0), 11);
    EXPECT_EQ(GOPDFXSupport::CheckProfileForStandard(v4, 1), 11);
    EXPECT_EQ(GOPDFXSupport::CheckProfileForStandard(v4, 6), 11);
    EXPECT_EQ(GOPDFXSupport::CheckProfileForStandard(v4, 9), 10);
    v4.hasA2B1 = false;
    // The major version is still 4, which gave 11 a moment ago. Now 12 comes back, so the missing
    // A2B1 table is reported ahead of the version.
    EXPECT_EQ(GOPDFXSupport::CheckProfileForStandard(v4, 0), 12);
    // PDF/A-1 asks for an output or display class as PDF/A-2 does.
    v4.majorVersion = 2;
    v4.deviceClass = static_cast<int32_t>(GICCProfileReader::Signature("scnr"));
    EXPECT_EQ(GOPDFXSupport::CheckProfileForStandard(v4, 6), 12);
    // A default record, with valid false, is refused with 12 even by kind 4, and its colour kind
    // is 1, not known.
    EXPECT_EQ(GOPDFXSupport::CheckProfileForStandard(GOPDFXSupport::ICCProfileInfo(), 4), 12);
    EXPECT_EQ(GOPDFXSupport::ProfileColorKind(GOPDFXSupport::ICCProfileInfo()), 1);
}

TEST_F(GOPDFXSupportRulesTest, ClonesShareTheFailureFlag) {
    // A check that was never linked has no failure to report, so asking it must work and answer
    // false.
    GOPDFXSupport::GOPartialPDFXCheck lone;
    EXPECT_FALSE(lone.HasFailed());
    GOPDFXSupport::GOPartialPDFXCheck check;
    // LinkNew has to come before the copy, because the copy shares the flag that its source is
    // linked to at that moment.
    check.LinkNew();
    GOPDFXSupport::GOPartialPDFXCheck clone(check);
    EXPECT_FALSE(clone.HasFailed());
    // The failure is set on the original after the copy was made, so the clone can know of it only
    // through the shared flag.
    check.SetFailed();
    EXPECT_TRUE(clone.HasFailed());
}

TEST_F(GOPDFXSupportRulesTest, ProfileRecordsFromInstalledProfiles) {
    if (!GOPXRHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    // Both records go through the same path as a profile in a document, from bytes to reader to
    // Fill.
    const GOPDFXSupport::ICCProfileInfo v2 = GOPXRInfoOfBytes(GOPXRRead(kGOPXRCMYK2));
    const GOPDFXSupport::ICCProfileInfo v4 = GOPXRInfoOfBytes(GOPXRRead(kGOPXRCMYK4));
    ASSERT_TRUE(v2.valid && v4.valid);
    // Major versions as `exiftool -icc_profile:all` shows them (2.1 and 4.2).
    EXPECT_EQ(v2.majorVersion, 2);
    EXPECT_EQ(v4.majorVersion, 4);
    EXPECT_EQ(v2.colorSpace, 4);
    EXPECT_EQ(v2.deviceClass, static_cast<int32_t>(GICCProfileReader::Signature("prtr")));
    // The two CMYK files differ in the A2B1 table as well as the version. CheckProfileForStandard
    // uses this flag, so both outcomes are covered.
    EXPECT_TRUE(v2.hasA2B1);
    EXPECT_FALSE(v4.hasA2B1);
    EXPECT_EQ(v2.checksum.Length(), 16);
    // A zero header identifier gives the computed one; a stored one is kept.
    EXPECT_EQ(v2.profileID.Length(), 16);
    // The length of 16 is given because a buffer made from the zero bytes as a plain C string
    // would be empty.
    EXPECT_NE(v2.profileID, GBuffer(std::string(16, '\0').data(), 16));
    std::string stamped = GOPXRRead(kGOPXRCMYK2);
    // The profile ID takes bytes 84 to 99 of the ICC header. Sixteen characters replace sixteen,
    // so the data behind the header does not move.
    stamped.replace(84, 16, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(GOPXRInfoOfBytes(stamped).profileID, GBuffer("ABCDEFGHIJKLMNOP"));
    EXPECT_FALSE(GOPXRInfoOfBytes("not a profile").valid);
    // Reading bytes that are no profile must not leave some fields filled; the record equals a
    // fresh one.
    EXPECT_EQ(GOPXRInfoOfBytes("not a profile"), GOPDFXSupport::ICCProfileInfo());
    EXPECT_NE(v2, v4);

    // Save and Load must use the same key, 13 here, and every compared field has to survive the
    // dictionary.
    GOValueDict values{GADict(Doc(), kGADirect)};
    v2.Save(values, 13);
    GOPDFXSupport::ICCProfileInfo loaded;
    loaded.Load(values, 13);
    EXPECT_EQ(loaded, v2);
    // The description is compared on its own, so the test does not depend on equality covering it.
    EXPECT_EQ(loaded.description, v2.description);
}

// As a parameter value a record is of type 1032: it is read back only as a
// record, the held copy does not follow the original, and a held record
// saved at key 13 and loaded again is the same record.
TEST_F(GOPDFXSupportRulesTest, ARecordIsAParameterValueOfType1032) {
    if (!GOPXRHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    GOPDFXSupport::ICCProfileInfo v4 = GOPXRInfoOfBytes(GOPXRRead(kGOPXRCMYK4));
    // Kept aside because v4 itself is cleared below to show that the value holds its own copy.
    const GOPDFXSupport::ICCProfileInfo original = v4;
    ASSERT_TRUE(v4.valid);
    GValue value(v4);
    EXPECT_EQ(value.GetType(), 1032u);
    v4.Clear();
    // PeekValue gives a pointer into the value, or null when the value holds another type, hence
    // the check before it is followed.
    ASSERT_NE(value.PeekValue<GOPDFXSupport::ICCProfileInfo>(), nullptr);
    EXPECT_EQ(*value.PeekValue<GOPDFXSupport::ICCProfileInfo>(), original);
    GOPDFXSupport::ICCProfileInfo out;
    value.GetValue(out);
    EXPECT_EQ(out, original);
    EXPECT_EQ(out.description, original.description);

    // Values of other types are not copied either way.
    int32_t number = 7;
    // The value holds a record and the target is a number, so the target keeps its 7.
    value.GetValue(number);
    EXPECT_EQ(number, 7);
    GOPDFXSupport::ICCProfileInfo untouched = original;
    // An integer that happens to equal the type code is still an integer: the type decides, not
    // the content.
    GValue(int32_t(1032)).GetValue(untouched);
    // The checksum is a buffer belonging to a record, but it is not a record either, and the
    // target stays as it was.
    GValue(original.checksum).GetValue(untouched);
    EXPECT_EQ(untouched, original);
    EXPECT_EQ(GValue(int32_t(1032)).PeekValue<GOPDFXSupport::ICCProfileInfo>(), nullptr);

    // The default record goes through the same round trip as the real one, because an unset
    // reference profile has to come back unset.
    for (const GValue& held : {value, GValue(GOPDFXSupport::ICCProfileInfo())}) {
        GOValueDict values{GADict(Doc(), kGADirect)};
        held.PeekValue<GOPDFXSupport::ICCProfileInfo>()->Save(values, 13);
        GOPDFXSupport::ICCProfileInfo loaded;
        loaded.Load(values, 13);
        const GValue reloaded(loaded);
        EXPECT_EQ(reloaded.GetType(), 1032u);
        EXPECT_EQ(*reloaded.PeekValue<GOPDFXSupport::ICCProfileInfo>(),
                  *held.PeekValue<GOPDFXSupport::ICCProfileInfo>());
    }
}

TEST_F(GOPDFXSupportRulesTest, ASignalDropsOnlyItsDocumentsRecords) {
    if (!GOPXRHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    GOPDFXSupport::ICCProfileInfoCache* cache = GOPDFXSupport::ICCProfileInfoCache::GetInstance();
    ASSERT_NE(cache, nullptr);
    // A second document gives the signals something they must leave alone.
    GODocument other(true);
    const GAStream mine = govfixture::StreamOfFile(Doc(), kGOPXRRGB);
    const GAStream theirs = govfixture::StreamOfFile(other.GetGADoc(), kGOPXRCMYK2);
    GADict notProfile(Doc(), kGADirect);
    // The results are not needed; the lookups are made so that the cache holds one record for each
    // document.
    cache->Lookup(mine);
    cache->Lookup(theirs);
    EXPECT_EQ(cache->GetRecordCount(Doc()), 1);
    EXPECT_EQ(cache->GetRecordCount(other.GetGADoc()), 1);
    // The signal is sent by hand, without changing the file. Records are dropped for the document
    // it carries, and the other document's count stays at 1.
    GSignal<GADoc>::Get(kGADocWillChangeFile)->Send(Doc());
    EXPECT_EQ(cache->GetRecordCount(Doc()), 0);
    EXPECT_EQ(cache->GetRecordCount(other.GetGADoc()), 1);
    // Closing is the second event that drops records. It too is only announced here, and the
    // document itself is destroyed at the end of the test.
    GSignal<GADoc>::Get(kGADocWillClose)->Send(other.GetGADoc());
    EXPECT_EQ(cache->GetRecordCount(other.GetGADoc()), 0);
}

TEST_F(GOPDFXSupportRulesTest, ExpectedConditionsAndProfiles) {
    if (!GOPXRHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    // The starting point is an intent with nothing wrong for kind 4: a registered condition and an
    // embedded CMYK profile. Each later status other than 0 therefore comes from the arguments.
    GOOutputIntent* intent = AddIntent(*fDocument, "GTS_PDFX", govfixture::StreamOfFile(Doc(), kGOPXRCMYK2), "FOGRA39");
    intent->SetRegistryName(GString(GCColorManipulation::GetICCRegistryName()));
    const GOPDFXSupport::ICCProfileInfo none;
    // Read from the file again and not taken from the document, so a match shows that records are
    // compared by content.
    const GOPDFXSupport::ICCProfileInfo same = GOPXRInfoOfBytes(GOPXRRead(kGOPXRCMYK2));
    const GOPDFXSupport::ICCProfileInfo other = GOPXRInfoOfBytes(GOPXRRead(kGOPXRCMYK4));
    const int32_t fogra39 = GCColorManipulation::Instance().FindOutputCondition(
        GString("FOGRA39"), GString(GCColorManipulation::GetICCRegistryName()));
    // A negative index means no expected condition, and the checks below would then test nothing,
    // so the test stops here.
    ASSERT_GE(fogra39, 0);
    // Leaves open only the kind and the expected condition and profile; the document and the empty
    // texts stay the same in every call.
    auto validate = [&](int32_t kind, bool checkStandard, int32_t index, bool checkProfile,
                        const GOPDFXSupport::ICCProfileInfo& reference) {
        return GOPDFXSupport::ValidateOutputIntent(*fDocument, kind, checkStandard, index, GString(), GString(),
                                                   checkProfile, reference);
    };
    EXPECT_EQ(validate(4, false, -1, false, none), 0);
    EXPECT_EQ(validate(4, true, fogra39, false, none), 0);
    // Index 0 is a different condition, CGATS TR 001 by GetRegistryText, so FOGRA39 does not
    // satisfy it and the status is 16.
    EXPECT_EQ(validate(4, true, 0, false, none), 16);
    EXPECT_EQ(validate(4, false, -1, true, same), 0);
    EXPECT_EQ(validate(4, false, -1, true, other), 17);
    // Asking for the profile check with an empty record is not the same as leaving the check out:
    // nothing matches it and the status is 17, as for a different profile.
    EXPECT_EQ(validate(4, false, -1, true, none), 17);
    // A PDF/X-4p intent refers to its profile and embeds none.
    EXPECT_EQ(validate(5, false, -1, false, none), 13);
    GString identifier, registry;
    bool registered = false;
    GAObject profile;
    // ReadOutputIntent returns a status and fills the four arguments after the kind, among them
    // whether the condition is registered and the profile object.
    EXPECT_EQ(GOPDFXSupport::ReadOutputIntent(*fDocument, 4, identifier, registry, registered, profile), 0);
    EXPECT_TRUE(registered);
    EXPECT_EQ(profile.GetType(), kGAStream);
    EXPECT_EQ(GOPDFXSupport::GetOutputIntentKind(*fDocument, 4), 4);
    // The caller owns the returned stream, so it goes straight into a unique_ptr.
    std::unique_ptr<GInStream> data(GOPDFXSupport::OpenOutputIntentProfile(*fDocument, 4));
    ASSERT_NE(data, nullptr);
    // The reader takes the stream over. Releasing it from the unique_ptr keeps it from being
    // deleted twice.
    GICCProfileReader reader(data.release(), true);
    EXPECT_EQ(reader.GetColorSpaceKind(), 4);
    // The document has only a PDF/X intent, so for kind 6 there is no profile to open and the
    // result is null.
    EXPECT_EQ(GOPDFXSupport::OpenOutputIntentProfile(*fDocument, 6), nullptr);
}

TEST_F(GOPDFXSupportRulesTest, CorpusOutputIntentsGiveTheirStatus) {
    // The fixtures are made from corpus files, so the test skips when no corpus is set or the file
    // checked for is not in it.
    if (ovtest::CorpusDir().empty() || !std::filesystem::exists(ovtest::CorpusDir() + "/issue9949.pdf"))
        GTEST_SKIP() << "needs the corpus";
    // One fixture name for the script, the kinds to validate it for and the single status that all
    // of them must give.
    struct Row {
        const char* fixture;
        std::vector<int32_t> kinds;
        int32_t expected;
    };
    // These are the situations of the tests above, met in files that are read from disk instead of
    // built in memory: 2 for two PDF/X intents, 18 for two PDF/A profiles, 8 for the registry with
    // a slash and 15 for a profile reference of version 5.
    const Row rows[] = {
        {"two-pdfx", {0, 1, 2, 3, 4, 5}, 2},  {"pdfa-shared", {6, 7}, 0},    {"pdfa-two", {6, 7}, 18},
        {"no-intent-rgb", {6, 7}, 1},        {"no-intent-icc", {6, 7}, 0},  {"registry-slash", {2, 3, 4, 5}, 8},
        {"x4p-version5", {5}, 15},
    };
    const GOPDFXSupport::ICCProfileInfo none;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        const std::string path = fScratch.File(std::string(row.fixture) + ".pdf");
        const std::string script = ovtest::SourceFile("engine/VisitorLayer/Tests/Support/GOPDFXSupportFixtures.py");
        // The script gets the fixture name, the corpus directory and the output path, in that
        // order. A failed run stops the test, since there would be no file to judge.
        ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", script, row.fixture, ovtest::CorpusDir(), path}), 0);
        // qpdf returns 0 only for a file without errors or warnings, so a wrong status below
        // cannot be blamed on a damaged fixture.
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
        GODocument document{GPathName(path.c_str())};
        for (int32_t kind : row.kinds)
            EXPECT_EQ(GOPDFXSupport::ValidateOutputIntent(document, kind, false, -1, GString(), GString(), false, none),
                      row.expected)
                << kind;
    }
}

}  // namespace
