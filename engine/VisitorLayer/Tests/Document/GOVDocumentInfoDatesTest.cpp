// The fixes and the check of document information and dates: what they
// change in the Info dictionary and the XMP metadata, what they record and
// store, and what pdfinfo and exiftool read from the files they write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GASaveStamp.h"
#include "GDate.h"
#include "GOVChangeDocumentDates.h"
#include "GOVChangeDocumentInfo.h"
#include "GOVChangePDFInfoDate.h"
#include "GOVCheckDocumentDates.h"
#include "GOVDocumentTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::Pending;
using govdoctest::RunVisitor;
using govdoctest::Text;

namespace {

// Sets TZ for the test and back.
class DocInfoDatesZone {
public:
    // The C library keeps its own copy of the zone settings. The variable is therefore set first,
    // and tzset then makes the library read it.
    explicit DocInfoDatesZone(const char* zone) : fEnv(new ovtest::ScopedEnv("TZ", zone)) { tzset(); }
    // The variable has to be restored before tzset runs. Left to the member's own destruction,
    // that would happen after this body, and the library would keep the test's zone for later
    // tests.
    ~DocInfoDatesZone() {
        fEnv.reset();
        tzset();
    }

private:
    // Held by pointer so that the destructor can end it early, ahead of its call to tzset.
    std::unique_ptr<ovtest::ScopedEnv> fEnv;
};

}  // namespace

class GOVDocumentInfoDatesTest : public DocumentTest {};

