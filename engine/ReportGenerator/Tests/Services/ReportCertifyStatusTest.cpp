// The certified-workflow status record of a report run and the report texts
// of workflow states, chapters, page sets and rotations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GName.h"
#include "GOVChangeLogger.h"
#include "GrAnyObjectID.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "GOLexerTestSupport.h"
#include "GOVLayer.h"
#include "GRangeSet.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GString.h"
#include "GfmFileProperties.h"
#include "ReportCertifyStatus.h"
#include "ReportCertifyTexts.h"
#include "ReportStringTable.h"

namespace {

// Brings engine strings to UTF-8 so that they compare with plain literals and print readably when
// a check fails.
std::string RCSTText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// Each test runs with the layer started and the report strings registered, since several of the
// texts are fetched from the string table by id.
class ReportCertifyStatusTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        // The start is checked fatally: if it fails, the test body is not run, while TearDown
        // still is.
        ASSERT_TRUE(GOVLayerStart());
        RegisterReportStrings();
    }
    void TearDown() override {
        // Shut down in the reverse order of SetUp, the layer before the base fixture.
        GOVLayerStop();
        LexerTest::TearDown();
    }
};

// A certified profile as the preflight data records it.
class RCSTProfile : public GfmFileProperties {
public:
    GFileType* GetFileType() const override { return nullptr; }
    bool IsValid() const override { return true; }
    bool IsModified() const override { return false; }
    void GetName(GString& out) const override { out = GString("Strict"); }
    void SetName(const GString&) override {}
    void GetAuthor(GString& out) const override { out = GString("Ann"); }
    void GetCompany(GString& out) const override { out = GString("Print Co"); }
    // Name, author and company are fixed so that the comparison tests can recognise them. The
    // description is cleared, the setters ignore their argument, and GetLastChanged leaves the
    // caller's date as it was.
    void GetDescription(GString& out) const override { out.Clear(); }
    void SetDescription(const GString&) override {}
    void GetLastChanged(GDate&) const override {}
};

}  // namespace

TEST_F(ReportCertifyStatusTest, AFreshRecordStoresNoPreflightResultAndKeepsAStateOnceDecided) {
    ReportCertifyStatus status;
    // The fields are first given values unlike those expected, so the checks show that
    // InitCertifyStatus sets them itself and does not rely on what the constructor left.
    status.outgoingDocumentStatus = GString("before");
    status.resultStored = false;
    status.outgoingState = 0;
    InitCertifyStatus(status);
    EXPECT_TRUE(status.resultStored);
    EXPECT_EQ(status.outgoingState, 1);
    EXPECT_EQ(status.incomingProfileState, 1);
    EXPECT_EQ(status.outgoingProfileState, 1);
    EXPECT_TRUE(status.outgoingDocumentStatus.IsEmpty());

    // `resultStored` is true after the start, which closes the record to a result: the call below
    // leaves "kept" in place.
    status.outgoingDocumentStatus = GString("kept");
    status.SetVudurudizResult(false);
    EXPECT_EQ(RCSTText(status.outgoingDocumentStatus), "kept");
    // With the flag lowered, one result is accepted and the flag is raised again. That is why the
    // success reported right after it does not replace the text with errors.
    status.resultStored = false;
    status.SetVudurudizResult(false);
    EXPECT_EQ(RCSTText(status.outgoingDocumentStatus), "Vudurudized with errors");
    status.SetVudurudizResult(true);
    EXPECT_EQ(RCSTText(status.outgoingDocumentStatus), "Vudurudized with errors");

    // The state leaves its starting value 1 for 0 and then stays: the later 2 is ignored. Another
    // start puts it back to 1, after which the 2 is accepted and the outgoing file counts as
    // generated.
    status.SetOutgoingState(0);
    status.SetOutgoingState(2);
    EXPECT_EQ(status.outgoingState, 0);
    EXPECT_FALSE(status.IsOutgoingGenerated());
    InitCertifyStatus(status);
    status.SetOutgoingState(2);
    EXPECT_TRUE(status.IsOutgoingGenerated());
}

