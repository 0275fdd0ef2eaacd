// The record cursor's field readers: keys in base 62, least significant
// digit first; a field of another form raises the wrong-type exception; the
// structured readers answer false for a tag or length not theirs, also on
// records written into a file and read back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GADocSaveParams.h"
#include "GOLexerTestSupport.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOVFixtureSupport.h"
#include "OvTestSupport.h"
#include "GString.h"
#include "XAReportRecordCursor.h"

namespace {

// Copies by length rather than up to a zero byte, so a buffer with embedded zeros is compared
// whole.
std::string XARCText(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

// The helpers build direct objects tied to fDoc. A test puts them into a record under base 62 keys
// and reads them back by field number: what is stored under "A" is read as field 10, "B" as 11,
// "C" as 12.
class XAReportRecordCursorTest : public golexertest::LexerTest {
protected:
    // Appends in the order given, so the first item becomes element 0, where the tagged values
    // (page ranges, areas, OPI) carry their tag.
    GAArray Array(std::initializer_list<GAObject> items) const {
        GAArray array(fDoc, kGADirect);
        for (const GAObject& item : items) array.Append(item);
        return array;
    }
    GANumber Num(double value) const { return GANumber(fDoc, value, kGADirect); }
    // Tags are name objects, not strings. Bytes below makes the string form from the same kind of
    // text, and the readers tell the two apart by type.
    GAName Tag(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GAString Bytes(const char* text) const { return GAString(fDoc, GBuffer(text), kGADirect); }
    GABool Bool(bool value) const { return GABool(fDoc, value, kGADirect); }
    // An area value: tag, four numbers, four more.
    GAArray Area(std::initializer_list<double> values, const char* tag = "1") const {
        // The tag counts as an element: eight values make the nine-element form, seven or nine
        // values make arrays of 8 and 10 that must be refused.
        GAArray array = Array({Tag(tag)});
        for (double value : values) array.Append(Num(value));
        return array;
    }
    // An OPI value with the 25 elements its writer stores.
    GAArray Opi() const {
        // Makes the nested number arrays. Each is a single element of the outer array, however
        // many numbers it holds.
        auto numbers = [this](std::initializer_list<double> values) {
            GAArray array(fDoc, kGADirect);
            for (double value : values) array.Append(Num(value));
            return array;
        };
        // With the tag at index 0 the array runs from 0 to 25, 26 elements in all. The OPI test
        // edits it by index (2 is the crop rectangle, 5 the colour name, 25 the last boolean), so
        // inserting or reordering elements here means changing those indices too.
        return Array({Tag("3"), Num(3), numbers({1, 2, 3, 4}), numbers({0.5, 1, 1.5, 2}), numbers({0, 1, 0, 0}),
                      Bytes("PANTONE"), Num(1), Num(0.25), Bytes("note"), Num(4), Num(8), Bool(true),
                      numbers({1, 2, 3, 4, 5, 6, 7, 8}), numbers({300, 300}), numbers({10, 20}), Num(1),
                      Bytes("hi13.tif"), numbers({5, 6}), numbers({1, 2, 3, 4}), numbers({640, 480}), Num(2), Num(3),
                      Bytes("main"), Bool(false), Bytes("hi20.tif"), Bool(true)});
    }
    // The cursor is given the document along with the record. The tests hold the result as const,
    // so the readers they call have to stay const members.
    XAReportRecordCursor Cursor(const GADict& record) const {
        XAReportRecordCursor cursor;
        cursor.SetRecord(record, fDoc);
        return cursor;
    }
};

}  // namespace

TEST_F(XAReportRecordCursorTest, KeysAreBase62LeastSignificantFirst) {
    // Digits stand for 0 to 9, capitals for 10 to 35, small letters for 36 to 61. "1A" is 1 + 10 *
    // 62 = 621, and "001" is 1 * 62 * 62 = 3844; the last digit is the most significant.
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {{0, "0"}, {8, "8"}, {29, "T"}, {35, "Z"}, {36, "a"}, {61, "z"}, {62, "01"}, {621, "1A"}, {3844, "001"}};
    // Each pair is checked both ways, so encoder and decoder cannot drift together into another
    // digit order without a failure here.
    for (const auto& c : cases) {
        EXPECT_EQ(XARCText(XAReportRecordCursor::EncodeKey(c.number)), c.text) << c.number;
        EXPECT_EQ(XAReportRecordCursor::DecodeKey(GBuffer(c.text)), c.number) << c.text;
    }
    // Characters other than digits and capitals count as their code minus 61.
    EXPECT_EQ(XAReportRecordCursor::DecodeKey(GBuffer("-")), '-' - 61);
    EXPECT_EQ(XAReportRecordCursor::DecodeKey(GBuffer("")), 0);
}

TEST_F(XAReportRecordCursorTest, FieldsAreReadByNumber) {
    GADict record(fDoc, 0);
    record.Put(GName("8"), GANumber(fDoc, 3, 0));
    record.Put(GName("01"), GANumber(fDoc, 2.5, 0));  // field 62
    record.Put(GName("T"), GABool(fDoc, true, 0));     // field 29
    record.Put(GName("z"), GAString(fDoc, GString("hit"), 0));  // field 61
    // A code is a name whose text is itself a base 62 number, so the value goes through the same
    // digit order as the keys: 1 + 10 * 62 = 621.
    record.Put(GName("1"), GAName(fDoc, GBuffer("1A"), 0));     // field 1, code 621
    XAReportRecordCursor cursor;
    int32_t number = -1;
    // Without a record the reader answers false instead of raising, the same answer as for an
    // absent field.
    EXPECT_FALSE(cursor.GetLong(8, number));  // no record yet
    cursor.SetRecord(record, fDoc);
    EXPECT_TRUE(cursor.GetLong(8, number));
    EXPECT_EQ(number, 3);
    double real = 0;
    EXPECT_TRUE(cursor.GetReal(62, real));
    EXPECT_EQ(real, 2.5);
    bool flag = false;
    EXPECT_TRUE(cursor.GetBool(29, flag));
    EXPECT_TRUE(flag);
    GString text;
    EXPECT_TRUE(cursor.GetText(61, text));
    EXPECT_TRUE(text == GString("hit"));
    int32_t code = 0;
    EXPECT_TRUE(cursor.GetCode(1, code));
    EXPECT_EQ(code, 621);
    // An absent field leaves the output alone.
    number = -1;
    EXPECT_FALSE(cursor.GetLong(9, number));
    EXPECT_EQ(number, -1);
    // A field of another form raises the object layer's exception.
    EXPECT_THROW(cursor.GetLong(29, number), GAExWrongObjectType);
    // The mismatch is tried in both directions: a boolean read as a number above, a number read as
    // a boolean here. Neither is converted.
    EXPECT_THROW(cursor.GetBool(8, flag), GAExWrongObjectType);
}

TEST_F(XAReportRecordCursorTest, PageRangesArePairsOfFirstPageAndSignedCount) {
    GADict record(fDoc, 0);
    // A positive count runs forward from the first page and a negative one backward, both
    // including it: 3 with 2 gives 3 and 4, 10 with -3 gives 10, 9 and 8. That makes five pages.
    record.Put(GName("9"), Array({Tag("0"), Num(3), Num(2), Num(10), Num(-3), Num(20)}));  // 20 is unpaired
    record.Put(GName("A"), Array({Tag("1"), Num(3), Num(2)}));                               // field 10: another tag
    // Plain arithmetic would leave the 32-bit range at both ends: 5 + 2147483647 - 1 is above the
    // largest integer, and -5 - 2147483647 + 1 is below the smallest.
    record.Put(GName("B"), Array({Tag("0"), Num(5), Num(2147483647), Num(-5), Num(-2147483647)}));
    const XAReportRecordCursor cursor = Cursor(record);
    PageRangeSet set;
    // Page 99 is put in beforehand to show that the reader replaces the contents of the set,
    // unlike the list readers, which append.
    set.AddValue(99);
    ASSERT_TRUE(cursor.GetPageRanges(9, set));
    EXPECT_EQ(set.Count(), 5);
    for (int32_t page : {3, 4, 8, 9, 10}) EXPECT_TRUE(set.Contains(page)) << page;
    EXPECT_FALSE(set.Contains(20));
    EXPECT_FALSE(set.Contains(99));
    // An absent field and another tag leave an empty set.
    set.AddValue(99);
    // Here false does not mean that the output is kept: the set is emptied even when nothing could
    // be read. A caller must not rely on its earlier pages.
    EXPECT_FALSE(cursor.GetPageRanges(12, set));
    EXPECT_EQ(set.Count(), 0);
    set.AddValue(99);
    EXPECT_FALSE(cursor.GetPageRanges(10, set));
    EXPECT_EQ(set.Count(), 0);
    // Counts from a file that run past the integers end at their edge.
    EXPECT_TRUE(cursor.GetPageRanges(11, set));
    EXPECT_TRUE(set.Contains(5));
    EXPECT_TRUE(set.Contains(-5));
}

TEST_F(XAReportRecordCursorTest, AnAreaIsNineElementsTaggedOne) {
    GADict record(fDoc, 0);
    // Only the first four numbers have to be integers; the last four, the rectangle, may be reals,
    // so 10.5 and 30.25 still pass IsArea.
    record.Put(GName("9"), Area({2, 0, 0, 0, 10.5, 20, 30.25, 40}));
    record.Put(GName("A"), Area({2, 0, 0, 0, 10, 20, 30}));           // 8 elements
    record.Put(GName("B"), Area({2, 0, 0, 0, 10, 20, 30, 40, 50}));   // 10 elements
    record.Put(GName("C"), Area({2, 1.5, 0, 0, 10, 20, 30, 40}));     // a real among the integers
    record.Put(GName("D"), Area({2, 0, 0, 0, 10, 20, 30, 40}, "0"));  // another tag
    const XAReportRecordCursor cursor = Cursor(record);
    EXPECT_TRUE(cursor.IsArea(9));
    XAReportArea area;
    ASSERT_TRUE(cursor.GetArea(9, area));
    // numbers[0] is element 1, just after the tag, and rect[0] is element 5.
    EXPECT_EQ(area.numbers[0], 2);
    EXPECT_EQ(area.rect[0], 10.5);
    EXPECT_EQ(area.rect[2], 30.25);
    EXPECT_EQ(area.rect[3], 40);
    for (int32_t field : {10, 11, 13}) {
        EXPECT_FALSE(cursor.IsArea(field)) << field;
        XAReportArea kept;
        // The marker 77 shows that a refused value leaves the output as it was.
        kept.numbers[0] = 77;
        EXPECT_FALSE(cursor.GetArea(field, kept)) << field;
        EXPECT_EQ(kept.numbers[0], 77) << field;
    }
    EXPECT_FALSE(cursor.IsArea(12));
    ASSERT_TRUE(cursor.GetArea(12, area));  // the reader truncates; only IsArea tests the form
    // The 1.5 stored as the second number comes back as 1. A caller that needs true integers has
    // to ask IsArea first, since GetArea succeeds either way.
    EXPECT_EQ(area.numbers[1], 1);
    EXPECT_FALSE(cursor.IsArea(14));  // absent
}

TEST_F(XAReportRecordCursorTest, OpiInformationIsTaggedThreeWithItsElementsInOrder) {
    GADict record(fDoc, 0);
    record.Put(GName("9"), Opi());
    // Each variant starts from a new Opi() array, so removing or replacing an element cannot
    // change the good value under field 9.
    GAArray shortOpi = Opi();
    shortOpi.RemoveAt(25);
    record.Put(GName("A"), shortOpi);
    GAArray shortInner = Opi();
    // The outer array keeps its full length here; only the nested one is short. The reader
    // therefore has to test the inner lengths as well.
    shortInner.Put(2, Array({Num(1), Num(2)}));  // the crop rectangle with two numbers
    record.Put(GName("B"), shortInner);
    GAArray wrongType = Opi();
    wrongType.Put(5, Num(7));  // a number where the bytes belong
    record.Put(GName("C"), wrongType);
    record.Put(GName("D"), Array({Tag("1")}));
    const XAReportRecordCursor cursor = Cursor(record);
    XAReportOPIInfo info;
    ASSERT_TRUE(cursor.GetOPIInfo(9, info));
    EXPECT_EQ(info.versions, 3);
    // Follows the element order of Opi(): cropRect13 is element 2, cropFixed 3, the colour name 5,
    // position 12, size 14. A swapped pair of elements in the reader would show up as a wrong
    // value here.
    EXPECT_EQ(info.cropRect13[3], 4);
    EXPECT_EQ(info.cropFixed[0], 0.5);
    EXPECT_EQ(XARCText(info.colorName), "PANTONE");
    EXPECT_EQ(info.tint, 0.25);
    EXPECT_TRUE(info.overprint13);
    EXPECT_EQ(info.position[7], 8);
    EXPECT_EQ(info.size[1], 20);
    EXPECT_EQ(XARCText(info.file13), "hi13.tif");
    EXPECT_EQ(info.size20[0], 5);
    EXPECT_EQ(info.includedImageDimensions[0], 640);
    EXPECT_EQ(info.inks, 3);
    EXPECT_EQ(XARCText(info.file20), "hi20.tif");
    EXPECT_TRUE(info.automaticPictureReplacement);
    // Records come from files: short values answer false, and leave the record.
    for (int32_t field : {10, 11, 13, 14}) {
        // The four fields fail for different reasons: 10 lacks the last element, 11 has a short
        // inner array, 13 carries another tag and 14 is absent.
        XAReportOPIInfo kept;
        kept.versions = 77;
        EXPECT_FALSE(cursor.GetOPIInfo(field, kept)) << field;
        EXPECT_EQ(kept.versions, 77) << field;
    }
    // Field 12 has the right tag and length and one element of the wrong type. That raises, where
    // a wrong tag or length only answers false.
    EXPECT_THROW(cursor.GetOPIInfo(12, info), GAExWrongObjectType);
}

TEST_F(XAReportRecordCursorTest, ListsAreAppendedAtTheEnd) {
    GADict record(fDoc, 0);
    record.Put(GName("9"), Array({Num(1), Num(2.75), Num(-3)}));
    record.Put(GName("A"), Array({Bytes("a"), Bytes("bc")}));
    record.Put(GName("B"), Num(4));
    const XAReportRecordCursor cursor = Cursor(record);
    GTable<int32_t> longs;
    longs.Append(9);
    ASSERT_TRUE(cursor.GetLongList(9, longs));
    // The second read adds the same three numbers again: 9, then 1, 2, -3 twice, seven in all. A
    // caller that reuses a table must empty it itself.
    ASSERT_TRUE(cursor.GetLongList(9, longs));
    ASSERT_EQ(longs.Count(), 7);
    EXPECT_EQ(longs[0], 9);
    // 2.75 is truncated to 2 in a list of integers; the real list below reads the same field and
    // keeps the fraction.
    EXPECT_EQ(longs[2], 2);
    EXPECT_EQ(longs[6], -3);
    GTable<double> reals;
    ASSERT_TRUE(cursor.GetRealList(9, reals));
    ASSERT_EQ(reals.Count(), 3);
    EXPECT_EQ(reals[1], 2.75);
    GTable<GBuffer> bytes;
    ASSERT_TRUE(cursor.GetBytesList(10, bytes));
    ASSERT_EQ(bytes.Count(), 2);
    EXPECT_EQ(XARCText(bytes[1]), "bc");
    // Absent: false, nothing appended; elements or a value of another form
    // raise the wrong-type exception.
    EXPECT_FALSE(cursor.GetLongList(12, longs));
    EXPECT_EQ(longs.Count(), 7);
    EXPECT_THROW(cursor.GetBytesList(9, bytes), GAExWrongObjectType);
    EXPECT_THROW(cursor.GetLongList(10, longs), GAExWrongObjectType);
    // Field 11 is a bare number, not an array of one; it is not taken as a list.
    EXPECT_THROW(cursor.GetRealList(11, reals), GAExWrongObjectType);
}

// Every reader on an absent field (false, output kept) and on a field of
// another form (the wrong-type exception); the tests of form answer false.
TEST_F(XAReportRecordCursorTest, EveryReaderOnAnAbsentFieldAndOnAnotherForm) {
    GADict record(fDoc, 0);
    // Field 9 holds a dictionary and field 10 is left out, so the same two numbers serve for every
    // reader in the table.
    record.Put(GName("9"), GADict(fDoc, kGADirect));  // no reader's form
    const XAReportRecordCursor cursor = Cursor(record);
    // The outputs start with values that a failed read would not produce, so any write to them is
    // noticed after the loop. GetLong and GetCode share this one.
    int32_t number = 5;
    double real = 5;
    bool flag = true;
    GString text("kept");
    GBuffer bytes("kept");
    XAReportArea area;
    XAReportOPIInfo opi;
    GTable<int32_t> longs;
    GTable<double> reals;
    GTable<GBuffer> buffers;
    PageRangeSet ranges;
    // The lambdas capture the outputs by reference and give readers with different output types
    // one signature, so a single loop can run them. A new reader needs a row here to be covered.
    const struct {
        const char* name;
        std::function<bool(int32_t)> read;
    } readers[] = {
        {"GetLong", [&](int32_t f) { return cursor.GetLong(f, number); }},
        {"GetReal", [&](int32_t f) { return cursor.GetReal(f, real); }},
        {"GetBool", [&](int32_t f) { return cursor.GetBool(f, flag); }},
        {"GetText", [&](int32_t f) { return cursor.GetText(f, text); }},
        {"GetBytes", [&](int32_t f) { return cursor.GetBytes(f, bytes); }},
        {"GetCode", [&](int32_t f) { return cursor.GetCode(f, number); }},
        {"GetPageRanges", [&](int32_t f) { return cursor.GetPageRanges(f, ranges); }},
        {"GetArea", [&](int32_t f) { return cursor.GetArea(f, area); }},
        {"GetOPIInfo", [&](int32_t f) { return cursor.GetOPIInfo(f, opi); }},
        {"GetLongList", [&](int32_t f) { return cursor.GetLongList(f, longs); }},
        {"GetRealList", [&](int32_t f) { return cursor.GetRealList(f, reals); }},
        {"GetBytesList", [&](int32_t f) { return cursor.GetBytesList(f, buffers); }},
    };
    for (const auto& reader : readers) {
        EXPECT_FALSE(reader.read(10)) << reader.name;
        EXPECT_THROW(reader.read(9), GAExWrongObjectType) << reader.name;
    }
    // Checked after both kinds of failure, so the scalar outputs have to survive the exception as
    // well as the false answer.
    EXPECT_EQ(number, 5);
    EXPECT_EQ(real, 5);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(text == GString("kept"));
    EXPECT_EQ(XARCText(bytes), "kept");
    // Counts cannot be negative, so a sum of zero means that all three tables are still empty.
    EXPECT_EQ(longs.Count() + reals.Count() + buffers.Count(), 0);
    for (int32_t field : {9, 10}) {
        // The tests of form do not raise on the dictionary in field 9, so they can be asked before
        // a reader that would.
        EXPECT_FALSE(cursor.IsBoolean(field));
        EXPECT_FALSE(cursor.IsInteger(field));
        EXPECT_FALSE(cursor.IsArea(field));
    }
}

TEST_F(XAReportRecordCursorTest, BooleanAndIntegerTests) {
    GADict record(fDoc, 0);
    record.Put(GName("9"), Bool(false));
    record.Put(GName("A"), Num(4));
    record.Put(GName("B"), Num(4.5));
    const XAReportRecordCursor cursor = Cursor(record);
    EXPECT_TRUE(cursor.IsBoolean(9));
    EXPECT_FALSE(cursor.IsBoolean(10));  // a number
    EXPECT_FALSE(cursor.IsBoolean(12));  // absent
    EXPECT_TRUE(cursor.IsInteger(10));
    EXPECT_FALSE(cursor.IsInteger(11));
    EXPECT_FALSE(cursor.IsInteger(9));
    GBuffer bytes;
    // Added after the cursor was made: field 12 was absent above and is found now, so the cursor
    // looks into the live record and not into a copy taken by SetRecord. The two bytes are the
    // UTF-16 byte order mark of PDF text strings; GetBytes has to hand them over undecoded.
    record.Put(GName("C"), Bytes("\xFE\xFF"));
    ASSERT_TRUE(cursor.GetBytes(12, bytes));
    EXPECT_EQ(XARCText(bytes), "\xFE\xFF");
}

// A record of every form written into a file, checked by qpdf and read back.
TEST_F(XAReportRecordCursorTest, ARecordReadBackFromASavedFile) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    // The model is started for the documents below and stopped after them.
    struct Model {
        // Tied to a local object because a failing ASSERT returns from the test at once. Locals
        // are destroyed in reverse order, so declared first, this one stops the model after the
        // documents are gone.
        Model() { GOInitialize(); }
        ~Model() { GOTerminate(); }
    } model;
    ovtest::ScratchDir scratch;
    const std::string original = scratch.File("record.pdf");
    govfixture::WriteFile(original, govfixture::PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                                                              govfixture::kPagesObject, govfixture::kPageObject}));
    const std::string saved = scratch.File("saved.pdf");
    {
        // The block ends the life of the first document and its objects before the saved file is
        // checked and reopened, so the values read later can only come from the file.
        GODocument document(GPathName(original.c_str()));
        const GADoc doc = document.GetGADoc();
        GADict catalog;
        doc.GetCatalog(catalog);
        // The record is an indirect object, so the catalog refers to it and it is written as an
        // object of its own; the values inside it are direct.
        GADict record(doc, kGAIndirect);
        auto num = [&doc](double v) { return GANumber(doc, v, kGADirect); };
        GAArray area(doc, kGADirect);
        area.Append(GAName(doc, GBuffer("1"), kGADirect));
        // The four whole numbers are passed as doubles. They must still count as integers after
        // the save, or IsArea below would answer false.
        for (double v : {0.0, 0.0, 0.0, 0.0, 1.5, 2.0, 3.0, 4.0}) area.Append(num(v));
        GAArray ranges(doc, kGADirect);
        ranges.Append(GAName(doc, GBuffer("0"), kGADirect));
        ranges.Append(num(2));
        ranges.Append(num(3));
        GAArray list(doc, kGADirect);
        list.Append(num(7));
        list.Append(num(8.5));
        record.Put(GName("8"), num(3));
        record.Put(GName("9"), area);
        record.Put(GName("A"), ranges);
        record.Put(GName("B"), list);
        record.Put(GName("C"), GABool(doc, true, kGADirect));
        record.Put(GName("D"), GAString(doc, GString("text"), kGADirect));
        record.Put(GName("E"), GAName(doc, GBuffer("1A"), kGADirect));
        // Hung on the catalog so that the record is reachable when the file is written and can be
        // found again by its key.
        catalog.Put(GName("TestRecord"), record);
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }
    // qpdf exits with 0 only if it finds neither errors nor warnings.
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    GODocument reopened(GPathName(saved.c_str()));
    GADict catalog;
    reopened.GetGADoc().GetCatalog(catalog);
    GADict record;
    catalog.GetDict(record, GName("TestRecord"));
    XAReportRecordCursor cursor;
    // Record and document both come from the reopened file; the document the record was built in
    // no longer exists.
    cursor.SetRecord(record, reopened.GetGADoc());
    int32_t number = 0;
    ASSERT_TRUE(cursor.GetLong(8, number));
    EXPECT_EQ(number, 3);
    EXPECT_TRUE(cursor.IsInteger(8));
    EXPECT_TRUE(cursor.IsArea(9));
    XAReportArea area;
    ASSERT_TRUE(cursor.GetArea(9, area));
    EXPECT_EQ(area.rect[0], 1.5);
    PageRangeSet ranges;
    ASSERT_TRUE(cursor.GetPageRanges(10, ranges));
    // First page 2 with count 3 gives 2, 3 and 4.
    EXPECT_EQ(ranges.Count(), 3);
    EXPECT_TRUE(ranges.Contains(4));
    GTable<double> reals;
    ASSERT_TRUE(cursor.GetRealList(11, reals));
    ASSERT_EQ(reals.Count(), 2);
    EXPECT_EQ(reals[1], 8.5);
    EXPECT_TRUE(cursor.IsBoolean(12));
    bool flag = false;
    ASSERT_TRUE(cursor.GetBool(12, flag));
    EXPECT_TRUE(flag);
    GString text;
    ASSERT_TRUE(cursor.GetText(13, text));
    EXPECT_TRUE(text == GString("text"));
    int32_t code = 0;
    ASSERT_TRUE(cursor.GetCode(14, code));
    EXPECT_EQ(code, 621);
    // The types survive the file too: the number in field 8 still raises when read as text.
    EXPECT_THROW(cursor.GetText(8, text), GAExWrongObjectType);
}
