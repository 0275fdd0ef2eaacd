// The output-intent fix: corpus files get the configured intent (qpdf reads
// the saved file back: one intent of the subtype, the profile's bytes with
// the right "N", an "Info" on one line), the others of the subtype and, for
// PDF/A, intents with other profiles go, the kept intent survives "profile
// only if missing", a second run changes nothing, the refusals, the PDF/X-4p
// reference, and the stored settings of versions 1 to 9.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOPDFXSupport.h"
#include "GOVChangePDFXOutputIntent.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "OvTestSupport.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;
using govdoctest::UTF8;

namespace {

// The tests load these three profiles from the system instead of carrying their own. They have
// four, three and one colour components, which gives the PDF/A checks profiles that truly differ
// and the PDF/X-1a check one it must refuse.
const char kGOVOITCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kGOVOITRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kGOVOITGray[] = "/usr/share/color/icc/Gray.icc";

// Reads with kAnyColorModel, so that the same helper can also hand an RGB profile to a PDF/X-1a
// fix, whose refusal is under test. Callers pass .Get() of the returned temporary straight to a
// constructor, so their own hold on the space ends with that statement.
GSharedObject<GOColorSpaceResource> GOVOITSpace(const char* path) {
    return GOPDFXSupport::ReadICCProfileFile(GPathName(path), GOPDFXSupport::kAnyColorModel);
}

GTable<GString> GOVOITList(const std::vector<std::string>& texts) {
    GTable<GString> out;
    for (const std::string& t : texts) out.Append(GString(t.c_str()));
    return out;
}


std::string GOVOITText(GOOutputIntent* intent, const char* key) {
    GAObject value;
    intent->GetDict().Get(value, GName(key));
    if (value.GetType() != kGAString) return value.IsValid() && value.GetType() != kGANull ? "<other>" : "<none>";
    GString text;
    GAString(value).GetText(text);
    return UTF8(text);
}

// Copies the document's table into a vector of borrowed pointers. The result is a snapshot, so it
// has to be taken after the fix has run. The pointers can be compared with the one AddIntent
// returned to show that an intent was edited in place and not replaced by a new one.
std::vector<GOOutputIntent*> GOVOITIntents(GODocument& document) {
    GTable<GOOutputIntent*> table;
    document.GetOutputIntents(table);
    std::vector<GOOutputIntent*> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(table[i]);
    return out;
}

std::string GOVOITSubtype(GOOutputIntent* intent) {
    GString s;
    intent->GetSubtype(s);
    return UTF8(s);
}

// Each test builds intents with AddIntent, or opens a corpus file, runs the fix over the document
// and then looks at both the intents left and the records the fix logged.
class GOVPDFXOutputIntentTest : public govfixture::FixtureTest {
protected:
    void SetUp() override {
        FixtureTest::SetUp();
        // A skip raised in SetUp keeps the test body from running, so the bodies can load the
        // three profiles without checking for them. It applies to the whole fixture, including the
        // tests of stored settings.
        for (const char* p : {kGOVOITCMYK, kGOVOITRGB, kGOVOITGray})
            if (!std::filesystem::exists(p)) GTEST_SKIP() << "needs " << p;
    }
    // A null argument leaves its entry unset, which the rules under test treat differently from a
    // text such as "Custom". The profile is made as a stream in the document's own GADoc. The
    // returned intent is the one to compare by pointer after the run.
    GOOutputIntent* AddIntent(GODocument& document, const char* subtype, const char* profile = nullptr,
                              const char* identifier = nullptr, const char* registry = nullptr) {
        GOOutputIntent* intent = document.AddOutputIntent();
        intent->SetSubtype(GString(subtype));
        if (profile) intent->SetDestOutputProfile(govfixture::StreamOfFile(document.GetGADoc(), profile));
        if (identifier) intent->SetOutputConditionIdentifier(GString(identifier));
        if (registry) intent->SetRegistryName(GString(registry));
        return intent;
    }
};

}  // namespace

