// The older report records: base-62 keys, opening (writable and read-only),
// record selection by version with its cache, copying and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GODBInterpreter.h"
#include "GOLexerTestSupport.h"
#include "GOVLayer.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GrHostInformation.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GflFlavorData.h"
#include "OvTestSupport.h"
#include "XARecordCursor.h"
#include "XAReportDatabase.h"

namespace {

constexpr int32_t kXARDTVersion2 = 5201;  // a visitor that reads records of version 2
constexpr int32_t kXARDTVersion1 = 5202;  // one that reads version 1

// A visitor that matters here only for the record version it reports, which is what
// GetCheckVersion asks of the visitor registered for a code.
class XARDTAction : public govtest::GOVTestAction {
public:
    XARDTAction(int32_t code, int32_t variant) : fVariant(variant) {
        SetIdentityNumber(code);
        PublishParameters();
    }
    // The copy takes fVariant along, so a clone reports the same record version as its prototype.
    GOVisitorBase* Clone() const override { return new XARDTAction(*this); }
    int32_t GetReportVariant() const override { return fVariant; }

private:
    int32_t fVariant;
};

void XARDTRegister() {
    GOVRegistry::RegisterPrototype(new XARDTAction(kXARDTVersion2, 2));
    GOVRegistry::RegisterPrototype(new XARDTAction(kXARDTVersion1, 1));
}
// Nothing to undo on this side, since no pointer to the prototypes is kept.
void XARDTUnregister() {}
GOVRegistrationBlock* XARDTBlock() { return new GOVRegistrationBlock(XARDTRegister, XARDTUnregister); }

// Built from pointer and length, so the buffer needs no closing zero byte.
std::string XARDTText(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

// Read in binary mode, so that comparing two results compares the files byte for byte. A file that
// cannot be opened gives an empty string.
std::string XARDTFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the table into a vector, which the test macros can compare with a list and print.
std::vector<int32_t> XARDTValues(const GTable<int32_t>& table) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(table[i]);
    return out;
}

// Notes the positions that cursors report, in the order they arrive; the other callbacks do
// nothing.
class XARDTInterpreter : public GODBInterpreter {
public:
    void SetPage(int32_t) override {}
    void WriteLine(int32_t, const GString&, int32_t, int32_t) override {}
    void WriteMessage(int32_t, const GString&, int32_t) override {}
    void RecordChanged(int32_t position) override { changes.push_back(position); }
    std::vector<int32_t> changes;
};

// Starts the visitor layer with the two test visitors and sets the product and user names that a
// new database writes into the document information. TearDown resets these global values before it
// stops the layer, so that they do not reach other tests.
class XAReportDatabaseTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        // Added before the layer starts and removed after it has stopped, so the block is in place
        // for the whole life of the layer.
        GOVAddRegistrationFunction(XARDTBlock);
        ASSERT_TRUE(GOVLayerStart());
        // The product name given here reappears in the title, creator and producer texts that the
        // tests expect.
        GflFlavorData::SetFlavorData(new GflFlavorData("Vudurudiz", "Vudurudiz", "Vudurudiz", "Vudurudiz", "9K", 7, 100, 0, 0, 42, 1, GString()));
        GrHostInformation::SetHostInfo(2000004, GString("Inspector"));
    }
    void TearDown() override {
        GflFlavorData::SetFlavorData(nullptr);
        GrHostInformation::SetHostInfo(2000004, GString());
        GOVLayerStop();
        GOVRemoveRegistrationFunction(XARDTBlock);
        LexerTest::TearDown();
    }

    // A record whose "T" array holds `versions` (none: no "T" at all).
    GADict Record(std::initializer_list<int32_t> versions, bool withT = true) {
        GADict record(fDoc, kGADirect);
        // An empty "T" array and a missing one are different cases: the first states no version
        // that can be read, the second counts as version 1.
        if (withT) {
            GAArray t(fDoc, kGADirect);
            for (int32_t v : versions) t.Append(GANumber(fDoc, v, kGADirect));
            record.Put(GName("T"), t);
        }
        return record;
    }
    // Puts the array into the database's root, in place of any earlier one for the code. The
    // returned handle names the same array, so a test that appends through it changes the
    // database.
    GAArray Records(const XAReportDatabase& database, int32_t code, std::initializer_list<GAObject> records) {
        GAArray array(fDoc, kGADirect);
        for (const GAObject& r : records) array.Append(r);
        database.GetRoot().Put(XAReportDatabase::EncodeKey(code), array);
        return array;
    }
};

}  // namespace

