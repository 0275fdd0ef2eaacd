// The PDF/X support's judgement of output conditions: standard names, the
// compatibility of a registration and a real installed profile with each
// standard, and the output colour kind of a document's output intent.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAString.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOPDFXSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::UTF8;

namespace {

// The profiles differ in device class, version and colour space, the properties on which the
// compatibility rows below turn.
const char kGOPXOIDefaultCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";  // prtr, v2
const char kGOPXOIv4CMYK[] = "/usr/share/color/icc/ghostscript/ps_cmyk.icc";           // prtr, v4
const char kGOPXOIRGB[] = "/usr/share/color/icc/sRGB.icc";                             // mntr, v2
const char kGOPXOIv4RGB[] = "/usr/share/color/icc/colord/AdobeRGB1998.icc";            // mntr, v4
const char kGOPXOIGray[] = "/usr/share/color/icc/Gray.icc";                            // mntr, v2

// False as soon as one profile is missing; the tests that read profiles then skip as a whole.
bool GOPXOIHaveProfiles() {
    for (const char* p : {kGOPXOIDefaultCMYK, kGOPXOIv4CMYK, kGOPXOIRGB, kGOPXOIv4RGB, kGOPXOIGray})
        if (!std::filesystem::exists(p)) return false;
    return true;
}


}  // namespace

class GOPDFXSupportOutputIntentTest : public DocumentTest {};

TEST_F(GOPDFXSupportOutputIntentTest, StandardNamesAreTheVersionWords) {
    // The position in this array is the version code, so the order must not change. The two PDF/A
    // names carry a part but no conformance level.
    const char* names[] = {"PDF/X-1a:2001", "PDF/X-3:2002", "PDF/X-1a:2003", "PDF/X-3:2003",
                           "PDF/X-4",       "PDF/X-4p",     "PDF/A-1",       "PDF/A-2"};
    for (int32_t code = 0; code < 8; ++code) EXPECT_EQ(UTF8(GOPDFXSupport::GetStandardName(code)), names[code]);
    // Codes outside 0 to 7, on either side, get a fixed text instead of an empty string.
    for (int32_t code : {-1, 8, 100}) EXPECT_EQ(UTF8(GOPDFXSupport::GetStandardName(code)), "<unsupported PDF/X version>");
}

TEST_F(GOPDFXSupportOutputIntentTest, OutputConditionsAreJudgedForEachStandard) {
    if (!GOPXOIHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    const GString icc(GCColorManipulation::GetICCRegistryName());
    // One row holds the arguments of one IsOutputIntentCompatible call and its answer. Rows with
    // registration false also leave the identifier and colour-space text empty, so they judge the
    // profile alone.
    struct Row {
        int32_t code;
        bool registration;
        const char* identifier;
        const char* colorSpace;  // custom colour-space text
        bool profileCheck;
        const char* profile;  // null: none
        bool expected;
    };
    // Neighbouring rows differ in little, which shows what decides. For code 4 the CMYK profile
    // passes with FOGRA39 but fails beside a custom condition whose text says RGB, because the two
    // disagree; with the text CMYK the same profile passes for code 3. An empty text is no
    // mismatch, so code 2 accepts it although code 0 refuses RGB.
    const Row rows[] = {
        {0, false, "", "", true, kGOPXOIDefaultCMYK, true},
        {2, false, "", "", true, kGOPXOIRGB, false},       // PDF/X-1a needs CMYK
        {1, false, "", "", true, kGOPXOIRGB, false},       // display class for PDF/X
        {1, false, "", "", true, kGOPXOIv4CMYK, false},    // version 4 for PDF/X-3
        {4, false, "", "", true, kGOPXOIv4CMYK, true},
        {5, false, "", "", true, kGOPXOIDefaultCMYK, true},
        {7, false, "", "", true, kGOPXOIv4RGB, true},      // PDF/A-2 takes display profiles
        {6, false, "", "", true, kGOPXOIv4RGB, false},     // PDF/A-1 takes version 2 at most
        {6, false, "", "", true, kGOPXOIRGB, true},
        {6, false, "", "", true, kGOPXOIGray, true},
        {4, false, "", "", true, nullptr, false},          // codes 4 to 7 need a profile
        {7, false, "", "", true, nullptr, false},
        {1, false, "", "", true, nullptr, true},
        {0, true, "FOGRA39", "", false, nullptr, true},
        {0, true, "Custom", "RGB", false, nullptr, false},  // PDF/X-1a needs CMYK
        {2, true, "Custom", "", false, nullptr, true},      // colour not known
        {4, true, "FOGRA39", "", true, kGOPXOIDefaultCMYK, true},
        {4, true, "Custom", "RGB", true, kGOPXOIDefaultCMYK, false},
        {3, true, "Custom", "CMYK", true, kGOPXOIDefaultCMYK, true},
        {8, false, "", "", false, nullptr, false},
        {-1, true, "FOGRA39", "", false, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.code) + " " + row.identifier + " " + (row.profile ? row.profile : "-"));
        // The unique_ptr keeps the reader alive through the call, which gets a plain pointer, null
        // for rows without a profile.
        std::unique_ptr<GICCProfileReader> reader(row.profile ? new GICCProfileReader(GPathName(row.profile)) : nullptr);
        // Only the Custom rows lose the registry name, so they stand for a condition that no
        // registry lists.
        const GString registry = GString(row.identifier) == GString("Custom") ? GString("") : icc;
        EXPECT_EQ(GOPDFXSupport::IsOutputIntentCompatible(row.code, row.registration, GString(row.identifier), registry,
                                                          GString(row.colorSpace), row.profileCheck, reader.get()),
                  row.expected);
    }
}

