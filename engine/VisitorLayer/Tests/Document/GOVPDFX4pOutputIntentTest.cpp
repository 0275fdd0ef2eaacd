// The PDF/X-4p to PDF/X-4 conversion: a reference to an installed profile
// (by its MD5 checksum and "ProfileCS") becomes an embedded profile with
// the file's bytes (qpdf reads them back), other references are reported
// as not found, documents without exactly one PDF/X intent are left alone,
// and the installed profiles are read once per process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GAString.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GName.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOVChangePDFX4pOutpIntToX4.h"
#include "GOVFixtureSupport.h"
#include "OvTestSupport.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;

namespace {

// These paths are fixed, so the tests depend on the machine's installed profiles. The fixture
// skips a test if one of the three files is absent.
const char kGOVX4pCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kGOVX4pGray[] = "/usr/share/color/icc/Gray.icc";
const char kGOVX4pRGB[] = "/usr/share/color/icc/sRGB.icc";

// Returns the 16 raw digest bytes, not hexadecimal text. The length is passed explicitly because a
// digest may contain a zero byte, which would otherwise end the string early.
std::string GOVX4pDigest(const char* path) {
    GICCProfileReader reader{GPathName(path)};
    uint8_t digest[16];
    reader.GetDigest(digest);
    return std::string(reinterpret_cast<const char*>(digest), 16);
}

class GOVPDFX4pOutputIntentTest : public govfixture::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        // GTEST_SKIP returns from SetUp at the first absent file, and googletest then does not run
        // the test's body.
        for (const char* p : {kGOVX4pCMYK, kGOVX4pGray, kGOVX4pRGB})
            if (!std::filesystem::exists(p)) GTEST_SKIP() << "needs " << p;
    }
    // An output intent of the subtype with a profile reference (none when
    // `checkSum` is null).
    GOOutputIntent* AddIntent(GODocument& document, const char* subtype, const std::string* checkSum,
                              const char* profileCS) {
        GOOutputIntent* intent = document.AddOutputIntent();
        intent->SetSubtype(GString(subtype));
        if (checkSum) {
            const GADoc doc = document.GetGADoc();
            GADict reference(doc, kGADirect);
            // The checksum is stored with an explicit length because it is binary. ProfileCS below
            // is ordinary text that ends at its zero.
            reference.Put(GName("CheckSum"),
                          GAString(doc, GBuffer(checkSum->data(), static_cast<int32_t>(checkSum->size())), kGADirect));
            // A null profileCS leaves the key out altogether, which is not the same as an empty
            // string.
            if (profileCS) reference.Put(GName("ProfileCS"), GAString(doc, GBuffer(profileCS), kGADirect));
            intent->SetDestOutputProfileRef(reference);
        }
        return intent;
    }
};

}  // namespace

TEST_F(GOVPDFX4pOutputIntentTest, AReferenceToAnInstalledProfileIsEmbedded) {
    const bool haveQpdf = ovtest::HaveTool("qpdf");
    struct Row {
        const char* profile;
        const char* profileCS;
        const char* n;
    };
    // ICC colour space signatures have four characters, so RGB carries a trailing blank. The last
    // column is the number of colour components expected in the stream's /N.
    const Row rows[] = {{kGOVX4pCMYK, "CMYK", "4"}, {kGOVX4pGray, "GRAY", "1"}, {kGOVX4pRGB, "RGB ", "3"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        GODocument document(true);
        document.InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
        const std::string checkSum = GOVX4pDigest(row.profile);
        GOOutputIntent* intent = AddIntent(document, "GTS_PDFX", &checkSum, row.profileCS);
        GOVChangePDFX4pOutpIntToX4 fix;
        RunVisitor(fix, document);
        // Exactly one of the two configurations gets an entry: a reference is either converted or
        // reported as not found.
        EXPECT_EQ(Logged(fix, fix.GetConvertedConfiguration()).size(), 1u);
        EXPECT_TRUE(Logged(fix, fix.GetNotFoundConfiguration()).empty());
        // The embedded profile takes the place of the reference. The intent must not keep both.
        EXPECT_FALSE(intent->HasDestOutputProfileRef());
        ASSERT_TRUE(intent->HasDestOutputProfile());
        // Without qpdf the checks on the document in memory still count, and only the saved file
        // goes unexamined.
        if (!haveQpdf) continue;
        const std::string saved = Save(document, std::string("x4-") + row.n + ".pdf");
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        const ovtest::Json json = govfixture::QpdfJson(saved);
        const ovtest::Json* catalog = govfixture::QpdfCatalog(json);
        ASSERT_NE(catalog, nullptr);
        // The output intents and their entries may be written directly or as references, so each
        // step is resolved before it is read.
        const ovtest::Json* intents = govfixture::QpdfResolve(json, catalog->Find("/OutputIntents"));
        ASSERT_NE(intents, nullptr);
        ASSERT_EQ(intents->items.size(), 1u);
        const ovtest::Json* saved0 = govfixture::QpdfResolve(json, &intents->items[0]);
        ASSERT_NE(saved0, nullptr);
        EXPECT_EQ(saved0->Find("/DestOutputProfileRef"), nullptr);
        // Kept unresolved, because its text supplies the object number needed below.
        const ovtest::Json* reference = saved0->Find("/DestOutputProfile");
        ASSERT_NE(reference, nullptr);
        const ovtest::Json* dict = govfixture::QpdfResolve(json, reference);
        ASSERT_NE(dict, nullptr);
        EXPECT_EQ(govfixture::JsonText(dict->At("/N")), row.n);
        std::string bytes;
        // A reference reads like "12 0 R", so cutting at the first blank leaves "12" for
        // --show-object.
        const std::string number = reference->text.substr(0, reference->text.find(' '));
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + number, "--filtered-stream-data", saved}, bytes),
                  0);
        // qpdf hands out the stream data decoded, so the comparison with the installed file holds
        // whatever filter the stream was saved with.
        EXPECT_EQ(bytes, ovtest::ReadFileBytes(row.profile));
    }
}