TEST_F(GOVDocumentInfoDatesTest, ProducerSettingsAreValidated) {
    struct Case {
        int32_t change;
        bool remove;
        const char* value;
        bool ready;
        const char* message;
    };
    // The cases compare the wording of the messages, so the tables are registered before the first
    // fix is asked for one.
    GOVMessageTables::Register();
    // Change 0 is the Producer, the one entry here that may not be removed. The others may be
    // removed or set to an empty text. The messages keep their "%1", since nothing fills in the
    // line number here.
    const Case cases[] = {{0, true, "", false, "Line %1: Deleting the Producer info is not allowed"},
                          {0, false, "Acme", true, ""},
                          {1, true, "", true, ""},
                          {3, false, "", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        GOVChangeDocumentInfo fix(c.change, c.remove, Text(c.value));
        GString message;
        EXPECT_EQ(fix.IsReady(message), c.ready);
        EXPECT_EQ(govdoctest::UTF8(message), c.message);
    }
    // A producer to be set is never empty when made; loaded empty it is refused.
    GOVChangeDocumentInfo producer(0, false, GString());
    EXPECT_EQ(govdoctest::UTF8(producer.GetNewValue()), "Unknown");
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    // Key 1 holds the change code and key 2 the remove flag. The value under key 3 is left out on
    // purpose, so the loaded Producer has no text and the "Unknown" given by the constructor does
    // not hide that.
    stored.PutLong(GOVisitorBase::kKeyIdentity, GOVChangeDocumentInfo::kIdentity);
    stored.PutLong(1, 0);
    stored.PutBool(2, false);
    producer.LoadIdentity(stored);
    GString message;
    EXPECT_FALSE(producer.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: A value for Producer needs to be entered");
    GString description;
    // Change 5 is the keywords. The description reads "Change" even though this fix is set to
    // remove them.
    GOVChangeDocumentInfo(5, true, GString()).GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Change document keywords");
}

TEST_F(GOVDocumentInfoDatesTest, DocumentInfoSetsWhatDiffersAndRemovesWhatIsThere) {
    PutInfo("Title", "Same");
    GOVChangeDocumentInfo same(1, false, Text("Same"));
    RunVisitor(same, *fDocument);  // only the Info side holds it: set, one hit
    EXPECT_EQ(Logged(same).size(), 1u);
    EXPECT_EQ(Xmp("Title"), "Same");
    // Now both sides hold the title, so the second run has nothing to do and logs no hit. The
    // configuration still shows which entry and which text the fix was asked for.
    GOVChangeDocumentInfo again(1, false, Text("Same"));
    RunVisitor(again, *fDocument);
    EXPECT_TRUE(Logged(again).empty());
    EXPECT_EQ(Pending(again.GetConfiguration(), "InfoType"), "#4302017");
    EXPECT_EQ(Pending(again.GetConfiguration(), "RequiredInfo"), "Same");

    // One removal clears the Info entry and the XMP property together and counts as a single hit.
    // Repeating it finds nothing left and logs nothing.
    GOVChangeDocumentInfo remove(1, true, GString());
    RunVisitor(remove, *fDocument);
    EXPECT_EQ(Logged(remove).size(), 1u);
    EXPECT_EQ(Info("Title"), "");
    EXPECT_EQ(Xmp("Title"), "");
    GOVChangeDocumentInfo removeAgain(1, true, GString());
    RunVisitor(removeAgain, *fDocument);
    EXPECT_TRUE(Logged(removeAgain).empty());

    PutInfo("Producer", "Tool");
    // IsReady refuses this setting, and running the fix all the same must leave the existing
    // Producer untouched.
    GOVChangeDocumentInfo noProducerRemoval(0, true, GString());
    RunVisitor(noProducerRemoval, *fDocument);
    EXPECT_EQ(Info("Producer"), "Tool");
    // The empty value became "Unknown" in the constructor, and that text replaces "Tool" in Info
    // and is written to XMP as well.
    GOVChangeDocumentInfo producer(0, false, GString());
    RunVisitor(producer, *fDocument);
    EXPECT_EQ(Info("Producer"), "Unknown");
    EXPECT_EQ(Xmp("Producer"), "Unknown");
}

// Variables are translated for each document from the configured text.
TEST_F(GOVDocumentInfoDatesTest, DocumentInfoTranslatesItsVariablesForEveryDocument) {
    // One fix object runs over both documents, which have one page and two pages. If the
    // translated text replaced the configured one, the second document would also read "1 pages".
    GOVChangeDocumentInfo fix(2, false, Text("%Page Count% pages"));
    fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
    GODocument other(true);
    other.InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
    other.InsertNewPage(1, GRectBase<double>(0, 0, 100, 100));
    RunVisitor(fix, *fDocument);
    RunVisitor(fix, other);
    EXPECT_EQ(Info("Subject"), "1 pages");
    GString subject;
    other.GetInfoText(GName("Subject"), subject);
    EXPECT_EQ(govdoctest::UTF8(subject), "2 pages");
    // The setting still contains the variable after both runs, which keeps the fix usable for
    // further documents.
    EXPECT_EQ(govdoctest::UTF8(fix.GetNewValue()), "%Page Count% pages");
}

TEST_F(GOVDocumentInfoDatesTest, InfoFixStoredSettingsAndTheirVersions) {
    struct Case {
        const char* value;
        int32_t version;
    };
    // The stored version depends on the text: plain text and simple variables are saved as version
    // 2, and a variable with a parameter such as padding needs version 3.
    for (const Case& c : {Case{"plain", 2}, Case{"%Page Number% of %Page Count%", 2},
                          Case{"%Page Number;padding=3%", 3}}) {
        SCOPED_TRACE(c.value);
        GOVChangeDocumentInfo fix(4, false, Text(c.value));
        govtest::GOVTStoredAction storedHolder;
        GOValueDict& stored = storedHolder.values;
        fix.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({c.version}));
        // Starts with a different change code and the opposite remove flag, so the values checked
        // below can only have come from the stored settings.
        GOVChangeDocumentInfo loaded(1, true, GString());
        loaded.LoadIdentity(stored);
        EXPECT_EQ(loaded.GetChange(), 4);
        EXPECT_FALSE(loaded.GetRemove());
        EXPECT_EQ(govdoctest::UTF8(loaded.GetNewValue()), c.value);
        EXPECT_FALSE(loaded.GetOldKeyPresent());
    }
    // Without a version table the settings are version 1: OldKeyPresent stays true.
    govtest::GOVTStoredAction oldHolder;
    GOValueDict& old = oldHolder.values;
    // Only the change code and the text are stored. The remove flag, true in the constructor, must
    // come out false when its key is missing.
    old.PutLong(1, 3);
    old.PutString(3, Text("Ann"));
    GOVChangeDocumentInfo loaded(1, true, GString());
    loaded.LoadParameters(old);
    EXPECT_TRUE(loaded.GetOldKeyPresent());
    EXPECT_EQ(loaded.GetChange(), 3);
    EXPECT_FALSE(loaded.GetRemove());
    // Only a newer version stored: nothing is read.
    govtest::GOVTStoredAction newerHolder;
    GOValueDict& newer = newerHolder.values;
    GTable<int32_t> versions;
    // Version 7 is the only one listed, so the loader must leave the object as it is: the change
    // stays 3 from the load before and does not become 5.
    versions.Append(7);
    newer.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    newer.PutLong(1, 5);
    loaded.LoadParameters(newer);
    EXPECT_EQ(loaded.GetChange(), 3);
}

TEST_F(GOVDocumentInfoDatesTest, DocumentDatesAddsWhatEitherSideLacks) {
    // Info has both dates but XMP only the creation date, so the modification date in XMP is the
    // single thing missing.
    PutInfo("ModDate", "D:20200101000000Z");
    PutInfo("CreationDate", "D:20200101000000Z");
    PutPacket("<xmp:CreateDate>2020-01-01T00:00:00Z</xmp:CreateDate>");
    // A prototype made long before the run stamps the time of the run.
    GOVChangeDocumentDates prototype;
    // The clone is what runs, as the stamp must come from the run and not from the time the
    // prototype was constructed.
    std::unique_ptr<GOVisitorBase> clone(prototype.Clone());
    auto* fix = dynamic_cast<GOVChangeDocumentDates*>(clone.get());
    ASSERT_NE(fix, nullptr);
    // A reproducible run fixes the moment.
    int64_t epoch = 0;
    // The lower bound for the stamp, taken before the run: the fixed epoch if GASaveStampEpoch
    // supplies one, otherwise the current time in whole seconds.
    const long long before = GASaveStampEpoch(epoch) ? epoch : static_cast<long long>(std::time(nullptr));
    RunVisitor(*fix, *fDocument);
    EXPECT_FALSE(fix->AddedCreationDate());
    EXPECT_TRUE(fix->AddedModificationDate());
    EXPECT_EQ(Logged(*fix), std::vector<std::string>({"Instances=0",
                                                      "ChangedDate=" + govdoctest::UTF8(fix->GetDateText()),
                                                      "DateType=#4309413"}));
    GDate written;
    // ParsePDFDate returns 0 for text it cannot read. Asserting here keeps the comparison below
    // from working on an unset date.
    ASSERT_NE(written.ParsePDFDate(GBuffer(govdoctest::UTF8(fix->GetDateText()).c_str())), 0);
    struct tm fields {};
    written.ToTm(fields);
    // timegm takes the fields as UTC, where mktime would bring in the machine's local zone.
    EXPECT_GE(static_cast<long long>(timegm(&fields)), before);
    EXPECT_FALSE(Xmp("ModDate").empty());
    // The first run filled the gap, so a second one finds both dates on both sides and logs
    // nothing.
    GOVChangeDocumentDates again;
    RunVisitor(again, *fDocument);
    EXPECT_TRUE(Logged(again).empty());
}

TEST_F(GOVDocumentInfoDatesTest, OnlyTheFiveDigitYearIsRepaired) {
    // A fixed zone five hours behind UTC without daylight saving time makes the "-05'00'" in the
    // results the same on every machine.
    DocInfoDatesZone zone("EST5");
    struct Case {
        const char* text;
        bool repaired;
        const char* result;
    };
    // The faulty year is "19" followed by the years since 1900: 19100 stands for 2000 and 19105
    // for 2005. So "191050203040506" is 3 February 2005, 04:05:06. Missing parts are filled in, as
    // "1910006" becomes 1 June at midnight. A zone in the text is kept, otherwise the local one is
    // added. "19121231000000" has an ordinary four-digit year, 1912, and is left alone.
    const Case cases[] = {
        {"D:191000101120000", true, "D:20000101120000-05'00'"},
        {"D:191050203040506+01'00'", true, "D:20050203040506+01'00'"},
        {"D:191000615080910Z", true, "D:20000615080910Z"},
        {"D:1910006", true, "D:20000601000000-05'00'"},
        {"D:20000101120000", false, ""},
        {"D:19121231000000", false, ""},
        {"D:20100101000000", false, ""},
        {"garbage", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GString out;
        EXPECT_EQ(GOVChangePDFInfoDate::RepairDate(Text(c.text), out), c.repaired);
        // A date that is not repaired must leave the output empty, which the refused cases check
        // with their empty result.
        EXPECT_EQ(govdoctest::UTF8(out), c.result);
    }
}

TEST_F(GOVDocumentInfoDatesTest, PDFInfoDateRewritesTheFaultyDatesOnly) {
    // Both texts have the year 19100, followed by 01 01 in the first and 12 31 in the second.
    PutInfo("CreationDate", "D:191000101120000Z");
    PutInfo("ModDate", "D:191001231235959Z");
    GOVChangePDFInfoDate fix;
    RunVisitor(fix, *fDocument);
    EXPECT_EQ(Info("CreationDate"), "D:20000101120000Z");
    EXPECT_EQ(Info("ModDate"), "D:20001231235959Z");
    // Two repaired dates make one hit: the log keeps both texts as they were before the repair and
    // lists both date types together.
    EXPECT_EQ(Logged(fix), std::vector<std::string>({"Instances=0", "ActualCreationDate=D:191000101120000Z",
                                                     "ActualModificationDate=D:191001231235959Z",
                                                     "DateType=[#4309448,#4309447]"}));
    GOVChangePDFInfoDate again;
    RunVisitor(again, *fDocument);
    EXPECT_TRUE(Logged(again).empty());
}

TEST_F(GOVDocumentInfoDatesTest, CheckDocumentDatesReadsWhereItIsTold) {
    // Info holds both dates while the XMP packet has no creation date. The result thus depends on
    // which places the check is told to read.
    PutInfo("CreationDate", "D:20200101000000Z");
    PutInfo("ModDate", "D:20200101000000Z");
    PutPacket("<xmp:ModifyDate>2020-01-01T00:00:00Z</xmp:ModifyDate>");
    struct Case {
        int32_t readFrom;
        const char* type;  // null: passes
    };
    for (const Case& c : {Case{0, nullptr}, Case{1, "#4309412"}, Case{2, nullptr}, Case{3, "#4309412"},
                          Case{4, nullptr}, Case{7, "#4309414"}}) {
        SCOPED_TRACE(c.readFrom);
        GOVCheckDocumentDates check(c.readFrom);
        check.LinkNew();
        RunVisitor(check, *fDocument);
        EXPECT_EQ(check.GetPassed(), c.type == nullptr);
        EXPECT_EQ(check.HasFailed(), c.type != nullptr);
        // A failure is logged once with the type of the date concerned, and a check that passes
        // leaves no entry at all.
        if (c.type)
            EXPECT_EQ(Logged(check), std::vector<std::string>({"Instances=0", std::string("DateType=") + c.type}));
        else
            EXPECT_TRUE(Logged(check).empty());
    }
}

TEST_F(GOVDocumentInfoDatesTest, DatesCheckStoredSettingsAndTheirVersions) {
    struct Case {
        int32_t readFrom;
        int32_t version;
    };
    // Setting 0 is stored as version 1, while 2 and 4 are stored as version 2.
    for (const Case& c : {Case{0, 1}, Case{2, 2}, Case{4, 2}}) {
        SCOPED_TRACE(c.readFrom);
        GOVCheckDocumentDates check(c.readFrom);
        govtest::GOVTStoredAction storedHolder;
        GOValueDict& stored = storedHolder.values;
        check.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>({c.version}));
        // Constructed with 9, which none of the cases uses, so a load that did nothing would be
        // noticed.
        GOVCheckDocumentDates loaded(9);
        loaded.LoadIdentity(stored);
        EXPECT_EQ(loaded.GetReadFrom(), c.readFrom);
    }
    govtest::GOVTStoredAction noKeyHolder;
    GOValueDict& noKey = noKeyHolder.values;
    GTable<int32_t> versions;
    // Version 2 is announced but its value is not stored. Loading must then fall back to 0 and not
    // keep the 3 from the constructor.
    versions.Append(2);
    noKey.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    GOVCheckDocumentDates loaded(3);
    loaded.LoadParameters(noKey);
    EXPECT_EQ(loaded.GetReadFrom(), 0);
}

TEST_F(GOVDocumentInfoDatesTest, InformationFixesAreRegistered) {
    for (int32_t code : {GOVChangeDocumentInfo::kIdentity, GOVChangeDocumentDates::kIdentity,
                         GOVChangePDFInfoDate::kIdentity, GOVCheckDocumentDates::kIdentity}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(code));
        // An identity code that is not registered would give null, and the next line dereferences
        // the pointer.
        ASSERT_NE(made, nullptr) << code;
        EXPECT_EQ(made->GetIdentityCode(), code);
    }
}