// Digits run from 0 to 9, A to Z, a to z, with the lowest place first: 621 is 1 + 10 * 62, hence
// "1A". A negative number is written as its unsigned 32-bit value, so -1 becomes 4294967295,
// "3CFfg4".
TEST(XAReportDatabaseKeyTest, KeysAreBase62AndRefuseWhatDoesNotFit) {
    const struct {
        int32_t number;
        const char* text;
    } rows[] = {{0, "0"}, {61, "z"}, {62, "01"}, {29, "T"}, {621, "1A"}, {2147483647, "1bcKL2"}, {-1, "3CFfg4"}};
    for (const auto& r : rows) {
        EXPECT_EQ(XARDTText(XAReportDatabase::EncodeKey(r.number).GetText()), r.text) << r.number;
        EXPECT_EQ(XAReportDatabase::DecodeKey(GName(r.text)), r.number) << r.text;
    }
    EXPECT_EQ(XAReportDatabase::DecodeKey(GName("")), 0);
    // A character outside the alphabet is not refused. The minus sign, 45, gets the offset of the
    // lower-case letters (97 - 61 = 36 for 'a') and gives -16.
    EXPECT_EQ(XAReportDatabase::DecodeKey(GName("-")), '-' - 61);
    // Too long or too large for 32 bits.
    for (const char* text : {"zzzzzz9", "0000000001", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "3CFfg5"})
        EXPECT_EQ(XAReportDatabase::DecodeKey(GName(text)), XAReportDatabase::kRefusedKey) << text;
    // Negative numbers have to survive the way through the unsigned form and back.
    for (int32_t n : {-2147483647, -62, -61, 1000000007})
        EXPECT_EQ(XAReportDatabase::DecodeKey(XAReportDatabase::EncodeKey(n)), n) << n;
}

TEST_F(XAReportDatabaseTest, AReadOnlyFrontEndOfADocumentWithoutDatabaseWritesNothing) {
    GADict catalog;
    fDoc.GetCatalog(catalog);
    // Cleared first, so that any change made by opening would show in IsModified below.
    fDoc.SetModified(false);
    // Passes `replace` as true on purpose: a read-only front end has to ignore it.
    XAReportDatabase database(fDoc, true, XAReportDatabase::kReadOnly);
    EXPECT_TRUE(database.IsReadOnly());
    EXPECT_FALSE(catalog.Has(GName("ZQRN:Palvenne")));
    EXPECT_FALSE(fDoc.IsModified());
    GTable<int32_t> ids;
    database.GetRecordIDs(ids);
    EXPECT_EQ(ids.Count(), 0);
    EXPECT_EQ(database.SelectRecords(5).Count(), 0);
    // Position 3 of an empty selection leaves the cursor on the empty record, where no field is
    // found.
    XARecordCursor cursor(database, 5, 3);
    EXPECT_EQ(cursor.GetArrayPosition(), -1);
    int32_t field = 0;
    EXPECT_FALSE(cursor.GetLong(1, field));
}

