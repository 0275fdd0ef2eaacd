// Stored values: their key names, their PDF forms, what each getter makes of
// a missing key or a value of another type, the text-value form, and a
// round trip through a saved file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "GAArray.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GDate.h"
#include "GName.h"
#include "GRangeSet.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::Text;

// The comparison is exact, without a tolerance, because the identity is expected here as a reset
// value and not as the result of a calculation.
bool ValueDictTestIsIdentity(const GMatrixBase<double>& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0;
}

class GOValueDictTest : public gmtest::EngineTest {
protected:
    // Append can be called on a const GAArray, so a test can add an element of another type to the
    // returned array to spoil its shape.
    GAArray Numbers(std::initializer_list<double> values) const {
        const GAArray array(fDoc, kGADirect);
        for (double v : values) array.Append(GANumber(fDoc, v, kGADirect));
        return array;
    }
};

TEST_F(GOValueDictTest, IntegerKeysAreDecimalOrBase62Names) {
    // The compact form uses the digits 0-9, A-Z, a-z and writes the lowest digit first: 100 is 38
    // + 1 * 62, so c1, and 100000 is 56 + 0 * 62 + 26 * 62 * 62, so u0Q. A null compact text means
    // that form is not checked for the key.
    const struct {
        int32_t key;
        const char* decimal;
        const char* compact;
    } rows[] = {{0, "0", "0"},           {1, "1", "1"},          {-5, "-5", nullptr}, {61, "61", "z"},
                {62, "62", "01"},        {100, "100", "c1"},     {100000, "100000", "u0Q"},
                {2147483632, "2147483632", nullptr}};
    for (const auto& row : rows) {
        GBuffer text;
        GOValueDict::KeyText(row.key, false, text);
        EXPECT_EQ(Text(text), row.decimal);
        if (row.compact) {
            // The buffer still holds the decimal text, so KeyText has to replace the content and
            // not append to it.
            GOValueDict::KeyText(row.key, true, text);
            EXPECT_EQ(Text(text), row.compact) << row.key;
        }
    }
    // The first argument of NewValues turns on the compact key form; without it the same kind of
    // key is stored in decimal, as the -5 below shows.
    GOValueDict values = NewValues(true);
    values.PutLong(100000, 7);
    EXPECT_TRUE(values.GetDict().Has(GName("u0Q")));
    GOValueDict decimal = NewValues();
    decimal.PutLong(-5, 7);
    EXPECT_TRUE(decimal.GetDict().Has(GName("-5")));
    // Name keys are not affected by the key form.
    values.PutBool(GName("Name"), true);
    EXPECT_TRUE(values.GetDict().Has(GName("Name")));
}

TEST_F(GOValueDictTest, AMissingKeyLeavesOrResetsTheOutputAsEachGetterSays) {
    const GOValueDict values = NewValues();
    // Each output with a default starts from some other value, so a reset can be told from an
    // output left alone. Numbers, booleans, strings, rectangles, matrices and points are reset;
    // bytes, ranges, tables and dates keep what they held.
    int32_t number = 9;
    EXPECT_FALSE(values.GetLong(1, number));
    EXPECT_EQ(number, 0);
    bool flag = true;
    EXPECT_FALSE(values.GetBool(1, flag));
    EXPECT_FALSE(flag);
    double real = 9;
    EXPECT_FALSE(values.GetDouble(1, real));
    EXPECT_EQ(real, 0.0);
    GBuffer bytes("kept");
    EXPECT_FALSE(values.GetBytes(1, bytes));
    EXPECT_EQ(Text(bytes), "kept");
    GString text("gone");
    EXPECT_FALSE(values.GetString(1, text));
    EXPECT_TRUE(text.IsEmpty());
    GRangeSet range("3-4");
    EXPECT_FALSE(values.GetRange(1, range));
    EXPECT_TRUE(range == GRangeSet("3-4"));
    GTable<int32_t> table;
    table.Append(5);
    EXPECT_FALSE(values.GetLongTable(1, table));
    EXPECT_EQ(table.Count(), 1);
    GRectBase<double> rect(1, 2, 3, 4);
    EXPECT_FALSE(values.GetRect(1, rect));
    EXPECT_TRUE(rect.IsEmpty());
    // A matrix is reset to the identity and not to zeros, so a caller that ignores the result
    // applies no transformation instead of collapsing everything to a point.
    GMatrixBase<double> matrix(2, 0, 0, 2, 5, 5);
    EXPECT_FALSE(values.GetMatrix(1, matrix));
    EXPECT_TRUE(ValueDictTestIsIdentity(matrix));
    GPointBase<double> point(3, 3);
    EXPECT_FALSE(values.GetPoint(1, point));
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);
    GAObject object;
    EXPECT_FALSE(values.GetObject(1, object));
    GDate date(1, 2, 2003, true);
    EXPECT_FALSE(values.GetDate(GName("LastChanged"), date));
    EXPECT_EQ(date.Year(), 2003);
}

