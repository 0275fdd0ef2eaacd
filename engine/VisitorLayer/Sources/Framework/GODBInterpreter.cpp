/*
 * Builds the final text of report lines from string-table ids and arguments, and passes it to
 * virtual line operations. By default these end in WriteLine or WriteMessage, which a derived
 * class has to supply, while the operations for facts, colours, images, OPI and layers do nothing
 * until overridden. The Log operations keep no state; the only shared state is the pointer to the
 * current interpreter. SetCurrent destroys the interpreter it replaces, whereas ExchangeCurrent
 * hands it back to the caller.
 */
#include "GODBInterpreter.h"

#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

// A bare pointer that does not show whether its target is owned; that depends on which of the two
// setters below put it there.
GODBInterpreter* gGODBInterpreterCurrent = nullptr;

// The message text with its arguments in place; an argument whose
// placeholder the text lacks is dropped.
GString GODBText(int32_t msg) { return GStringTable::GetString(msg); }

// Substitute works in place on the local text, which is then returned. Numbers must be turned into
// GString by the caller, as the overloads take texts only.
GString GODBText(int32_t msg, const GString& a) {
    GString text = GODBText(msg);
    text.Substitute(a);
    return text;
}

GString GODBText(int32_t msg, const GString& a, const GString& b) {
    GString text = GODBText(msg);
    text.Substitute(a, b);
    return text;
}

GString GODBText(int32_t msg, const GString& a, const GString& b, const GString& c) {
    GString text = GODBText(msg);
    text.Substitute(a, b, c);
    return text;
}

// Shared by the two operations that take reals, so that their numbers look alike in the report.
GString GODBReal(double value) { return GString(value, 1); }

}  // namespace

// Virtual, so the delete in SetCurrent also runs the destructor of the derived interpreter.
GODBInterpreter::~GODBInterpreter() = default;

void GODBInterpreter::SetPage(int32_t) {}

// From here to AddLayerFact the defaults drop what they are given. A derived class overrides just
// the kinds of information it renders, and callers need not ask which ones those are.
void GODBInterpreter::AddPageRanges(const GString&, const GRangeSet&) {}
void GODBInterpreter::AddNumberFact(const GString&, int32_t) {}
void GODBInterpreter::AddFact(int32_t, int32_t) {}
// The two overloads differ by offset3. A derived class that renders font lines has to override
// both, or lines of the other form are silently dropped.
void GODBInterpreter::AddFontLine(const GString&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const Box&) {}
void GODBInterpreter::AddFontLine(const GString&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                  const Box&) {}
void GODBInterpreter::EndColorLine() {}
void GODBInterpreter::AddColorArray(int32_t, const double*, int32_t, int32_t) {}
void GODBInterpreter::AddColorReal(int32_t, double, int32_t) {}
void GODBInterpreter::AddColorText(int32_t, const GString&) {}
void GODBInterpreter::AddColorPlaced(int32_t, int32_t, int32_t, int32_t, const Box&) {}
void GODBInterpreter::AddColorFact(int32_t, int32_t) {}
void GODBInterpreter::AddImageLine(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, double, double, double,
                                   int32_t, int32_t, int32_t, const Box&) {}
void GODBInterpreter::EndOPILine() {}
void GODBInterpreter::AddOPIFact(int32_t, int32_t) {}
void GODBInterpreter::AddOPILine(const XAReportOPIInfo&, int32_t, int32_t, const Box&) {}
void GODBInterpreter::EndLayerLine() {}
void GODBInterpreter::AddLayerText(int32_t, const GString&) {}
void GODBInterpreter::AddLayerFact(int32_t, int32_t) {}

// Kind, page and box are left out by default: a plain text report has no use for the object's
// place. Having no count, the line goes to WriteMessage.
void GODBInterpreter::WriteObjectLine(int32_t severity, const GString& text, int32_t, int32_t, const Box&,
                                      int32_t countingMode) {
    WriteMessage(severity, text, countingMode);
}

// The default target of every LogObject operation in this class. The place is dropped as above,
// but the count is kept and passed to WriteLine.
void GODBInterpreter::WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count, int32_t, int32_t,
                                             const Box&, int32_t countingMode) {
    WriteLine(severity, text, count, countingMode);
}

void GODBInterpreter::WriteCountedMessage(int32_t severity, const GString& text, int32_t count,
                                          int32_t countingMode) {
    WriteLine(severity, text, count, countingMode);
}

