// The report query over a report PDF of the first format: errors, warnings
// and fixes through the library messages interpreter, refusals for what
// such a report does not know, and no query without its database.
#include "GPrReportV1Query.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GODBInterpreter.h"
#include "GOInterpreteDBtoLibMessages.h"
#include "GOVChangeBinding.h"
#include "GOVCheckBinding.h"
#include "GOVCheckContentCompression.h"
#include "GPrErrorWarningFixInfo.h"
#include "GPrErrorWarningFixInfoSummary.h"
#include "GPrInterface.h"
#include "GStringTable.h"
#include "ReportQueryTestSupport.h"
#include "XAReportDatabase.h"

namespace {

using rqtest::CodeOf;

class GPrReportV1QueryTest : public rqtest::ReportQueryTest {
protected:
    void TearDown() override {
        GODBInterpreter::ExchangeCurrent(nullptr);
        ReportQueryTest::TearDown();
    }
    // A record of numeric fields, as the first format keeps them.
    static GADict Record(const GADoc& doc, std::initializer_list<std::pair<int32_t, double>> fields) {
        GADict record(doc, kGADirect);
        for (const auto& f : fields) record.Put(XAReportDatabase::EncodeKey(f.first), GANumber(doc, f.second, kGADirect));
        return record;
    }
    // Two warnings of the content compression check, an error of the
    // binding check and a fix of the binding fix, kept where a report PDF
    // keeps them.
    GODocument* ReportDocument() {
        GODocument* document = MakeDocument({""});
        const GADoc doc = document->GetGADoc();
        GADict root(doc, kGAIndirect);
        const auto put = [&](int32_t type, std::initializer_list<GADict> records) {
            GAArray array(doc, kGADirect);
            for (const GADict& r : records) array.Append(r);
            root.Put(XAReportDatabase::EncodeKey(type), array);
        };
        put(GOVCheckContentCompression::kIdentity, {Record(doc, {{7, 13}}), Record(doc, {{7, 13}})});
        put(GOVCheckBinding::kIdentity, {Record(doc, {{7, 14}, {9, 1}})});
        put(GOVChangeBinding::kIdentity, {Record(doc, {{9, 2}})});
        GADict privateDict(doc, kGAIndirect);
        privateDict.Put(GName("ReportDatabase"), root);
        GADict catalog;
        doc.GetCatalog(catalog);
        catalog.Put(GName("ZQRN:Palvenne"), privateDict);
        return document;
    }
};

}  // namespace

TEST_F(GPrReportV1QueryTest, ErrorsWarningsAndFixesThroughTheInterpreter) {
    GPrReportV1Query query(ReportDocument());
    EXPECT_EQ(GODBInterpreter::Current(), query.GetInterpreter()) << "current once made";
    GPrErrorWarningFixInfoSummary summary;
    query.GetError(0, summary);
    EXPECT_EQ(GODBInterpreter::Current(), nullptr) << "cleared by a successful get";
    GString binding = GStringTable::GetString(405103);
    binding.ReplaceAll(0, GString("%1"), GStringTable::GetString(405092));
    EXPECT_EQ(summary.GetCategory(), 0);
    EXPECT_EQ(summary.GetMessageId(), GOVCheckBinding::kIdentity);
    EXPECT_EQ(libtest::Text(summary.GetMessage()), libtest::Text(binding));
    EXPECT_EQ(summary.GetInstanceCount(), 1);
    EXPECT_EQ(summary.GetObjectCount(), 0);
    for (int32_t i = 0; i < 2; ++i) {
        GPrErrorWarningFixInfoSummary warning;
        query.GetWarning(i, warning);
        EXPECT_EQ(warning.GetCategory(), 1);
        EXPECT_EQ(warning.GetMessageId(), GOVCheckContentCompression::kIdentity);
        EXPECT_EQ(libtest::Text(warning.GetMessage()), libtest::Text(GStringTable::GetString(308173)));
    }
    GPrErrorWarningFixInfoSummary fix;
    query.GetFix(0, fix);
    EXPECT_EQ(fix.GetCategory(), 2);
    EXPECT_EQ(fix.GetMessageId(), GOVChangeBinding::kIdentity);

    GPrErrorWarningFixInfo info;
    GTable<GPrErrorWarningFixInfo> infos;
    struct Refusal {
        std::function<void()> call;
        int32_t code;
    };
    const std::vector<Refusal> refusals = {
        {[&] { query.GetError(1, summary); }, 3404},     {[&] { query.GetWarning(2, summary); }, 3405},
        {[&] { query.GetFix(1, summary); }, 3406},       {[&] { query.GetSignOff(0, summary); }, 3412},
        {[&] { query.GetFailure(0, summary); }, 3407},   {[&] { query.GetAnticipatedFailure(0, summary); }, 3413},
        {[&] { query.GetObjectInfo(0, info); }, 3411},   {[&] { query.GetAllObjectInfos(infos); }, 3411},
    };
    for (size_t i = 0; i < refusals.size(); ++i) EXPECT_EQ(CodeOf(refusals[i].call), refusals[i].code) << i;
    EXPECT_EQ(query.GetSignOffCount(), 0);
    EXPECT_EQ(query.GetAnticipatedFailureCount(), 0);
    // Still usable.
    query.GetError(0, summary);
    EXPECT_EQ(summary.GetMessageId(), GOVCheckBinding::kIdentity);
}

TEST_F(GPrReportV1QueryTest, ADocumentWithoutTheDatabaseGivesNoQuery) {
    GODocument* document = MakeDocument({""});
    EXPECT_EQ(CodeOf([&] { GPrReportV1Query query(document); }), 2201);
    EXPECT_EQ(GODBInterpreter::Current(), nullptr);
    EXPECT_EQ(CodeOf([&] { GPrReportV1Query query(nullptr); }), 2201);
    {
        GPrReportV1Query query(ReportDocument());
        EXPECT_NE(GODBInterpreter::Current(), nullptr);
    }
    EXPECT_EQ(GODBInterpreter::Current(), nullptr) << "the query's end clears its interpreter";
}

// The library interface makes either query, owned by the caller.
TEST_F(GPrReportV1QueryTest, TheLibraryInterfaceMakesTheQueries) {
    GPrInterface library;
    GAutoPtr<GPrReportQuery> first = library.CreateReportQueryV1(ReportDocument());
    ASSERT_TRUE(first.Owns());
    GPrErrorWarningFixInfoSummary summary;
    first->GetError(0, summary);
    EXPECT_EQ(summary.GetMessageId(), GOVCheckBinding::kIdentity);
    EXPECT_EQ(CodeOf([&] { library.CreateReportQueryV1(MakeDocument({""})); }), 2201);
    GrRDBHolder store;
    AddItem(*store.GetMain(true), GrReportCategory::kFix, 2, 4310165);
    GAutoPtr<GPrReportQuery> second = library.CreateReportQueryV2(&store, nullptr);
    ASSERT_TRUE(second.Owns());
    second->GetFix(0, summary);
    EXPECT_EQ(summary.GetMessageId(), 4310165);
}