TEST_F(GOValueDictTest, NumbersConvertBetweenIntegerAndRealButNotToBooleans) {
    GOValueDict values = NewValues();
    values.PutLong(7, 3);
    double real = 0;
    EXPECT_TRUE(values.GetDouble(7, real));
    EXPECT_EQ(real, 3.0);
    // The flag starts as true to show that a value of the wrong type resets it just as a missing
    // key does; 3 is not read as true.
    bool flag = true;
    EXPECT_FALSE(values.GetBool(7, flag));
    EXPECT_FALSE(flag);
    // A real is cut toward zero when read as an integer: 2.9 gives 2 and -2.9 gives -2. Rounding
    // would give 3 and -3, and rounding down would give -3 for the second.
    values.PutDouble(8, 2.9);
    int32_t number = 0;
    EXPECT_TRUE(values.GetLong(8, number));
    EXPECT_EQ(number, 2);
    values.PutDouble(9, -2.9);
    EXPECT_TRUE(values.GetLong(9, number));
    EXPECT_EQ(number, -2);
}

TEST_F(GOValueDictTest, BytesAreAStringOrANameAndBothReadAsBytesAndText) {
    GOValueDict values = NewValues();
    // The last argument picks the PDF form: false stores a name, true a string. A reader need not
    // know which was used, since GetBytes and GetString accept both.
    values.PutBytes(1, GBuffer("DeviceCMYK"), false);
    values.PutBytes(2, GBuffer("a b"), true);
    GAObject stored;
    values.GetObject(1, stored);
    EXPECT_EQ(stored.GetType(), kGAName);
    values.GetObject(2, stored);
    EXPECT_EQ(stored.GetType(), kGAString);
    for (int32_t key : {1, 2}) {
        GBuffer bytes;
        EXPECT_TRUE(values.GetBytes(key, bytes));
        GString text;
        EXPECT_TRUE(values.GetString(key, text));
        EXPECT_EQ(Text(text), Text(bytes));
    }
    // A text that PDFDocEncoding cannot hold is stored as UTF-16 and read back.
    const GString greek("\xce\xb1\xce\xb2", GUTF8Encoding::Instance());
    values.PutString(GName("Name"), greek);
    GString back;
    EXPECT_TRUE(values.GetString(GName("Name"), back));
    EXPECT_EQ(Text(back), Text(greek));
    // A number is no text.
    values.PutLong(3, 1);
    GBuffer kept("kept");
    EXPECT_FALSE(values.GetBytes(3, kept));
    EXPECT_EQ(Text(kept), "kept");
}