// Goes through the virtual object line rather than straight to WriteLine, so an override of
// WriteCountedObjectLine receives these lines too. The page is still passed on.
void GODBInterpreter::WriteCountedObjectLineNoPage(int32_t severity, const GString& text, int32_t count,
                                                   int32_t kind, int32_t page, const Box& box,
                                                   int32_t countingMode) {
    WriteCountedObjectLine(severity, text, count, kind, page, box, countingMode);
}

// Joined before writing, so both texts form one line with one weight in the totals. The blank is
// added even if one of them is empty.
void GODBInterpreter::WritePairLine(int32_t severity, const GString& first, const GString& second,
                                    int32_t countingMode) {
    WriteMessage(severity, first + GString(" ") + second, countingMode);
}

// The count applies to the joined line and not to either half.
void GODBInterpreter::WriteCountedPairLine(int32_t severity, const GString& first, const GString& second,
                                           int32_t count, int32_t countingMode) {
    WriteLine(severity, first + GString(" ") + second, count, countingMode);
}

void GODBInterpreter::RecordChanged(int32_t) {}

// Not virtual: a derived class influences it through WriteLine, which sees a count of 1. The
// answer is true whatever WriteLine did.
bool GODBInterpreter::WriteText(int32_t severity, const GString& text, int32_t countingMode) {
    WriteLine(severity, text, 1, countingMode);
    return true;
}

void GODBInterpreter::LogMessage(int32_t severity, int32_t msg, int32_t countingMode) {
    WriteMessage(severity, GODBText(msg), countingMode);
}

// Calls the virtual counted operation instead of WriteLine, so an override of WriteCountedMessage
// takes effect here.
void GODBInterpreter::LogCountedMessage(int32_t severity, int32_t msg, int32_t count, int32_t countingMode) {
    WriteCountedMessage(severity, GODBText(msg), count, countingMode);
}

void GODBInterpreter::LogMessageWithText(int32_t severity, int32_t msg, const GString& a, int32_t countingMode) {
    WriteMessage(severity, GODBText(msg, a), countingMode);
}

// Reaches WriteLine with a count of 1, unlike LogMessageWithText, which uses WriteMessage. A
// derived class that treats the two differently will see these lines in WriteLine.
void GODBInterpreter::LogMessageWithNumbers(int32_t severity, int32_t msg, int32_t a, int32_t b,
                                            int32_t countingMode) {
    WriteLine(severity, GODBText(msg, GString(a), GString(b)), 1, countingMode);
}

// The argument is itself a string-table text, chosen by an offset from a base: base 500 and offset
// 3 insert text 503 into the text of msg. The sum is not checked, so the offset has to lie within
// the texts that belong to the base.
void GODBInterpreter::LogMessageWithTextId(int32_t severity, int32_t msg, int32_t base, int32_t offset,
                                           int32_t countingMode) {
    WriteMessage(severity, GODBText(msg, GODBText(base + offset)), countingMode);
}

void GODBInterpreter::LogCountedMessageWithTextId(int32_t severity, int32_t msg, int32_t base, int32_t offset,
                                                  int32_t count, int32_t countingMode) {
    WriteCountedMessage(severity, GODBText(msg, GODBText(base + offset)), count, countingMode);
}

// All three offsets count from the same base: base 200 with offsets 0, 2 and 5 inserts texts 200,
// 202 and 205, in that order.
void GODBInterpreter::LogMessageWithTextIds(int32_t severity, int32_t msg, int32_t base, int32_t offset1,
                                            int32_t offset2, int32_t offset3, int32_t countingMode) {
    WriteLine(severity,
              GODBText(msg, GODBText(base + offset1), GODBText(base + offset2), GODBText(base + offset3)), 1,
              countingMode);
}

// Like the other LogObject operations it always passes the count, even when it is 1, and so never
// uses WriteObjectLine.
void GODBInterpreter::LogObjectMessage(int32_t severity, int32_t msg, int32_t count, int32_t kind, int32_t page,
                                       const Box& box, int32_t countingMode) {
    WriteCountedObjectLine(severity, GODBText(msg), count, kind, page, box, countingMode);
}

void GODBInterpreter::LogObjectMessageWithNumber(int32_t severity, int32_t msg, int32_t a, int32_t count,
                                                 int32_t kind, int32_t page, const Box& box, int32_t countingMode) {
    WriteCountedObjectLine(severity, GODBText(msg, GString(a)), count, kind, page, box, countingMode);
}

void GODBInterpreter::LogObjectMessageWithText(int32_t severity, int32_t msg, const GString& a, int32_t count,
                                               int32_t kind, int32_t page, const Box& box, int32_t countingMode) {
    WriteCountedObjectLine(severity, GODBText(msg, a), count, kind, page, box, countingMode);
}

