// The check of the certified state over a workflow of the test's own: the
// findings for each status, profile and history, and the stored form.
#include "GmtVCheckDocCertified.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GODBInterpreter.h"
#include "XAReportRecordCursor.h"
#include "GName.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GUTF8Encoding.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GmProfileFile.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

// One certified document whose preflight record has a status, maybe a
// profile, and a list of session states.
class StateWorkflow : public GcwtCertifyWorkflowCoreImp {
public:
    // The certificate calls answer from the fields below and ignore the document, so a test sets
    // up a case by assigning fields, without building a certified PDF.
    bool IsCertified(const GADoc&) override { return certified; }
    bool GetPublishedCertificateId(const GADoc&, GBuffer& id) override {
        id = GBuffer("record");
        return true;
    }
    // The session and the invalid mark are fixed, so that the record's state is the only part of
    // the status that a case can vary.
    void GetCertificateStatus(const GADoc&, const GBuffer&, int32_t& session, bool& invalid, int32_t& s) override {
        session = 1;
        invalid = false;
        s = state;
    }
    // An empty string stands for a record without a profile. The profile bytes are handed out only
    // when this answers true, and the name of the asked property is not looked at.
    bool HasCertificateProperty(const GADoc&, const GBuffer&, const GName&) override { return !profile.empty(); }
    void GetCertificateProperty(const GADoc&, const GBuffer&, const GName&, GBuffer& value, int32_t& kind) override {
        value = GBuffer(profile.data(), static_cast<int32_t>(profile.size()));
        kind = 3;
    }
    int32_t GetSessionCount(const GADoc&) override { return static_cast<int32_t>(sessions.size()); }
    // The index goes into the vector unchecked: a caller must stay below GetSessionCount, or the
    // read is out of bounds.
    int32_t GetSessionState(const GADoc&, int32_t i) override { return sessions[static_cast<size_t>(i)]; }

    // The defaults describe a certified document with a successful preflight, no profile and no
    // corrupt session, so a case needs to change only what it is about.
    bool certified = true;
    int32_t state = 3;
    std::string profile;
    std::vector<int32_t> sessions = {0, 1, 1};
};

class GmtVCheckDocCertifiedTest : public gmtest::TempFolderTest {
protected:
    void SetUp() override {
        gmtest::TempFolderTest::SetUp();
        // Kept as a plain pointer through which the tests change the answers. The fixture does not
        // delete it.
        fWorkflow = new StateWorkflow();
        SetCertifyWorkflow(fWorkflow);
        fRegistration.reset(new GOVRegistrationBlock(&GmtVCheckDocCertified::Register, nullptr));
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the registration goes first, then the workflow is
        // taken out, and the base class clears up last.
        fRegistration.reset();
        SetCertifyWorkflow(nullptr);
        gmtest::TempFolderTest::TearDown();
    }
    // A profile file's bytes with the name; `strict` turns one check on.
    std::string ProfileBytes(const char* name, bool strict = false) {
        const std::string path = fScratch.File(std::string(name) + ".qvp");
        {
            // The inner block ends the life of the file object before the bytes are read back. The
            // file itself stays in the scratch folder, and a later step of the findings test opens
            // it again by its name.
            GmProfileFile file(gmtest::PathOf(path), true);
            file.GetProfile()->SetName(GString(name));
            if (strict) {
                file.GetProfile()->SetSettingText(1000, GString("1"));
                file.GetProfile()->SetSettingText(3010, GString("1"));
            }
            EXPECT_TRUE(file.WriteToFile());
        }
        return ovtest::ReadFileBytes(path);
    }
    StateWorkflow* fWorkflow = nullptr;
    std::unique_ptr<GOVRegistrationBlock> fRegistration;
};

TEST_F(GmtVCheckDocCertifiedTest, TheRegistryMakesTheCheckWhileItsRegistrationLives) {
    // Held by a smart pointer, since Create hands over an object that the caller has to delete. It
    // outlives the registration that is dropped further down, and the second Create must then find
    // nothing.
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GmtVCheckDocCertified::kIdentity));
    ASSERT_NE(dynamic_cast<GmtVCheckDocCertified*>(made.get()), nullptr);
    GString name;
    made->GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Check Varnet PDF state");
    EXPECT_EQ(made->GetCertifyCategory(), 0x40000u);
    fRegistration.reset();
    EXPECT_EQ(GOVRegistry::Create(GmtVCheckDocCertified::kIdentity), nullptr);
}

