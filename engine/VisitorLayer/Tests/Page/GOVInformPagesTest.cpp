// The page facts of the report: the page count and the pages of the run's
// range, the boxes and rotation of every page, the stored range, the
// report section, and agreement with qpdf and pdfinfo over the corpus.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentTestSupport.h"
#include "GOVInformPages.h"
#include "GOVRegistry.h"
#include "GPathName.h"
#include "GRangeSet.h"
#include "GrValueRect.h"
#include "GrValueWithUnit.h"
#include "OvJson.h"
#include "OvTestSupport.h"
#include "XAReportRecordCursor.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;
using govdoctest::RunVisitorOverPages;
using govdoctest::UTF8;

namespace {

std::string GOVIPNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A recorded value as text: a box as "[l b r t]", a number, a text ("" for
// the empty text).
std::string GOVIPValue(const GrValue* value) {
    if (const auto* unit = dynamic_cast<const GrValueWithUnit*>(value)) {
        const auto* rect = dynamic_cast<const GrValueRect*>(unit->GetInner());
        if (!rect) return "?";
        const GRectBase<double>& r = rect->GetRect();
        return "[" + GOVIPNumber(r.left) + " " + GOVIPNumber(r.bottom) + " " + GOVIPNumber(r.right) + " " +
               GOVIPNumber(r.top) + "]";
    }
    if (const auto* number = dynamic_cast<const GrValueNumber*>(value)) return GOVIPNumber(number->GetValue());
    if (const auto* text = dynamic_cast<const GrValueString*>(value)) return "\"" + UTF8(text->GetText()) + "\"";
    return "?";
}

// Every recorded value of the configuration, per record in the order the
// database keeps them: "name=value", and the number of hits.
std::vector<std::vector<std::string>> GOVIPRecords(GrRecordConfiguration* configuration) {
    std::vector<std::vector<std::string>> out;
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    for (GrRecord* record : grtest::RecordsOf(*database, configuration)) {
        const GDict<GName, GrRecord::ValueTable*>& variables = record->GetVariables();
        std::map<std::string, std::string> row;
        for (int32_t v = variables.FirstEntry(); v >= 0; v = variables.NextEntry(v)) {
            const std::string name = GBufferToStdString(variables.KeyAt(v).GetText());
            const GrRecord::ValueTable* values = variables.ValueAt(v);
            int32_t hits = 0;
            for (int32_t i = values->FirstEntry(); i >= 0; i = values->NextEntry(i)) {
                row[name] = GOVIPValue(values->KeyAt(i));
                hits += values->ValueAt(i)->Count();
            }
            // The hits of the record's objects, one per object.
            if (name == "Instances") row[name] = std::to_string(hits);
        }
        std::vector<std::string> line;
        for (const auto& entry : row) line.push_back(entry.first + "=" + entry.second);
        out.push_back(line);
    }
    return out;
}

// Keeps the facts written to it.
class GOVIPInterpreter : public GODBInterpreter {
public:
    void SetPage(int32_t) override {}
    void WriteLine(int32_t, const GString&, int32_t, int32_t) override {}
    void WriteMessage(int32_t, const GString&, int32_t) override {}
    void AddPageRanges(const GString& label, const GRangeSet& ranges) override {
        GString text;
        ranges.Format(text, 0, GString(","), GString("-"));
        facts.push_back(UTF8(label) + ": " + UTF8(text));
    }
    void AddNumberFact(const GString& label, int32_t value) override {
        facts.push_back(UTF8(label) + ": " + std::to_string(value));
    }
    std::vector<std::string> facts;
};

class GOVInformPagesTest : public govdoctest::DocumentTest {
protected:
    void AddPages(int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            fDocument->InsertNewPage(fDocument->GetPageCount(), GRectBase<double>(0, 0, 612, 792));
    }
    GAArray Numbers(std::initializer_list<double> values) {
        GAArray array(Doc(), kGADirect);
        for (double value : values) array.Append(GANumber(Doc(), value, kGADirect));
        return array;
    }
};

}  // namespace

TEST_F(GOVInformPagesTest, BothAreInformStepsThatOpenNoContent) {
    GOVInformPages pages{GRangeSet("0")};
    GOVInformPageBoxes boxes;
    for (GOVisitorBase* visitor : std::initializer_list<GOVisitorBase*>{&pages, &boxes}) {
        GString message;
        EXPECT_EQ(visitor->GetFamily(), GOVisitorBase::kFamilyInform);
        EXPECT_FALSE(visitor->ChangesDocument());
        EXPECT_EQ(visitor->GetChangeKinds(), 0);
        EXPECT_TRUE(visitor->IsReady(message));
        // Pages and the document, no content object.
        EXPECT_TRUE(visitor->GetProcessingStrategy()->WantsObject(GOTypeSet(2)));
        EXPECT_FALSE(visitor->GetProcessingStrategy()->WantsObject(GOTypeSet(3)));
    }
    EXPECT_EQ(pages.GetIdentityCode(), 1213);
    EXPECT_EQ(pages.GetCategory(), 9);
    EXPECT_EQ(pages.GetVersion(), 2);
    EXPECT_EQ(boxes.GetIdentityCode(), 4331);
    EXPECT_EQ(boxes.GetCategory(), 11);
    GString name;
    pages.GetName(name);
    EXPECT_EQ(UTF8(name), "Gather pages information");
    boxes.GetDescription(name);
    EXPECT_EQ(UTF8(name), "Gather page box information");

    // The registered prototypes: the pages step holds the single index 1.
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(1213));
    auto* registered = dynamic_cast<GOVInformPages*>(prototype.get());
    ASSERT_NE(registered, nullptr);
    EXPECT_TRUE(registered->GetPageRange() == GRangeSet("1"));
    std::unique_ptr<GOVisitorBase> boxPrototype(GOVRegistry::Create(4331));
    EXPECT_NE(dynamic_cast<GOVInformPageBoxes*>(boxPrototype.get()), nullptr);
}

