// The current report interpreter and the message operations: which line
// operation each one reaches with which final text, the count suffix, reals
// with one decimal, dropped arguments, pair lines, and who owns the current
// interpreter.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GODBInterpreter.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

// The tests call the message operations of a recording interpreter and compare the lines that
// arrive with fixed strings. A message operation takes its text from the string table, fills in
// the arguments and hands the result to a virtual line operation, which the recorder turns into
// one string through this UTF-8 conversion. The fixture adds the texts under ids of its own and
// sets aside whichever interpreter was current, so each test begins with none. A second, smaller
// subclass leaves most line operations to the base class, which shows what the defaults do.
std::string GODBITText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }

// Keeps every line in order as "<operation> <severity> <text><suffix> m<mode>"
// and counts the interpreters destroyed.
class GODBITRecorder : public GODBInterpreter {
public:
    // The counter is optional and belongs to the test. It must outlive the recorder, because the
    // destructor writes to it.
    explicit GODBITRecorder(int* destroyed = nullptr) : fDestroyed(destroyed) {}
    ~GODBITRecorder() override {
        if (fDestroyed) ++*fDestroyed;
    }
    // A page change is kept as a line too, so an unexpected one would break the comparison of the
    // whole list.
    void SetPage(int32_t page) override { lines.push_back("page " + std::to_string(page)); }
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t mode) override {
        Add("line", severity, text, count, mode);
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t mode) override {
        // This operation has no count; passing 1 gives an empty suffix.
        Add("message", severity, text, 1, mode);
    }
    void WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count, int32_t kind, int32_t page,
                                const Box& box, int32_t mode) override {
        // Kind, page and the right edge of the box go into the operation name, which shows that
        // they arrive in their own places. The edge is cut to a whole number: the box (0, 0, 50,
        // 60) with kind 1 on page 3 reads "object(1 p3 50)".
        Add("object(" + std::to_string(kind) + " p" + std::to_string(page) + " " + std::to_string(int(box.right)) + ")",
            severity, text, count, mode);
    }
    void WriteCountedMessage(int32_t severity, const GString& text, int32_t count, int32_t mode) override {
        Add("counted", severity, text, count, mode);
    }
    void Add(const std::string& operation, int32_t severity, const GString& text, int32_t count, int32_t mode) {
        // Thrown before the line is stored, so a refused line leaves no trace in lines.
        if (fail) throw std::runtime_error("line refused");
        // Text and count arrive separately, and the suffix is joined on here: "Plain" with count 3
        // becomes "counted 301000 Plain (3x) m0".
        lines.push_back(operation + " " + std::to_string(severity) + " " + GODBITText(text) +
                        GODBITText(CountSuffix(count)) + " m" + std::to_string(mode));
    }
    std::vector<std::string> lines;
    bool fail = false;

private:
    int* fDestroyed;
};

class GODBInterpreterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts 1990005 to 1990009 serve as arguments. The tests name them by the base 1990000
        // and an index, so index 5 gives "word" and index 8 gives "and %1".
        static const GStringTableItem texts[] = {
            {1990001, "Plain"},          {1990002, "Value %1"},  {1990003, "From %1 to %2"},
            {1990004, "%1, %2 and %3"},  {1990005, "word"},      {1990006, "other"},
            {1990007, "third"},          {1990008, "and %1"},    {1990009, "has different values"},
        };
        // The last argument is the number of entries in texts and has to change along with them.
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", texts, 9);
        // Exchanging takes the current interpreter out without destroying it, which SetCurrent
        // would do. It is kept for TearDown.
        fPrevious = GODBInterpreter::ExchangeCurrent(nullptr);
    }
    // Whatever a test has left current is dropped here without being destroyed, so a test that
    // gave one to SetCurrent has to clear it itself.
    void TearDown() override { GODBInterpreter::ExchangeCurrent(fPrevious); }
    GODBInterpreter* fPrevious = nullptr;
};

}  // namespace