// A document that gets a database names the product's report as its title
// and the host's user as its author, or the maker when the host names no
// one; both words come from the engine's neutral texts.
TEST_F(XAReportDatabaseTest, TitleAndAuthorOfADocumentWithADatabase) {
    const struct {
        const char* host;
        const char* author;
    } cases[] = {{"Inspector", "Inspector"}, {"", "Palvenne Software"}};
    ovtest::ScratchDir scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        GrHostInformation::SetHostInfo(2000004, GString(c.host));
        const std::string path = scratch.File("stamped.pdf");
        {
            // Builds a small document with a page tree and one page, so that the saved file can
            // also be given to pdfinfo.
            GADoc made;
            made.Open();
            GADict catalog;
            made.GetCatalog(catalog);
            GADict pages(made, kGAIndirect);
            pages.Put(GName("Type"), GAName(made, GBuffer("Pages"), kGADirect));
            GADict page(made, kGAIndirect);
            page.Put(GName("Type"), GAName(made, GBuffer("Page"), kGADirect));
            page.Put(GName("Parent"), pages);
            GAArray box(made, kGADirect);
            for (int32_t side : {0, 0, 100, 100}) box.Append(GANumber(made, side, kGADirect));
            page.Put(GName("MediaBox"), box);
            GAArray kids(made, kGADirect);
            kids.Append(page);
            pages.Put(GName("Kids"), kids);
            pages.Put(GName("Count"), GANumber(made, 1, kGADirect));
            catalog.Put(GName("Pages"), pages);
            made.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
            made.Close();
        }
        // Opened by its path because the writable constructor saves the document to its own file.
        GADoc doc{GPathName(path.c_str())};
        { XAReportDatabase database(doc, false); }
        GAObject infoObject;
        doc.GetInfo(infoObject);
        const GADict info(infoObject);
        // The last word of the title is text 10099 of the string table; the author for an empty
        // host name is text 10081.
        for (const auto& entry : {std::make_pair("Title", std::string("Palvenne Vudurudiz Report")),
                                  std::make_pair("Author", std::string(c.author))}) {
            GAObject value;
            info.Get(value, GName(entry.first));
            ASSERT_EQ(value.GetType(), kGAString) << entry.first;
            GBuffer bytes;
            GAString(value).GetBytes(bytes);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length())),
                      entry.second)
                << entry.first;
        }
        doc.Close();
        // Reads both entries again from the file on disk, which shows that the constructor stamped
        // the information before it saved.
        if (ovtest::HaveTool("pdfinfo")) {
            std::string output;
            ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", path}, output), 0);
            EXPECT_NE(output.find("Title:           Palvenne Vudurudiz Report\n"), std::string::npos) << output;
            EXPECT_NE(output.find(std::string("Author:          ") + c.author + "\n"), std::string::npos) << output;
        }
    }
}

TEST_F(XAReportDatabaseTest, RecordIdentifiersSkipTheMarkerAndTheReservedEntry) {
    XAReportDatabase database(fDoc, false, XAReportDatabase::kReadOnly);
    const GADict& root = database.GetRoot();
    root.Put(GName("2"), GAName(fDoc, GBuffer("1"), kGADirect));
    root.Put(GName("ZQRN:Palvenne_SingleErrorString"), GAString(fDoc, GString("x"), kGADirect));
    GTable<int32_t> ids;
    database.GetRecordIDs(ids);
    // Both reserved entries are in the root by now, and neither counts as a visitor's code.
    EXPECT_EQ(ids.Count(), 0);
    Records(database, 1204, {Record({1})});
    // An entry whose array has no records still lists its code.
    Records(database, 7, {});
    // Twelve digits of 61 do not fit 32 bits, so this key is refused and left out of the result.
    root.Put(GName("zzzzzzzzzzzz"), GAArray(fDoc, kGADirect));
    database.GetRecordIDs(ids);
    std::vector<int32_t> got = XARDTValues(ids);
    // Sorted because the order in which a dictionary yields its keys is not part of what is
    // tested.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int32_t>{7, 1204}));
}