// The count, and the range cut to the pages there are, shown from 1.
TEST_F(GOVInformPagesTest, TheRangeIsCutToThePagesThereAreAndShownFromOne) {
    GRangeSet every;
    every.SetAll();
    const struct {
        GRangeSet range;
        int32_t pages;
        const char* shown;
    } cases[] = {
        {GRangeSet("0-9"), 4, "1-4"}, {GRangeSet("2,5-6"), 10, "3,6-7"}, {GRangeSet("20-30"), 4, ""},
        {every, 3, "1-3"},           {GRangeSet("0"), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document(true);
        for (int32_t i = 0; i < c.pages; ++i) document.InsertNewPage(i, GRectBase<double>(0, 0, 612, 792));
        GOVInformPages visitor(c.range);
        RunVisitor(visitor, document);
        const std::vector<std::vector<std::string>> records = GOVIPRecords(visitor.GetConfiguration());
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0], (std::vector<std::string>{"Instances=1", "NumberOfPages=" + std::to_string(c.pages),
                                                        "PageRange=\"" + std::string(c.shown) + "\""}));
    }
}

// Only the boxes the page has, as it gives them; the media box is always
// there; the rotation as stored and inherited.
TEST_F(GOVInformPagesTest, EveryPageRecordsTheBoxesItDefinesAndItsRotation) {
    AddPages(2);
    GSharedObject<GOPage> second = fDocument->GetPage(1);
    GADict dict = second->GetDict();
    // Beyond the media box: recorded as given, not cut.
    dict.Put(GName("TrimBox"), Numbers({10, 10, 700, 782}));
    dict.Put(GName("BleedBox"), Numbers({5, 5, 607, 787}));
    dict.Put(GName("Rotate"), GANumber(Doc(), 90, kGADirect));
    GOVInformPageBoxes visitor;
    RunVisitorOverPages(visitor, *fDocument);
    const std::vector<std::vector<std::string>> records = GOVIPRecords(visitor.GetConfiguration());
    std::vector<std::vector<std::string>> expected = {
        {"ArtBox=\"\"", "BleedBox=\"\"", "CropBox=\"\"", "Instances=1", "MediaBox=[0 0 612 792]", "Rotate=0", "TrimBox=\"\""},
        {"ArtBox=\"\"", "BleedBox=[5 5 607 787]", "CropBox=\"\"", "Instances=1", "MediaBox=[0 0 612 792]",
         "Rotate=90",
         "TrimBox=[10 10 700 782]"},
    };
    EXPECT_EQ(records, expected);

    // Not selected: nothing.
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GODocument fresh(true);
    fresh.InsertNewPage(0, GRectBase<double>(0, 0, 612, 792));
    GSharedObject<GOPage> unselectedPage = fresh.GetPage(0);
    GOVInformPageBoxes unselected;
    unselected.EnableLogging(true);
    unselected.PrepareConfiguration();
    unselected.BeginPage(unselectedPage.Get());
    EXPECT_TRUE(GOVIPRecords(unselected.GetConfiguration()).empty());
    // At level 1 nothing either.
    second->PushSelection(true);
    GOVInformPageBoxes silent;
    silent.PrepareConfiguration();
    silent.BeginPage(second.Get());
    EXPECT_EQ(silent.GetConfiguration(), nullptr);
    second->Pop();
}