TEST_F(GODBInterpreterTest, SetCurrentOwnsAndExchangeCurrentDoesNot) {
    // Both recorders of this test count into the same variable, so its value is the total
    // destroyed so far.
    int destroyed = 0;
    GODBITRecorder* first = new GODBITRecorder(&destroyed);
    // Nothing current: nothing is destroyed.
    GODBInterpreter::SetCurrent(first);
    EXPECT_EQ(GODBInterpreter::Current(), first);
    EXPECT_EQ(destroyed, 0);
    // The one already current stays, alive.
    GODBInterpreter::SetCurrent(first);
    EXPECT_EQ(GODBInterpreter::Current(), first);
    EXPECT_EQ(destroyed, 0);
    // Exchanging hands it back intact and leaves none current.
    EXPECT_EQ(GODBInterpreter::ExchangeCurrent(nullptr), first);
    EXPECT_EQ(GODBInterpreter::Current(), nullptr);
    EXPECT_EQ(destroyed, 0);
    // Using the recorder after the exchange shows that it is still alive and now belongs to the
    // test.
    first->WriteText(GODBInterpreter::kSeverityFixed, GString("still here"), 0);
    EXPECT_EQ(first->lines.size(), 1u);
    // Back in with SetCurrent, then cleared: it is destroyed.
    GODBInterpreter::SetCurrent(first);
    // Making another one current destroys the first, which brings the counter to 1. Clearing it
    // below destroys the second and leaves nothing behind for TearDown.
    GODBInterpreter::SetCurrent(new GODBITRecorder(&destroyed));
    EXPECT_EQ(destroyed, 1);
    GODBInterpreter::SetCurrent(nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(GODBInterpreter::Current(), nullptr);
}

TEST_F(GODBInterpreterTest, EachMessageOperationReachesItsLineOperationWithTheFinalText) {
    GODBITRecorder r;
    // The calls below and the expected lines further down match one to one, in order. Most calls
    // end in mode 0; the first two use 2 and 1 to show that the mode is passed through.
    const GODBInterpreter::Box box(0, 0, 50, 60);
    const int32_t F = GODBInterpreter::kSeverityFixed;
    const int32_t E = GODBInterpreter::kSeverityError;
    EXPECT_TRUE(r.WriteText(F, GString("Given"), 2));
    r.LogMessage(E, 1990001, 1);
    r.LogCountedMessage(F, 1990001, 3, 0);
    r.LogMessageWithText(F, 1990002, GString("a"), 0);
    r.LogMessageWithNumbers(F, 1990003, -4, 12, 0);
    // The text id is the sum of base and index: 1990000 and 5 give 1990005, "word".
    r.LogMessageWithTextId(F, 1990002, 1990000, 5, 0);
    r.LogCountedMessageWithTextId(F, 1990002, 1990000, 6, 2, 0);
    r.LogMessageWithTextIds(F, 1990004, 1990000, 5, 6, 7, 0);
    r.LogObjectMessage(F, 1990001, 1, 1, 3, box, 0);
    // After the text id come the argument 7, the count 4, the kind 1 and the page 3, which gives
    // "Value 7 (4x)". The next call has the count 0 and therefore no suffix.
    r.LogObjectMessageWithNumber(F, 1990002, 7, 4, 1, 3, box, 0);
    r.LogObjectMessageWithText(F, 1990002, GString("t"), 0, 1, 3, box, 0);
    r.LogObjectMessageWithTexts(F, 1990003, GString("x"), GString("y"), 1, 1, 3, box, 0);
    r.LogObjectMessageWithTextId(F, 1990002, 1990000, 6, 1, 1, 3, box, 0);
    r.LogObjectMessageWithNumbers(F, 1990003, 1, 2, 1, 1, 3, box, 0);
    // Reals are rounded to one decimal and a trailing zero is dropped: 72.0 becomes "72" and 0.5
    // stays.
    r.LogObjectMessageWithReals(F, 1990003, 72.0, 0.5, 1, 1, 3, box, 0);
    // The number comes first, then the reals. 2.25 lies exactly between two results and comes out
    // as "2.2", and 100.04 is rounded to 100.0 and written "100".
    r.LogObjectMessageWithNumberAndReals(F, 1990004, 9, 2.25, 100.04, 1, 1, 3, box, 0);
    // The pair is built from two texts: 1990002 with Red gives "Value Red", 1990008 with Blue
    // gives "and Blue", and one blank joins them. The counted form below has no second argument,
    // since text 1990009 has no placeholder.
    r.LogPairMessage(E, 1990002, 1990000, 8, GString("Red"), GString("Blue"), 0);
    r.LogCountedPairMessage(E, 1990002, 1990000, 9, GString("Red"), 2, 0);
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "line 301000 Given m2",
                           "message 301002 Plain m1",
                           "counted 301000 Plain (3x) m0",
                           "message 301000 Value a m0",
                           "line 301000 From -4 to 12 m0",
                           "message 301000 Value word m0",
                           "counted 301000 Value other (2x) m0",
                           "line 301000 word, other and third m0",
                           "object(1 p3 50) 301000 Plain m0",
                           "object(1 p3 50) 301000 Value 7 (4x) m0",
                           "object(1 p3 50) 301000 Value t m0",
                           "object(1 p3 50) 301000 From x to y m0",
                           "object(1 p3 50) 301000 Value other m0",
                           "object(1 p3 50) 301000 From 1 to 2 m0",
                           "object(1 p3 50) 301000 From 72 to 0.5 m0",
                           "object(1 p3 50) 301000 9, 2.2 and 100 m0",
                           "message 301002 Value Red and Blue m0",
                           "line 301002 Value Red has different values (2x) m0",
                       }));
}