// The first two rows hold the same records. At version 2 they count as 2, 1 and 1, so only the
// first stays; at version 1 each counts as 1 and all three stay. A lone [3] has no version that a
// reader of 2 can take, so nothing is selected.
TEST_F(XAReportDatabaseTest, TheSelectionKeepsTheRecordsOfTheHighestVersionRead) {
    XAReportDatabase database(fDoc, false, XAReportDatabase::kReadOnly);
    const struct {
        const char* what;
        int32_t code;
        std::vector<std::vector<int32_t>> records;  // {-1}: no "T"; {-2}: not a dictionary
        std::vector<int32_t> selected;
    } rows[] = {
        {"[1 2], [1], none at version 2", kXARDTVersion2, {{1, 2}, {1}, {-1}}, {0}},
        {"[1 2], [1], none at version 1", kXARDTVersion1, {{1, 2}, {1}, {-1}}, {0, 1, 2}},
        {"[1], [2] at version 2", kXARDTVersion2, {{1}, {2}}, {1}},
        {"[2], [1] at version 2", kXARDTVersion2, {{2}, {1}}, {0}},
        {"[3] at version 2", kXARDTVersion2, {{3}}, {}},
        {"a non-dictionary is skipped", kXARDTVersion1, {{-2}, {1}}, {1}},
        {"no visitor, code at most 20", 20, {{1}, {-1}}, {0, 1}},
        {"no visitor, code above 20", 21, {{1}, {-1}}, {}},
    };
    for (const auto& r : rows) {
        GAArray array(fDoc, kGADirect);
        for (const std::vector<int32_t>& versions : r.records) {
            // A number takes the record's place in the array, so the positions after it show
            // whether it was counted.
            if (versions == std::vector<int32_t>{-2}) {
                array.Append(GANumber(fDoc, 3, kGADirect));
                continue;
            }
            GADict record(fDoc, kGADirect);
            if (versions != std::vector<int32_t>{-1}) {
                GAArray t(fDoc, kGADirect);
                for (int32_t v : versions) t.Append(GANumber(fDoc, v, kGADirect));
                record.Put(GName("T"), t);
            }
            array.Append(record);
        }
        // Each row needs its own front end. Selections are cached by code and array length, and
        // the rows [1], [2] and [2], [1] share both, so one front end would answer the second from
        // the first.
        XAReportDatabase fresh(fDoc, false, XAReportDatabase::kReadOnly);
        fresh.GetRoot().Put(XAReportDatabase::EncodeKey(r.code), array);
        EXPECT_EQ(XARDTValues(fresh.SelectRecords(r.code)), r.selected) << r.what;
    }
    // A root entry that is not an array reads as a code without records.
    database.GetRoot().Put(XAReportDatabase::EncodeKey(9), GANumber(fDoc, 1, kGADirect));
    EXPECT_EQ(database.SelectRecords(9).Count(), 0);
    EXPECT_EQ(XAReportDatabase::GetCheckVersion(kXARDTVersion2), 2);
    // Codes 20 and 21 have no visitor here and lie on either side of the limit up to which version
    // 1 is assumed.
    EXPECT_EQ(XAReportDatabase::GetCheckVersion(20), 1);
    EXPECT_EQ(XAReportDatabase::GetCheckVersion(21), -1);
}

// GetSelectionCount rises only when a table is really built, so it tells a cached answer from a
// new one where the tables themselves would look the same.
TEST_F(XAReportDatabaseTest, SelectionsAreMadeOncePerCodeUntilItsRecordCountChanges) {
    XAReportDatabase database(fDoc, false, XAReportDatabase::kReadOnly);
    GAArray records = Records(database, kXARDTVersion2, {Record({2}), Record({1})});
    GAArray others = Records(database, kXARDTVersion1, {Record({1})});
    EXPECT_EQ(database.SelectRecords(kXARDTVersion2).Count(), 1);
    EXPECT_EQ(database.SelectRecords(kXARDTVersion1).Count(), 1);
    EXPECT_EQ(database.SelectRecords(kXARDTVersion2).Count(), 1);
    // The cursor's constructor and its GetCount both ask for a selection that exists already, so
    // the count stays at 2.
    XARecordCursor cursor(database, kXARDTVersion2);
    EXPECT_EQ(cursor.GetCount(kXARDTVersion2), 1);
    EXPECT_EQ(database.GetSelectionCount(), 2);
    // The array grows from two elements to three, which makes its cached table outdated. The new
    // one holds positions 0 and 2, the two records of version 2.
    records.Append(Record({2}));
    EXPECT_EQ(database.SelectRecords(kXARDTVersion2).Count(), 2);
    EXPECT_EQ(database.GetSelectionCount(), 3);
    // The other code's array has not changed, so its table still comes from the cache.
    EXPECT_EQ(database.SelectRecords(kXARDTVersion1).Count(), 1);
    EXPECT_EQ(database.GetSelectionCount(), 3);

    // A copied root is selected afresh, even at the same counts.
    XAReportDatabase other(fDoc, false, XAReportDatabase::kReadOnly);
    // Three records, as many as the database holds for this code by now. The length alone would
    // not show the change, so the fourth selection depends on CopyFrom clearing the cache.
    Records(other, kXARDTVersion2, {Record({1}), Record({1}), Record({1})});
    database.CopyFrom(other);
    EXPECT_EQ(database.SelectRecords(kXARDTVersion2).Count(), 3);
    EXPECT_EQ(database.GetSelectionCount(), 4);
    GTable<int32_t> all;
    database.AllRecords(kXARDTVersion2, all);
    EXPECT_EQ(all.Count(), 3);
    // The table still holds three positions from the call before, so a count of 0 also shows that
    // AllRecords empties it first.
    database.AllRecords(21, all);
    EXPECT_EQ(all.Count(), 0);
}

