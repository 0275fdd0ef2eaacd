// The edit log: record ids, applications by name, and its two entries
// written into a document, saved, and read back from the saved file.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GPathName.h"
#include "GcwApplicationRegistry.h"
#include "GcwEditLog.h"
#include "GcwEditLogKeys.h"
#include "GcwHistoryValues.h"
#include "GcwTestSupport.h"
#include "OvTestSupport.h"

namespace gcweditlogtest {

using gcwtest::U8;
namespace EK = GcwEditLogKeys;
namespace V = GcwHistoryValues;

// Where the test keeps the two entries in its document's catalog.
constexpr char kEditLogEntry[] = "EditLog";
constexpr char kApplicationsEntry[] = "Applications";

GcwEditLogRecord::Descriptions Texts(const std::vector<std::pair<const char*, const char*>>& pairs) {
    GcwEditLogRecord::Descriptions texts;
    for (const auto& p : pairs) texts.Append(GcwEditLogDescription(GString(p.first), GString(p.second)));
    return texts;
}

GcwApplicationInfo App(const char* name, const char* version, const char* longVersion) {
    GcwApplicationInfo info;
    info.name = GString(name);
    info.product = GString((std::string(name) + " product").c_str());
    info.identifier = GString((std::string("com.") + name).c_str());
    info.version = GString(version);
    info.longVersion = GString(longVersion);
    return info;
}

class GcwEditLogTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        GcwApplicationRegistry::Clear();
        fFirst = GcwApplicationRegistry::Register(App("Editor", "12.0", "12.0.4 (48)"));
        GcwApplicationRegistry::Register(App("Other", "1.0", ""));
        fThird = GcwApplicationRegistry::Register(App("Third", "2.1", ""));
    }
    void TearDown() override {
        GcwApplicationRegistry::Clear();
        LexerTest::TearDown();
    }

    // The log's entries written into fDoc, saved in full, and the saved
    // file opened again: the two entries as read from it.
    void SaveAndReopen(const GcwEditLog& log, GAObject& editLog, GAObject& applications) {
        GAObject written, apps;
        log.Write(fDoc, written, apps);
        GADict catalog;
        fDoc.GetCatalog(catalog);
        catalog.Put(GName(kEditLogEntry), written);
        catalog.Put(GName(kApplicationsEntry), apps);
        fPath = fDir.File("log.pdf");
        fDoc.Save(GADocSaveParams(GADocSaveParams::kMergeEqualObjects, GPathName(fPath.c_str()), 0, 0));
        fSaved = GADoc(GPathName(fPath.c_str()), GBuffer(), 0);
        fSaved.GetCatalog(catalog);
        catalog.Get(editLog, GName(kEditLogEntry));
        catalog.Get(applications, GName(kApplicationsEntry));
    }

    int32_t fFirst = 0;
    int32_t fThird = 0;
    ovtest::ScratchDir fDir;
    std::string fPath;
    GADoc fSaved;
};