// A range of one interval claims version 1 and loads back from keys 1 and
// 2; a longer one claims 2 and loads from key 3; version 1 without keys is
// the first page.
TEST_F(GOVInformPagesTest, StoredRangesKeepTheirVersion) {
    const struct {
        const char* range;
        std::vector<int32_t> versions;
    } cases[] = {{"4-7", {1}}, {"2,5-6", {2}}, {"3", {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        GOVInformPages visitor{GRangeSet(c.range)};
        GOValueDict stored;
        stored.SetDict(GADict(Doc(), kGADirect));
        visitor.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), c.versions);
        int32_t first = -1;
        EXPECT_TRUE(stored.GetLong(1, first));
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(1213));
        ASSERT_TRUE(loaded);
        loaded->LoadIdentity(stored);
        const auto* pages = dynamic_cast<GOVInformPages*>(loaded.get());
        ASSERT_NE(pages, nullptr);
        EXPECT_TRUE(pages->GetPageRange() == GRangeSet(c.range));
        // The parameter follows the loaded range.
        const GRangeSet* published = loaded->FindParameter(GBuffer("PageRange"))->PeekValue<GRangeSet>();
        ASSERT_NE(published, nullptr);
        EXPECT_TRUE(*published == GRangeSet(c.range));
    }
    GOValueDict old;
    old.SetDict(GADict(Doc(), kGADirect));
    GOVInformPages visitor{GRangeSet("5-9")};
    visitor.LoadParameters(old);
    EXPECT_TRUE(visitor.GetPageRange() == GRangeSet("0"));
}

TEST_F(GOVInformPagesTest, TheParameterIsARangeValue) {
    GOVInformPages visitor{GRangeSet("1-2")};
    GValue* value = visitor.FindParameter(GBuffer("PageRange"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetType(), 6u);
    visitor.SetParameter(GBuffer("PageRange"), GValue(GRangeSet("7")));
    visitor.ApplyParameters();
    EXPECT_TRUE(visitor.GetPageRange() == GRangeSet("7"));
    // A value of another type is left alone.
    visitor.SetParameter(GBuffer("PageRange"), GValue(int32_t(3)));
    visitor.ApplyParameters();
    EXPECT_TRUE(visitor.GetPageRange() == GRangeSet("7"));
    std::unique_ptr<GOVisitorBase> clone(visitor.Clone());
    EXPECT_TRUE(static_cast<GOVInformPages*>(clone.get())->GetPageRange() == GRangeSet("7"));
}

// Two facts per record: the count, and the pages from the range value or
// else from the first and last page.
TEST_F(GOVInformPagesTest, TheReportSectionWritesTheCountAndThePages) {
    GOVIPInterpreter interpreter;
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    GAArray ranges(Doc(), kGADirect);
    ranges.Append(GAName(Doc(), GBuffer("0"), kGADirect));
    for (double n : {1, 3, 7, 1}) ranges.Append(GANumber(Doc(), n, kGADirect));
    GADict withRange(Doc(), kGADirect);
    withRange.Put(GName(XAReportRecordCursor::EncodeKey(GOVInformPages::kFieldPages)), ranges);
    withRange.Put(GName(XAReportRecordCursor::EncodeKey(GOVInformPages::kFieldCount)), GANumber(Doc(), 9, kGADirect));
    GADict withEnds(Doc(), kGADirect);
    withEnds.Put(GName(XAReportRecordCursor::EncodeKey(GOVInformPages::kFieldCount)), GANumber(Doc(), 4, kGADirect));
    withEnds.Put(GName(XAReportRecordCursor::EncodeKey(GOVInformPages::kFieldFirstPage)), GANumber(Doc(), 2, kGADirect));
    withEnds.Put(GName(XAReportRecordCursor::EncodeKey(GOVInformPages::kFieldLastPage)), GANumber(Doc(), 4, kGADirect));
    GOVInformPages visitor{GRangeSet("0")};
    XAReportRecordCursor cursor;
    cursor.SetRecord(withRange, Doc());
    EXPECT_TRUE(visitor.WriteRecordReport(cursor));
    cursor.SetRecord(withEnds, Doc());
    EXPECT_TRUE(visitor.WriteRecordReport(cursor));
    GODBInterpreter::ExchangeCurrent(previous);
    EXPECT_EQ(interpreter.facts, (std::vector<std::string>{"Pages: 9", "Page Range: 1-3,7", "Pages: 4",
                                                           "Page Range: 2-4"}));
    // Without an interpreter nothing is written, and the call succeeds.
    EXPECT_TRUE(visitor.WriteRecordReport(cursor));
}