// The array holds a record, a number and two more records, so the selection is {0, 2, 3}. Index 1
// therefore lands on array position 2, the record with the value 20.
TEST_F(XAReportDatabaseTest, TheCursorReadsTheSelectedRecordsAndTellsTheInterpreter) {
    XARDTInterpreter interpreter;
    // The interpreter lives on this test's stack, so the previous one must be put back before the
    // test ends.
    GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
    XAReportDatabase database(fDoc, false, XAReportDatabase::kReadOnly);
    GADict first = Record({1});
    first.Put(GName("8"), GANumber(fDoc, 10, kGADirect));
    GADict second = Record({}, false);
    second.Put(GName("8"), GANumber(fDoc, 20, kGADirect));
    GADict third = Record({1});
    third.Put(GName("8"), GANumber(fDoc, 30, kGADirect));
    third.Put(GName("SubArray"), GAArray(fDoc, kGADirect));
    Records(database, kXARDTVersion1, {first, GANumber(fDoc, 0, kGADirect), second, third});
    XARecordCursor cursor(database, kXARDTVersion1, 1);
    int32_t value = 0;
    ASSERT_TRUE(cursor.GetLong(8, value));
    EXPECT_EQ(value, 20);
    EXPECT_EQ(cursor.GetArrayPosition(), 2);
    EXPECT_EQ(cursor.GetRecordVersion(1), 1);
    // Without "T" the record counts as version 1, which a reader of version 0 cannot take.
    EXPECT_EQ(cursor.GetRecordVersion(0), -1);
    // Index 5 lies outside the three selected records, so the cursor goes to the first, whose
    // value is 10.
    cursor.Select(kXARDTVersion1, 5);
    ASSERT_TRUE(cursor.GetLong(8, value));
    EXPECT_EQ(value, 10);
    cursor.Select(kXARDTVersion1, 2);
    // Here "T" is [1], and the -1 comes from the search finding nothing at most 0.
    EXPECT_EQ(cursor.GetRecordVersion(0), -1);
    EXPECT_EQ(XAReportDatabase::GetSubRecordCount(cursor.GetRecord()), 0);
    cursor.SelectAll(kXARDTVersion1, -4);
    EXPECT_EQ(cursor.GetArrayPosition(), 0);
    EXPECT_EQ(cursor.GetAllCount(kXARDTVersion1), 3);
    XARecordCursor firstRecord(database, kXARDTVersion1);
    EXPECT_EQ(firstRecord.GetArrayPosition(), 0);
    // The positions are those asked for, not those reached, so 5 and -4 appear unchanged. The last
    // 0 comes from the constructor without a position; GetCount and GetAllCount report nothing.
    EXPECT_EQ(interpreter.changes, (std::vector<int32_t>{1, 5, 2, -4, 0}));
    GODBInterpreter::ExchangeCurrent(previous);

    GADict record = Record({2, 1, 3});
    EXPECT_EQ(XAReportDatabase::GetSubRecordCount(record), 0);
    int32_t version = 0;
    ASSERT_TRUE(XAReportDatabase::FindRecordVersion(record, 2, version));
    EXPECT_EQ(version, 1);
    // The call succeeds because "T" exists, and -1 says that all its versions are above 0.
    ASSERT_TRUE(XAReportDatabase::FindRecordVersion(record, 0, version));
    EXPECT_EQ(version, -1);
}


