// The report's private dictionary over real report files: databases, file
// information and engine names stored, a stored database copied out (qpdf
// is the oracle of its bytes), and the engine information of an item.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GPair.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GflFlavorData.h"
#include "GrAnyObjectID.h"
#include "GrRDBHolder.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"
#include "GrReportPrivateData.h"
#include "GrReportTestSupport.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "OvTestSupport.h"

namespace {

using grtest::U8;

// Each test gets a new report document with an empty page tree and a holder that has no databases
// yet. What a test stores goes through the report's private dictionary and is read back from there
// with Private.
class GrReportPrivateDataTest : public grtest::LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        fReport.Open();
        grtest::ReportTest::AddEmptyPageTree(fReport);
    }
    void TearDown() override {
        // The document and the holder are let go before LayerTest::TearDown. As plain members they
        // would live until the fixture is destroyed, which is after the teardown.
        if (fReport.IsValid()) fReport.Close();
        fReport = GADoc();
        fHolder.reset();
        GflFlavorData::SetFlavorData(nullptr);
        LayerTest::TearDown();
    }

    // Reading has a side effect: GetReportPrivateDict makes the dictionary if the report has none.
    // The tests tell an absent key by the type of the value returned.
    GAObject Private(const char* key) {
        GAObject value;
        GetReportPrivateDict(fReport).Get(value, GName(key));
        return value;
    }
    // A saved report whose "ReportDatabase" is a database of the holder
    // with the given "Version"; the path.
    std::string SaveReportWithVersion(const GAObject& version) {
        // The record has to be in the database before StoreReportDatabases, which writes what the
        // holder has at that moment.
        GrReportDatabase* database = fHolder->GetMain(true);
        GrRecordConfiguration* configuration = database->GetConfigurationStore().CreateConfiguration(3, false);
        configuration->GetContext()->SetStringID(45372);
        LogHits(database->AddRecord(configuration), 1, 3);
        StoreReportDatabases(fReport, *fHolder);
        GAObject stream = Private("ReportDatabase");
        // "Version" can only be replaced once the stream exists, and must be replaced before the
        // save, since the extraction reads the saved file and not fReport.
        GADict dict;
        GAStream(stream).GetDict(dict);
        dict.Put(GName("Version"), version);
        const std::string path = fDir.File("report.pdf");
        fReport.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        return path;
    }
    static std::string Str(const GAObject& object) {
        // Any object that is not a string gives "", so a missing entry shows up as a failed
        // comparison.
        GString text;
        if (object.GetType() == kGAString) GAString(object).GetText(text);
        return U8(text);
    }
    static bool FileExists(const std::string& path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0;
    }

    ovtest::ScratchDir fDir;
    GADoc fReport;
    std::unique_ptr<GrRDBHolder> fHolder{new GrRDBHolder()};
};

// The dictionary is made once, indirect, and replaces another kind of
// object under its key.
TEST_F(GrReportPrivateDataTest, PrivateDictionaryIsMadeOnceAndReplacesAnotherKind) {
    GADict catalog;
    fReport.GetCatalog(catalog);
    // A number is planted under the key first, so the call below finds an entry that it cannot use
    // as a dictionary.
    catalog.Put(GName("ZQRN:Palvenne"), GANumber(fReport, 5, kGADirect));
    GADict first = GetReportPrivateDict(fReport);
    EXPECT_TRUE(first.IsIndirect());
    GAObject stored;
    catalog.Get(stored, GName("ZQRN:Palvenne"));
    EXPECT_EQ(stored.GetType(), kGADict);
    // Compares identity, not content: a second dictionary with equal entries would fail.
    EXPECT_TRUE(GetReportPrivateDict(fReport).IsSameObject(first));
}