TEST_F(GOVPDFXOutputIntentTest, CorpusFilesGetTheConfiguredIntent) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    struct Row {
        const char* file;
        // The standard the intent is for. The expectations here and in the refusal messages show 0
        // as PDF/X-1a:2001, 1 as PDF/X-3, 4 as PDF/X-4, 5 as PDF/X-4p and 6 as PDF/A-1. Codes 6
        // and 7 work on /GTS_PDFA1 intents, the lower ones on /GTS_PDFX.
        int32_t code;
        bool registration;
        const char* profile;
        const char* subtype;
        const char* identifier;  // expected
        // Expected "N" of the profile stream, its number of colour components: 4 for CMYK, 3 for
        // RGB, 1 for gray.
        const char* n;
    };
    // The fix gets the identifier FOGRA39 for all four rows, but uses it just where registration
    // is on. With registration off the third row expects "Custom", and the fourth an identifier
    // that is not among the fix's arguments.
    const Row rows[] = {
        {"issue9949.pdf", 3, true, kGOVOITCMYK, "/GTS_PDFX", "FOGRA39", "4"},
        {"issue20513.pdf", 4, true, kGOVOITCMYK, "/GTS_PDFX", "FOGRA39", "4"},
        {"issue15910.pdf", 6, false, kGOVOITRGB, "/GTS_PDFA1", "Custom", "3"},
        {"issue16553.pdf", 7, false, kGOVOITGray, "/GTS_PDFA1", "sRGB IEC61966-2.1", "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string source = ovtest::CorpusDir() + "/" + row.file;
        if (!std::filesystem::exists(source)) continue;
        // Taken before the fix runs, because a corpus file may already fail qpdf's check. The
        // saved file is held to exit code 0 just when its source reached it, so damage that was
        // there before is not blamed on the fix.
        const bool wasClean = ovtest::RunTool({"qpdf", "--check", source}) == 0;
        GODocument document{GPathName(source.c_str())};
        GSharedObject<GOColorSpaceResource> space = GOVOITSpace(row.profile);
        GOVChangePDFXOutputIntent fix(row.code, row.registration, true, GString("FOGRA39"),
                                      GString(GCColorManipulation::GetICCRegistryName()), GString("CMYK"),
                                      space.Get(), GTable<GString>(), false);
        GString refusal;
        // Asserted with the refusal text as the failure message, since a configuration that is not
        // ready would make the checks below fail for a reason that is hard to see.
        ASSERT_TRUE(fix.IsReady(refusal)) << UTF8(refusal);
        RunVisitor(fix, document);
        EXPECT_EQ(Logged(fix, fix.GetChangedConfiguration()).size(), 1u);
        const std::string saved = Save(document, std::string("oi-") + row.file);
        if (wasClean) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        }
        // From here on the checks use what qpdf reads from the saved file, so a mistake shared by
        // the engine's writer and reader cannot hide.
        const ovtest::Json json = govfixture::QpdfJson(saved);
        // Resolved first, as the catalog may hold the array directly or through a reference. The
        // same goes for the intent inside it.
        const ovtest::Json* intents = govfixture::QpdfResolve(json, govfixture::QpdfCatalog(json)->Find("/OutputIntents"));
        ASSERT_NE(intents, nullptr);
        ASSERT_EQ(intents->items.size(), 1u);
        const ovtest::Json* intent = govfixture::QpdfResolve(json, &intents->items[0]);
        ASSERT_NE(intent, nullptr);
        EXPECT_EQ(govfixture::JsonText(intent->At("/S")), row.subtype);
        // In qpdf's JSON a text string carries the prefix "u:", while a name keeps its slash, as
        // in the subtype above.
        EXPECT_EQ(govfixture::JsonText(intent->At("/OutputConditionIdentifier")), std::string("u:") + row.identifier);
        const std::string info = govfixture::JsonText(intent->At("/Info"));
        EXPECT_FALSE(info.empty());
        EXPECT_EQ(info.find_first_of("\r\n"), std::string::npos) << info;
        // Left unresolved on purpose: the text of the reference itself is needed below for the
        // object number.
        const ovtest::Json* reference = intent->Find("/DestOutputProfile");
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(govfixture::JsonText(govfixture::QpdfResolve(json, reference)->At("/N")), row.n);
        std::string bytes;
        // The reference reads like "12 0 R", so cutting at the first space gives "12", which is
        // what --show-object takes.
        const std::string number = reference->text.substr(0, reference->text.find(' '));
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + number, "--filtered-stream-data", saved}, bytes), 0);
        // The stream is compared after its filters are undone, so the saved file may compress the
        // profile as long as the decoded bytes equal the file on disk.
        EXPECT_EQ(bytes, ovtest::ReadFileBytes(row.profile));
    }
}

