// The record cursor's field readers: keys in base 62, least significant
// digit first; a field of another form raises the wrong-type exception.
#include <gtest/gtest.h>

#include <string>

#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GString.h"
#include "XAReportRecordCursor.h"

namespace {

std::string XARCText(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

class XAReportRecordCursorTest : public golexertest::LexerTest {};

}  // namespace

TEST(XAReportRecordCursorKeyTest, KeysAreBase62LeastSignificantFirst) {
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {{0, "0"}, {8, "8"}, {29, "T"}, {35, "Z"}, {36, "a"}, {61, "z"}, {62, "01"}, {621, "1A"}, {3844, "001"}};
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
    record.Put(GName("1"), GAName(fDoc, GBuffer("1A"), 0));     // field 1, code 621
    XAReportRecordCursor cursor;
    int32_t number = -1;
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
    EXPECT_THROW(cursor.GetBool(8, flag), GAExWrongObjectType);
}