// A holder with only a report database stores that one alone; with a
// sign-off database both.
TEST_F(GrReportPrivateDataTest, StoresTheDatabasesTheHolderHas) {
    // Nothing has been asked of the holder yet, so no database stream may appear. GetMain(true)
    // below brings in the report database and GetCurrent(true) the sign-off database, and each is
    // followed by a new store.
    StoreReportDatabases(fReport, *fHolder);
    EXPECT_FALSE(Private("ReportDatabase").IsValid() && Private("ReportDatabase").GetType() == kGAStream);
    fHolder->GetMain(true);
    StoreReportDatabases(fReport, *fHolder);
    EXPECT_EQ(Private("ReportDatabase").GetType(), kGAStream);
    EXPECT_NE(Private("SignOffDatabase").GetType(), kGAStream);
    fHolder->GetCurrent(true);
    StoreReportDatabases(fReport, *fHolder);
    EXPECT_EQ(Private("SignOffDatabase").GetType(), kGAStream);
}

// Empty paths keep the checked document's own path and give no relative
// path; given paths replace and add them.
TEST_F(GrReportPrivateDataTest, FileInformationWithAndWithoutPaths) {
    // StoreFileInfo needs a document that has a path of its own, so one is made, saved and opened
    // again from disk. The inner block destroys the first document before the file is reopened.
    const std::string checkedPath = fDir.File("checked.pdf");
    {
        std::unique_ptr<GODocument> made(MakeDocument(1));
        made->GetGADoc().Save(GADocSaveParams(0, GPathName(checkedPath.c_str()), 0, 0));
    }
    GODocument checked{GPathName(checkedPath.c_str())};
    // Fetches "FileInfo" anew on each call, so it sees what the latest StoreFileInfo left.
    auto entry = [this](const char* key) {
        GAObject info = Private("FileInfo");
        GAObject value;
        if (info.GetType() == kGADict) GADict(info).Get(value, GName(key));
        return value;
    };
    StoreFileInfo(fReport, checked, GPathName(), GPathName());
    ASSERT_EQ(entry("DIPath").GetType(), kGAString);
    EXPECT_EQ(Str(entry("DIPath")), U8(checked.GetPathName().GetString()));
    EXPECT_NE(entry("RelativeDIPath").GetType(), kGAString);

    StoreFileInfo(fReport, checked, GPathName("/elsewhere/in.pdf"), GPathName("../in.pdf"));
    EXPECT_EQ(Str(entry("DIPath")), "/elsewhere/in.pdf");
    EXPECT_EQ(Str(entry("RelativeDIPath")), "../in.pdf");
    // With a single path that path is the relative one. "DIPath" goes back from
    // "/elsewhere/in.pdf" to the document's own path, so nothing of the earlier call remains.
    StoreFileInfo(fReport, checked, GPathName("sub/in.pdf"));
    EXPECT_EQ(Str(entry("DIPath")), U8(checked.GetPathName().GetString()));
    EXPECT_EQ(Str(entry("RelativeDIPath")), "sub/in.pdf");
}

// The engine's name as given and the application text of the product.
TEST_F(GrReportPrivateDataTest, EngineAndApplicationNames) {
    // The names differ so that the result shows which are used: the text is the first name, the 12
    // and the 345. Neither "Second" nor "Ostrix Vudurudiz12.0" appears in it.
    GflFlavorData::SetFlavorData(new GflFlavorData(GBuffer("Ostrix Vudurudiz"), GBuffer("Second"),
                                                   GBuffer("Ostrix Vudurudiz12.0"), GBuffer("Ident"),
                                                   GBuffer("Family"), 12, 0, 0, 0, 345, 1, GString()));
    GString application;
    ReportingApplicationText(application);
    EXPECT_EQ(U8(application), "Ostrix Vudurudiz 12 Build 345");
    // The two escaped bytes are one accented letter in UTF-8, which checks that text beyond ASCII
    // survives being stored and read back.
    StoreEngineInfo(fReport, GString("Wayhold \xc3\xa9ngine", GUTF8Encoding::Instance()));
    ASSERT_EQ(Private("VudurudizEngine").GetType(), kGAString);
    EXPECT_EQ(Str(Private("VudurudizEngine")), "Wayhold \xc3\xa9ngine");
    EXPECT_EQ(Str(Private("ReportingApplication")), U8(application));
}

