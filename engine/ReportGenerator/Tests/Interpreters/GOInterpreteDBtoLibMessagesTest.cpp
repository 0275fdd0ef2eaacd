// The library's one-by-one report query over first-format report databases:
// the records are the front end's dictionaries and the built visitors read
// their own types; the interpreter reads the engine's types itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GOInterpreteDBtoLibMessages.h"
#include "GOLexerTestSupport.h"
#include "GOVCheckBinding.h"
#include "GOVChangeBinding.h"
#include "GOVCheckContentCompression.h"
#include "GOVLayer.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "XAReportDatabase.h"

namespace {

// Kinds in field 7 map onto these: in the visitor records below, 13 comes out as a warning and 14
// as an error.
constexpr int32_t kGOLMTFixed = GODBInterpreter::kSeverityFixed;
constexpr int32_t kGOLMTWarning = GODBInterpreter::kSeverityWarning;
constexpr int32_t kGOLMTError = GODBInterpreter::kSeverityError;

// Turning the engine string into UTF-8 bytes lets gtest compare it with literals and print it when
// a check fails.
std::string GOLMTText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }
// Expected texts are looked up by id, so a check built on them holds whatever wording the table
// has for that id.
std::string GOLMTString(int32_t id) { return GOLMTText(GStringTable::GetString(id)); }

// What a query answered, in a comparable form.
struct GOLMTItem {
    int32_t severity;
    // It is -1 for an item that belongs to no record type, such as one written before
    // interpretation starts.
    int32_t recordType;
    std::string text;
    int32_t count;
    int32_t subRecordCount;
    // Comparing whole vectors with EXPECT_EQ needs this operator. Each field takes part, so a
    // right text with a wrong count still fails.
    bool operator==(const GOLMTItem& o) const {
        return severity == o.severity && recordType == o.recordType && text == o.text && count == o.count &&
               subRecordCount == o.subRecordCount;
    }
};
// gtest finds this by argument-dependent lookup and uses it in failure messages. Without it a
// mismatch would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const GOLMTItem& i) {
    return out << "{" << i.severity << ", " << i.recordType << ", \"" << i.text << "\", " << i.count << ", "
               << i.subRecordCount << "}";
}

// The three lists as the queries give them, item by item from 0.
struct GOLMTLists {
    std::vector<GOLMTItem> errors, warnings, fixes;
};

// A test fills the database through Put, then calls Attach, then queries. Attach leaves the
// interpreter not current, so a test that wants a current one calls ExchangeCurrent itself, and
// TearDown clears that again.
class GOInterpreteDBtoLibMessagesTest : public golexertest::LexerTest {
protected:
    // The base runs first because the database is built on fDoc. If the layer fails to start, the
    // assertion leaves SetUp with fDatabase still null, and TearDown, which gtest runs even then,
    // can cope with that.
    void SetUp() override {
        LexerTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
        fDatabase = new XAReportDatabase(fDoc, false, XAReportDatabase::kReadOnly);
    }
    // This undoes SetUp in reverse. The current pointer is cleared before the interpreter is
    // destroyed, so it can't dangle, and the interpreter goes, with the database it owns, while
    // the layer and the document still exist.
    void TearDown() override {
        // The interpreter owns the database once it is attached.
        GODBInterpreter::ExchangeCurrent(nullptr);
        if (!fAttached) delete fDatabase;
        fInterpreter.reset();
        GOVLayerStop();
        LexerTest::TearDown();
    }