// Corpus files: what the fixes write is what pdfinfo and exiftool read.
TEST_F(GOVDocumentInfoDatesTest, CorpusFilesShowTheFixedInformation) {
    const std::string corpus = ovtest::CorpusDir();
    // pdfinfo is required, while the part that needs exiftool is guarded separately further down
    // and left out if the tool is missing.
    if (corpus.empty() || !ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs the corpus and pdfinfo";
    ovtest::ScratchDir scratch;
    for (const char* name : {"dates_save.pdf", "160F-2019.pdf", "annotation-tx.pdf"}) {
        SCOPED_TRACE(name);
        const std::string copy = scratch.File(std::string("in-") + name);
        // Works on a copy so that the corpus file itself is never opened. A file that cannot be
        // copied is skipped.
        if (ovtest::RunTool({"cp", corpus + "/" + name, copy}) != 0) continue;
        const std::string saved = scratch.File(std::string("out-") + name);
        {
            // The inner block ends this document's lifetime before the saved file is opened again
            // below.
            GODocument document{GPathName(copy.c_str())};
            GOVChangeDocumentInfo title(1, false, Text("Checked %Page Count%"));
            RunVisitor(title, document);
            GOVChangeDocumentInfo producer(0, false, GString());
            RunVisitor(producer, document);
            GOVChangeDocumentInfo keywords(5, true, GString());
            RunVisitor(keywords, document);
            GOVChangeDocumentDates dates;
            RunVisitor(dates, document);
            // The page count comes from the document itself, so the expected title holds for each
            // file without a table of page counts.
            const std::string expectedTitle = "Checked " + std::to_string(document.GetPageCount());
            // Saved under a different name from the one the document was opened from, so the tools
            // read only what Save wrote.
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
            std::string output;
            ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", "-enc", "UTF-8", saved}, output), 0);
            EXPECT_EQ(govdoctest::ToolLine(output, "Title"), expectedTitle);
            EXPECT_EQ(govdoctest::ToolLine(output, "Producer"), "Unknown");
            EXPECT_EQ(govdoctest::ToolLine(output, "Keywords"), "");
            // The dates fix adds only what is missing and keeps existing dates, whose values
            // differ from file to file. The test therefore asks only that a date is there.
            EXPECT_NE(govdoctest::ToolLine(output, "CreationDate"), "");
            EXPECT_NE(govdoctest::ToolLine(output, "ModDate"), "");
            if (ovtest::HaveTool("exiftool")) {
                // Named one by one: exiftool leaves out XMP dates that the
                // Info dictionary also states when asked for all tags.
                ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-XMP:Title", "-XMP:Producer", "-XMP:CreateDate",
                                                  "-XMP:ModifyDate", saved},
                                                 output),
                          0);
                EXPECT_EQ(govdoctest::ToolLine(output, "Title"), expectedTitle);
                EXPECT_EQ(govdoctest::ToolLine(output, "Producer"), "Unknown");
                EXPECT_NE(govdoctest::ToolLine(output, "Create Date"), "") << output;
                EXPECT_NE(govdoctest::ToolLine(output, "Modify Date"), "") << output;
            }
        }
        // Checked again, the saved file has both dates everywhere.
        GODocument reread{GPathName(saved.c_str())};
        GOVCheckDocumentDates check(3);
        RunVisitor(check, reread);
        EXPECT_TRUE(check.GetPassed());
    }
}