TEST_F(GcwEditLogTest, RecordIdsAndApplications) {
    ASSERT_EQ(fThird, 3);
    GcwEditLog log;
    GcwEditLogRecord record(Texts({{"enUS", "Changed"}}));
    record.SetApplicationName(GName("9A"));
    record.SetRecordId(42);
    record.SetCategory(0x1000);
    EXPECT_EQ(log.AddRecord(3, record), 1);
    EXPECT_EQ(log.AddRecord(3, record), 2);
    EXPECT_EQ(log.AddRecord(1, record), 3);
    // Only the application name and the id are replaced.
    const GcwEditLogRecord* second = log.FindRecord(2);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->GetApplicationName() == GName("3A"));
    EXPECT_EQ(second->GetCategory(), 0x1000u);
    EXPECT_TRUE(second->HasDescriptions(record.GetDescriptions()));
    ASSERT_NE(log.GetRecordApplication(2), nullptr);
    EXPECT_EQ(U8(log.GetRecordApplication(2)->name), "Editor");
    EXPECT_EQ(U8(log.GetRecordApplication(0)->name), "Third");
    EXPECT_EQ(log.GetRecordApplication(3), nullptr);

    EXPECT_TRUE(log.RemoveRecord(2));
    EXPECT_FALSE(log.RemoveRecord(2));
    EXPECT_EQ(log.FindRecord(2), nullptr);
    ASSERT_EQ(log.GetRecordCount(), 2);
    EXPECT_EQ(log.GetRecord(0).GetRecordId(), 1);
    EXPECT_EQ(log.GetRecord(1).GetRecordId(), 3);
    EXPECT_EQ(log.AddRecord(3, record), 4);

    // Two records of application 3 make one entry, under 3A.
    GAObject editLog, applications;
    log.Write(fDoc, editLog, applications);
    ASSERT_EQ(applications.GetType(), kGADict);
    const GADict apps(applications);
    EXPECT_EQ(apps.GetCount(), 2);
    GADict third;
    ASSERT_TRUE(V::GetDict(apps, "3A", third));
    EXPECT_TRUE(applications.IsIndirect());
    EXPECT_TRUE(editLog.IsIndirect());
    GString text;
    ASSERT_TRUE(V::GetText(third, EK::kCryptic, text));
    EXPECT_EQ(U8(text), "com.Third");
    GADict first;
    ASSERT_TRUE(V::GetDict(apps, "1A", first));
    // The long version when there is one.
    ASSERT_TRUE(V::GetText(first, EK::kVersion, text));
    EXPECT_EQ(U8(text), "12.0.4 (48)");
    ASSERT_TRUE(V::GetText(third, EK::kVersion, text));
    EXPECT_EQ(U8(text), "2.1");

    // An unknown application gets an empty description.
    EXPECT_EQ(log.AddRecord(77, record), 5);
    ASSERT_NE(log.GetRecordApplication(3), nullptr);
    EXPECT_TRUE(log.GetRecordApplication(3)->name.IsEmpty());
}

TEST_F(GcwEditLogTest, ALogWithoutRecordsWritesNull) {
    GcwEditLog log;
    log.AddRecord(1, GcwEditLogRecord(Texts({{"enUS", "Changed"}})));
    EXPECT_TRUE(log.RemoveRecord(1));
    GAObject editLog = GADict(fDoc, kGAIndirect), applications = GADict(fDoc, kGAIndirect);
    log.Write(fDoc, editLog, applications);
    EXPECT_EQ(editLog.GetType(), kGANull);
    EXPECT_EQ(applications.GetType(), kGANull);
    // Reading null for both leaves a new log empty.
    GcwEditLog read;
    read.Read(editLog, applications);
    EXPECT_EQ(read.GetRecordCount(), 0);
    EXPECT_EQ(read.AddRecord(1, GcwEditLogRecord(Texts({}))), 1);
}