// The rows run without an expected profile, and the second half sets one. The flags are a bit set,
// so a row with one bit also proves that the other findings stayed silent.
TEST_F(GmtVCheckDocCertifiedTest, TheFindingsOfEachStateProfileAndHistory) {
    const std::string printProfile = ProfileBytes("Print");
    // The first row has a profile that nobody expects and a corrupt session as well, yet it yields
    // 0x02 alone: for an uncertified document the other findings are not reported.
    const struct {
        const char* what;
        bool certified;
        int32_t state;       // of the record: 1 errors, 2 warnings, 3 success
        bool withProfile;    // the record keeps a profile
        // Selecting accepts errors, so state 1 gives 0 with it and 0x10 without. It does not
        // excuse a missing preflight: state 0 gives 0x08 although the row has it selected.
        bool selected;       // "VudurudizSelected"
        // With 0 a corrupt session in the history gives 0x20. With 1 the last stored session is
        // the one that counts, and gives 0x40.
        int32_t historyIndex;
        // State 3 marks a corrupt session, and the last entry is the active one. In {0, 1, 3, 1}
        // the last stored session is therefore entry 2, which is corrupt. In {3} there is only the
        // active session and no stored one, so index 1 finds nothing to report.
        std::vector<int32_t> sessions;
        int32_t flags;
    } cases[] = {
        {"not certified", false, 3, true, false, 0, {0, 3, 1}, 0x02},
        {"clean", true, 3, false, false, 0, {0, 1, 1}, 0},
        {"a profile where none is expected", true, 3, true, false, 0, {0, 1, 1}, 0x04},
        {"errors accepted", true, 1, false, true, 0, {0, 1, 1}, 0},
        {"errors refused", true, 1, false, false, 0, {0, 1, 1}, 0x10},
        {"not preflighted, any result", true, 0, false, true, 0, {0, 1, 1}, 0x08},
        {"a corrupt session", true, 3, false, false, 0, {0, 3, 1}, 0x20},
        {"the last stored session corrupt", true, 3, false, false, 1, {0, 1, 3, 1}, 0x40},
        {"only the active session", true, 3, false, false, 1, {3}, 0},
    };
    for (const auto& c : cases) {
        fWorkflow->certified = c.certified;
        fWorkflow->state = c.state;
        fWorkflow->profile = c.withProfile ? printProfile : std::string();
        fWorkflow->sessions = c.sessions;
        // A new check for each row, so that no setting of the row before can leak into this one.
        GmtVCheckDocCertified check;
        check.index = 2;
        check.vudurudizSelected = c.selected;
        check.historyTolvixOn = true;
        check.historyStatusIndex = c.historyIndex;
        EXPECT_EQ(check.Evaluate(fDoc), c.flags) << c.what;
    }
    // The expected profile against the record's.
    fWorkflow->certified = true;
    fWorkflow->state = 3;
    fWorkflow->sessions = {0, 1};
    GmtVCheckDocCertified check;
    // Opens the file that the first ProfileBytes("Print") call wrote, so that call has to come
    // before this line.
    GmProfileFile expected(gmtest::PathOf(fScratch.File("Print.qvp")), false);
    check.currentProfile = GSmartPtr<GmProfile>(new GmProfile(fDoc));
    // The expected profile is a copy made in the test's document. It holds the same settings as
    // the record's bytes, so the first comparison gives 0.
    check.currentProfile.Get()->CopyFrom(*expected.GetProfile());
    fWorkflow->profile = printProfile;
    EXPECT_EQ(check.Evaluate(fDoc), 0);
    // Profiles are compared setting by setting: another check is another
    // profile, another name alone is not.
    fWorkflow->profile = ProfileBytes("Other", true);
    // One check object is evaluated four times and gives 0, 0x04, 0 and 0x04: a finding of one run
    // does not stick to the next.
    EXPECT_EQ(check.Evaluate(fDoc), 0x04);
    fWorkflow->profile = ProfileBytes("Renamed");
    EXPECT_EQ(check.Evaluate(fDoc), 0);
    fWorkflow->profile.clear();
    // A missing profile is a difference too. The table above has the opposite case, a profile in
    // the record with none expected, and both give the same flag.
    EXPECT_EQ(check.Evaluate(fDoc), 0x04);
}