    GANumber Number(double v) const { return GANumber(fDoc, v, kGADirect); }
    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    // An array of a tag name and numbers, as the front end stores structured values.
    GAArray Tagged(const char* tag, std::initializer_list<double> numbers) const {
        // The tag takes entry 0, so the numbers start at entry 1: Tagged("0", {6, 1}) gives three
        // entries, the name 0, then 6, then 1.
        GAArray array(fDoc, kGADirect);
        array.Append(Name(tag));
        for (double n : numbers) array.Append(Number(n));
        return array;
    }
    // A record of numeric fields.
    GADict Record(std::initializer_list<std::pair<int32_t, double>> fields) const {
        // Field numbers go through EncodeKey because the database looks fields up under encoded
        // keys. An empty list gives a dictionary without fields, which the tests use to see what
        // an absent field defaults to.
        GADict record(fDoc, kGADirect);
        for (const auto& f : fields) record.Put(XAReportDatabase::EncodeKey(f.first), Number(f.second));
        return record;
    }
    // The order of the arguments is the order of the records in the type, and the expected items
    // below rely on it.
    void Put(int32_t type, std::initializer_list<GADict> records) {
        GAArray array(fDoc, kGADirect);
        for (const GADict& r : records) array.Append(r);
        fDatabase->GetRoot().Put(XAReportDatabase::EncodeKey(type), array);
    }
    GOInterpreteDBtoLibMessages& Attach() {
        // EXPECT is used below because gtest's ASSERT macros return without a value, which a
        // function returning a reference can't do. Setting fAttached passes ownership of fDatabase
        // to the interpreter, so TearDown no longer deletes it.
        fInterpreter.reset(new GOInterpreteDBtoLibMessages());
        EXPECT_TRUE(fInterpreter->AttachDatabase(fDatabase));
        fAttached = true;
        return *fInterpreter;
    }
    // The ids keep the order in which the database lists them, which lets a test check which type
    // comes first.
    std::vector<int32_t> Types() const {
        GTable<int32_t> ids;
        fDatabase->GetRecordIDs(ids);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < ids.Count(); ++i) out.push_back(ids[i]);
        return out;
    }

    static GOLMTItem Item(const LibMessageResult& r) {
        return {r.severity, r.recordType, GOLMTText(r.text), r.count, r.subRecordCount};
    }
    // A pointer to member lets one loop serve the error, warning and fix queries, which share this
    // signature.
    typedef bool (GOInterpreteDBtoLibMessages::*Query)(LibMessageResult&, int32_t);
    static std::vector<GOLMTItem> All(GOInterpreteDBtoLibMessages& interpreter, Query query) {
        std::vector<GOLMTItem> out;
        LibMessageResult result;
        // The loop ends at the first index the query refuses. The limit of 100 keeps a query that
        // goes on answering true from hanging the test; a longer list would be cut off there.
        for (int32_t n = 0; n < 100 && (interpreter.*query)(result, n); ++n) out.push_back(Item(result));
        return out;
    }
    static GOLMTLists Lists(GOInterpreteDBtoLibMessages& interpreter) {
        GOLMTLists lists;
        lists.errors = All(interpreter, &GOInterpreteDBtoLibMessages::GetErrorItem);
        lists.warnings = All(interpreter, &GOInterpreteDBtoLibMessages::GetWarningItem);
        lists.fixes = All(interpreter, &GOInterpreteDBtoLibMessages::GetFixItem);
        return lists;
    }

    // This is a raw pointer because its owner changes: the fixture until Attach, the interpreter
    // afterwards. fAttached tells TearDown which one it is.
    XAReportDatabase* fDatabase = nullptr;
    bool fAttached = false;
    std::unique_ptr<GOInterpreteDBtoLibMessages> fInterpreter;
};

}  // namespace