TEST_F(GcwEditLogTest, WrittenSavedAndReadBack) {
    GcwEditLog log;
    GcwEditLogRecord withRegions(Texts({{"enUS", "Page content has been modified"}, {"frFR", "Contenu modifié"}}));
    withRegions.SetCategory(0x1000);
    withRegions.AddPage(2);
    withRegions.AddArea(GRectBase<double>(10.5, 20, 30, 40.25));
    withRegions.AddArea(GRectBase<double>(1, 2, 3, 4));
    withRegions.AddPage(-1);
    log.AddRecord(static_cast<uint32_t>(fFirst), withRegions);
    log.AddRecord(static_cast<uint32_t>(fThird), GcwEditLogRecord(Texts({})));

    GAObject editLog, applications;
    SaveAndReopen(log, editLog, applications);

    // As stored: rectangles as four numbers in the order given, one array
    // per rectangle; "Page" only for a region without rectangles; no
    // "Regions" for a record without regions. (The object layer decides the
    // order in which a dictionary's keys are written.)
    const std::string bytes = ovtest::ReadFileBytes(fPath);
    EXPECT_TRUE(std::regex_search(bytes, std::regex("/Rects\\s*\\[\\s*\\[\\s*10.5 20 30 40.25\\s*\\]\\s*\\[\\s*1 2 3 4\\s*\\]\\s*\\]")));
    EXPECT_TRUE(std::regex_search(bytes, std::regex("<<\\s*/Page -1\\s*>>")));
    EXPECT_TRUE(std::regex_search(bytes, std::regex("/AppID /1A")));
    const GADict stored(editLog);
    GAArray records;
    ASSERT_TRUE(V::GetArray(stored, EK::kRecords, records));
    ASSERT_EQ(records.GetCount(), 2);
    GADict first, second;
    ASSERT_TRUE(V::GetDict(records, 0, first));
    ASSERT_TRUE(V::GetDict(records, 1, second));
    EXPECT_FALSE(second.Has(GName(EK::kRegions)));
    GAArray regions;
    ASSERT_TRUE(V::GetArray(first, EK::kRegions, regions));
    GADict region;
    ASSERT_TRUE(V::GetDict(regions, 1, region));
    double page = 0;
    ASSERT_TRUE(V::GetNumber(region, EK::kPage, page));
    EXPECT_EQ(page, -1);
    EXPECT_FALSE(region.Has(GName(EK::kRects)));

    GcwEditLog read;
    read.Read(editLog, applications);
    ASSERT_EQ(read.GetRecordCount(), 2);
    const GcwEditLogRecord& back = read.GetRecord(0);
    EXPECT_EQ(back.GetRecordId(), 1);
    EXPECT_EQ(read.GetRecord(1).GetRecordId(), 2);
    EXPECT_EQ(back.GetCategory(), 0xFFFFFFFFu);
    EXPECT_EQ(back.GetCertificateEvent(), 0);
    EXPECT_TRUE(back.GetApplicationName() == GName("1A"));
    EXPECT_TRUE(back.HasDescriptions(withRegions.GetDescriptions()));
    ASSERT_EQ(back.GetRegions().size(), 2u);
    EXPECT_EQ(back.GetRegions()[0].page, 2);
    ASSERT_EQ(back.GetRegions()[0].rects.size(), 2u);
    EXPECT_EQ(back.GetRegions()[0].rects[0].left, 10.5);
    EXPECT_EQ(back.GetRegions()[0].rects[0].top, 40.25);
    EXPECT_EQ(back.GetRegions()[0].rects[1].right, 3);
    EXPECT_EQ(back.GetRegions()[1].page, -1);
    EXPECT_TRUE(back.GetRegions()[1].rects.empty());
    EXPECT_EQ(read.GetRecord(1).GetDescriptions().Count(), 0);
    EXPECT_TRUE(read.GetRecord(1).GetRegions().empty());
    // The applications as read: product, name and version; no identifier.
    const GcwApplicationInfo* app = read.GetRecordApplication(0);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(U8(app->name), "Editor");
    EXPECT_EQ(U8(app->product), "Editor product");
    EXPECT_EQ(U8(app->version), "12.0.4 (48)");
    EXPECT_TRUE(app->identifier.IsEmpty());
    EXPECT_TRUE(app->longVersion.IsEmpty());
}

// One damage to a written log, and which half of the log survives it.
struct Damage {
    const char* what;
    std::function<void(const GADoc&, const GADict& editLog, const GADict& applications)> apply;
    int32_t records;
    int32_t applications;
};