// The walk takes records of any version: [3] counts although the visitor reads version 1, while
// the number between the records does not. The positions are therefore {0, 2}, and index 1 reaches
// array position 2.
TEST_F(XAReportDatabaseTest, AWalkOverEveryRecordSeesRecordsAddedAndOtherCodes) {
    XAReportDatabase database(fDoc, false, XAReportDatabase::kReadOnly);
    const GAArray records =
        Records(database, kXARDTVersion1, {Record({1}), GANumber(fDoc, 0, kGADirect), Record({3})});
    Records(database, kXARDTVersion2, {Record({2})});
    XARecordCursor cursor(database, kXARDTVersion1);
    EXPECT_EQ(cursor.GetAllCount(kXARDTVersion1), 2);
    cursor.SelectAll(kXARDTVersion1, 1);
    EXPECT_EQ(cursor.GetArrayPosition(), 2);
    // Asking for another code makes the cursor drop the positions it had gathered for the first
    // one.
    EXPECT_EQ(cursor.GetAllCount(kXARDTVersion2), 1);
    cursor.SelectAll(kXARDTVersion2, 0);
    EXPECT_EQ(cursor.GetArrayPosition(), 0);
    // With a fourth element the positions become {0, 2, 3}, so index 2 reaches array position 3.
    records.Append(Record({}, false));
    EXPECT_EQ(cursor.GetAllCount(kXARDTVersion1), 3);
    cursor.SelectAll(kXARDTVersion1, 2);
    EXPECT_EQ(cursor.GetArrayPosition(), 3);
    // A code without records.
    EXPECT_EQ(cursor.GetAllCount(21), 0);
    cursor.SelectAll(21, 0);
    EXPECT_EQ(cursor.GetArrayPosition(), -1);
}
// Works on copies of up to three corpus files, because opening writable changes the file itself.
// After the first opening the saved bytes serve as the reference for the later ones.
TEST_F(XAReportDatabaseTest, OpeningWritableCreatesTheDatabaseOnceAndSavesTheDocument) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    ovtest::ScratchDir scratch;
    int checked = 0;
    for (const std::string& file : files) {
        if (checked == 3) break;
        std::string output;
        // Only files that pass the check themselves and are not encrypted.
        if (ovtest::RunToolCapture({"qpdf", "--check", file}, output) != 0) continue;
        if (output.find("File is not encrypted") == std::string::npos) continue;
        const std::string path = scratch.File("checked" + std::to_string(checked++) + ".pdf");
        {
            // The stream is closed at the end of this block, so the copy is complete on disk
            // before the document opens it.
            std::ofstream copy(path, std::ios::binary);
            const std::string bytes = XARDTFileBytes(file);
            copy.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        SCOPED_TRACE(file);
        GADoc doc{GPathName(path.c_str())};
        {
            XAReportDatabase database(doc, false);
            EXPECT_FALSE(database.IsReadOnly());
            GAObject marker;
            database.GetRoot().Get(marker, GName("2"));
            // Asserted before its type is asked for, as a missing marker would leave an invalid
            // handle.
            ASSERT_TRUE(marker.IsValid());
            EXPECT_EQ(marker.GetType(), kGAName);
        }
        const std::string saved = XARDTFileBytes(path);
        EXPECT_NE(saved.find("ReportDatabase"), std::string::npos);
        // The file passed this check before it was opened, so a failure now points at the save.
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, output), 0) << output;
        if (ovtest::HaveTool("pdfinfo")) {
            ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", path}, output), 0);
            // Creator and Producer are given the same text, built from the product name and
            // version of the flavor data.
            for (const char* line : {"Creator:         Palvenne_Vudurudiz_07, update 1\n",
                                     "Producer:        Palvenne_Vudurudiz_07, update 1\n", "Author:          Inspector\n"})
                EXPECT_NE(output.find(line), std::string::npos) << line << output;
            EXPECT_NE(output.find("Title:           Palvenne Vudurudiz "), std::string::npos) << output;
        }
        // Opening again finds the database and saves nothing.
        { XAReportDatabase again(doc, false); }
        EXPECT_EQ(XARDTFileBytes(path), saved);
        // A query of a document with a database reads it and writes nothing.
        { XAReportDatabase query(doc, true, XAReportDatabase::kReadOnly); }
        EXPECT_EQ(XARDTFileBytes(path), saved);
        doc.Close();
    }
    // Fails when no corpus file got through the checks above, so the test cannot pass without
    // having tested a file.
    EXPECT_GT(checked, 0);
}

// Compares a whole file before and after a query. The copy in the scratch directory keeps the
// corpus untouched even if the query should write.
TEST_F(XAReportDatabaseTest, AQueryLeavesTheCheckedFileAsItWas) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("query.pdf");
    const std::string bytes = XARDTFileBytes(files.front());
    {
        std::ofstream copy(path, std::ios::binary);
        copy.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Declared outside the try block so that the document stays open for the query; a file that
    // does not open skips the test instead of failing it.
    GADoc doc;
    try {
        doc = GADoc(GPathName(path.c_str()));
    } catch (const GException&) {
        GTEST_SKIP() << "the first corpus file does not open";
    }
    {
        XAReportDatabase query(doc, false, XAReportDatabase::kReadOnly);
        GTable<int32_t> ids;
        query.GetRecordIDs(ids);
        EXPECT_EQ(ids.Count(), 0);
    }
    doc.Close();
    // Read after Close, so that a write made while closing would show as well.
    EXPECT_EQ(XARDTFileBytes(path), bytes);
}