// The results read 2 for no single usable intent, 1 for an intent whose colour is not known, 3 for
// gray, 4 for CMYK and 5 for RGB. They are not the colour model numbers ReadICCProfileFile takes,
// where gray is 2.
TEST_F(GOPDFXSupportOutputIntentTest, TheOutputIntentKindComesFromItsProfileReferenceOrRegistration) {
    if (!GOPXOIHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    // A null member leaves its key out of the intent, so each row sets just the sources of colour
    // it is about.
    struct Intent {
        const char* subtype;
        const char* profile;     // embedded profile file, or null
        const char* profileCS;   // profile reference's "ProfileCS", or null
        const char* identifier;  // registered when "FOGRA39"
    };
    struct Row {
        const char* name;
        std::vector<Intent> intents;
        int32_t code;
        int32_t expected;
    };
    // The subtype has to suit the code: GTS_PDFX for the PDF/X codes, GTS_PDFA1 for both 6 and 7.
    // Two PDF/X intents give 2 even though each has a readable profile, while PDF/A passes over an
    // intent without one and takes gray from the next. A registration such as FOGRA39 answers for
    // PDF/X with 4 but not for PDF/A, which gives 2.
    const Row rows[] = {
        {"no intent", {}, 1, 2},
        {"CMYK profile", {{"GTS_PDFX", kGOPXOIDefaultCMYK, nullptr, nullptr}}, 1, 4},
        {"gray profile", {{"GTS_PDFX", kGOPXOIGray, nullptr, nullptr}}, 3, 3},
        {"RGB profile", {{"GTS_PDFX", kGOPXOIRGB, nullptr, nullptr}}, 3, 5},
        {"two PDF/X intents",
         {{"GTS_PDFX", kGOPXOIGray, nullptr, nullptr}, {"GTS_PDFX", kGOPXOIRGB, nullptr, nullptr}},
         1,
         2},
        {"reference", {{"GTS_PDFX", nullptr, "RGB ", nullptr}}, 5, 5},
        {"reference without the blank", {{"GTS_PDFX", nullptr, "RGB", nullptr}}, 5, 1},
        {"registered condition", {{"GTS_PDFX", nullptr, nullptr, "FOGRA39"}}, 2, 4},
        {"unregistered condition", {{"GTS_PDFX", nullptr, nullptr, "Custom"}}, 2, 1},
        {"PDF/A intent for PDF/X", {{"GTS_PDFA1", kGOPXOIRGB, nullptr, nullptr}}, 1, 2},
        {"PDF/A intent", {{"GTS_PDFA1", kGOPXOIRGB, nullptr, nullptr}}, 6, 5},
        {"PDF/A intent without profile", {{"GTS_PDFA1", nullptr, nullptr, "FOGRA39"}}, 7, 2},
        {"PDF/A: the first with a profile",
         {{"GTS_PDFA1", nullptr, nullptr, "FOGRA39"}, {"GTS_PDFA1", kGOPXOIGray, nullptr, nullptr}},
         7,
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new document for each row keeps the intents of one row from counting in the next.
        GODocument document(true);
        const GADoc doc = document.GetGADoc();
        for (const Intent& i : row.intents) {
            GOOutputIntent* intent = document.AddOutputIntent();
            intent->SetSubtype(GString(i.subtype));
            if (i.profile) intent->SetDestOutputProfile(govfixture::StreamOfFile(doc, i.profile));
            if (i.profileCS) {
                GADict reference(doc, kGADirect);
                // An ICC colour space signature has four characters, so the blank in "RGB "
                // matters: with it the kind is 5, without it 1.
                reference.Put(GName("ProfileCS"), GAString(doc, GBuffer(i.profileCS), kGADirect));
                intent->SetDestOutputProfileRef(reference);
            }
            if (i.identifier) {
                intent->SetOutputConditionIdentifier(GString(i.identifier));
                // The registry is set for Custom too, so that row comes out as 1 because of its
                // identifier and not for want of a registry.
                intent->SetRegistryName(GString(GCColorManipulation::GetICCRegistryName()));
            }
        }
        EXPECT_EQ(GOPDFXSupport::GetOutputIntentKind(document, row.code), row.expected);
    }
}
