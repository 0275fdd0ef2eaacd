// The page facts of the report: the page count and the pages of the run's
// range, the boxes and rotation of every page, the stored range, the
// report section, and agreement with qpdf and pdfinfo over the corpus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentTestSupport.h"
#include "GOVActor.h"
#include "GOVInformPages.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVRegistry.h"
#include "GPathName.h"
#include "GRangeSet.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecordConfigStore.h"
#include "GrRecordContext.h"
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
    // A box is recorded as a rectangle wrapped in a value with a unit, so the wrapper is tried
    // first and then opened. A value of an unforeseen kind becomes "?", which no expected text
    // contains, and so shows up as a mismatch.
    if (const auto* unit = dynamic_cast<const GrValueWithUnit*>(value)) {
        const auto* rect = dynamic_cast<const GrValueRect*>(unit->GetInner());
        if (!rect) return "?";
        const GRectBase<double>& r = rect->GetRect();
        return "[" + GOVIPNumber(r.left) + " " + GOVIPNumber(r.bottom) + " " + GOVIPNumber(r.right) + " " +
               GOVIPNumber(r.top) + "]";
    }
    if (const auto* number = dynamic_cast<const GrValueNumber*>(value)) return GOVIPNumber(number->GetValue());
    // The quotes let an empty text, two quote signs, be told from a value that was not recorded at
    // all.
    if (const auto* text = dynamic_cast<const GrValueString*>(value)) return "\"" + UTF8(text->GetText()) + "\"";
    return "?";
}