// A stored database of "Version" 1 is none: false and no file.
TEST_F(GrReportPrivateDataTest, ExtractingVersionOneGivesNoFile) {
    // The record and the stream are really there; only the "Version" of 1 makes the extraction
    // refuse.
    const std::string report = SaveReportWithVersion(GANumber(fReport, 1, kGADirect));
    const std::string output = fDir.File("out/database.rdb");
    EXPECT_FALSE(ExtractReportDatabase(GPathName(report.c_str()), GPathName(output.c_str()), GName("ReportDatabase")));
    EXPECT_FALSE(FileExists(output));
    // The helper fills only the main database, so the report has no "SignOffDatabase" and this
    // fails for want of a stream, again without leaving a file.
    EXPECT_FALSE(
        ExtractReportDatabase(GPathName(report.c_str()), GPathName(output.c_str()), GName("SignOffDatabase")));
    EXPECT_FALSE(FileExists(output));
}

// "Version" 2.0 is the current format: the decoded stream data, as qpdf
// gives it, replaces the output file.
TEST_F(GrReportPrivateDataTest, ExtractingVersionTwoCopiesTheDecodedData) {
    // The version is given as the real number 2.0 here, where the test above uses the integer 1.
    const std::string report = SaveReportWithVersion(GANumber(fReport, 2.0, kGADirect));
    const std::string output = fDir.File("out/database.rdb");
    ASSERT_TRUE(grtest::LayerTest::Exists(GPathName(report.c_str())));
    EXPECT_TRUE(ExtractReportDatabase(GPathName(report.c_str()), GPathName(output.c_str()), GName("ReportDatabase")));
    const std::string bytes = ovtest::ReadFileBytes(output);
    EXPECT_FALSE(bytes.empty());
    // A saved database is itself a PDF document.
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    // A second extraction replaces the file whole.
    EXPECT_TRUE(ExtractReportDatabase(GPathName(report.c_str()), GPathName(output.c_str()), GName("ReportDatabase")));
    // Equal bytes rule out that the second run appended to the file or left part of it behind.
    EXPECT_EQ(ovtest::ReadFileBytes(output), bytes);

    // Without the tool the test ends here as passed, having made only the checks above.
    if (!ovtest::HaveTool("qpdf")) return;
    // The object number is taken from the saved file, because that is the file qpdf is asked
    // about; the number in fReport need not be the same.
    GADoc reopened(GPathName(report.c_str()));
    GADict catalog;
    reopened.GetCatalog(catalog);
    GAObject holder;
    catalog.Get(holder, GName("ZQRN:Palvenne"));
    GAObject stream;
    GADict(holder).Get(stream, GName("ReportDatabase"));
    const uint32_t number = stream.GetObjectNumber();
    reopened.Close();
    std::string qpdf;
    // qpdf prints the stream with its filters undone, which is the form the extraction has to
    // write. An exit code other than 0 stops the test before the comparison.
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + std::to_string(number), "--filtered-stream-data",
                                      report},
                                     qpdf),
              0);
    EXPECT_EQ(qpdf, bytes);
}