TEST_F(GOVPDFXOutputIntentTest, TheFirstIntentOfTheSubtypeStaysAndTheOthersOfItGo) {
    GODocument document(true);
    // Has an identifier but no profile, like the third and fourth intents, so nothing but its
    // position decides that it is the one to stay.
    GOOutputIntent* first = AddIntent(document, "GTS_PDFX", nullptr, "first");
    AddIntent(document, "GTS_PDFA1", kGOVOITRGB);
    AddIntent(document, "GTS_PDFX", nullptr, "third");
    AddIntent(document, "GTS_PDFX", nullptr, "fourth");
    GOVChangePDFXOutputIntent fix(1, true, true, GString("FOGRA39"), GString(GCColorManipulation::GetICCRegistryName()),
                                  GString(), GOVOITSpace(kGOVOITCMYK).Get(), GTable<GString>(), false);
    RunVisitor(fix, document);
    const std::vector<GOOutputIntent*> left = GOVOITIntents(document);
    ASSERT_EQ(left.size(), 2u);
    // The same pointer shows that the fix edits the kept intent in place. Of four intents, the two
    // later GTS_PDFX ones are gone, while the GTS_PDFA1 one stays although its RGB profile differs
    // from the CMYK one: for a PDF/X code, other subtypes are left alone.
    EXPECT_EQ(left[0], first);
    EXPECT_EQ(GOVOITText(left[0], "OutputConditionIdentifier"), "FOGRA39");
    EXPECT_EQ(GOVOITText(left[0], "RegistryName"), "http://www.color.org");
    // A registered condition for PDF/X-3 carries no OutputCondition.
    EXPECT_EQ(GOVOITText(left[0], "OutputCondition"), "<none>");
    EXPECT_EQ(GOVOITSubtype(left[1]), "GTS_PDFA1");
    // One record covers the whole run, although it changed one intent and dropped two.
    EXPECT_EQ(Logged(fix, fix.GetChangedConfiguration()).size(), 1u);
}