TEST_F(GOInterpreteDBtoLibMessagesTest, AQueryInterpretsOnlyTheTypesItNeedsAndTheNextGoesOn) {
    constexpr int32_t kWarnings = GOVCheckContentCompression::kIdentity;
    constexpr int32_t kError = GOVCheckBinding::kIdentity;
    // Two warnings in one type let a query for index 1 be answered from that type alone, leaving
    // the error and the fix in types not yet read.
    Put(kWarnings, {Record({{7, 13}}), Record({{7, 13}})});
    Put(kError, {Record({{7, 14}, {16, 1}})});
    Put(GOVChangeBinding::kIdentity, {Record({{9, 2}})});
    // The database lists the check of the two warnings first.
    const std::vector<int32_t> types = Types();
    // These are preconditions of the test. If another type were listed first, the query for a
    // warning would have to read it too, and the selection counts below would prove nothing.
    ASSERT_EQ(types.size(), 3u);
    ASSERT_EQ(types[0], kWarnings);
    GOInterpreteDBtoLibMessages& interpreter = Attach();
    GODBInterpreter::ExchangeCurrent(&interpreter);

    LibMessageResult result;
    ASSERT_TRUE(interpreter.GetWarningItem(result, 1));
    EXPECT_EQ(Item(result), (GOLMTItem{kGOLMTWarning, kWarnings, GOLMTString(308173), 1, 0}));
    // Only the first type was read: its records alone were selected.
    const int64_t selections = fDatabase->GetSelectionCount();
    // The error lies in a type not read so far, so the selection count has to rise. That shows the
    // query carried on with the interpretation.
    ASSERT_TRUE(interpreter.GetErrorItem(result, 0));
    EXPECT_GT(fDatabase->GetSelectionCount(), selections);
    // The expected text is a pattern from the table with its %1 replaced by a second table string.
    GString binding = GStringTable::GetString(405103);
    binding.ReplaceAll(0, GString("%1"), GStringTable::GetString(405092));
    EXPECT_EQ(Item(result), (GOLMTItem{kGOLMTError, kError, GOLMTText(binding), 1, 0}));

    GString fixed = GStringTable::GetString(308150);
    fixed.ReplaceAll(0, GString("%1"), GStringTable::GetString(472156));
    // Reading the lists again from 0 must give the items already made, each once: one error and
    // two warnings. A restarted interpretation would add them a second time.
    const GOLMTLists lists = Lists(interpreter);
    EXPECT_EQ(lists.errors, (std::vector<GOLMTItem>{{kGOLMTError, kError, GOLMTText(binding), 1, 0}}));
    EXPECT_EQ(lists.warnings, (std::vector<GOLMTItem>{{kGOLMTWarning, kWarnings, GOLMTString(308173), 1, 0},
                                                      {kGOLMTWarning, kWarnings, GOLMTString(308173), 1, 0}}));
    EXPECT_EQ(lists.fixes,
              (std::vector<GOLMTItem>{{kGOLMTFixed, GOVChangeBinding::kIdentity, GOLMTText(fixed), 1, 0}}));
}

TEST_F(GOInterpreteDBtoLibMessagesTest, InformationVisitorsGiveNoItems) {
    // Font and page information.
    Put(1209, {Record({{7, 14}}), Record({{7, 13}})});
    // Kinds 14 and 13 give an error and a warning in other types of these tests, so the empty
    // lists show that it is the type which yields no items.
    Put(1213, {Record({{7, 14}})});
    GOInterpreteDBtoLibMessages& interpreter = Attach();
    GODBInterpreter::ExchangeCurrent(&interpreter);
    const GOLMTLists lists = Lists(interpreter);
    EXPECT_TRUE(lists.errors.empty());
    EXPECT_TRUE(lists.warnings.empty());
    EXPECT_TRUE(lists.fixes.empty());
}

TEST_F(GOInterpreteDBtoLibMessagesTest, FailureRecordsNameTheFailureTheActionAndThePages) {
    GString action;
    // The name is taken from the visitor itself, because the message is expected to name the
    // action by whatever its visitor answers.
    GOVCheckContentCompression().GetName(action);
    const std::string name = GOLMTText(action);
    const std::string general = GOLMTString(2450);
    const std::string warning = GOLMTString(301001);
    // Fields: 7 kind, 8 count, 11 location (page index first), 17 action,
    // 20 name, 21 pages (first index and count pairs).
    GADict onPage = Record({});
    // Page indexes count from 0, so 4 is reported as page 5. With fields 7, 8 and 20 absent, the
    // record becomes an error with count 1 and the general text.
    onPage.Put(XAReportDatabase::EncodeKey(11), Tagged("1", {4, 0, 0, 0, 10, 20, 30, 40}));
    // With every field present, kind 13 makes a warning, field 8 gives count 3, field 20 selects
    // the text, field 17 adds the "during" part and page index 0 becomes page 1.
    GADict onPageDuring = Record({{7, 13}, {8, 3}, {17, GOVCheckContentCompression::kIdentity}, {20, 301001}});
    onPageDuring.Put(XAReportDatabase::EncodeKey(11), Tagged("1", {0, 0, 0, 0, 1, 2, 3, 4}));
    GADict onPages = Record({{8, 2}, {20, 999999}});
    // The pairs read as index 0 for 3 pages and index 9 for 1 page, hence "1-3,10". The name
    // 999999 has no text of its own, so the general one is expected.
    onPages.Put(XAReportDatabase::EncodeKey(21), Tagged("0", {0, 3, 9, 1}));
    // Kind 15 lands among the warnings like 13, and the pair 6, 1 is the single page 7.
    GADict onPagesDuring = Record({{7, 15}, {17, GOVCheckContentCompression::kIdentity}});
    onPagesDuring.Put(XAReportDatabase::EncodeKey(21), Tagged("0", {6, 1}));
    const GADict plain = Record({{7, 14}, {8, 5}, {17, 999999}});
    const GADict during = Record({{7, 13}, {17, GOVCheckContentCompression::kIdentity}, {20, 301001}});
    Put(3, {onPage, onPageDuring, onPages, onPagesDuring, plain, during});
    GOInterpreteDBtoLibMessages& interpreter = Attach();
    GODBInterpreter::ExchangeCurrent(&interpreter);
    const GOLMTLists lists = Lists(interpreter);
    EXPECT_EQ(lists.errors,
              (std::vector<GOLMTItem>{
                  {kGOLMTError, 3, "Failure (" + general + ") occurred on page 5", 1, 0},
                  {kGOLMTError, 3, "Failure (" + general + ") occurred on page 1-3,10", 2, 0},
                  // An action that no visitor has is no action.
                  {kGOLMTError, 3, "Failure (" + general + ") occurred", 5, 0},
              }));
    EXPECT_EQ(lists.warnings,
              (std::vector<GOLMTItem>{
                  {kGOLMTWarning, 3, "Failure (" + warning + ") occurred during " + name + " on page 1", 3, 0},
                  {kGOLMTWarning, 3, "Failure (" + general + ") occurred during " + name + " on page 7", 1, 0},
                  {kGOLMTWarning, 3, "Failure (" + warning + ") occurred during " + name, 1, 0},
              }));
    EXPECT_TRUE(lists.fixes.empty());
}