// The engine information of an item's first record, by case.
TEST_F(GrReportPrivateDataTest, EngineFlavorInfoOfAnItem) {
    GrReportDatabase* database = fHolder->GetMain(true);
    // A null input means that the key is not set on the record at all, which differs from setting
    // an empty text.
    struct Case {
        const char* host;
        const char* flavor;
        const char* extended;
        const char* time;
        bool result;
        const char* hostOut;
        const char* flavorOut;
        const char* extendedOut;
    };
    // A flavor equal to the host name comes out empty, as in the first case. The second case gives
    // false and still fills the extended flavor, so callers cannot take false to mean that every
    // output is empty. In the last case a date text alone is enough for true.
    const Case cases[] = {
        {"Engine", "Engine", nullptr, nullptr, true, "Engine", "", ""},
        {nullptr, nullptr, "Extended", nullptr, false, "", "", "Extended"},
        {"Host", "Flavor", "X", nullptr, true, "Host", "Flavor", "X"},
        {nullptr, nullptr, nullptr, "not a date", true, "", "", ""},
    };
    for (const Case& c : cases) {
        // Each case has its own configuration, item and record, so the entry added below is the
        // first one of its item.
        GrRecordConfiguration* configuration = database->GetConfigurationStore().CreateConfiguration(4, false);
        GrReportItem item(*configuration, GRectBase<double>());
        GrRecordObject record(GAutoPtr<GrObjectID>(new GrAnyObjectID(1)));
        // Captures the record by reference, so the calls below fill the record that is then added
        // to the item.
        auto text = [&record](const char* key, const char* value) {
            if (value) record.SetValue(GName(key), GAutoPtr<GrValue>(new GrValueString(GString(value))));
        };
        text("HostAppName", c.host);
        text("EngineFlavor", c.flavor);
        text("ExtendedEngineFlavor", c.extended);
        // The date is stored as raw bytes in a GrValueBuffer, while the names are GrValueString.
        if (c.time) record.SetValue(GName("VudurudizDateTime"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(c.time))));
        item.AddEntry(record, -1);
        GString host, flavor, extended, timeText;
        GBuffer raw;
        EXPECT_EQ(ReadEngineFlavorInfo(item, host, flavor, extended, timeText, raw), c.result);
        EXPECT_EQ(U8(host), c.hostOut);
        EXPECT_EQ(U8(flavor), c.flavorOut);
        EXPECT_EQ(U8(extended), c.extendedOut);
        // Text that cannot be read as a date is handed back as it stands: "not a date" stays "not
        // a date".
        EXPECT_EQ(U8(timeText), c.time ? c.time : "");
    }

    // A PDF date is shown as a date; values of another kind count as absent.
    GrRecordConfiguration* configuration = database->GetConfigurationStore().CreateConfiguration(4, false);
    GrReportItem item(*configuration, GRectBase<double>());
    GrRecordObject record(GAutoPtr<GrObjectID>(new GrAnyObjectID(1)));
    // A number under "HostAppName" has to leave host empty. The result is true all the same, on
    // account of the date.
    record.SetValue(GName("HostAppName"), GAutoPtr<GrValue>(new GrValueNumber(3)));
    record.SetValue(GName("VudurudizDateTime"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer("D:20240131120000Z"))));
    item.AddEntry(record, -1);
    GString host, flavor, extended, timeText;
    GBuffer raw;
    EXPECT_TRUE(ReadEngineFlavorInfo(item, host, flavor, extended, timeText, raw));
    EXPECT_TRUE(host.IsEmpty());
    // The raw output keeps the stored bytes, whatever is done to the text for display.
    EXPECT_EQ(std::string(raw.CString(), raw.Length()), "D:20240131120000Z");
    EXPECT_NE(U8(timeText), "D:20240131120000Z");
    // Only the year is looked for, so the test does not tie down the layout of the displayed date.
    EXPECT_NE(U8(timeText).find("2024"), std::string::npos) << U8(timeText);

    // An item without records has nothing.
    GrReportItem empty(*configuration, GRectBase<double>());
    // The strings still hold the values of the call before, so the empty timeText shows that the
    // output is cleared even when the result is false.
    EXPECT_FALSE(ReadEngineFlavorInfo(empty, host, flavor, extended, timeText, raw));
    EXPECT_TRUE(timeText.IsEmpty());
}

}  // namespace