TEST_F(GOVPDFXOutputIntentTest, PDFAKeepsOneProfileAndTheIntentItKeeps) {
    // With a profile: every other intent with another profile goes.
    {
        GODocument document(true);
        // Stands before the GTS_PDFA1 intent, so a fix that kept the first intent whatever its
        // subtype would be caught by the pointer check below.
        AddIntent(document, "GTS_PDFX", kGOVOITCMYK);
        GOOutputIntent* kept = AddIntent(document, "GTS_PDFA1", kGOVOITGray);
        // This intent has no profile that could disagree, yet it goes as well: the count after the
        // run is one.
        AddIntent(document, "GTS_PDFX", nullptr, "no profile");
        GOVChangePDFXOutputIntent fix(6, false, true, GString(), GString(), GString(), GOVOITSpace(kGOVOITRGB).Get(),
                                      GTable<GString>(), false);
        RunVisitor(fix, document);
        const std::vector<GOOutputIntent*> left = GOVOITIntents(document);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0], kept);
        // Neither the document nor the fix supplies an identifier, so the fallback "Custom" is
        // written.
        EXPECT_EQ(GOVOITText(left[0], "OutputConditionIdentifier"), "Custom");
    }
    // Profile only if missing: the kept intent keeps its own profile and
    // survives; run again, nothing changes and nothing is recorded.
    {
        GODocument document(true);
        GOOutputIntent* kept = AddIntent(document, "GTS_PDFA1", kGOVOITGray, "sRGB IEC61966-2.1");
        GAObject own;
        // The profile object is kept from before the run, to tell an untouched stream from a new
        // one later.
        kept->GetDestOutputProfile(own);
        // Goes because its CMYK profile differs from the gray one the kept intent holds on to. The
        // RGB profile given to the fix is not put in, as a profile is already there.
        AddIntent(document, "GTS_PDFX", kGOVOITCMYK);
        GOVChangePDFXOutputIntent fix(7, false, true, GString(), GString(), GString(), GOVOITSpace(kGOVOITRGB).Get(),
                                      GTable<GString>(), true);
        RunVisitor(fix, document);
        std::vector<GOOutputIntent*> left = GOVOITIntents(document);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0], kept);
        GAObject now;
        kept->GetDestOutputProfile(now);
        // Compares object identity and not contents, so writing an equal copy of the gray profile
        // would fail too.
        EXPECT_TRUE(now.IsSameObject(own));
        EXPECT_EQ(Logged(fix, fix.GetChangedConfiguration()).size(), 1u);
        // A new action starts with its own empty log, so the empty result below speaks for the
        // second run alone.
        GOVChangePDFXOutputIntent again(7, false, true, GString(), GString(), GString(),
                                        GOVOITSpace(kGOVOITRGB).Get(), GTable<GString>(), true);
        RunVisitor(again, document);
        EXPECT_TRUE(Logged(again, again.GetChangedConfiguration()).empty());
        ASSERT_EQ(GOVOITIntents(document).size(), 1u);
    }
}