// Every recorded value of the configuration, per record in the order the
// database keeps them: "name=value", and the number of hits.
std::vector<std::vector<std::string>> GOVIPRecords(GrRecordConfiguration* configuration) {
    std::vector<std::vector<std::string>> out;
    // Reads the database that is current at the time of the call, so a test with a database of its
    // own must call this while that database's scope is still open.
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    for (GrRecord* record : grtest::RecordsOf(*database, configuration)) {
        const GDict<GName, GrRecord::ValueTable*>& variables = record->GetVariables();
        // The map sorts the values by name, so the expected rows have to list them alphabetically,
        // "ArtBox" before "BleedBox" and "Instances" before "MediaBox".
        std::map<std::string, std::string> row;
        for (int32_t v = variables.FirstEntry(); v >= 0; v = variables.NextEntry(v)) {
            const std::string name = GBufferToStdString(variables.KeyAt(v).GetText());
            const GrRecord::ValueTable* values = variables.ValueAt(v);
            int32_t hits = 0;
            for (int32_t i = values->FirstEntry(); i >= 0; i = values->NextEntry(i)) {
                // If a name holds several values, the last one stays in the row while the hits of
                // all of them are added up. The sum is used for "Instances" only, where two
                // objects with one hit each give "Instances=2".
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
    // Pages, lines and messages are ignored; the report section is judged by its two kinds of
    // facts.
    void SetPage(int32_t) override {}
    void WriteLine(int32_t, const GString&, int32_t, int32_t) override {}
    void WriteMessage(int32_t, const GString&, int32_t) override {}
    void AddPageRanges(const GString& label, const GRangeSet& ranges) override {
        GString text;
        // Intervals are joined by a comma and their ends by a hyphen, giving texts such as
        // "1-3,7".
        ranges.Format(text, 0, GString(","), GString("-"));
        facts.push_back(UTF8(label) + ": " + UTF8(text));
    }
    void AddNumberFact(const GString& label, int32_t value) override {
        facts.push_back(UTF8(label) + ": " + std::to_string(value));
    }
    // Kept in the order of the calls, so a test can also tell which fact was written first.
    std::vector<std::string> facts;
};

class GOVInformPagesTest : public govdoctest::DocumentTest {
protected:
    void AddPages(int32_t count) {
        // The page count is read again on each turn, so every new page goes behind the ones
        // already there.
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
    // The list names the base type because the two pointers have different types; both steps then
    // go through the same checks by way of the base class.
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
    // Asserted because the next expectation reads the range through this pointer.
    ASSERT_NE(registered, nullptr);
    // This differs from loading a stored form without keys, which gives the range "0".
    EXPECT_TRUE(registered->GetPageRange() == GRangeSet("1"));
    std::unique_ptr<GOVisitorBase> boxPrototype(GOVRegistry::Create(4331));
    EXPECT_NE(dynamic_cast<GOVInformPageBoxes*>(boxPrototype.get()), nullptr);
}

// The count, and the range cut to the pages there are, shown from 1.
TEST_F(GOVInformPagesTest, TheRangeIsCutToThePagesThereAreAndShownFromOne) {
    GRangeSet every;
    every.SetAll();
    // Ranges count from 0 and the shown text from 1: "2,5-6" over 10 pages becomes "3,6-7", and
    // "0-9" over 4 pages is cut to "1-4". "20-30" over 4 pages leaves nothing, as does "0" over
    // none; the record is still written, with an empty range text.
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
        // A new database for each case keeps the records of earlier cases out, so exactly one is
        // expected. The visitor and the reading below both rely on the scope that makes it
        // current.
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

// A page tree whose count overstates its pages: the pages really there.
TEST_F(GOVInformPagesTest, AnOverstatedPageCountIsNotReported) {
    AddPages(1);
    GADict catalog, root;
    Doc().GetCatalog(catalog);
    catalog.GetDict(root, GName("Pages"));
    // The tree now claims 9 pages and holds 1. The change goes into the page tree object of the
    // document itself, which is why the save below carries it to the file.
    root.Put(GName("Count"), GANumber(Doc(), 9, kGADirect));
    // Declared before the reopened document, so the directory goes away after the document that
    // was read from it.
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("overstated.pdf");
    // Saved as the objects stand: the document's own save writes the count
    // of the pages there are.
    Doc().Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
    GODocument reopened{GPathName(path.c_str())};
    // Guards the premise: if writing or reading corrected the count, the expectations below would
    // pass without testing anything.
    ASSERT_GT(reopened.GetPageCount(), 1) << "the file no longer overstates its count";
    // The range reaches beyond the one real page on purpose, so its cut has to follow the real
    // pages and not the claimed count.
    GOVInformPages visitor{GRangeSet("0-5")};
    RunVisitor(visitor, reopened);
    const std::vector<std::vector<std::string>> records = GOVIPRecords(visitor.GetConfiguration());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"Instances=1", "NumberOfPages=1", "PageRange=\"1\""}));
}

// Only the boxes the page has, as it gives them; the media box is always
// there; the rotation as stored and inherited.
TEST_F(GOVInformPagesTest, EveryPageRecordsTheBoxesItDefinesAndItsRotation) {
    // The first page stays as inserted and shows what is recorded when nothing but the media box
    // is defined; the second gets boxes and a rotation.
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
    // A box the page lacks is recorded as an empty text, not left out and not filled in from the
    // media box, so both records carry the same names. A page without a rotation entry records 0.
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
    // The page is handed to the step by hand, so nothing has selected it. Logging is on, which
    // leaves the missing selection as the reason for the empty result.
    GOVInformPageBoxes unselected;
    unselected.EnableLogging(true);
    unselected.PrepareConfiguration();
    unselected.BeginPage(unselectedPage.Get());
    EXPECT_TRUE(GOVIPRecords(unselected.GetConfiguration()).empty());
    // At level 1 nothing either.
    second->PushSelection(true);
    // The reverse case: the page is selected but logging was not switched on, and then not even a
    // configuration is made.
    GOVInformPageBoxes silent;
    silent.PrepareConfiguration();
    silent.BeginPage(second.Get());
    EXPECT_EQ(silent.GetConfiguration(), nullptr);
    // Undoes the push above, so the page of the shared document is left as it was found.
    second->Pop();
}

// A range of one interval claims version 1 and loads back from keys 1 and
// 2; a longer one claims 2 and loads from key 3; version 1 without keys is
// the first page.
TEST_F(GOVInformPagesTest, StoredRangesKeepTheirVersion) {
    // "4-7" and the single index "3" are one interval each and keep version 1; "2,5-6" is two
    // intervals, 2 and 5 to 6, and needs version 2.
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
        // Key 1 is present in all three cases, the one of two intervals included, so its presence
        // does not tell the versions apart.
        EXPECT_TRUE(stored.GetLong(1, first));
        // A newly created step holds the range "1", which is none of the cases, so a match below
        // can only come from the load.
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
    // Starts from a range other than the expected one, so that the fall back to the first page can
    // be seen.
    GOVInformPages visitor{GRangeSet("5-9")};
    visitor.LoadParameters(old);
    EXPECT_TRUE(visitor.GetPageRange() == GRangeSet("0"));
    // A newer stored form is not read.
    GOValueDict newer;
    newer.SetDict(GADict(Doc(), kGADirect));
    GTable<int32_t> versions;
    versions.Append(3);
    newer.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    // The range 8 lies under the key that version 2 is read from, so reading the entry in spite of
    // its version would show up as 8.
    newer.PutRange(3, GRangeSet("8"));
    visitor.LoadParameters(newer);
    EXPECT_TRUE(visitor.GetPageRange() == GRangeSet("0"));
}

TEST_F(GOVInformPagesTest, TheParameterIsARangeValue) {
    GOVInformPages visitor{GRangeSet("1-2")};
    GValue* value = visitor.FindParameter(GBuffer("PageRange"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetType(), 6u);
    // Setting the parameter and applying it are two steps; the range is expected to have changed
    // after the second.
    visitor.SetParameter(GBuffer("PageRange"), GValue(GRangeSet("7")));
    visitor.ApplyParameters();
    EXPECT_TRUE(visitor.GetPageRange() == GRangeSet("7"));
    // A value of another type is left alone.
    visitor.SetParameter(GBuffer("PageRange"), GValue(int32_t(3)));
    visitor.ApplyParameters();
    EXPECT_TRUE(visitor.GetPageRange() == GRangeSet("7"));
    // The clone has to take the range now in force, 7, and not the "1-2" given at construction.
    std::unique_ptr<GOVisitorBase> clone(visitor.Clone());
    EXPECT_TRUE(static_cast<GOVInformPages*>(clone.get())->GetPageRange() == GRangeSet("7"));
}

// Two facts per record: the count, and the pages from the range value or
// else from the first and last page.
TEST_F(GOVInformPagesTest, TheReportSectionWritesTheCountAndThePages) {
    GOVIPInterpreter interpreter;
    // Replaces the current interpreter for the time of the calls. The previous one must be put
    // back before this local object goes away, or the current pointer would dangle.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    GAArray ranges(Doc(), kGADirect);
    ranges.Append(GAName(Doc(), GBuffer("0"), kGADirect));
    // After the leading name the numbers go in pairs of first page and page count: 1 and 3 give
    // pages 1 to 3, 7 and 1 give page 7, hence "1-3,7" below.
    for (double n : {1, 3, 7, 1}) ranges.Append(GANumber(Doc(), n, kGADirect));
    GADict withRange(Doc(), kGADirect);
    withRange.Put(GName(XAReportRecordCursor::EncodeKey(GOVInformPages::kFieldPages)), ranges);
    withRange.Put(GName(XAReportRecordCursor::EncodeKey(GOVInformPages::kFieldCount)), GANumber(Doc(), 9, kGADirect));
    // This record has no range value, so the pages have to come from its first and last page, 2
    // and 4.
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

namespace {

// What the oracle script says of one file.
struct GOVIPOracleFile {
    int32_t qpdfPages = -1;  // -1: qpdf could not read it
    // Per page: the rotation, then the five boxes as "l b r t" or "-".
    std::vector<std::vector<std::string>> pages;
    int32_t infoPages = -1;  // -1: pdfinfo could not read it
    // One entry per page in page order, so the index of a page here is the same as in the list of
    // pages above.
    std::vector<int32_t> infoRotations;
};

// A line "FILE path" opens an entry and the lines after it belong to that entry until the next
// one. A file with nothing behind it keeps -1 for both counts.
std::map<std::string, GOVIPOracleFile> GOVIPReadOracle(const std::string& output) {
    std::map<std::string, GOVIPOracleFile> files;
    GOVIPOracleFile* file = nullptr;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 5, "FILE ") == 0) {
            // The pointer stays valid while further files are added, since inserting into a map
            // does not move its elements.
            file = &files[line.substr(5)];
        } else if (!file) {
            // Lines before the first "FILE " line have no entry to go to and are skipped.
            continue;
        } else if (line.compare(0, 5, "QPDF ") == 0) {
            file->qpdfPages = line.substr(5) == "-" ? -1 : std::atoi(line.c_str() + 5);
        } else if (line.compare(0, 5, "PAGE\t") == 0) {
            // The fields are split at tabs because a box value contains blanks itself. A line with
            // index 0, rotation 90, "ArtBox=-" and "BleedBox=5 5 607 787" is stored as "90", "-",
            // "5 5 607 787".
            std::vector<std::string> fields;
            std::istringstream parts(line);
            std::string part;
            while (std::getline(parts, part, '\t')) fields.push_back(part);
            // PAGE, index, rotation, then key=value per box.
            std::vector<std::string> page{fields.size() > 2 ? fields[2] : "0"};
            // Drops the name and keeps what follows the equals sign, so the boxes are known by
            // position alone. A field without the sign is kept whole, because npos + 1 wraps round
            // to 0.
            for (size_t i = 3; i < fields.size(); ++i) page.push_back(fields[i].substr(fields[i].find('=') + 1));
            file->pages.push_back(page);
        } else if (line.compare(0, 5, "INFO ") == 0) {
            std::istringstream parts(line.substr(5));
            std::string count, rotations;
            // "INFO 3 0,90,0" gives the count 3 and the rotations 0, 90 and 0; if the second word
            // is missing, the list of rotations stays empty.
            parts >> count >> rotations;
            file->infoPages = count == "-" ? -1 : std::atoi(count.c_str());
            std::istringstream list(rotations);
            std::string rotation;
            while (std::getline(list, rotation, ',')) file->infoRotations.push_back(std::atoi(rotation.c_str()));
        }
    }
    return files;
}

// Whether a recorded box ("[l b r t]" or the empty text) is what the oracle
// gives ("l b r t" in six digits, or "-"); an element the oracle could not
// give as a number is not compared.
bool GOVIPSameBox(const std::string& recorded, const std::string& oracle) {
    // A box the page does not define must have been recorded as the empty text, so a box filled in
    // from elsewhere counts as a difference.
    if (oracle == "-") return recorded == "\"\"";
    if (recorded.size() < 2 || recorded.front() != '[') return false;
    std::istringstream mine(recorded.substr(1, recorded.size() - 2)), theirs(oracle);
    for (int32_t i = 0; i < 4; ++i) {
        double a = 0, b = 0;
        std::string text;
        // The oracle's element is read as text first, because extracting "nan" straight into a
        // double would fail; strtod turns it into a NaN, which is then passed over.
        if (!(mine >> a) || !(theirs >> text)) return false;
        b = std::strtod(text.c_str(), nullptr);
        if (std::isnan(b)) continue;
        // Both sides were rounded to six significant digits, each with a relative error of up to
        // 5e-6, which the factor 1e-5 covers. At 612 the allowance is about 0.0071.
        if (std::fabs(a - b) > 1e-3 + 1e-5 * std::fabs(b)) return false;
    }
    return true;
}

// The configuration of the current database whose message is `message`.
GrRecordConfiguration* GOVIPConfiguration(GrReportDatabase& database, int32_t message) {
    const GTable<GrRecordConfiguration*>& all = database.GetConfigurationStore().GetConfigurations();
    for (int32_t i = 0; i < all.Count(); ++i)
        if (all[i]->GetContext() && all[i]->GetContext()->GetStringID() == message) return all[i];
    return nullptr;
}

}  // namespace

// Over the corpus, in one pass and one oracle run: the page count, the boxes
// each page dictionary holds and the rotation, as a run records them, agree
// with qpdf --json and pdfinfo -box.
TEST_F(GOVInformPagesTest, CorpusFactsAgreeWithQpdfAndPdfinfo) {
    const std::vector<std::string> paths = ovtest::CorpusPdfFiles();
    if (paths.empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("python3"))
        GTEST_SKIP() << "needs the corpus, qpdf, pdfinfo and python3";
    std::vector<std::string> args{"python3",
                                  ovtest::SourceFile("engine/VisitorLayer/Tests/Page/GOVInformPagesOracle.py")};
    // All paths go into a single call of the script, whose output is then split by file.
    args.insert(args.end(), paths.begin(), paths.end());
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0);
    const std::map<std::string, GOVIPOracleFile> oracle = GOVIPReadOracle(output);
    GRangeSet every;
    every.SetAll();
    int32_t compared = 0;
    // Differences are gathered instead of failing at once, so one run over the corpus shows them
    // for all files.
    std::vector<std::string> differences;
    for (const std::string& path : paths) {
        auto found = oracle.find(path);
        // A file that qpdf could not read gives nothing to compare with and is left out.
        if (found == oracle.end() || found->second.qpdfPages < 0) continue;
        const GOVIPOracleFile& expected = found->second;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(path.c_str())));
        } catch (const GException&) {
            // A file that cannot be opened is passed over without being counted, unlike a run that
            // fails after opening, which is a difference. The check on the number compared limits
            // how many files may drop out this way.
            continue;
        }
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GOVTable chain;
        // Comes first in the chain because the box step records nothing for a page that is not
        // selected.
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        GOVisitorBase* pages = new GOVInformPages(every);
        chain.Append(pages);
        // Logging has to be on before the run, since without it there would be no records to
        // compare.
        pages->EnableLogging(true);
        GOVisitorBase* boxes = new GOVInformPageBoxes();
        chain.Append(boxes);
        boxes->EnableLogging(true);
        try {
            GOVDefaultActor actor;
            actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
        } catch (const GException&) {
            differences.push_back(path + ": the run failed");
            continue;
        }
        ++compared;
        const std::string name = path.substr(path.rfind('/') + 1);
        const std::vector<std::vector<std::string>> counts = GOVIPRecords(GOVIPConfiguration(database, 4309912));
        const std::string count = "NumberOfPages=" + std::to_string(expected.qpdfPages);
        // Exactly one record with the count qpdf gives is expected. The values are sorted by name,
        // so entry 1, behind "Instances", is the page count shown in the message.
        if (counts.size() != 1 || std::find(counts[0].begin(), counts[0].end(), count) == counts[0].end())
            differences.push_back(name + ": " + (counts.empty() ? std::string("no record") : counts[0][1]) + ", not " +
                                  count);
        // Here the two outside tools are compared with each other; a file that pdfinfo could not
        // read is exempt.
        if (expected.infoPages >= 0 && expected.infoPages != expected.qpdfPages)
            differences.push_back(name + ": pdfinfo counts " + std::to_string(expected.infoPages));
        GrRecordConfiguration* boxConfiguration = GOVIPConfiguration(database, 4309915);
        GrRDBSliceDoc* slice = database.GetDocSliceCount() > 0 ? database.GetDocSlice(0) : nullptr;
        // Stops at the smaller of qpdf's page count and the page lines that were read, so no page
        // is looked up without facts to hold against it.
        for (int32_t p = 0; p < expected.qpdfPages && p < static_cast<int32_t>(expected.pages.size()); ++p) {
            const std::string where = name + " page " + std::to_string(p + 1) + ": ";
            // Stays empty if the database has no document slice or the slice has no such page;
            // both then appear as "0 box records".
            GTable<GrRecord*> records;
            if (GrRDBSlicePage* page = slice ? slice->GetPageSlice(p) : nullptr)
                page->FindRecords(boxConfiguration, records);
            if (records.Count() != 1) {
                differences.push_back(where + std::to_string(records.Count()) + " box records");
                continue;
            }
            // A name that was not recorded reads as an empty string below. That equals neither a
            // rotation nor the quoted empty text, so it is reported even where the oracle gives
            // "-".
            std::map<std::string, std::string> values;
            const GDict<GName, GrRecord::ValueTable*>& variables = records[0]->GetVariables();
            for (int32_t v = variables.FirstEntry(); v >= 0; v = variables.NextEntry(v)) {
                const GrRecord::ValueTable* table = variables.ValueAt(v);
                const int32_t first = table->FirstEntry();
                if (first >= 0) values[GBufferToStdString(variables.KeyAt(v).GetText())] = GOVIPValue(table->KeyAt(first));
            }
            const std::vector<std::string>& facts = expected.pages[static_cast<size_t>(p)];
            if (values["Rotate"] != facts[0]) differences.push_back(where + "Rotate " + values["Rotate"] + ", not " + facts[0]);
            const int32_t rotate = std::atoi(facts[0].c_str());
            // Brings the rotation into 0 to 359 before comparing it with pdfinfo: -90 becomes 270
            // and 450 becomes 90. Values that are not multiples of 90 are held against qpdf only.
            if (rotate % 90 == 0 && p < static_cast<int32_t>(expected.infoRotations.size()) &&
                ((rotate % 360) + 360) % 360 != expected.infoRotations[static_cast<size_t>(p)])
                differences.push_back(where + "pdfinfo rotates " + std::to_string(expected.infoRotations[static_cast<size_t>(p)]));
            // The order must be that of the box fields in the oracle's page lines: facts[0] is the
            // rotation and box k stands at facts[k + 1].
            static const char* const kKeys[] = {"ArtBox", "BleedBox", "CropBox", "MediaBox", "TrimBox"};
            for (size_t k = 0; k < 5 && k + 1 < facts.size(); ++k)
                if (!GOVIPSameBox(values[kKeys[k]], facts[k + 1]))
                    differences.push_back(where + kKeys[k] + " " + values[kKeys[k]] + ", not " + facts[k + 1]);
        }
    }
    // More than half of the files must have been compared, so 101 files need at least 51;
    // otherwise an empty list of differences would prove little.
    EXPECT_GT(compared, static_cast<int32_t>(paths.size()) / 2);
    std::string shown;
    // At most 30 differences are printed, while the message still gives their full number.
    for (size_t i = 0; i < differences.size() && i < 30; ++i) shown += differences[i] + "\n";
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences:\n" << shown;
}