// The version follows from what is in use: 1 for the plain form, 2 with a profile, 3 with the
// history. The profile adds flag 0x01, while the history with index 1 adds 0x10 and 0x20.
TEST_F(GmtVCheckDocCertifiedTest, TheStoredFormKeepsItsVersionFlagsAndProfile) {
    const struct {
        bool history;
        int32_t historyIndex;
        bool profile;
        int32_t version, flags;
    } cases[] = {
        {false, 1, false, 1, 0x02 | 0x04},
        {false, 1, true, 2, 0x01 | 0x02 | 0x04},
        {true, 1, false, 3, 0x02 | 0x04 | 0x10 | 0x20},
    };
    for (const auto& c : cases) {
        GmtVCheckDocCertified check;
        check.historyTolvixOn = c.history;
        check.historyStatusIndex = c.historyIndex;
        // A new, unfilled profile is enough here, since the test asks only whether one is stored
        // and not what it holds.
        if (c.profile) check.currentProfile = GSmartPtr<GmProfile>(new GmProfile(fDoc));
        GOValueDict stored = NewValues();
        check.SaveParameters(stored);
        GTable<int32_t> versions;
        // Asserted rather than expected, because the version is read from element 0 below and a
        // missing table would make that read invalid.
        ASSERT_TRUE(stored.GetLongTable(GOVisitorBase::kKeyVersions, versions));
        ASSERT_EQ(versions.Count(), 1);
        EXPECT_EQ(versions[0], c.version);
        int32_t flags = 0;
        EXPECT_TRUE(stored.GetLong(1, flags));
        EXPECT_EQ(flags, c.flags);
        // Key 2 is present only with a profile, so a reader has to expect its absence.
        EXPECT_EQ(stored.Has(2), c.profile);
        GmtVCheckDocCertified loaded;
        loaded.LoadParameters(stored);
        EXPECT_EQ(loaded.historyTolvixOn, c.history);
        // The index is stored only together with the history: the first row saves 1 with the
        // history off and gets 0 back.
        EXPECT_EQ(loaded.historyStatusIndex, c.history ? c.historyIndex : 0);
        EXPECT_EQ(loaded.hasOldProfile, c.profile);
        // A loaded profile arrives in savedProfile, whereas the one to be saved was taken from
        // currentProfile.
        EXPECT_EQ(loaded.savedProfile.Get() != nullptr, c.profile);
    }
}

TEST_F(GmtVCheckDocCertifiedTest, TwoLoadsKeepTheirProfilesUnderTheNextKeys) {
    GmtVCheckDocCertified check;
    check.currentProfile = GSmartPtr<GmProfile>(new GmProfile(fDoc));
    GOValueDict stored = NewValues();
    check.SaveParameters(stored);
    // The first loaded check is already destroyed when the second pass begins, yet the second load
    // is still expected under the next key.
    for (const char* key : {"CheckDocCert0", "CheckDocCert1"}) {
        GmtVCheckDocCertified loaded;
        loaded.LoadParameters(stored);
        ASSERT_NE(loaded.savedProfile.Get(), nullptr);
        GADict catalog;
        loaded.GetSavedProfileDocument().GetCatalog(catalog);
        EXPECT_TRUE(catalog.Has(GName(key))) << key;
    }
}

// The report lines of stored results: one text per set bit of value 17,
// bits 0 to 4 in order; the answer says whether value 7 is 13.
class Lines : public GODBInterpreter {
public:
    // Both ways of writing end in the same list, so the test sees the order of the texts but not
    // which call brought them or with what other arguments.
    void WriteLine(int32_t, const GString& text, int32_t, int32_t) override { Keep(text); }
    void WriteMessage(int32_t, const GString& text, int32_t) override { Keep(text); }
    std::vector<std::string> lines;

private:
    void Keep(const GString& text) { lines.push_back(text.ToStdString(GUTF8Encoding::Instance())); }
};

TEST_F(GmtVCheckDocCertifiedTest, AStoredResultWritesItsTextsIntoTheReport) {
    // Builds the smallest record that the report needs, with only the values 7 and 17 under their
    // encoded keys.
    const auto record = [this](int32_t kind, int32_t bits) {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName(XAReportRecordCursor::EncodeKey(7)), GANumber(fDoc, kind, kGADirect));
        dict.Put(GName(XAReportRecordCursor::EncodeKey(17)), GANumber(fDoc, bits, kGADirect));
        return dict;
    };
    const struct {
        // 0x14 is bits 2 and 4 and gives two texts, the lower bit first. 0x21 is bits 0 and 5, but
        // only bit 0 has a text, so one line is expected. The kind changes the answer alone: with
        // 12 the line is still written.
        int32_t kind, bits;
        bool answer;
        std::vector<std::string> lines;
    } cases[] = {
        {13, 0x02, true, {"The document is not Certified"}},
        {13, 0x14, true,
         {"The document is Certified with a different Vudurudiz Profile",
          "The Varnet PDF document is not preflighted without errors"}},
        {12, 0x21, false, {"It is not possible to check the Varnet PDF state in Wayhold Pro"}},
    };
    GmtVCheckDocCertified check;
    for (const auto& c : cases) {
        Lines lines;
        // The current interpreter is shared by the whole process, so the previous one is kept to
        // be put back.
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&lines);
        XAReportRecordCursor cursor;
        cursor.SetRecord(record(c.kind, c.bits), fDoc);
        EXPECT_EQ(check.WriteRecordReport(cursor), c.answer) << c.bits;
        // Put back before `lines` goes out of scope, as the current interpreter would otherwise
        // point to a destroyed object.
        GODBInterpreter::ExchangeCurrent(previous);
        EXPECT_EQ(lines.lines, c.lines) << c.bits;
    }
}

}  // namespace