TEST_F(GOVPDFXOutputIntentTest, ConditionTextsFollowTheRules) {
    const GString icc(GCColorManipulation::GetICCRegistryName());
    // Without fix registration a "Custom" identifier counts as none.
    {
        GODocument document(true);
        // Both texts are there to be overruled: "Custom" is written again as the fallback, and the
        // registry name is removed because no registered condition is left.
        GOOutputIntent* intent = AddIntent(document, "GTS_PDFX", nullptr, "Custom", "somewhere");
        GOVChangePDFXOutputIntent fix(1, false, true, GString(), GString(), GString(),
                                      GOVOITSpace(kGOVOITCMYK).Get(), GTable<GString>(), false);
        RunVisitor(fix, document);
        EXPECT_EQ(GOVOITText(intent, "OutputConditionIdentifier"), "Custom");
        EXPECT_EQ(GOVOITText(intent, "RegistryName"), "<none>");
        EXPECT_NE(GOVOITText(intent, "OutputCondition"), "<none>");  // the profile's description
    }
    // An Info of line breaks only becomes "-" for a registered condition.
    {
        GODocument document(true);
        GOOutputIntent* intent = AddIntent(document, "GTS_PDFX", nullptr, "FOGRA39", "http://www.color.org");
        intent->SetInfo(GString("\r\n\n"));
        // The profile fix is on but has no profile to put in. The intent still survives, because
        // its identifier is enough; the last block shows what happens without one.
        GOVChangePDFXOutputIntent fix(1, false, true, GString(), GString(), GString(), nullptr, GTable<GString>(),
                                      false);
        RunVisitor(fix, document);
        EXPECT_EQ(GOVOITText(intent, "Info"), "-");
    }
    // The registry's condition description, on one line.
    {
        GODocument document(true);
        GOOutputIntent* intent = AddIntent(document, "GTS_PDFX");
        // The registration fix supplies both identifier and registry here. Together they select
        // the registry entry whose description becomes the Info.
        GOVChangePDFXOutputIntent fix(4, true, true, GString("CGATS TR 001"), icc, GString(),
                                      GOVOITSpace(kGOVOITCMYK).Get(), GTable<GString>(), false);
        RunVisitor(fix, document);
        EXPECT_EQ(GOVOITText(intent, "Info"), "CGATS TR 001 SWOP (Publication) printing in USA");
        // PDF/X-4 keeps an OutputCondition for a registered condition.
        EXPECT_NE(GOVOITText(intent, "OutputCondition"), "<none>");
        // Stored texts replace the computed ones.
        GOVChangePDFXOutputIntent stored(4, true, true, GString("CGATS TR 001"), icc, GString(),
                                         GOVOITSpace(kGOVOITCMYK).Get(), GTable<GString>(), false);
        // Takes the condition first and the info second, and has to be called before the run that
        // is to use the texts. The intent already holds computed texts from the first fix, so this
        // also shows that they are overwritten.
        stored.SetStoredTexts(GString("condition"), GString("info"));
        RunVisitor(stored, document);
        EXPECT_EQ(GOVOITText(intent, "Info"), "info");
        EXPECT_EQ(GOVOITText(intent, "OutputCondition"), "condition");
    }
    // Neither a profile nor an identifier: the intent goes.
    {
        GODocument document(true);
        // The CMYK profile the intent starts with does not save it: the fix brings no profile, and
        // there is no identifier to fall back on. The loss is logged as a removal and not as a
        // change.
        AddIntent(document, "GTS_PDFX", kGOVOITCMYK);
        GOVChangePDFXOutputIntent fix(1, false, true, GString(), GString(), GString(), nullptr, GTable<GString>(),
                                      false);
        RunVisitor(fix, document);
        EXPECT_EQ(document.GetOutputIntentCount(), 0);
        EXPECT_EQ(Logged(fix, fix.GetRemovedConfiguration()).size(), 1u);
    }
}

TEST_F(GOVPDFXOutputIntentTest, APDFX4pIntentRefersToItsProfile) {
    GODocument document(true);
    // Starts with an embedded gray profile, so the run has to take that out as well as write the
    // reference to the CMYK one.
    GOOutputIntent* intent = AddIntent(document, "GTS_PDFX", kGOVOITGray);
    GOVChangePDFXOutputIntent fix(5, false, true, GString(), GString(), GString(), GOVOITSpace(kGOVOITCMYK).Get(),
                                  GOVOITList({"http://example.com/a.icc", "http://example.com/b.icc"}), false);
    GString refusal;
    ASSERT_TRUE(fix.IsReady(refusal)) << UTF8(refusal);
    RunVisitor(fix, document);
    EXPECT_FALSE(intent->HasDestOutputProfile());
    GAObject value;
    intent->GetDestOutputProfileRef(value);
    ASSERT_EQ(value.GetType(), kGADict);
    const GADict reference(value);
    // Returns the raw bytes of a string entry, or an empty string if the entry is missing or of
    // another type. The length is passed explicitly because a digest or version field may contain
    // zero bytes, at which a C string would end.
    auto bytes = [&](const char* key) {
        GAObject v;
        reference.Get(v, GName(key));
        GBuffer b;
        if (v.GetType() == kGAString) GAString(v).GetBytes(b);
        return std::string(reinterpret_cast<const char*>(b.Data()), b.Length());
    };
    // Braces are needed: with parentheses this line would declare a function taking a GPathName,
    // not a reader.
    GICCProfileReader reader{GPathName(kGOVOITCMYK)};
    uint8_t digest[16];
    reader.GetDigest(digest);
    EXPECT_EQ(bytes("CheckSum"), std::string(reinterpret_cast<const char*>(digest), 16));
    EXPECT_EQ(bytes("ProfileCS"), "CMYK");
    // Bytes 8 to 11 of an ICC header are the profile's version field. The reference has to carry
    // these four bytes as they are, not a printed version number.
    EXPECT_EQ(bytes("ICCVersion"), ovtest::ReadFileBytes(kGOVOITCMYK).substr(8, 4));
    GAObject urls;
    reference.Get(urls, GName("URLs"));
    ASSERT_EQ(urls.GetType(), kGAArray);
    ASSERT_EQ(GAArray(urls).GetCount(), 2);
    GAObject first;
    // Each URL is wrapped in a file specification dictionary, whose "FS" entry names the URL file
    // system.
    GAArray(urls).Get(first, 0);
    GAObject fs;
    GADict(first).Get(fs, GName("FS"));
    EXPECT_TRUE(GAName(fs).Equals("URL"));
    // The checks read the reference as a valid PDF/X-4p one.
    EXPECT_EQ(GOPDFXSupport::GetOutputIntentKind(document, 5), 4);
    // The same reference again is no change.
    GOVChangePDFXOutputIntent again(5, false, true, GString(), GString(), GString(), GOVOITSpace(kGOVOITCMYK).Get(),
                                    GOVOITList({"http://example.com/a.icc", "http://example.com/b.icc"}), false);
    RunVisitor(again, document);
    // The first action's log is looked at again after the second run and still holds its single
    // record, so the two logs are separate.
    EXPECT_EQ(Logged(fix, fix.GetChangedConfiguration()).size(), 1u);
    EXPECT_TRUE(Logged(again, again.GetChangedConfiguration()).empty());
}