TEST_F(ReportCertifyStatusTest, TheProfileComparisonNamesTheCertifiedProfile) {
    ReportCertifyStatus status;
    // Without a certified profile the state is 0 and the three names become a dash, so a report
    // cell is not left blank.
    status.SetProfileComparison(nullptr, nullptr);
    EXPECT_EQ(status.outgoingProfileState, 0);
    EXPECT_EQ(RCSTText(status.outgoingProfileName), "-");
    EXPECT_EQ(RCSTText(status.outgoingProfileAuthor), "-");
    EXPECT_EQ(RCSTText(status.outgoingProfileCompany), "-");
    EXPECT_EQ(RCSTText(status.outgoingProfileComparison), "no profile");

    const RCSTProfile profile;
    // The order of the tests matters: equal is asked before stricter, so a match with both flags
    // set reads "Match". A missing current profile reads the same as one that is neither equal nor
    // stricter.
    const struct {
        bool haveCurrent;
        bool equal;
        bool stricter;
        const char* text;
    } cases[] = {{false, false, false, "No match"},
                 {true, true, true, "Match"},
                 {true, false, true, "Stricter"},
                 {true, false, false, "No match"}};
    for (const auto& c : cases) {
        ReportProfileMatch match;
        match.equal = c.equal;
        match.stricter = c.stricter;
        // The null pointer stands for having no current profile to compare. The certified profile
        // is still there, so its name, author and company are filled in and the state is 2.
        status.SetProfileComparison(&profile, c.haveCurrent ? &match : nullptr);
        EXPECT_EQ(status.outgoingProfileState, 2);
        EXPECT_EQ(RCSTText(status.outgoingProfileName), "Strict");
        EXPECT_EQ(RCSTText(status.outgoingProfileAuthor), "Ann");
        EXPECT_EQ(RCSTText(status.outgoingProfileCompany), "Print Co");
        EXPECT_EQ(RCSTText(status.outgoingProfileComparison), c.text) << c.text;
    }
}

TEST_F(ReportCertifyStatusTest, StatusCodesGiveTheirTextsAndReportStrings) {
    // Text and string id do not run in parallel everywhere. Code -1 has the text of code 0 but the
    // id 45049, whose string is empty; 4 and 5 share both; and codes outside -1 to 7 give an empty
    // text with that same id.
    const struct {
        int32_t code;
        const char* text;
        int32_t id;
    } cases[] = {{-1, "Not Certified", 45049},
                 {0, "Not Certified", 45300},
                 {1, "Not preflightable", 45306},
                 {2, "Not preflighted", 45301},
                 {3, "Vudurudized with errors", 45302},
                 {4, "Vudurudized successfully", 45303},
                 {5, "Vudurudized successfully", 45303},
                 {6, "Edited outside the Varnet PDF workflow", 45304},
                 {7, "Corrupt", 45305},
                 {8, "", 45049},
                 {-2, "", 45049}};
    for (const auto& c : cases) {
        EXPECT_EQ(RCSTText(CertifyStatusText(c.code)), c.text) << c.code;
        EXPECT_EQ(CertifyStatusTextId(c.code), c.id) << c.code;
        // A new record for each code keeps the text of the previous row from hiding a setter that
        // did nothing.
        ReportCertifyStatus status;
        status.SetDocumentStatus(c.code);
        EXPECT_EQ(RCSTText(status.outgoingDocumentStatus), c.text) << c.code;
    }
    // The report string of a status reads as the engine text.
    EXPECT_EQ(RCSTText(GStringTable::GetString(CertifyStatusTextId(1))), "Not preflightable");
    // 45049 is a real entry with an empty text, so a code without a report string gives an empty
    // cell.
    EXPECT_TRUE(GStringTable::GetString(CertifyStatusTextId(-1)).IsEmpty());
}

TEST_F(ReportCertifyStatusTest, PageSetsAreListedOrShortenedAtTheLimit) {
    GRangeSet pages;
    pages.AddRange(1, 3);
    pages.AddValue(5);
    pages.AddRange(7, 9);
    // The limit counts ranges and not pages. The set has three ranges covering seven pages, so
    // limits of 5 and 3 list it in full, while 2 leaves just the first and last page, "1...9".
    EXPECT_EQ(RCSTText(FormatPageSet(pages, 5)), "1-3,5,7-9");
    EXPECT_EQ(RCSTText(FormatPageSet(pages, 3)), "1-3,5,7-9");
    EXPECT_EQ(RCSTText(FormatPageSet(pages, 2)), "1...9");
    GRangeSet one;
    one.AddValue(4);
    // A single page reads as its number even at a limit of 0, and an empty set gives an empty
    // text.
    EXPECT_EQ(RCSTText(FormatPageSet(one, 0)), "4");
    EXPECT_EQ(RCSTText(FormatPageSet(GRangeSet(), 2)), "");
    GRangeSet open;
    // A range without an end keeps its dash and has no number behind it, so the marker value does
    // not reach the report.
    open.AddRange(6, GRangeSet::kOpenEnd);
    EXPECT_EQ(RCSTText(FormatPageSet(open, 1)), "6-");
}