TEST_F(GOVPDFX4pOutputIntentTest, ReferencesThatMatchNoInstalledProfileAreReported) {
    const std::string cmyk = GOVX4pDigest(kGOVX4pCMYK);
    const std::string rgb = GOVX4pDigest(kGOVX4pRGB);
    // As long as a real MD5 digest, so that only its value can keep it from matching.
    const std::string unknown(16, '\x5a');
    struct Row {
        const char* name;
        const std::string* checkSum;
        const char* profileCS;
    };
    // Both parts have to fit. The RGB digest, which matches with "RGB ", fails without the blank,
    // and the CMYK digest is not found once the colour space limits the search to RGB profiles. A
    // known digest without ProfileCS is not enough either.
    const Row rows[] = {
        {"RGB without its blank", &rgb, "RGB"},
        {"a CMYK digest among the RGB profiles", &cmyk, "RGB "},
        {"no installed profile has the digest", &unknown, "CMYK"},
        {"no ProfileCS", &cmyk, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GODocument document(true);
        GOOutputIntent* intent = AddIntent(document, "GTS_PDFX", row.checkSum, row.profileCS);
        GOVChangePDFX4pOutpIntToX4 fix;
        RunVisitor(fix, document);
        EXPECT_EQ(Logged(fix, fix.GetNotFoundConfiguration()).size(), 1u);
        EXPECT_TRUE(Logged(fix, fix.GetConvertedConfiguration()).empty());
        // A reference that cannot be resolved stays in place, so the document loses nothing when
        // the conversion fails.
        EXPECT_TRUE(intent->HasDestOutputProfileRef());
        EXPECT_FALSE(intent->HasDestOutputProfile());
    }
}

TEST_F(GOVPDFX4pOutputIntentTest, DocumentsWithoutOnePDFXReferenceAreLeftAlone) {
    const std::string cmyk = GOVX4pDigest(kGOVX4pCMYK);
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, bool>> intents;  // subtype, with a reference
    };
    // Each reference here names an installed profile that would convert in a lone PDF/X intent.
    // What stops the fix is the number of intents, the subtype or the absent reference, and none
    // of these is reported as not found.
    const Row rows[] = {
        {"no output intent", {}},
        {"two PDF/X intents", {{"GTS_PDFX", true}, {"GTS_PDFX", true}}},
        {"a PDF/A intent only", {{"GTS_PDFA1", true}}},
        {"no reference", {{"GTS_PDFX", false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GODocument document(true);
        // "CMYK" is passed in each case but has no effect without a checksum, because AddIntent
        // then sets no reference.
        for (const auto& intent : row.intents) AddIntent(document, intent.first, intent.second ? &cmyk : nullptr, "CMYK");
        GOVChangePDFX4pOutpIntToX4 fix;
        RunVisitor(fix, document);
        EXPECT_TRUE(Logged(fix, fix.GetNotFoundConfiguration()).empty());
        EXPECT_TRUE(Logged(fix, fix.GetConvertedConfiguration()).empty());
    }
    // A checksum that is no string.
    GODocument document(true);
    // Created without a reference, so that one with a number as its checksum can be set by hand.
    GOOutputIntent* intent = AddIntent(document, "GTS_PDFX", nullptr, nullptr);
    GADict reference(document.GetGADoc(), kGADirect);
    reference.Put(GName("CheckSum"), GANumber(document.GetGADoc(), 5, kGADirect));
    intent->SetDestOutputProfileRef(reference);
    GOVChangePDFX4pOutpIntToX4 fix;
    RunVisitor(fix, document);
    // Such a reference is passed over, unlike a string that matches no profile, which is reported
    // as not found.
    EXPECT_TRUE(Logged(fix, fix.GetNotFoundConfiguration()).empty());
}

// The second document is matched against what the first one read.
TEST_F(GOVPDFX4pOutputIntentTest, InstalledProfilesAreReadOncePerProcess) {
    const std::string cmyk = GOVX4pDigest(kGOVX4pCMYK);
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass has its own document, so what was read must be kept outside the document for
        // the second pass to profit from it.
        GODocument document(true);
        AddIntent(document, "GTS_PDFX", &cmyk, "CMYK");
        // Taken right before the fix runs, so the difference covers only the reads made by the
        // fix.
        const int64_t before = GCColorManipulation::GetProfileReadCount();
        GOVChangePDFX4pOutpIntToX4 fix;
        RunVisitor(fix, document);
        // Both passes must convert, so an unchanged count cannot come from a fix that did nothing.
        EXPECT_EQ(Logged(fix, fix.GetConvertedConfiguration()).size(), 1u);
        // Only the second pass is compared. Whether the first one reads the profiles depends on
        // whether another test in the same process has already caused it.
        if (pass == 1) {
            EXPECT_EQ(GCColorManipulation::GetProfileReadCount(), before);
        }
    }
}
