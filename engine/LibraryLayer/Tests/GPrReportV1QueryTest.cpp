// The report query over a report PDF of the first format: errors, warnings
// and fixes through the library messages interpreter, refusals for what
// such a report does not know, and no query without its database.
#include "GPrReportV1Query.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GODBInterpreter.h"
#include "GOInterpreteDBtoLibMessages.h"
#include "GOVChangeBinding.h"
#include "GOVCheckBinding.h"
#include "GOVActor.h"
#include "GOVCheckContentCompression.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVUnEmbedFont.h"
#include "GPrErrorWarningFixInfo.h"
#include "GPrErrorWarningFixInfoSummary.h"
#include "GPrInterface.h"
#include "GPrReportV2Query.h"
#include "GStringTable.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GmInterpreterTestSupport.h"
#include "GrRDBHolder.h"
#include "GrRecordObject.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueString.h"
#include "OvTestSupport.h"
#include "ReportQueryTestSupport.h"
#include "XAReportDatabase.h"

namespace {

using rqtest::CodeOf;

// Each test hangs a hand-built report database under a document's catalog and opens a query on it.
// Making the query also sets the interpreter that GODBInterpreter::Current() returns, and that
// state is shared by the whole process. The tests therefore watch when it is set and cleared as
// well as what the query returns.
class GPrReportV1QueryTest : public rqtest::ReportQueryTest {
protected:
    void TearDown() override {
        // The current interpreter outlives the fixture, so a test that stops early with a query
        // still installed would hand its interpreter to the next test. Resetting it here keeps the
        // tests independent of their order.
        GODBInterpreter::ExchangeCurrent(nullptr);
        ReportQueryTest::TearDown();
    }
    // A record of numeric fields, as the first format keeps them.
    static GADict Record(const GADoc& doc, std::initializer_list<std::pair<int32_t, double>> fields) {
        GADict record(doc, kGADirect);
        // The field number becomes the dictionary key through EncodeKey, so {7, 13} stores the
        // number 13 under the key made from 7. Record types further down are encoded the same way.
        for (const auto& f : fields) record.Put(XAReportDatabase::EncodeKey(f.first), GANumber(doc, f.second, kGADirect));
        return record;
    }
    // Two warnings of the content compression check, an error of the
    // binding check and a fix of the binding fix, kept where a report PDF
    // keeps them.
    GODocument* ReportDocument() {
        // One empty page is enough: the report is read from the catalog, not from the page
        // content.
        GODocument* document = MakeDocument({""});
        const GADoc doc = document->GetGADoc();
        GADict root(doc, kGAIndirect);
        // One array per record type, stored in the root under the encoded type. The type is the
        // identity of the check or fix that wrote the records, and the query gives it back as the
        // message id.
        const auto put = [&](int32_t type, std::initializer_list<GADict> records) {
            GAArray array(doc, kGADirect);
            for (const GADict& r : records) array.Append(r);
            root.Put(XAReportDatabase::EncodeKey(type), array);
        };
        // Field 7 separates warnings from errors: both records with 13 are expected back as
        // warnings 0 and 1, the binding record with 14 as error 0.
        put(GOVCheckContentCompression::kIdentity, {Record(doc, {{7, 13}}), Record(doc, {{7, 13}})});
        put(GOVCheckBinding::kIdentity, {Record(doc, {{7, 14}, {16, 1}})});
        // The fix record has no field 7 and is still expected as fix 0, next to the checks'
        // records in the same root.
        put(GOVChangeBinding::kIdentity, {Record(doc, {{9, 2}})});
        // The query follows the path catalog, private dictionary, ReportDatabase, root. A document
        // lacking it is refused with 2201, as the next test shows.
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
    // From here on nothing is current, yet the gets below still have to work, so a query may not
    // rely on its interpreter having stayed installed since construction.
    EXPECT_EQ(GODBInterpreter::Current(), nullptr) << "cleared by a successful get";
    // The expected text is put together from the string table, with the %1 of one string replaced
    // by another, so the test does not fix any wording of its own.
    GString binding = GStringTable::GetString(405103);
    binding.ReplaceAll(0, GString("%1"), GStringTable::GetString(405092));
    EXPECT_EQ(summary.GetCategory(), 0);
    EXPECT_EQ(summary.GetMessageId(), GOVCheckBinding::kIdentity);
    EXPECT_EQ(libtest::Text(summary.GetMessage()), libtest::Text(binding));
    // The record counts as one instance but brings no objects, which agrees with the two object
    // calls below being refused with 3411.
    EXPECT_EQ(summary.GetInstanceCount(), 1);
    EXPECT_EQ(summary.GetObjectCount(), 0);
    // The two compression records hold identical fields and must still come back as two warnings,
    // not merged into one.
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
    // The first three rows ask for the index just past the end: there is one error, two warnings
    // and one fix, so 1, 2 and 1 are refused. The other rows ask for things this format has none
    // of, where even index 0 is refused. Each category has its own code.
    const std::vector<Refusal> refusals = {
        {[&] { query.GetError(1, summary); }, 3404},     {[&] { query.GetWarning(2, summary); }, 3405},
        {[&] { query.GetFix(1, summary); }, 3406},       {[&] { query.GetSignOff(0, summary); }, 3412},
        {[&] { query.GetFailure(0, summary); }, 3407},   {[&] { query.GetAnticipatedFailure(0, summary); }, 3413},
        {[&] { query.GetObjectInfo(0, info); }, 3411},   {[&] { query.GetAllObjectInfos(infos); }, 3411},
    };
    for (size_t i = 0; i < refusals.size(); ++i) EXPECT_EQ(CodeOf(refusals[i].call), refusals[i].code) << i;
    // Asking for a count is not refused: it gives 0 although GetSignOff(0) above fails with 3412.
    EXPECT_EQ(query.GetSignOffCount(), 0);
    EXPECT_EQ(query.GetAnticipatedFailureCount(), 0);
    // Still usable.
    query.GetError(0, summary);
    EXPECT_EQ(summary.GetMessageId(), GOVCheckBinding::kIdentity);
}

// A constructor that throws runs no destructor, so a failed query must not leave an interpreter
// installed. A null document gets the same code as one without the database.
TEST_F(GPrReportV1QueryTest, ADocumentWithoutTheDatabaseGivesNoQuery) {
    GODocument* document = MakeDocument({""});
    EXPECT_EQ(CodeOf([&] { GPrReportV1Query query(document); }), 2201);
    EXPECT_EQ(GODBInterpreter::Current(), nullptr);
    EXPECT_EQ(CodeOf([&] { GPrReportV1Query query(nullptr); }), 2201);
    {
        // No get is made in this block, so the interpreter is still current at its end and
        // clearing it falls to the destructor.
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
    // The store is declared before the query that is given its address, so it is destroyed after
    // it. The null document does no harm here, since a summary is read from the store alone.
    GrRDBHolder store;
    AddItem(*store.GetMain(true), GrReportCategory::kFix, 2, 4310165);
    GAutoPtr<GPrReportQuery> second = library.CreateReportQueryV2(&store, nullptr);
    ASSERT_TRUE(second.Owns());
    second->GetFix(0, summary);
    EXPECT_EQ(summary.GetMessageId(), 4310165);
}

namespace {

// The un-embedding fix run from a stored action list over corpus files, and
// the report of the run: the fixes the library's query gives for the run's
// own records, and those of the first-format report made of the same
// records, one record per recorded text.
class GPrUnEmbedReportTest : public rqtest::ReportQueryTest {
protected:
    static GPathName PathOf(const std::string& path) { return GPathName(GString(path, GUTF8Encoding::Instance())); }
    // Select everything, then un-embed (failing where that is unsafe).
    std::string WriteList() {
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GOVUnEmbedFont unembed(false);
        all.SetLevel(3);
        unembed.SetLevel(3);
        return gmitest::WriteActionList(fScratch.File("unembed.kxl"), "Unembed", {&all, &unembed});
    }
    // One first-format record per text recorded under an un-embedding
    // message, page by page: the failure level 14 for the failed message,
    // the count 1 and the font name under its key.
    static GAArray FirstFormatRecords(GrReportDatabase& database, GODocument& checked, const GADoc& doc,
                                      std::set<std::string>& unembedded) {
        // These four messages count as a successful un-embedding, 4301177 as a failed one. Objects
        // under other messages, or without a FontName, give no record.
        static const std::set<int32_t> kUnembedded = {4301060, 4301171, 4301172, 4301173};
        GAArray out(doc, kGADirect);
        grtest::ForEachPageObject(database, checked.GetGADoc(), checked.GetPageCount(),
                                  [&](int32_t message, const GrRecordObject& object) {
                                      const GrValue* name = object.GetValue(GName("FontName"));
                                      if (!name || (!kUnembedded.count(message) && message != 4301177)) return;
                                      GADict record(doc, kGADirect);
                                      record.Put(XAReportDatabase::EncodeKey(7),
                                                 GANumber(doc, message == 4301177 ? 14 : 13, kGADirect));
                                      record.Put(XAReportDatabase::EncodeKey(8), GANumber(doc, 1, kGADirect));
                                      record.Put(GName("FontName"), name->Write(doc));
                                      out.Append(record);
                                      // Failed texts go into the records but not into this set. A
                                      // file whose fonts all keep their programs thus has many
                                      // records and an empty set, like the last one in the table
                                      // below. The reference cast throws if the name is not a
                                      // string value.
                                      if (kUnembedded.count(message))
                                          unembedded.insert(libtest::Text(
                                              dynamic_cast<const GrValueString&>(*name).GetText()));
                                  });
        return out;
    }
    ovtest::ScratchDir fScratch;
};

}  // namespace

TEST_F(GPrUnEmbedReportTest, TheReportNamesEachUnembeddedFontOnce) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    GmActionListFile list(PathOf(WriteList()), false);
    ASSERT_TRUE(list.IsValid());
    // Three and two fonts of many texts each; two font resources of one
    // name; fonts that all keep their programs (failed records only).
    const struct {
        const char* name;
        // Counts the records, failed ones included, while lines holds the distinct names
        // un-embedded: issue925 has 25 records for three fonts.
        int32_t texts;
        std::set<std::string> lines;
    } files[] = {
        {"issue925", 25, {"TimesNewRomanPSMT", "Book-Antiqua", "Book-Antiqua,Italic"}},
        {"issue14117", 89, {"Arial", "Calibri"}},
        {"issue9713", 3, {"Helvetica"}},
        {"file_pdfjs_test", 293, {}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        GTable<GOVisitorBase*> built;
        // The visitors are built anew from the stored list for each file, and 0 means that the
        // list was read without error.
        ASSERT_EQ(ReadStoredActions(*list.GetActionList(), built), 0);
        GOVTable chain;
        for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
        GODocument checked(GPathName((corpus + "/" + file.name + ".pdf").c_str()));
        GrRDBHolder store;
        store.SetDocument(checked.GetGADoc());
        GrReportDatabase* database = store.GetMain(true);
        {
            // While this scope lives, the visitors' messages go to the run's database. It ends
            // before the records are read back.
            GrReportDatabaseScope current(database);
            GOVDefaultActor().Run(&checked, chain, GOVScope(GOVScope::kEveryPage));
        }

        // The report of the first format, made of the run's records.
        GODocument* report = MakeDocument({""});
        const GADoc doc = report->GetGADoc();
        std::set<std::string> unembedded;
        const GAArray records = FirstFormatRecords(*database, checked, doc, unembedded);
        EXPECT_EQ(records.GetCount(), file.texts);
        EXPECT_EQ(unembedded, file.lines);
        GADict root(doc, kGAIndirect);
        root.Put(XAReportDatabase::EncodeKey(1035), records);
        GADict privateDict(doc, kGAIndirect);
        privateDict.Put(GName("ReportDatabase"), root);
        GADict catalog;
        doc.GetCatalog(catalog);
        catalog.Put(GName("ZQRN:Palvenne"), privateDict);
        std::set<std::string> lines;
        std::vector<std::string> shown;
        {
            GPrReportV1Query query(report);
            // The loop has no count to go by and stops at the first refused index, CodeOf giving 0
            // for a call that did not throw. A list that ends too early is caught by the
            // comparison with the expected lines.
            for (int32_t i = 0;; ++i) {
                GPrErrorWarningFixInfoSummary fix;
                if (CodeOf([&] { query.GetFix(i, fix); }) != 0) break;
                EXPECT_EQ(fix.GetMessageId(), 1035);
                shown.push_back(libtest::Text(fix.GetMessage()));
                lines.insert(shown.back());
            }
        }
        std::set<std::string> expected;
        for (const std::string& font : file.lines) expected.insert("Unembedded font " + font);
        EXPECT_EQ(lines, expected);
        // The set above would hide repeats, so the sizes are compared too: the 25 records of
        // issue925 must shrink to three fixes.
        EXPECT_EQ(shown.size(), expected.size()) << testing::PrintToString(shown);
        std::cout << file.name << " first-format report fixes: " << testing::PrintToString(shown) << "\n";

        // The run's own report: one fix item per message, naming its fonts.
        database->Commit();
        // Items here are per message and may name several fonts, so their number need not match
        // the font lines. The test compares just whether there are any.
        GPrReportV2Query query(&store, &checked);
        std::vector<std::string> items;
        for (int32_t i = 0; i < query.GetGenerator().GetItemCount(2); ++i) {
            GPrErrorWarningFixInfoSummary fix;
            query.GetFix(i, fix);
            items.push_back(libtest::Text(fix.GetMessage()));
        }
        EXPECT_EQ(items.empty(), file.lines.empty());
        std::cout << file.name << " run report fixes: " << testing::PrintToString(items) << "\n";
    }
}