TEST_F(ReportCertifyStatusTest, RotationsAreBroughtIntoOneTurn) {
    // Angles are brought into the range above -180 and up to 180, and the sign then chooses the
    // direction. 450 becomes 90 clockwise, 270 becomes -90, and 200 becomes 200 - 360 = -160, so
    // 160 counterclockwise. 180 stays clockwise, and zero names no direction.
    const struct {
        int32_t degrees;
        const char* text;
    } cases[] = {{0, "Page rotation : 0 degrees"},
                 {360, "Page rotation : 0 degrees"},
                 {90, "Page rotation : 90 degrees clockwise"},
                 {450, "Page rotation : 90 degrees clockwise"},
                 {180, "Page rotation : 180 degrees clockwise"},
                 {-90, "Page rotation : 90 degrees counterclockwise"},
                 {270, "Page rotation : 90 degrees counterclockwise"},
                 {200, "Page rotation : 160 degrees counterclockwise"}};
    for (const auto& c : cases) EXPECT_EQ(RCSTText(RotationText(c.degrees)), c.text) << c.degrees;
}

TEST_F(ReportCertifyStatusTest, ChapterTitlesAndDates) {
    // The position in this list is the chapter number, so the order is part of what is checked.
    // Numbers on either side, 10 and -1, give an empty title.
    const char* const titles[] = {"Vudurudiz Report",  "General File Information", "Varnet PDF Workflow Information",
                                  "Page Boxes",        "Font Information",         "Image Information",
                                  "OPI Information",   "Color Information",        "DIR2Ov Information",
                                  "Output Intents"};
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(RCSTText(ChapterTitle(i)), titles[i]) << i;
    EXPECT_TRUE(ChapterTitle(10).IsEmpty());
    EXPECT_TRUE(ChapterTitle(-1).IsEmpty());

    // FormatUTCDate works in place. A text it cannot read as a PDF date, down to a bare "D:", is
    // left exactly as it came.
    for (const char* text : {"", "yesterday", "D:"}) {
        GString date(text);
        FormatUTCDate(date);
        EXPECT_EQ(RCSTText(date), text);
    }
    // The zone is one hour ahead of UTC, so 03:04:05 local time is 02:04:05 UTC. The result gives
    // UTC first and the local time in brackets.
    GString date("D:20240102030405+01'00'");
    FormatUTCDate(date);
    const std::string formatted = RCSTText(date);
    // Finding the text backwards from position 0 can succeed at the very start alone, so this asks
    // whether the string begins with "UTC: ". How the day is written is left open.
    EXPECT_EQ(formatted.rfind("UTC: ", 0), 0u) << formatted;
    EXPECT_NE(formatted.find("02:04:05 [ "), std::string::npos) << formatted;
    EXPECT_NE(formatted.find("03:04:05 ]"), std::string::npos) << formatted;
}

TEST_F(ReportCertifyStatusTest, TheHelpTemplateAndTheChangeLoggingSwitchArePutBack) {
    // The swap returns the template that was set before. The second call therefore does two
    // things: it proves that the first took effect, and it puts the original back for later tests.
    const GString original = SwapHelpURLTemplate(GString("https://help.example/%1?lang=%2"));
    EXPECT_EQ(RCSTText(SwapHelpURLTemplate(original)), "https://help.example/%1?lang=%2");

    // The switch also returns its former value, so its state is read by setting it. `saved` is
    // held until the end of the test.
    const bool saved = SetChangeLoggingEnabled(false);
    RestoreChangeLogging(true);
    // Getting true back shows that the restore before it had turned logging on; a logger must then
    // exist.
    EXPECT_TRUE(SetChangeLoggingEnabled(true));
    EXPECT_NE(GetChangeLogger(), nullptr);
    RestoreChangeLogging(false);
    // Getting false back proves the second restore, and the same call returns the switch to where
    // it stood before the test.
    EXPECT_FALSE(SetChangeLoggingEnabled(saved));
}

