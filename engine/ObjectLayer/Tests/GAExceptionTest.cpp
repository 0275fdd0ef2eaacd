/*
 * Checks the texts registered for exception ids and the sorting of thrown exceptions by class. The
 * message tests look ids up in the string table, directly or through an exception's message text.
 * The handler tests throw through Sort, and SortingHandler keeps which callback ran and with which
 * id.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "GAException.h"
#include "GAExceptionHandler.h"
#include "GAObjectLayer.h"
#include "GLocalizedMessage.h"
#include "GStringTable.h"
#include "ObjectLayerTestSupport.h"

namespace {

std::string Text(const GString& s) { return objtest::Utf8(s); }

class SortingHandler : public GAExceptionHandler {
public:
    void HandleSimpleException(const GASimpleException& e) override { Note("simple", e); }
    void HandleLowLevelException(const GAExLowLevel& e) override { Note("low level", e); }
    void HandleWrongObjectType(const GAExWrongObjectType& e) override { Note("wrong type", e); }
    void HandleException(const GAException& e) override { Note("general", e); }

    // These hold the latest callback only. They stay empty and 0 until one runs, which shows that
    // a foreign exception reached no callback.
    std::string kind;
    int32_t id = 0;

private:
    void Note(const char* k, const GAException& e) {
        kind = k;
        id = e.GetID();
    }
};

// E is deduced from the argument, so the exception is thrown with exactly the class the test names
// and not sliced to a base.
template <class E>
void Sort(SortingHandler& handler, const E& exception) {
    try {
        throw exception;
    } catch (...) {
        // The call takes no argument and works on the exception in flight, so it must stay inside
        // the catch block.
        handler.HandleCurrentException();
    }
}

}  // namespace

class GAExceptionTest : public objtest::ObjectLayerTest {};

TEST_F(GAExceptionTest, MessagesAreRegisteredForEnglish) {
    const struct {
        int32_t id;
        const char* text;
    } cases[] = {
        {1000000, "Wrong Object Type"},
        {1000001, "General Exception"},
        {1000002, "Low Level Acrobat Exception"},
        {1000101, "Direct object has no ID"},
        {1000107, "Cannot get byte offset for a new object"},
        {1000113, "Cannot find trailer dictionary"},
        {1000127, "Cannot open document"},
        {1000128, "Cannot save a document that has no catalog"},
        {1000300, "Corrupt PDF: Invalid object (%1, %2) was found at file offset %3"},
        {1000301, "Corrupt PDF: Invalid trailer was found at offset %1"},
        {1000501, "ASCII Hex"},
        {1000505, "ZIP"},
        {1000510, "Unknown"},
        {1001000, "Unexpected end of input"},
        {1001025, "The value of Length does not match the number of bytes"},
        {1001031, "String with more than 65535 bytes"},
    };
    for (const auto& c : cases) {
        GString text;
        ASSERT_TRUE(GStringTable::GetLanguageString(GString("enUS"), c.id, text)) << c.id;
        EXPECT_EQ(Text(text), c.text) << c.id;
    }
    // The tables are contiguous: nothing lies between them.
    GString text;
    // 1000129 and 1000003 directly follow 1000128 and 1000002, which were found above.
    EXPECT_FALSE(GStringTable::GetString(1000129, text));
    EXPECT_FALSE(GStringTable::GetString(1000003, text));
}

TEST_F(GAExceptionTest, ThrowerFillsPlaceholders) {
    // The arguments fill %1, %2 and %3 in order.
    const GAExLowLevelNative e(1000300, GString("12"), GString("0"), GString("4711"));
    EXPECT_EQ(Text(e.GetMessageText()), "Corrupt PDF: Invalid object (12, 0) was found at file offset 4711");
    EXPECT_EQ(Text(GAExWrongObjectType().GetMessageText()), "Wrong Object Type");
    EXPECT_EQ(GAExWrongObjectType().GetID(), 1000000);
}

TEST_F(GAExceptionTest, UnknownIdGivesEmptyText) {
    // An id without a text gives an empty message instead of a further exception.
    EXPECT_EQ(Text(GAException(1000999).GetMessageText()), "");
}

TEST(GAExceptionHandlerTest, HandlerSortsByClass) {
    SortingHandler handler;
    Sort(handler, GAExLowLevelNative(1000110));
    EXPECT_EQ(handler.kind, "low level");
    EXPECT_EQ(handler.id, 1000110);
    Sort(handler, GAExLowLevel(1000114));
    EXPECT_EQ(handler.kind, "low level");
    Sort(handler, GAExWrongObjectType());
    EXPECT_EQ(handler.kind, "wrong type");
    Sort(handler, GASimpleException(1000001));
    EXPECT_EQ(handler.kind, "simple");
    // 1000002 is the id of the low level text, yet the general callback must run: the class
    // decides, not the id.
    Sort(handler, GAException(1000002));
    EXPECT_EQ(handler.kind, "general");
    EXPECT_EQ(handler.id, 1000002);
}

TEST(GAExceptionHandlerTest, OtherExceptionsPassUnchanged) {
    SortingHandler handler;
    EXPECT_THROW(Sort(handler, std::runtime_error("x")), std::runtime_error);
    // GSimpleException is not GASimpleException. Like the standard exception, it must leave the
    // handler with its type intact and no callback run.
    EXPECT_THROW(Sort(handler, GSimpleException(2450)), GSimpleException);
    EXPECT_EQ(handler.kind, "");
}
