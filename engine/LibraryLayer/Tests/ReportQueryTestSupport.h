#pragma once
// What the tests of the report queries, the selection of report objects and
// the sign-off share: the layers and the visitor layer started around each
// test, documents of painted rectangles, a check that reports every path
// through the actor as a run does, and report items recorded directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GDCException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOTypeSet.h"
#include "GOVActor.h"
#include "GOVCheck.h"
#include "GOVLayer.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GRectBase.h"
#include "GTable.h"
#include "GrAnyObjectID.h"
#include "GrRDBHolder.h"
#include "GrRecord.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "LibraryTestSupport.h"
#include "ReportStringTable.h"

namespace rqtest {

// The code of the library exception the call throws; 0 when it throws none.
inline int32_t CodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const GDCException& e) {
        return e.GetCode();
    }
    return 0;
}

// Messages without variables, so that all hits of a check form one item.
constexpr int32_t kErrorMessage = 4310500;    // "White text does not knock out"
constexpr int32_t kWarningMessage = 4310501;  // "Black text does not overprint"

// Reports every path it is shown as one hit, at its level.
class PathCheck : public GOVDefaultCheck {
public:
    PathCheck(int32_t level, int32_t message, bool allowSignOff) : fMessage(message) {
        SetIdentityNumber(4801);
        SetLevel(level);
        SetAllowSignOff(allowSignOff);
        GetStrategy().AddTypes(GOTypeSet(GOPath::kKind));
        GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    }
    GOVisitorBase* Clone() const override { return new PathCheck(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override { SetMessageID(fMessage); }
    void LogDocument(GODocument*) override {}
    void LogPath(GOPath*) override { LogHit(); }

private:
    int32_t fMessage;
};

class ReportQueryTest : public libtest::LayersTest {
protected:
    void SetUp() override {
        LayersTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
        // The words of the summary texts.
        RegisterReportStrings();
    }
    void TearDown() override {
        fDocument.reset();
        GOVLayerStop();
        LayersTest::TearDown();
    }

    // A document with one page per content text (kept by the fixture).
    GODocument* MakeDocument(const std::vector<std::string>& contents) {
        fDocument.reset(new GODocument(true));
        for (size_t i = 0; i < contents.size(); ++i) {
            const int32_t index = static_cast<int32_t>(i);
            fDocument->InsertNewPage(index, GRectBase<double>(0, 0, 200, 200));
            const GADoc doc = fDocument->GetGADoc();
            const GADict page = fDocument->GetPage(index)->GetDict();
            page.Put(GName("Contents"), GAStream(doc, GADict(doc, kGADirect), GBuffer(contents[i].c_str()),
                                                 GTable<GAFilter>(), kGAIndirect));
        }
        return fDocument.get();
    }

    // Runs the checks over the document into the store's main database, as
    // a preflight run does, and completes the database.
    static void RunChecks(GrRDBHolder& store, GODocument* document, const std::vector<GOVisitorBase*>& checks) {
        GrReportDatabase* database = store.GetMain(true);
        {
            GrReportDatabaseScope current(database);
            GOVTable table;
            for (GOVisitorBase* check : checks) table.Append(check);
            GOVDefaultActor().Run(document, table, GOVScope(GOVScope::kEveryPage));
        }
        database->Commit();
    }

    // A report item of its own (a new configuration) with `hits`
    // database-level hits.
    static GrRecordConfiguration* AddItem(GrReportDatabase& database, int32_t category, int32_t level,
                                          int32_t message, int32_t hits = 1, bool allowSignOff = false) {
        GrRecordConfiguration* configuration =
            database.GetConfigurationStore().CreateConfiguration(level, allowSignOff);
        configuration->GetContext()->SetStringID(message);
        configuration->GetConstants()->SetOwnedValue(
            GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(category)))));
        GrRecord* record = database.AddRecord(configuration);
        static int32_t next = 1;
        for (int32_t i = 0; i < hits; ++i)
            record->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(0)),
                             GAutoPtr<GrObjectID>(new GrAnyObjectID(next++)));
        return configuration;
    }

    std::unique_ptr<GODocument> fDocument;
};

}  // namespace rqtest