TEST_F(GOValueDictTest, ArraysOfTheWrongShapeGiveTheDefaults) {
    GOValueDict values = NewValues();
    const GAArray mixed = Numbers({1, 2});
    mixed.Append(GAName(fDoc, GBuffer("x"), kGADirect));
    mixed.Append(GANumber(fDoc, 4, kGADirect));
    values.PutObject(1, mixed);
    GTable<int32_t> table;
    table.Append(99);
    // The old content goes first, then numbers are taken up to the first element that is none: 99
    // disappears, 1 and 2 are kept, and the 4 behind the name is not reached. A caller that
    // ignores the false result therefore works with part of the array.
    EXPECT_FALSE(values.GetLongTable(1, table));
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[1], 2);

    // A rectangle needs exactly four numbers. With five the first four are not used either; the
    // output becomes empty.
    values.PutObject(2, Numbers({1, 2, 3, 4, 5}));
    GRectBase<double> rect(1, 1, 2, 2);
    EXPECT_FALSE(values.GetRect(2, rect));
    EXPECT_TRUE(rect.IsEmpty());

    // The count of six is right but the last element is a string. The five good numbers are not
    // kept: the matrix falls back to the identity as a whole.
    const GAArray six = Numbers({2, 0, 0, 2, 1});
    six.Append(GAString(fDoc, GBuffer("x"), kGADirect));
    values.PutObject(3, six);
    GMatrixBase<double> matrix(2, 0, 0, 2, 1, 1);
    EXPECT_FALSE(values.GetMatrix(3, matrix));
    EXPECT_TRUE(ValueDictTestIsIdentity(matrix));

    // An empty array is an empty table; a number is no table.
    values.PutObject(4, GAArray(fDoc, kGADirect));
    EXPECT_TRUE(values.GetLongTable(4, table));
    EXPECT_EQ(table.Count(), 0);
    values.PutLong(5, 3);
    // The read above left the table empty, so this one entry shows that a value that is no array
    // leaves the table alone, unlike an array with a wrong element, which clears it.
    table.Append(1);
    EXPECT_FALSE(values.GetLongTable(5, table));
    EXPECT_EQ(table.Count(), 1);

    // A stored null is no value.
    values.PutObject(6, GAObject());
    GAObject object;
    EXPECT_FALSE(values.GetObject(6, object));
}

TEST_F(GOValueDictTest, TextValuesStoreEveryValueAsAString) {
    // The second argument of NewValues selects the text form, in which the typed puts below write
    // strings instead of PDF numbers, booleans or arrays.
    GOValueDict values = NewValues(false, true);
    values.PutBool(1, true);
    GAObject stored;
    values.GetObject(1, stored);
    ASSERT_EQ(stored.GetType(), kGAString);
    GBuffer bytes;
    GAString(stored).GetBytes(bytes);
    EXPECT_EQ(Text(bytes), "1");
    int32_t number = 0;
    EXPECT_TRUE(values.GetLong(1, number));
    EXPECT_EQ(number, 1);
    // The return value only says that a text was there to read. PutBool writes true as 1, so yes
    // gives false in the flag while GetBool itself returns true.
    values.PutBytes(2, GBuffer("yes"), false);
    bool flag = true;
    EXPECT_TRUE(values.GetBool(2, flag));
    EXPECT_FALSE(flag);

    // These values are exact in binary, so they can be compared without a tolerance after the trip
    // through text. A whole number loses its decimal point: 3.0 becomes 3.
    const struct {
        double value;
        const char* text;
    } reals[] = {{2.5, "2.5"}, {3.0, "3"}, {-0.125, "-0.125"}};
    for (const auto& row : reals) {
        values.PutDouble(3, row.value);
        values.GetBytes(3, bytes);
        EXPECT_EQ(Text(bytes), row.text);
        double back = 0;
        EXPECT_TRUE(values.GetDouble(3, back));
        EXPECT_EQ(back, row.value);
    }

    const double inf = std::numeric_limits<double>::infinity();
    // The order is left, bottom, right, top. PDF numbers have no infinity, so the text form uses
    // the words NegInf and PosInf, and reading turns them back into infinite edges.
    values.PutRect(4, GRectBase<double>(-inf, 1.5, inf, 20));
    values.GetBytes(4, bytes);
    EXPECT_EQ(Text(bytes), "NegInf 1.5 PosInf 20");
    GRectBase<double> rect;
    EXPECT_TRUE(values.GetRect(4, rect));
    EXPECT_EQ(rect.left, -inf);
    EXPECT_EQ(rect.right, inf);
    EXPECT_EQ(rect.top, 20);
    values.PutMatrix(5, GMatrixBase<double>(1, 0, 0, 1, 0.5, 7));
    values.GetBytes(5, bytes);
    EXPECT_EQ(Text(bytes), "1 0 0 1 0.5 7");
    values.PutBytes(6, GBuffer(""), true);
    GMatrixBase<double> matrix(2, 0, 0, 2, 0, 0);
    EXPECT_TRUE(values.GetMatrix(6, matrix));
    EXPECT_TRUE(ValueDictTestIsIdentity(matrix));
    // A text with too few numbers is accepted: a and b take 1 and 2, and f is 0. This differs from
    // the array form, where a wrong element gives false and the identity.
    values.PutBytes(7, GBuffer("1 2"), true);
    EXPECT_TRUE(values.GetMatrix(7, matrix));
    EXPECT_EQ(matrix.a, 1);
    EXPECT_EQ(matrix.b, 2);
    EXPECT_EQ(matrix.f, 0);

    // No text form for tables; names are not read.
    GTable<int32_t> table;
    table.Append(1);
    // Nothing is stored and no exception is thrown, so a caller finds out only by asking for the
    // key.
    values.PutLongTable(8, table);
    EXPECT_FALSE(values.Has(8));
    // Without the text form GetBytes reads a name as well; with it the same object is refused and
    // the buffer stays as it was.
    values.PutObject(9, GAName(fDoc, GBuffer("n"), kGADirect));
    GBuffer kept("kept");
    EXPECT_FALSE(values.GetBytes(9, kept));
    EXPECT_EQ(Text(kept), "kept");
}