TEST_F(GOInterpreteDBtoLibMessagesTest, TheEngineTypesReadTheirFirstRecord) {
    // Only the first record counts: its 2 is a page index and gives page 3, while the 8 in the
    // second record leaves no trace in the lists.
    Put(0, {Record({{17, 2}}), Record({{17, 8}})});
    Put(1, {Record({})});
    Put(8, {Record({{8, 3}})});
    // An empty record yields count 0 here, whereas the empty record of type 1 yields count 1.
    Put(7, {Record({})});
    Put(17, {Record({{8, 1}})});
    // Types the engine does not know give nothing.
    Put(2, {Record({{8, 1}})});
    Put(19, {Record({{8, 1}})});
    GOInterpreteDBtoLibMessages& interpreter = Attach();
    GODBInterpreter::ExchangeCurrent(&interpreter);
    const GOLMTLists lists = Lists(interpreter);
    std::vector<GOLMTItem> errors = lists.errors;
    std::vector<GOLMTItem> warnings = lists.warnings;
    // Sorting by type makes the comparison independent of the order in which the database lists
    // the types. Each type gives at most one item per list, so there are no ties for std::sort to
    // reorder.
    auto byType = [](const GOLMTItem& a, const GOLMTItem& b) { return a.recordType < b.recordType; };
    std::sort(errors.begin(), errors.end(), byType);
    std::sort(warnings.begin(), warnings.end(), byType);
    EXPECT_EQ(errors, (std::vector<GOLMTItem>{
                          {kGOLMTError, 0, "Critical PDF failure on page 3", 1, 0},
                          {kGOLMTError, 1, "Not allowed to edit the page content", 1, 0},
                          {kGOLMTError, 8, "Document contains unsupported shading objects", 3, 0},
                      }));
    EXPECT_EQ(warnings, (std::vector<GOLMTItem>{
                            {kGOLMTWarning, 7, "Document contains unsupported shading objects", 0, 0},
                            {kGOLMTWarning, 17, "Document contains unsupported smooth shade patterns", 1, 0},
                        }));
    EXPECT_TRUE(lists.fixes.empty());
}

TEST_F(GOInterpreteDBtoLibMessagesTest, TheSingleErrorEndsTheErrorsOnceHoweverOftenTheyAreQueried) {
    Put(8, {Record({{8, 3}})});
    // This entry sits in the root under its plain name, not an encoded key. The text expected for
    // its number closes the error list as an item of type -1.
    fDatabase->GetRoot().Put(GName("ZQRN:Palvenne_SingleErrorString"), Number(301008));
    GOInterpreteDBtoLibMessages& interpreter = Attach();
    GODBInterpreter::ExchangeCurrent(&interpreter);
    LibMessageResult result;
    // Each round asks beyond the end of all three lists: the errors hold indexes 0 and 1, the
    // others nothing. If reaching the end added the single error every time, index 2 would be
    // answered in a later round.
    for (int32_t round = 0; round < 3; ++round) {
        EXPECT_FALSE(interpreter.GetErrorItem(result, 2));
        EXPECT_FALSE(interpreter.GetWarningItem(result, 0));
        EXPECT_FALSE(interpreter.GetFixItem(result, 7));
    }
    EXPECT_EQ(All(interpreter, &GOInterpreteDBtoLibMessages::GetErrorItem),
              (std::vector<GOLMTItem>{
                  {kGOLMTError, 8, "Document contains unsupported shading objects", 3, 0},
                  {kGOLMTError, -1, "Not allowed to edit the page content", 1, 0},
              }));
}