TEST_F(GODBInterpreterTest, ArgumentsWithoutPlaceholderAreDroppedAndUnknownTextsAreEmpty) {
    GODBITRecorder r;
    // %2 is not in the text: the second argument goes nowhere.
    r.LogMessageWithNumbers(GODBInterpreter::kSeverityWarning, 1990002, 1, 2, 0);
    // Placeholders beyond the arguments stay as they are.
    r.LogMessageWithText(GODBInterpreter::kSeverityWarning, 1990003, GString("a"), 0);
    // A text id without an entry gives the empty text; the line is written.
    r.LogMessage(GODBInterpreter::kSeverityWarning, 1990099, 0);
    // The two blanks in the last line stand on either side of the empty text, which shows that a
    // line was written and not left out.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"line 301001 Value 1 m0", "message 301001 From a to %2 m0",
                                                 "message 301001  m0"}));
}

TEST_F(GODBInterpreterTest, CountSuffixOnlyAboveOne) {
    EXPECT_EQ(GODBITText(GODBInterpreter::CountSuffix(0)), "");
    EXPECT_EQ(GODBITText(GODBInterpreter::CountSuffix(1)), "");
    EXPECT_EQ(GODBITText(GODBInterpreter::CountSuffix(2)), " (2x)");
    GODBITRecorder r;
    // A count of 0 still writes its line; it does not suppress the message.
    for (int32_t count : {0, 1, 2}) r.LogCountedMessage(GODBInterpreter::kSeverityFixed, 1990001, count, 0);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"counted 301000 Plain m0", "counted 301000 Plain m0",
                                                 "counted 301000 Plain (2x) m0"}));
}

// The line operations without an override of their own keep the order of
// the lines through the two basic ones; pair texts are joined by one blank.
TEST_F(GODBInterpreterTest, DefaultLineOperationsKeepTheOrder) {
    // SetPage, WriteLine and WriteMessage are overridden here, so the six operations called below
    // run in their base versions.
    class Basic : public GODBInterpreter {
    public:
        void SetPage(int32_t) override {}
        void WriteLine(int32_t, const GString& text, int32_t count, int32_t) override {
            // The suffix is added here and not by the base class, so "(2x)" in the result proves
            // that the count was handed on.
            lines.push_back(GODBITText(text) + GODBITText(CountSuffix(count)));
        }
        void WriteMessage(int32_t, const GString& text, int32_t) override { lines.push_back(GODBITText(text)); }
        std::vector<std::string> lines;
    } basic;
    const GODBInterpreter::Box box;
    basic.WriteObjectLine(301000, GString("a"), 1, 1, box, 0);
    basic.WriteCountedObjectLine(301000, GString("b"), 2, 1, 1, box, 0);
    basic.WriteCountedMessage(301000, GString("c"), 3, 0);
    basic.WriteCountedObjectLineNoPage(301000, GString("d"), 1, 1, 1, box, 0);
    basic.WritePairLine(301000, GString("e"), GString("f"), 0);
    basic.WriteCountedPairLine(301000, GString("g"), GString("h"), 2, 0);
    // "d" was given the count 1 and has no suffix. "g h (2x)" shows that a counted pair is joined
    // first and keeps its count.
    EXPECT_EQ(basic.lines, (std::vector<std::string>{"a", "b (2x)", "c (3x)", "d", "e f", "g h (2x)"}));
}

TEST_F(GODBInterpreterTest, ExceptionsOfTheLineOperationsPassThrough) {
    GODBITRecorder r;
    r.fail = true;
    // The line operation throws inside the message operation, and the exception has to reach the
    // caller of that operation.
    EXPECT_THROW(r.LogObjectMessageWithReals(301000, 1990003, 1.0, 2.0, 1, 1, 1, GODBInterpreter::Box(), 0),
                 std::runtime_error);
    // The recorder does not override the pair line, so this exception also passes through the base
    // class's default.
    EXPECT_THROW(r.LogPairMessage(301000, 1990002, 1990000, 8, GString("a"), GString("b"), 0), std::runtime_error);
    r.fail = false;
    // The same recorder goes on working after the failures. The size of 1 also shows that neither
    // refused call left a line.
    r.LogMessage(301000, 1990001, 0);
    EXPECT_EQ(r.lines.size(), 1u);
}

// SetUp has put nullptr in place, and asking for the current interpreter does not create one.
TEST_F(GODBInterpreterTest, NoInterpreterIsCurrentUntilOneIsMade) { EXPECT_EQ(GODBInterpreter::Current(), nullptr); }