TEST_F(GOVPDFXOutputIntentTest, WhatCannotRunIsRefusedAndReported) {
    const GString icc(GCColorManipulation::GetICCRegistryName());
    struct Row {
        const char* name;
        int32_t code;
        bool registration, profile;
        const char* colorSpace;
        const char* profileFile;
        bool ignore;
        std::vector<std::string> urls;
        const char* message;  // empty: ready
    };
    // The first and third rows have both fixes off and differ in the ignore flag, which alone
    // turns the refusal into ready. The last two rows differ just in the URL. The second shows
    // that for PDF/A the registration fix is not enough by itself.
    const Row rows[] = {
        {"ignore version", 6, false, false, "", nullptr, true, {}, ""},
        {"PDF/A without the profile fix", 6, true, false, "CMYK", nullptr, false, {},
         "Line %1: Must enable fix for ICC profile for PDF/A-1"},
        {"nothing to fix", 1, false, false, "", nullptr, false, {}, "Line %1: At least one of the check boxes should be selected"},
        {"RGB profile for PDF/X-1a", 0, false, true, "", kGOVOITRGB, false, {},
         "Line %1: ICC profile incompatible with PDF/X-1a:2001"},
        {"PDF/X-4p without URLs", 5, false, true, "", kGOVOITCMYK, false, {},
         "Line %1: No URL path to external ICC profile provided"},
        {"PDF/X-4p with a URL", 5, false, true, "", kGOVOITCMYK, false, {"http://example.com/p.icc"}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GOVChangePDFXOutputIntent fix(row.code, row.registration, row.profile, GString("Custom"), GString(),
                                      GString(row.colorSpace),
                                      row.profileFile ? GOVOITSpace(row.profileFile).Get() : nullptr,
                                      GOVOITList(row.urls), false);
        fix.SetIgnoreVersion(row.ignore);
        GString message;
        // Readiness and message go together: a refusal has its text, and a ready fix leaves the
        // fresh message empty. The "%1" stays in the text, as IsReady does not fill it in.
        EXPECT_EQ(fix.IsReady(message), std::string(row.message).empty());
        EXPECT_EQ(UTF8(message), row.message);
    }
    GODocument document(true);
    GOOutputIntent* intent = AddIntent(document, "GTS_PDFX", kGOVOITCMYK, "FOGRA39", "http://www.color.org");
    // Runs without asking IsReady first. An RGB profile for PDF/X-1a must then be turned down by
    // the run itself: one failure record, no change record, and the embedded profile still in
    // place.
    GOVChangePDFXOutputIntent fix(0, false, true, GString(), GString(), GString(), GOVOITSpace(kGOVOITRGB).Get(),
                                  GTable<GString>(), false);
    RunVisitor(fix, document);
    EXPECT_EQ(Logged(fix, fix.GetFailedConfiguration()).size(), 1u);
    EXPECT_TRUE(Logged(fix, fix.GetChangedConfiguration()).empty());
    EXPECT_TRUE(intent->HasDestOutputProfile());
}

TEST_F(GOVPDFXOutputIntentTest, SettingsVersionsFollowWhatIsSet) {
    const GString icc(GCColorManipulation::GetICCRegistryName());
    struct Row {
        const char* name;
        int32_t code;
        std::vector<std::string> urls;
        bool ignore, onlyIfMissing;
        int32_t version;
    };
    // The version written grows with the newest feature in use: 5 for the plain case, 6 for
    // PDF/X-4 or URLs, 7 for the ignore flag, 8 for PDF/A and 9 for the profile only if missing.
    const Row rows[] = {
        {"plain", 1, {}, false, false, 5},
        {"PDF/X-4 without URLs", 4, {}, false, false, 6},
        {"URLs", 1, {"http://example.com/p.icc"}, false, false, 6},
        {"ignore version", 1, {}, true, false, 7},
        {"PDF/A", 6, {}, false, false, 8},
        {"only if missing", 1, {}, false, true, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        govtest::GOVTStoredAction holder;
        GOVChangePDFXOutputIntent fix(row.code, true, true, GString("FOGRA39"), icc, GString(), nullptr,
                                      GOVOITList(row.urls), row.onlyIfMissing);
        fix.SetIgnoreVersion(row.ignore);
        fix.SaveIdentity(holder.values);
        EXPECT_EQ(govdoctest::StoredVersions(holder.values), std::vector<int32_t>({row.version}));
        // The keys follow the version number and not the single setting. The PDF/A row has no URLs
        // and no ignore flag, yet as version 8 it stores keys 13 and 14, while key 17 waits for
        // version 9.
        EXPECT_EQ(holder.values.Has(13), row.version >= 6);
        EXPECT_EQ(holder.values.Has(14), row.version >= 7);
        EXPECT_EQ(holder.values.Has(17), row.version >= 9);
        GString text;
        ASSERT_TRUE(holder.values.GetString(10, text));
        // Searching backwards from position 0 can match just at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(UTF8(text).rfind("FOGRA39 \n", 0), 0u);
        GOVChangePDFXOutputIntent loaded;
        loaded.LoadIdentity(holder.values);
        EXPECT_EQ(loaded.GetCode(), row.code);
        // The index is found again from the stored identifier FOGRA39 and its registry; the
        // constructor was given no index.
        EXPECT_EQ(loaded.GetRegistrationIndex(), 56);
        EXPECT_EQ(loaded.GetURLs().Count(), static_cast<int32_t>(row.urls.size()));
        EXPECT_EQ(loaded.GetIgnoreVersion(), row.ignore);
        EXPECT_EQ(loaded.GetProfileOnlyIfMissing(), row.onlyIfMissing);
    }
}

TEST_F(GOVPDFXOutputIntentTest, OlderSettingsLoadAsTheirVersionSays) {
    struct Row {
        const char* name;
        int32_t version;
        std::vector<std::pair<int32_t, int32_t>> longs;  // key, value (booleans as 0/1 under keys 3, 5, 6, 7)
        bool withIdentifier;
        int32_t code, index;
        bool fixRegistration, fixProfile;
    };
    // The code is found differently by version. In version 2 key 7 is a flag: false gives code 1,
    // true gives code 0. In versions 5 and 9 it is the code itself. From version 3 on the index
    // comes from the identifier, with -1 when there is none. Version 10 is not read: its key 7
    // holds 4, yet the code stays 0.
    const Row rows[] = {
        {"version 1 without keys", 1, {}, false, 0, 0, false, true},
        {"version 1", 1, {{3, 1}, {4, 7}}, false, 0, 7, true, false},
        {"version 2, key 7 false", 2, {{4, 3}, {5, 1}, {6, 1}, {7, 0}}, false, 1, 3, true, true},
        {"version 2, key 7 true", 2, {{4, 3}, {7, 1}}, false, 0, 3, false, false},
        {"version 3 without key 7", 3, {{5, 1}}, true, 1, 56, true, false},
        {"version 5 without an identifier", 5, {{7, 2}}, false, 2, -1, false, false},
        {"version 9", 9, {{7, 4}, {5, 1}, {6, 1}}, true, 4, 56, true, true},
        {"version 10", 10, {{7, 4}}, true, 0, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        govtest::GOVTStoredAction holder;
        GOValueDict& stored = holder.values;
        GTable<int32_t> versions;
        versions.Append(row.version);
        stored.PutLongTable(GOVisitorBase::kKeyVersions, versions);
        for (const auto& entry : row.longs) {
            // Key 4 is a number in all rows, but key 7 changes type: a flag below version 4 and a
            // number from there on. The 2 in the version 5 row could not be stored as a flag.
            if (entry.first == 4 || (entry.first == 7 && row.version >= 4))
                stored.PutLong(entry.first, entry.second);
            else
                stored.PutBool(entry.first, entry.second != 0);
        }
        if (row.withIdentifier) {
            stored.PutString(8, GString("FOGRA39"));
            stored.PutString(11, GString(GCColorManipulation::GetICCRegistryName()));
        }
        GOVChangePDFXOutputIntent loaded;
        loaded.LoadParameters(stored);
        EXPECT_EQ(loaded.GetCode(), row.code);
        EXPECT_EQ(loaded.GetRegistrationIndex(), row.index);
        GString message;
        // The fix flags as the refusal tells them.
        const bool neither = !row.fixRegistration && !row.fixProfile;
        // With both fixes off there is nothing to run, so IsReady has to refuse whatever code was
        // loaded.
        if (neither) {
            EXPECT_FALSE(loaded.IsReady(message));
        }
    }
    // The URL list: strings and names in order, up to the first element of
    // another kind; an absent key 13 keeps the list.
    govtest::GOVTStoredAction holder;
    GOValueDict& stored = holder.values;
    GTable<int32_t> versions;
    // Version 6 is the lowest at which SaveIdentity writes key 13, as the test before this one
    // shows.
    versions.Append(6);
    stored.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    // The array and its elements are made in the document that the stored values belong to.
    const GADoc& doc = stored.GetDoc();
    GAArray urls(doc, kGAIndirect);
    urls.Append(GAString(doc, GString("http://a"), kGADirect));
    urls.Append(GAName(doc, GBuffer("b"), kGADirect));
    // The number ends the list: the string and the name before it are taken, and the string after
    // it is not reached, which leaves two.
    urls.Append(GANumber(doc, 3, kGADirect));
    urls.Append(GAString(doc, GString("http://d"), kGADirect));
    stored.PutObject(13, urls);
    GOVChangePDFXOutputIntent loaded;
    loaded.LoadParameters(stored);
    ASSERT_EQ(loaded.GetURLs().Count(), 2);
    EXPECT_EQ(UTF8(loaded.GetURLs()[1]), "b");

    // Creating by identity shows that the action is registered, and the cast that the right class
    // comes back.
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangePDFXOutputIntent::kIdentity));
    EXPECT_NE(dynamic_cast<GOVChangePDFXOutputIntent*>(made.get()), nullptr);
}