TEST_F(GOInterpreteDBtoLibMessagesTest, AQueryFarBeyondTheListsEndsAndForgetsTheItemReturnedLast) {
    Put(GOVCheckContentCompression::kIdentity, {Record({{7, 13}})});
    Put(3, {Record({})});
    GOInterpreteDBtoLibMessages& interpreter = Attach();
    GODBInterpreter::ExchangeCurrent(&interpreter);
    LibMessageResult result;
    ASSERT_TRUE(interpreter.GetWarningItem(result, 0));
    ASSERT_NE(interpreter.GetCurrentItem(), nullptr);
    // With one warning in the list, 1 is the first index past the end. The extreme and negative
    // values must be refused as well, and each refusal clears the current item.
    for (int32_t n : {1, 1000, INT32_MAX, -1, INT32_MIN}) {
        EXPECT_FALSE(interpreter.GetWarningItem(result, n)) << n;
        EXPECT_EQ(interpreter.GetCurrentItem(), nullptr) << n;
        EXPECT_FALSE(interpreter.GetFixItem(result, n)) << n;
    }
    EXPECT_FALSE(interpreter.GetErrorItem(result, INT32_MAX));
    // The refused queries must leave the lists intact, so the error at index 0 is still answered
    // and becomes the current item again.
    ASSERT_TRUE(interpreter.GetErrorItem(result, 0));
    EXPECT_EQ(interpreter.GetCurrentItem()->text, result.text);
}

TEST_F(GOInterpreteDBtoLibMessagesTest, TheItemTellsTheSubRecordsOfItsRecord) {
    GADict second = Record({{7, 13}});
    GAArray sub(fDoc, kGADirect);
    for (int32_t i = 0; i < 3; ++i) sub.Append(Record({}));
    // The sub-records are stored under a plain name in the record, not under an encoded field
    // number.
    second.Put(GName("SubArray"), sub);
    Put(GOVCheckContentCompression::kIdentity, {Record({{7, 13}}), second});
    GOInterpreteDBtoLibMessages& interpreter = Attach();
    GODBInterpreter::ExchangeCurrent(&interpreter);
    LibMessageResult result;
    ASSERT_TRUE(interpreter.GetWarningItem(result, 1));
    EXPECT_EQ(result.subRecordCount, 3);
    EXPECT_EQ(interpreter.GetCurrentItem()->index, 1);
    // Asking for the earlier item with the same result object shows that the 3 of the previous
    // answer is overwritten with 0.
    ASSERT_TRUE(interpreter.GetWarningItem(result, 0));
    EXPECT_EQ(result.subRecordCount, 0);
}

TEST_F(GOInterpreteDBtoLibMessagesTest, AnEngineExceptionEndsOnlyTheVisitorsReport) {
    GADict broken = Record({});
    // The level of a record is a number.
    broken.Put(XAReportDatabase::EncodeKey(7), GAString(fDoc, GString("13"), kGADirect));
    Put(GOVCheckContentCompression::kIdentity, {Record({{7, 13}}), broken, Record({{7, 13}})});
    Put(8, {Record({{8, 1}})});
    GOInterpreteDBtoLibMessages& interpreter = Attach();
    GODBInterpreter::ExchangeCurrent(&interpreter);
    const GOLMTLists lists = Lists(interpreter);
    // The first record gives the one warning. The third is sound but comes after the broken one,
    // so it is not reported; the error of type 8 shows that other types still are.
    EXPECT_EQ(lists.warnings.size(), 1u);
    EXPECT_EQ(lists.errors.size(), 1u);
}