TEST_F(ReportCertifyStatusTest, AnItemHasAValueInItsConfigurationOrItsFirstRecord) {
    GrReportDatabase database;
    GrRecordConfigStore& store = database.GetConfigurationStore();
    GrRecordContext* context = store.NewContext();
    context->SetText(GBuffer("enUS"), GString("Message"));
    // The configuration needs its context and constants first. "Constant" lives among the
    // constants, so the item has that value before it holds any record.
    GrRecordConstants* constants = store.NewConstants();
    constants->SetOwnedValue(GName("Constant"), GAutoPtr<GrValue>(new GrValueNumber(1)));
    GrRecordConfiguration& configuration = *store.GetOrCreate(context, constants, 3, true);
    GrReportItem item(configuration, GRectBase<double>());
    EXPECT_TRUE(HasItemValue(item, GName("Constant")));
    // Asked before any record is added, so the same question after AddEntry shows that the answer
    // comes from the record.
    EXPECT_FALSE(HasItemValue(item, GName("Empty")));

    GrRecordObject first(GAutoPtr<GrObjectID>(new GrAnyObjectID(0)));
    // The value is an empty string on purpose: what counts is that an entry exists under the name,
    // not that it has content.
    first.SetValue(GName("Empty"), GAutoPtr<GrValue>(new GrValueString(GString())));
    item.AddEntry(first, 1);
    GrRecordObject second(GAutoPtr<GrObjectID>(new GrAnyObjectID(1)));
    second.SetValue(GName("Later"), GAutoPtr<GrValue>(new GrValueNumber(2)));
    item.AddEntry(second, 2);
    EXPECT_TRUE(HasItemValue(item, GName("Empty")));
    EXPECT_TRUE(HasItemValue(item, GName("Constant")));
    // Only the first record counts.
    EXPECT_FALSE(HasItemValue(item, GName("Later")));
}