TEST_F(GOValueDictTest, EveryTypedValueSurvivesASavedFile) {
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("values.pdf");
    const GDate date(5, 6, 2021, 7, 8, 9, -1, 2, 30);
    {
        GADict catalog;
        fDoc.GetCatalog(catalog);
        const GADict holder(fDoc, kGAIndirect);
        catalog.Put(GName("Values"), holder);
        GOValueDict values(holder);
        values.PutBool(1, true);
        values.PutLong(2, -42);
        values.PutDouble(3, 0.25);
        values.PutBytes(4, GBuffer("Name1"), false);
        // The length is given because these are raw control bytes and not a readable text; they
        // must come back unchanged.
        values.PutBytes(5, GBuffer("\x01\x02", 2), true);
        values.PutString(6, GString("text"));
        GTable<int32_t> table;
        for (int32_t v : {3, 1, 4}) table.Append(v);
        values.PutLongTable(100005, table);
        values.PutRect(7, GRectBase<double>(1, 2, 3, 4));
        values.PutMatrix(8, GMatrixBase<double>(1, 2, 3, 4, 5, 6));
        values.PutPoint(9, GPointBase<double>(-1, 0.5));
        values.PutRange(10, GRangeSet("1,3-5,7-"));
        values.PutDate(GName("LastChanged"), date);
        GAObject versions;
        // PutLongTable has made the array for this key an indirect object, already before the
        // save. The end of the test looks for the matching reference in the file.
        values.GetObject(100005, versions);
        EXPECT_TRUE(versions.IsIndirect());
        fDoc.Save(GADocSaveParams(0, gmtest::PathOf(path), 0, 0));
    }
    // A second document is read from the file, so none of the values below can come from objects
    // that fDoc still has in memory.
    GODocument reopened(gmtest::PathOf(path));
    GAObject holderObject;
    GADict reopenedCatalog;
    reopened.GetGADoc().GetCatalog(reopenedCatalog).Get(holderObject, GName("Values"));
    ASSERT_EQ(holderObject.GetType(), kGADict);
    // The braces matter: with parentheses this line would declare a function named values instead
    // of an object.
    const GOValueDict values{GADict(holderObject)};
    bool flag = false;
    EXPECT_TRUE(values.GetBool(1, flag));
    EXPECT_TRUE(flag);
    int32_t number = 0;
    EXPECT_TRUE(values.GetLong(2, number));
    EXPECT_EQ(number, -42);
    double real = 0;
    EXPECT_TRUE(values.GetDouble(3, real));
    EXPECT_EQ(real, 0.25);
    GBuffer bytes;
    EXPECT_TRUE(values.GetBytes(4, bytes));
    EXPECT_EQ(Text(bytes), "Name1");
    EXPECT_TRUE(values.GetBytes(5, bytes));
    EXPECT_EQ(Text(bytes), std::string("\x01\x02", 2));
    GString text;
    EXPECT_TRUE(values.GetString(6, text));
    EXPECT_EQ(Text(text), "text");
    GTable<int32_t> table;
    ASSERT_TRUE(values.GetLongTable(100005, table));
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table[2], 4);
    GRectBase<double> rect;
    EXPECT_TRUE(values.GetRect(7, rect));
    EXPECT_EQ(rect.top, 4);
    GMatrixBase<double> matrix;
    EXPECT_TRUE(values.GetMatrix(8, matrix));
    EXPECT_EQ(matrix.f, 6);
    GPointBase<double> point;
    EXPECT_TRUE(values.GetPoint(9, point));
    EXPECT_EQ(point.y, 0.5);
    GRangeSet range;
    EXPECT_TRUE(values.GetRange(10, range));
    EXPECT_TRUE(range == GRangeSet("1,3-5,7-"));
    // The last part, 7-, has no upper end, so 1000 belongs to the range. The open end has to
    // survive the save as well.
    EXPECT_TRUE(range.Contains(1000));
    GBuffer dateText;
    EXPECT_TRUE(values.GetBytes(GName("LastChanged"), dateText));
    GBuffer expected;
    // The dates are compared through their PDF text, which checks every part that the text carries
    // at once, both for the stored bytes and for the date read back.
    date.ToPDFString(expected);
    EXPECT_EQ(Text(dateText), Text(expected));
    GDate back;
    EXPECT_TRUE(values.GetDate(GName("LastChanged"), back));
    GBuffer backText;
    back.ToPDFString(backText);
    EXPECT_EQ(Text(backText), Text(expected));

    // The table is an object of its own in the file.
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    std::string json;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json", "--json-key=qpdf", path}, json), 0);
    // In this JSON a reference is a string such as "12 0 R", so the search text ends with an
    // opening quote. An array stored directly would start with a bracket there and not be found.
    const size_t at = json.find("\"/100005\": \"");
    ASSERT_NE(at, std::string::npos) << json.substr(0, 2000);
    // The 40 characters hold the 12 of the search text and leave 28 for the object number and the
    // closing 0 R.
    EXPECT_NE(json.substr(at, 40).find(" 0 R\""), std::string::npos) << json.substr(at, 40);
}

TEST_F(GOValueDictTest, ARangeTextWithAForeignCharacterLeavesTheRangeAsItWas) {
    GOValueDict values = NewValues();
    // The part 1-3 would be valid alone, but the range is only set when the whole text can be
    // read, so it stays 9 and does not become 1-3.
    values.PutString(1, GString("1-3,x"));
    GRangeSet range("9");
    EXPECT_FALSE(values.GetRange(1, range));
    EXPECT_TRUE(range == GRangeSet("9"));
    // Spaces and tabs around numbers, dashes and commas do not count as foreign characters. The
    // false stores the text as a name, which GetRange reads as well.
    values.PutBytes(2, GBuffer(" 2 - 4 ,\t6"), false);
    EXPECT_TRUE(values.GetRange(2, range));
    EXPECT_TRUE(range == GRangeSet("2-4,6"));
}

}  // namespace
