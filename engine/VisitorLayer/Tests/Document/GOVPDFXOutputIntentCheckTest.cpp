// The output-intent check and selection: the message of each outcome, the
// registered defaults, the stored versions and values, and the settings
// validation against the rule the output-intent fix applies.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAStream.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GOPDFXSupport.h"
#include "GOVCheckPDFXOutputIntent.h"
#include "GOVDocumentSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectPDFXOutputIntent.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GValue.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::Pending;
using govdoctest::RunVisitor;
using govdoctest::Text;

namespace {

const char kGOVOICCMYK2[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";  // prtr v2 with A2B1
const char kGOVOICCMYK4[] = "/usr/share/color/icc/ghostscript/ps_cmyk.icc";       // prtr v4
const char kGOVOICRGB[] = "/usr/share/color/icc/sRGB.icc";                        // mntr v2

// One missing file is enough to say no, since the tests that ask combine all three kinds of
// profile or use damaged ones beside them.
bool GOVOICHaveProfiles() {
    for (const char* p : {kGOVOICCMYK2, kGOVOICCMYK4, kGOVOICRGB})
        if (!std::filesystem::exists(p)) return false;
    return true;
}

using Space = GSharedObject<GOColorSpaceResource>;

// A null path gives an empty colour space, which stands for "no reference profile". Loops over
// paths can therefore include a null pointer as a case of its own. Any colour model is accepted,
// so the RGB profile loads as well as the CMYK ones.
Space GOVOICSpace(const char* path) {
    return path ? GOPDFXSupport::ReadICCProfileFile(GPathName(path), GOPDFXSupport::kAnyColorModel) : Space();
}

// A profile header of 128 bytes (CMYK output class, version 2) whose tag
// table claims `tags` entries, cut to `length` bytes.
std::string GOVOICHeader(uint32_t tags, size_t length) {
    // 132 bytes are the 128-byte header and the four-byte tag count after it. Bytes not set below
    // stay zero.
    std::string bytes(132, '\0');
    const uint32_t size = 132;
    // ICC numbers are big-endian, so the highest byte goes first: 132 is written as 00 00 00 84 in
    // hexadecimal.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(size >> (24 - 8 * i));
    // The explicit length of 4 is needed because the literal contains zero bytes. Taken as a plain
    // C string it would end after two bytes, and the replacement would shorten the header to 130
    // bytes and shift the fields behind it.
    bytes.replace(8, 4, std::string("\x02\x10\x00\x00", 4));
    bytes.replace(12, 4, "prtr");
    bytes.replace(16, 4, "CMYK");
    // The trailing space belongs to the signature, which must fill four bytes so that the later
    // offsets hold.
    bytes.replace(20, 4, "Lab ");
    bytes.replace(36, 4, "acsp");
    // The count is written without adding entries for it, so a header claiming 3 or 0x80000000
    // tags has no table behind the claim.
    for (int i = 0; i < 4; ++i) bytes[128 + i] = static_cast<char>(tags >> (24 - 8 * i));
    // The size field keeps saying 132 after the cut. A length of 100 ends inside the header
    // itself, before the tag count.
    return bytes.substr(0, length);
}

class GOVPDFXOutputIntentCheckTest : public DocumentTest {
public:
    GOOutputIntent* AddIntent(GODocument& document, const char* identifier, const GAObject& profile,
                              const char* registry = nullptr, const char* subtype = "GTS_PDFX") {
        GOOutputIntent* intent = document.AddOutputIntent();
        intent->SetSubtype(GString(subtype));
        // A null identifier or registry name leaves the entry unset, which differs from setting an
        // empty text. An invalid profile object likewise leaves the intent without a profile.
        if (identifier) intent->SetOutputConditionIdentifier(GString(identifier));
        if (registry) intent->SetRegistryName(Text(registry));
        if (profile.IsValid()) intent->SetDestOutputProfile(profile);
        return intent;
    }
    // Writes the bytes to a scratch file and reads them back as a stream of the document, so
    // made-up profiles reach the check by the same route as the installed ones.
    GAStream ProfileOf(GODocument& document, const std::string& bytes) {
        const std::string path = fScratch.File("profile.icc");
        govfixture::WriteFile(path, bytes);
        return govfixture::StreamOfFile(document.GetGADoc(), path);
    }
    ovtest::ScratchDir fScratch;
};

std::string GOVOICRegistry() { return GCColorManipulation::GetICCRegistryName(); }

}  // namespace

TEST_F(GOVPDFXOutputIntentCheckTest, EachOutcomeHasItsMessage) {
    if (!GOVOICHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    // Both texts are kept as locals because the case lambdas capture them by reference and pass on
    // their c_str() pointers, which must stay valid until the loop has finished.
    const std::string slash = GOVOICRegistry() + "/";
    const std::string icc = GOVOICRegistry();
    // An outcome of 0 goes with message 0 and means the document passes; any other outcome has its
    // own message number.
    struct Case {
        const char* name;
        int32_t code;
        std::function<void(GOVPDFXOutputIntentCheckTest&, GODocument&)> make;
        bool checkProfile;
        int32_t outcome;
        int32_t message;
    };
    const GAObject none;
    // The same version 4 profile is tried against three standards: code 3 rejects its version
    // (11), code 4 accepts it (0), and code 5 rejects an embedded profile (13). The three damaged
    // profiles share outcome 12 under different codes. In the last case the profile check is on
    // without a reference, so a profile that passed before now gives 17.
    const std::vector<Case> cases = {
        {"missing", 1, [](auto&, GODocument&) {}, false, 1, 4310791},
        {"PDF/A without pages needs none", 6, [](auto&, GODocument&) {}, false, 0, 0},
        {"two intents", 1,
         [&](auto& t, GODocument& d) {
             t.AddIntent(d, "FOGRA39", none, icc.c_str());
             t.AddIntent(d, "FOGRA39", none, icc.c_str());
         },
         false, 2, 4310792},
        {"custom without profile", 0, [&](auto& t, GODocument& d) { t.AddIntent(d, "Custom", none); }, false, 4,
         4310794},
        {"registry with a slash", 2, [&](auto& t, GODocument& d) { t.AddIntent(d, "FOGRA39", none, slash.c_str()); },
         false, 8, 4310798},
        {"unknown registered name", 2,
         [&](auto& t, GODocument& d) { t.AddIntent(d, "NoSuchCondition", none, icc.c_str()); }, false, 7, 4310810},
        {"v4 profile in X-3:2003", 3,
         [&](auto& t, GODocument& d) { t.AddIntent(d, "Custom", govfixture::StreamOfFile(d.GetGADoc(), kGOVOICCMYK4)); },
         false, 11, 4310801},
        {"v4 profile in X-4", 4,
         [&](auto& t, GODocument& d) { t.AddIntent(d, "Custom", govfixture::StreamOfFile(d.GetGADoc(), kGOVOICCMYK4)); },
         false, 0, 0},
        {"profile in X-4p", 5,
         [&](auto& t, GODocument& d) { t.AddIntent(d, "Custom", govfixture::StreamOfFile(d.GetGADoc(), kGOVOICCMYK4)); },
         false, 13, 4310803},
        {"a 10-byte profile", 4,
         [&](auto& t, GODocument& d) { t.AddIntent(d, "Custom", t.ProfileOf(d, std::string(10, 'x'))); }, false, 12,
         4310802},
        {"a cut header", 3,
         [&](auto& t, GODocument& d) { t.AddIntent(d, "Custom", t.ProfileOf(d, GOVOICHeader(3, 100))); }, false, 12,
         4310802},
        {"a tag count of 2^31", 0,
         [&](auto& t, GODocument& d) { t.AddIntent(d, "Custom", t.ProfileOf(d, GOVOICHeader(0x80000000u, 132))); },
         false, 12, 4310802},
        {"any profile where none is expected", 4,
         [&](auto& t, GODocument& d) { t.AddIntent(d, "Custom", govfixture::StreamOfFile(d.GetGADoc(), kGOVOICCMYK4)); },
         true, 17, 4310812},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GODocument document(true);
        c.make(*this, document);
        // No reference is given in any case, so the hits come from the document and the chosen
        // standard, or from a profile being present where none is expected.
        GOVCheckPDFXOutputIntent check(c.code, false, c.checkProfile, GString(), GString(), GString(), Space());
        check.LinkNew();
        RunVisitor(check, document);
        EXPECT_EQ(check.GetOutcome(), c.outcome);
        EXPECT_EQ(check.GetLastMessage(), c.message);
        EXPECT_EQ(check.HasFailed(), c.outcome != 0);
        // The selection is built with the same settings and must pick the document exactly when
        // the check reports a problem. A rule changed for one of the two would show up here.
        GOVSelectPDFXOutputIntent select(c.code, false, c.checkProfile, GString(), GString(), GString(), Space());
        EXPECT_EQ(select.SelectDocument(&document), c.outcome != 0);
        if (c.outcome == 0) continue;
        // Outcome 7 logs one entry more than the others, the unknown characterization name,
        // because its message has to quote it.
        EXPECT_EQ(Logged(check, check.GetLastConfiguration()).size(), c.outcome == 7 ? 2u : 1u);
        // Only the messages that name the standard get it.
        const bool named = c.outcome == 1 || c.outcome == 2 || c.outcome == 12 || c.outcome == 13;
        EXPECT_EQ(Pending(check.GetLastConfiguration(), "PDFXVersion"),
                  named ? govdoctest::UTF8(GOPDFXSupport::GetStandardName(c.code)) : std::string("none"));
        if (c.outcome == 7) {
            EXPECT_EQ(Logged(check, check.GetLastConfiguration()),
                      std::vector<std::string>({"Instances=0", "CharacterizationName=NoSuchCondition"}));
        }
    }
}

TEST_F(GOVPDFXOutputIntentCheckTest, TheReferenceCharacterizationNamesItselfInTheMessage) {
    const std::string icc = GOVOICRegistry();
    AddIntent(*fDocument, "FOGRA39", GAObject(), icc.c_str());
    // The registration check is on and the reference equals the document's intent, so it passes.
    // The two checks that follow run on the same document and differ from this one in the
    // reference identifier and registry name.
    GOVCheckPDFXOutputIntent same(1, true, false, GString("FOGRA39"), Text(icc), GString(), Space());
    RunVisitor(same, *fDocument);
    EXPECT_EQ(same.GetOutcome(), 0);
    GOVCheckPDFXOutputIntent other(1, true, false, GString("FOGRA27"), Text(icc), GString(), Space());
    RunVisitor(other, *fDocument);
    EXPECT_EQ(other.GetOutcome(), 16);
    EXPECT_EQ(other.GetLastMessage(), 4310806);
    EXPECT_EQ(Pending(other.GetLastConfiguration(), "ReferenceStandard"), "FOGRA27");
    // An empty reference is still a mismatch, with the same outcome 16, but it has its own message
    // because there is no characterization to name.
    GOVCheckPDFXOutputIntent none(1, true, false, GString(), GString(), GString(), Space());
    RunVisitor(none, *fDocument);
    EXPECT_EQ(none.GetOutcome(), 16);
    EXPECT_EQ(none.GetLastMessage(), 4310811);
}

TEST_F(GOVPDFXOutputIntentCheckTest, RegisteredDefaultsAndNames) {
    std::unique_ptr<GOVisitorBase> check(GOVRegistry::Create(GOVCheckPDFXOutputIntent::kIdentity));
    std::unique_ptr<GOVisitorBase> select(GOVRegistry::Create(GOVSelectPDFXOutputIntent::kIdentity));
    // These assertions stop the test if the registry returned nothing or a wrong type, which the
    // casts to references below depend on.
    ASSERT_TRUE(dynamic_cast<GOVCheckPDFXOutputIntent*>(check.get()));
    ASSERT_TRUE(dynamic_cast<GOVSelectPDFXOutputIntent*>(select.get()));
    const GOVPDFXOutputIntentSettings& c = dynamic_cast<GOVCheckPDFXOutputIntent&>(*check).GetSettings();
    const GOVPDFXOutputIntentSettings& s = dynamic_cast<GOVSelectPDFXOutputIntent&>(*select).GetSettings();
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(s.code, 0);
    // With rows counted from 0, the position after the count lies outside the table, so the
    // registered check starts with no table row chosen.
    EXPECT_EQ(c.index, GCColorManipulation::Instance().GetOutputConditionCount() + 1);
    // Joined with "or", so that a single flag that is set, or a valid reference profile, fails the
    // line.
    EXPECT_FALSE(c.checkRegistration || c.checkProfile || c.storeProfile || c.profile.valid);
    GString name;
    check->GetName(name);
    EXPECT_EQ(name, GString("Check output intent"));
    select->GetName(name);
    EXPECT_EQ(name, GString("Select non-compliant output intent"));
}

TEST_F(GOVPDFXOutputIntentCheckTest, StoredVersionsAndValues) {
    struct Case {
        int32_t code;
        bool store;
        int32_t selectionVersion;
        int32_t checkVersion;
    };
    // The version written depends on the settings. With the profile stored, the selection writes 4
    // for code 2, 5 for code 4 and 7 for code 7, while the check writes 5, 5 and 7. Without the
    // profile stored, even code 3 makes both write 7.
    for (const Case& c : {Case{2, true, 4, 5}, Case{4, true, 5, 5}, Case{7, true, 7, 7}, Case{3, false, 7, 7}}) {
        SCOPED_TRACE(c.code);
        GOVSelectPDFXOutputIntent select(c.code, true, false, GString("FOGRA39"),
                                         Text(GOVOICRegistry()), GString(), Space());
        GOVCheckPDFXOutputIntent check(c.code, true, false, GString("FOGRA39"), Text(GOVOICRegistry()), GString(),
                                       Space());
        for (GOVisitorBase* v : {static_cast<GOVisitorBase*>(&select), static_cast<GOVisitorBase*>(&check)}) {
            // Storing the profile is not a constructor argument, so it is set as a named
            // parameter. It has to be applied before SaveIdentity, because the version that gets
            // written depends on it.
            v->SetParameter(GBuffer("StoreICCProfile"), GValue(c.store));
            v->ApplyParameters();
        }
        govtest::GOVTStoredAction selectHolder, checkHolder;
        select.SaveIdentity(selectHolder.values);
        check.SaveIdentity(checkHolder.values);
        EXPECT_EQ(govdoctest::StoredVersions(selectHolder.values), std::vector<int32_t>({c.selectionVersion}));
        EXPECT_EQ(govdoctest::StoredVersions(checkHolder.values), std::vector<int32_t>({c.checkVersion}));
        // Starts with a text on purpose: finding it empty afterwards shows that the stored empty
        // string was read, and that the variable wasn't just left as it was.
        GString empty(GString("x"));
        EXPECT_TRUE(selectHolder.values.GetString(1, empty) && empty.IsEmpty());

        // Built with a different code and with both flags the other way round, so the values
        // compared below can only come from loading.
        GOVCheckPDFXOutputIntent loaded(9, false, true, GString(), GString(), GString(), Space());
        loaded.LoadIdentity(checkHolder.values);
        const GOVPDFXOutputIntentSettings& s = loaded.GetSettings();
        EXPECT_EQ(s.code, c.code);
        EXPECT_TRUE(s.checkRegistration);
        EXPECT_FALSE(s.checkProfile);
        // The row isn't among the constructor arguments; it has to be found again from the stored
        // identifier and registry name.
        EXPECT_EQ(s.index, GCColorManipulation::Instance().FindOutputCondition(GString("FOGRA39"),
                                                                               Text(GOVOICRegistry())));
        // Versions 6 and 7 carry the profile facts; older ones take them
        // from the reference colour and keep the profile with the action.
        EXPECT_EQ(s.storeProfile, c.checkVersion < 6);
    }
    // A version beyond the class's keeps the reset values.
    govtest::GOVTStoredAction holder;
    GOVDocumentSupport::StoreVersion(holder.values, 9);
    // A valid code under the usual key, which must be ignored because version 9 is unknown. The
    // selection starts with code 3 and the registration check on, and must end with code 0 and the
    // check off.
    holder.values.PutLong(7, 4);
    GOVSelectPDFXOutputIntent loaded(3, true, true, GString(), GString(), GString(), Space());
    loaded.LoadParameters(holder.values);
    EXPECT_EQ(loaded.GetSettings().code, 0);
    EXPECT_FALSE(loaded.GetSettings().checkRegistration);
}

TEST_F(GOVPDFXOutputIntentCheckTest, AProfileRecordTravelsWithTheStoredCheck) {
    if (!GOVOICHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    GOVCheckPDFXOutputIntent check(4, false, true, GString(), GString(), GString(), GOVOICSpace(kGOVOICCMYK4));
    // The round trip would prove little with an empty profile record, so the test stops here if
    // the facts weren't read from the file.
    ASSERT_TRUE(check.GetSettings().profile.valid);
    govtest::GOVTStoredAction holder;
    check.SaveIdentity(holder.values);
    // Starts without a profile and with the profile check off, so both must arrive through the
    // stored values.
    GOVCheckPDFXOutputIntent loaded(1, false, false, GString(), GString(), GString(), Space());
    loaded.LoadIdentity(holder.values);
    EXPECT_TRUE(loaded.GetSettings().profile == check.GetSettings().profile);
    EXPECT_TRUE(loaded.GetSettings().checkProfile);

    // The reference profile passes an intent with the same profile only.
    AddIntent(*fDocument, "Custom", govfixture::StreamOfFile(Doc(), kGOVOICCMYK4));
    RunVisitor(loaded, *fDocument);
    EXPECT_EQ(loaded.GetOutcome(), 0);
    // The version 2 profile is now the reference for a document holding the version 4 one. With a
    // reference to name, outcome 17 uses message 4310807; without one it uses 4310812, as the
    // outcome table above expects.
    GOVCheckPDFXOutputIntent other(4, false, true, GString(), GString(), GString(), GOVOICSpace(kGOVOICCMYK2));
    RunVisitor(other, *fDocument);
    EXPECT_EQ(other.GetOutcome(), 17);
    EXPECT_EQ(other.GetLastMessage(), 4310807);
    EXPECT_NE(Pending(other.GetLastConfiguration(), "ReferenceICCProfile"), "none");
}

// The check's validation and the fix's compatibility rule agree on every
// standard; only codes outside the table differ: nothing checked is valid
// for the check, the fix refuses such a code.
TEST_F(GOVPDFXOutputIntentCheckTest, ValidationAgreesWithTheFixesRule) {
    if (!GOVOICHaveProfiles()) GTEST_SKIP() << "needs the installed ICC profiles";
    const std::string icc = GOVOICRegistry();
    struct Registration {
        const char* identifier;
        const char* registry;
        const char* colorSpace;
    };
    // Four kinds of registration: a known characterization under the ICC registry, an own name
    // with an RGB or a CMYK colour space, and nothing at all. The first entry points into the
    // local icc, which must outlive the array.
    const Registration registrations[] = {
        {"FOGRA39", icc.c_str(), ""}, {"Mine", "", "RGB"}, {"Mine", "", "CMYK"}, {"", "", ""}};
    // Runs the full product of 8 codes, 2 by 2 flags, 4 profile choices and 4 registrations, 512
    // combinations in all, because the two rules could drift apart in one corner that a few chosen
    // cases would miss.
    for (int32_t code = 0; code <= 7; ++code)
        for (bool reg : {false, true})
            for (bool prof : {false, true})
                for (const char* path : {kGOVOICCMYK2, kGOVOICCMYK4, kGOVOICRGB, static_cast<const char*>(nullptr)})
                    for (const Registration& r : registrations) {
                        // Names the failing combination. For example, "4 01 none Mine/RGB" is code
                        // 4 with the registration check off, the profile check on, no profile, and
                        // the own name with RGB.
                        SCOPED_TRACE(std::to_string(code) + " " + std::to_string(reg) + std::to_string(prof) + " " +
                                     (path ? path : "none") + " " + r.identifier + "/" + r.colorSpace);
                        GOVSelectPDFXOutputIntent select(code, reg, prof, GString(r.identifier), Text(r.registry),
                                                         GString(r.colorSpace), GOVOICSpace(path));
                        GString message;
                        const bool valid = select.IsReady(message);
                        // A missing path becomes a null reader, the counterpart of the empty
                        // colour space given to the selection.
                        std::unique_ptr<GICCProfileReader> reader(path ? new GICCProfileReader(GPathName(path))
                                                                       : nullptr);
                        const GOVPDFXOutputIntentSettings& s = select.GetSettings();
                        // The rule gets the texts as the settings resolve them through Pick, not
                        // the raw ones of the case, so both sides judge the same identifier and
                        // registry name.
                        EXPECT_EQ(valid, GOPDFXSupport::IsOutputIntentCompatible(
                                             code, reg, s.Pick(s.identifier, 500000), s.Pick(s.registryName, 500100),
                                             s.colorSpace, prof, reader.get()));
                        // The placeholder %1 for the line number is still in the text at this
                        // point; IsReady returns the message without filling it in.
                        if (!valid) {
                            EXPECT_EQ(message, GString("Line %1: ICC profile incompatible with ") +
                                                   GOPDFXSupport::GetStandardName(code));
                        }
                    }
    // Code 9 is outside the table, where the two sides are meant to give opposite answers.
    GOVSelectPDFXOutputIntent outside(9, false, false, GString(), GString(), GString(), Space());
    GString message;
    EXPECT_TRUE(outside.IsReady(message));
    EXPECT_FALSE(GOPDFXSupport::IsOutputIntentCompatible(9, false, GString(), GString(), GString(), false, nullptr));
}

TEST_F(GOVPDFXOutputIntentCheckTest, ReferenceTextsOfTheCharacterizationIndex) {
    const GString custom("mine");
    // The index has three ranges: -1 gives empty texts even when a custom text is passed, the
    // tested rows from 0 to 70 give the table's own texts, and 71 and 72 hand back the custom
    // text.
    EXPECT_TRUE(GICCProfileReader::ReferenceIdentifier(-1, custom).IsEmpty());
    EXPECT_TRUE(GICCProfileReader::ReferenceRegistryName(-1, custom).IsEmpty());
    EXPECT_EQ(GICCProfileReader::ReferenceIdentifier(0, custom), GString("CGATS TR 001"));
    EXPECT_EQ(GICCProfileReader::ReferenceIdentifier(20, custom), GString("FOGRA11"));
    EXPECT_EQ(GICCProfileReader::ReferenceRegistryName(70, custom), GString(GCColorManipulation::GetICCRegistryName()));
    EXPECT_EQ(GICCProfileReader::ReferenceIdentifier(71, custom), custom);
    EXPECT_EQ(GICCProfileReader::ReferenceRegistryName(72, custom), custom);
}