// The order of the arguments is the order of the placeholders: a fills %1 and b fills %2.
void GODBInterpreter::LogObjectMessageWithTexts(int32_t severity, int32_t msg, const GString& a, const GString& b,
                                                int32_t count, int32_t kind, int32_t page, const Box& box,
                                                int32_t countingMode) {
    WriteCountedObjectLine(severity, GODBText(msg, a, b), count, kind, page, box, countingMode);
}

// Looks up the inserted text the way LogMessageWithTextId does, and adds the count and the
// object's place.
void GODBInterpreter::LogObjectMessageWithTextId(int32_t severity, int32_t msg, int32_t base, int32_t offset,
                                                 int32_t count, int32_t kind, int32_t page, const Box& box,
                                                 int32_t countingMode) {
    WriteCountedObjectLine(severity, GODBText(msg, GODBText(base + offset)), count, kind, page, box, countingMode);
}

void GODBInterpreter::LogObjectMessageWithNumbers(int32_t severity, int32_t msg, int32_t a, int32_t b, int32_t count,
                                                  int32_t kind, int32_t page, const Box& box, int32_t countingMode) {
    WriteCountedObjectLine(severity, GODBText(msg, GString(a), GString(b)), count, kind, page, box, countingMode);
}

void GODBInterpreter::LogObjectMessageWithReals(int32_t severity, int32_t msg, double a, double b, int32_t count,
                                                int32_t kind, int32_t page, const Box& box, int32_t countingMode) {
    WriteCountedObjectLine(severity, GODBText(msg, GODBReal(a), GODBReal(b)), count, kind, page, box,
                           countingMode);
}

// The integer fills %1 and the reals %2 and %3, so the message text has to be worded in that
// order.
void GODBInterpreter::LogObjectMessageWithNumberAndReals(int32_t severity, int32_t msg, int32_t a, double b,
                                                         double c, int32_t count, int32_t kind, int32_t page,
                                                         const Box& box, int32_t countingMode) {
    WriteCountedObjectLine(severity, GODBText(msg, GString(a), GODBReal(b), GODBReal(c)), count, kind, page, box,
                           countingMode);
}

// Each half is completed on its own before joining: a goes into the text of msg, b into the text
// at base + offset. Both halves therefore use %1 for their argument.
void GODBInterpreter::LogPairMessage(int32_t severity, int32_t msg, int32_t base, int32_t offset, const GString& a,
                                     const GString& b, int32_t countingMode) {
    WritePairLine(severity, GODBText(msg, a), GODBText(base + offset, b), countingMode);
}

// Only the first half takes an argument here; the second text is used exactly as the table gives
// it.
void GODBInterpreter::LogCountedPairMessage(int32_t severity, int32_t msg, int32_t base, int32_t offset,
                                            const GString& a, int32_t count, int32_t countingMode) {
    WriteCountedPairLine(severity, GODBText(msg, a), GODBText(base + offset), count, countingMode);
}

// The pointer stays the property of its holder, and a later SetCurrent with another interpreter
// destroys the object, so callers should fetch it anew rather than keep it.
GODBInterpreter* GODBInterpreter::Current() { return gGODBInterpreterCurrent; }

void GODBInterpreter::SetCurrent(GODBInterpreter* interpreter) {
    // Destroying the interpreter that is to stay current would leave a
    // dangling current pointer.
    if (interpreter == gGODBInterpreterCurrent) return;
    // The new pointer is in place before the old object is deleted, so code run by that destructor
    // finds the new interpreter in Current() and not one half destroyed. Deleting null, when there
    // was none, does nothing.
    GODBInterpreter* previous = gGODBInterpreterCurrent;
    gGODBInterpreterCurrent = interpreter;
    delete previous;
}

// Meant for a temporary swap: keep the answer and pass it back in a second call. An interpreter
// not owned here has to be swapped out before SetCurrent is called with another one, since
// SetCurrent would delete it.
GODBInterpreter* GODBInterpreter::ExchangeCurrent(GODBInterpreter* interpreter) {
    GODBInterpreter* previous = gGODBInterpreterCurrent;
    gGODBInterpreterCurrent = interpreter;
    return previous;
}

GString GODBInterpreter::CountSuffix(int32_t count) {
    // Counts of 1, 0 and below give an empty text, so the result can be appended without a test. A
    // count of 3 gives " (3x)", with the leading blank included.
    if (count <= 1) return GString();
    return GString(" (") + GString(count) + GString("x)");
}