TEST_F(GcwEditLogTest, DamageEmptiesOnlyItsHalf) {
    const auto record = [](const GADict& editLog, int32_t index) {
        GAArray records;
        GADict dict;
        V::GetArray(editLog, EK::kRecords, records);
        V::GetDict(records, index, dict);
        return dict;
    };
    const auto description = [&](const GADict& editLog, int32_t index) {
        GAArray descriptions;
        GADict dict;
        V::GetArray(record(editLog, index), EK::kDescription, descriptions);
        V::GetDict(descriptions, 0, dict);
        return dict;
    };
    const std::vector<Damage> cases = {
        {"nothing", [](const GADoc&, const GADict&, const GADict&) {}, 2, 2},
        {"a description without Language",
         [&](const GADoc&, const GADict& e, const GADict&) { description(e, 1).Remove(GName(EK::kLanguage)); }, 0, 2},
        {"a Desc that is a name",
         [&](const GADoc& d, const GADict& e, const GADict&) {
             description(e, 0).Put(GName(EK::kDesc), GAName(d, GBuffer("x"), kGADirect));
         },
         0, 2},
        {"an AppID that is a string",
         [&](const GADoc& d, const GADict& e, const GADict&) {
             record(e, 0).Put(GName(EK::kAppID), GAString(d, GString("1A"), kGADirect));
         },
         0, 2},
        {"Regions that is a number",
         [&](const GADoc& d, const GADict& e, const GADict&) {
             record(e, 1).Put(GName(EK::kRegions), GANumber(d, 1, kGADirect));
         },
         0, 2},
        {"a rectangle of three numbers",
         [&](const GADoc& d, const GADict& e, const GADict&) {
             GAArray regions, rects, rect;
             GADict region;
             V::GetArray(record(e, 0), EK::kRegions, regions);
             V::GetDict(regions, 0, region);
             V::GetArray(region, EK::kRects, rects);
             V::GetArray(rects, 0, rect);
             rect.RemoveAt(3);
             (void)d;
         },
         0, 2},
        {"the log's Version missing",
         [](const GADoc&, const GADict& e, const GADict&) { e.Remove(GName(EK::kVersion)); }, 0, 2},
        {"a record that is a number",
         [&](const GADoc& d, const GADict& e, const GADict&) {
             GAArray records;
             V::GetArray(e, EK::kRecords, records);
             records.Append(GANumber(d, 1, kGADirect));
         },
         0, 2},
        {"an application without ShortUser",
         [](const GADoc&, const GADict&, const GADict& a) {
             GADict app;
             V::GetDict(a, "1A", app);
             app.Remove(GName(EK::kShortUser));
         },
         2, 0},
        {"an application that is an array",
         [](const GADoc& d, const GADict&, const GADict& a) { a.Put(GName("5A"), GAArray(d, kGADirect)); }, 2, 0},
        // Cryptic is not read.
        {"an application without Cryptic",
         [](const GADoc&, const GADict&, const GADict& a) {
             GADict app;
             V::GetDict(a, "1A", app);
             app.Remove(GName(EK::kCryptic));
         },
         2, 2},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        GcwEditLog log;
        GcwEditLogRecord changed(Texts({{"enUS", "Changed"}}));
        changed.AddPage(0);
        changed.AddArea(GRectBase<double>(1, 2, 3, 4));
        log.AddRecord(static_cast<uint32_t>(fFirst), changed);
        log.AddRecord(static_cast<uint32_t>(fThird), GcwEditLogRecord(Texts({{"enUS", "Other"}})));
        GAObject editLog, applications;
        log.Write(fDoc, editLog, applications);
        c.apply(fDoc, GADict(editLog), GADict(applications));
        GcwEditLog read;
        read.Read(editLog, applications);
        EXPECT_EQ(read.GetRecordCount(), c.records);
        // The applications read, seen through a record added afterwards: an
        // application read from the file has no identifier, one taken from
        // the registry has.
        for (int32_t application : {fFirst, fThird}) {
            read.AddRecord(static_cast<uint32_t>(application), changed);
            const GcwApplicationInfo* info = read.GetRecordApplication(read.GetRecordCount() - 1);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->identifier.IsEmpty(), c.applications > 0) << application;
        }
    }
    // Entries that are no dictionaries are ignored.
    GcwEditLog read;
    read.Read(GAName(fDoc, GBuffer("EditLog"), kGADirect), GAArray(fDoc, kGADirect));
    EXPECT_EQ(read.GetRecordCount(), 0);
}

}  // namespace gcweditlogtest