// The report table holds every text once; some texts checked by id.
TEST_F(ReportCertifyStatusTest, TheReportStringTable) {
    // The count guards the table as a whole, so an entry added or lost by accident shows even if
    // its id is not checked here.
    EXPECT_EQ(ReportStringCount(), 292);
    GString text;
    EXPECT_TRUE(GStringTable::GetLanguageString(GString("enUS"), 43037, text));
    EXPECT_EQ(RCSTText(text), "%1 at %2");
    // The return value tells an unknown id from an entry whose text is empty: 45037 gives false,
    // while 45049 gives true and an empty string.
    EXPECT_FALSE(GStringTable::GetLanguageString(GString("enUS"), 45037, text));
    EXPECT_TRUE(GStringTable::GetLanguageString(GString("enUS"), 45049, text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(RCSTText(GStringTable::GetString(45372)), "Too many errors. Reported list is incomplete.");
    EXPECT_EQ(RCSTText(GStringTable::GetString(46112)), "No errors or warnings");
    const std::string annotated = RCSTText(GStringTable::GetString(46008));
    EXPECT_EQ(annotated.rfind("Vudurudiz resulted in %1.", 0), 0u);
    EXPECT_NE(annotated.find("Click the bookmarks to highlight the problems."), std::string::npos);
    // Two line breaks mean that the text fills three lines.
    EXPECT_EQ(std::count(annotated.begin(), annotated.end(), '\n'), 2);
    // No web address is built in.
    EXPECT_EQ(RCSTText(GStringTable::GetString(46030)), "Web site: ");
    // The address is set for the whole process and not for one string, so it is cleared again at
    // the end; otherwise other tests would see it.
    SetMakerWebAddress(GString("example.org"));
    EXPECT_EQ(RCSTText(GStringTable::GetString(46030)), "Web site: example.org");
    SetMakerWebAddress(GString());
    EXPECT_EQ(RCSTText(GStringTable::GetString(46030)), "Web site: ");
}

// The report-text forms of the workflow setters, on either half.
TEST_F(ReportCertifyStatusTest, ReportTextFormsOfTheWorkflowSetters) {
    ReportCertifyStatus status;
    InitCertifyStatus(status);
    // Right after the start the profile state is 1: not preflightable.
    SetIncomingDocumentStatus(status, 4);
    EXPECT_EQ(RCSTText(status.incomingDocumentStatus), "Not preflightable");

    const RCSTProfile profile;
    // One flag is set in each, so the texts "Stricter" and "Match" can be traced to a single
    // cause.
    ReportProfileMatch stricter;
    stricter.stricter = true;
    ReportProfileMatch equal;
    equal.equal = true;
    // This moves the incoming state from 1 to 2. The codes further down depend on it, because with
    // the state at 1 or 0 the incoming status reads "Not preflightable" whatever code is given.
    SetIncomingProfileComparison(status, &profile, &stricter);
    EXPECT_EQ(status.incomingProfileState, 2);
    EXPECT_EQ(RCSTText(status.incomingProfileName), "Strict");
    EXPECT_EQ(RCSTText(status.incomingProfileCompany), "Print Co");
    EXPECT_EQ(RCSTText(status.incomingProfileComparison), "Stricter");
    // A profile without a match result reads "No match"; the call after it replaces that with
    // "Match", so a comparison can be set again.
    SetOutgoingProfileComparison(status, &profile, nullptr);
    EXPECT_EQ(RCSTText(status.outgoingProfileComparison), "No match");
    SetOutgoingProfileComparison(status, &profile, &equal);
    EXPECT_EQ(RCSTText(status.outgoingProfileComparison), "Match");
    EXPECT_EQ(RCSTText(status.outgoingProfileAuthor), "Ann");

    // Both halves follow the same list here, as both profile states are 2 by now. Code -1 gives an
    // empty text, unlike CertifyStatusText, which answers "Not Certified" for it.
    const struct {
        int32_t code;
        const char* text;
    } codes[] = {{0, "Not Certified"},
                 {1, "Not preflightable"},
                 {2, "Not preflighted"},
                 {3, "Vudurudized with errors"},
                 {4, "Vudurudized successfully"},
                 {5, "Vudurudized successfully"},
                 {6, "Edited outside the Varnet PDF workflow"},
                 {7, "Corrupt"},
                 {8, ""},
                 {-1, ""}};
    for (const auto& c : codes) {
        SetIncomingDocumentStatus(status, c.code);
        EXPECT_EQ(RCSTText(status.incomingDocumentStatus), c.text) << c.code;
        SetOutgoingDocumentStatus(status, c.code);
        EXPECT_EQ(RCSTText(status.outgoingDocumentStatus), c.text) << c.code;
    }

    // The missing profile outweighs the match passed with it: the state falls to 0, the name
    // becomes a dash, and the comparison reads "no profile" even though `equal` is set.
    SetIncomingProfileComparison(status, nullptr, &equal);
    EXPECT_EQ(status.incomingProfileState, 0);
    EXPECT_EQ(RCSTText(status.incomingProfileName), "-");
    EXPECT_EQ(RCSTText(status.incomingProfileComparison), "no profile");
    // With the state at 0 the code 3 no longer comes through, although it gave its own text in the
    // loop above.
    SetIncomingDocumentStatus(status, 3);
    EXPECT_EQ(RCSTText(status.incomingDocumentStatus), "Not preflightable");

    // A fresh record has its result stored: the status stays.
    SetOutgoingDocumentStatus(status, 7);
    SetOutgoingVudurudizResult(status, true);
    EXPECT_EQ(RCSTText(status.outgoingDocumentStatus), "Corrupt");
    // Lowering the flag admits exactly one result. The success is stored and raises the flag, so
    // the failure reported next is ignored until the flag is lowered once more.
    status.resultStored = false;
    SetOutgoingVudurudizResult(status, true);
    EXPECT_EQ(RCSTText(status.outgoingDocumentStatus), "Vudurudized successfully");
    SetOutgoingVudurudizResult(status, false);
    EXPECT_EQ(RCSTText(status.outgoingDocumentStatus), "Vudurudized successfully");
    status.resultStored = false;
    SetOutgoingVudurudizResult(status, false);
    EXPECT_EQ(RCSTText(status.outgoingDocumentStatus), "Vudurudized with errors");
}