TEST_F(GOInterpreteDBtoLibMessagesTest, TheVisitorsWriteIntoTheInterpreterAlsoWhenNoneIsCurrent) {
    Put(GOVCheckContentCompression::kIdentity, {Record({{7, 14}})});
    GOInterpreteDBtoLibMessages& interpreter = Attach();
    // No interpreter is made current here, unlike in the tests above, so an item can only arrive
    // if the query itself directs the visitor's output to this interpreter.
    ASSERT_EQ(GODBInterpreter::Current(), nullptr);
    LibMessageResult result;
    ASSERT_TRUE(interpreter.GetErrorItem(result, 0));
    EXPECT_EQ(GOLMTText(result.text), GOLMTString(308173));
    // Whatever the query does to receive the output, it must leave the current interpreter as it
    // found it, here none.
    EXPECT_EQ(GODBInterpreter::Current(), nullptr);
}

TEST_F(GOInterpreteDBtoLibMessagesTest, EachMessageOperationMakesOneItem) {
    GOInterpreteDBtoLibMessages& interpreter = Attach();
    const GODBInterpreter::Box box(1, 2, 3, 4);
    // Before the interpretation starts the items belong to no type.
    interpreter.WriteLine(kGOLMTWarning, GString("line"), 4, 1);
    // The trailing 2 is not a count: an operation without a count argument makes an item with
    // count 1, as the expected lists show.
    interpreter.WriteMessage(kGOLMTFixed, GString("message"), 2);
    interpreter.WriteObjectLine(kGOLMTError, GString("object"), 1, 3, box, 2);
    interpreter.WriteCountedObjectLine(kGOLMTWarning, GString("counted object"), 6, 1, 3, box, 0);
    // A severity that is none of the three known ones goes to the errors and keeps its own number
    // in the item.
    interpreter.WriteCountedMessage(301003, GString("other severity"), 2, 1);
    // A count of 0 is kept as it is and still makes an item.
    interpreter.WriteCountedObjectLineNoPage(kGOLMTFixed, GString("no page"), 0, 1, 3, box, 0);
    // The two texts are joined by one space, giving "first second".
    interpreter.WritePairLine(kGOLMTWarning, GString("first"), GString("second"), 0);
    interpreter.WriteCountedPairLine(kGOLMTError, GString("one"), GString("two"), 9, 0);
    // Operations that make no items.
    interpreter.AddNumberFact(GString("label"), 3);
    interpreter.SetPage(4);
    interpreter.RecordChanged(2);
    const GOLMTLists lists = Lists(interpreter);
    EXPECT_EQ(lists.errors, (std::vector<GOLMTItem>{{kGOLMTError, -1, "object", 1, 0},
                                                    {301003, -1, "other severity", 2, 0},
                                                    {kGOLMTError, -1, "one two", 9, 0}}));
    EXPECT_EQ(lists.warnings, (std::vector<GOLMTItem>{{kGOLMTWarning, -1, "line", 4, 0},
                                                      {kGOLMTWarning, -1, "counted object", 6, 0},
                                                      {kGOLMTWarning, -1, "first second", 1, 0}}));
    EXPECT_EQ(lists.fixes, (std::vector<GOLMTItem>{{kGOLMTFixed, -1, "message", 1, 0},
                                                   {kGOLMTFixed, -1, "no page", 0, 0}}));
}

TEST_F(GOInterpreteDBtoLibMessagesTest, WithoutADatabaseNothingIsMadeOrAnswered) {
    GOInterpreteDBtoLibMessages interpreter;
    LibMessageResult result;
    // With no database attached the message is dropped, so the query after it finds nothing.
    interpreter.WriteMessage(kGOLMTError, GString("before"), 0);
    EXPECT_FALSE(interpreter.GetErrorItem(result, 0));
    EXPECT_FALSE(interpreter.AttachDatabase(nullptr));

    Put(8, {Record({{8, 1}})});
    GOInterpreteDBtoLibMessages& attached = Attach();
    // This answer sets a current item before the detach, so the null checked at the end shows that
    // detaching discards it.
    ASSERT_TRUE(attached.GetErrorItem(result, 0));
    attached.DetachDatabase();
    // With the flag cleared TearDown deletes fDatabase, and the null pointer set next turns that
    // into a no-op, so the fixture leaves the detached database alone.
    fAttached = false;
    fDatabase = nullptr;
    attached.WriteMessage(kGOLMTError, GString("after"), 0);
    EXPECT_FALSE(attached.GetErrorItem(result, 0));
    EXPECT_EQ(attached.GetCurrentItem(), nullptr);
}
