#pragma once
// The report generator's record interpreter: the object through which a
// visitor writes the report lines of its stored records. There is at most
// one current interpreter; none unless the report generator made one current.
//
// The message operations build the final text of a line from the string
// table and hand it to a line operation; they keep no state and do not look
// at the current interpreter (callers take Current() and write nothing when
// it is null). The line operations take final texts: a count above 1 is
// shown as " (<count>x)" behind the text, and the counting mode says how the
// line weighs in totals (0 its count, 1 nothing, 2 one).
#include <cstdint>

#include "GRectBase.h"
#include "GRangeSet.h"

class GString;
struct XAReportOPIInfo;

class GODBInterpreter {
public:
    typedef GRectBase<double> Box;

    // The line's heading: "Fixed", "Warning", "Error".
    static constexpr int32_t kSeverityFixed = 301000;
    static constexpr int32_t kSeverityWarning = 301001;
    static constexpr int32_t kSeverityError = 301002;

    virtual ~GODBInterpreter();

    // The page (1-based) of the records read next; nothing by default.
    virtual void SetPage(int32_t page);

    // General file information, colour, OPI and layer information; how they
    // are rendered is the implementation's business (nothing by default).
    virtual void AddPageRanges(const GString& label, const GRangeSet& ranges);
    virtual void AddNumberFact(const GString& label, int32_t value);
    virtual void AddFact(int32_t labelId, int32_t valueId);
    virtual void AddFontLine(const GString& fontName, int32_t typeId, int32_t textBase, int32_t offset1,
                             int32_t offset2, int32_t kind, int32_t page, const Box& box);
    virtual void AddFontLine(const GString& fontName, int32_t typeId, int32_t textBase, int32_t offset1,
                             int32_t offset2, int32_t offset3, int32_t kind, int32_t page, const Box& box);
    virtual void EndColorLine();
    virtual void AddColorArray(int32_t labelId, const double* values, int32_t count, int32_t precision);
    virtual void AddColorReal(int32_t labelId, double value, int32_t precision);
    virtual void AddColorText(int32_t labelId, const GString& text);
    virtual void AddColorPlaced(int32_t labelId, int32_t valueId, int32_t first, int32_t second, const Box& box);
    virtual void AddColorFact(int32_t labelId, int32_t valueId);
    // The six properties are bits 0 to 5 of `properties`.
    virtual void AddImageLine(int32_t typeId, int32_t textBase, int32_t offset1, int32_t offset2, int32_t width,
                              int32_t height, double xResolution, double yResolution, double scale,
                              int32_t properties, int32_t kind, int32_t page, const Box& box);
    virtual void EndOPILine();
    virtual void AddOPIFact(int32_t labelId, int32_t valueId);
    virtual void AddOPILine(const XAReportOPIInfo& info, int32_t kind, int32_t page, const Box& box);
    virtual void EndLayerLine();
    virtual void AddLayerText(int32_t labelId, const GString& text);
    virtual void AddLayerFact(int32_t labelId, int32_t valueId);

    // A line of the configuration being interpreted, on the page last set.
    virtual void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t countingMode) = 0;
    // The same without a count.
    virtual void WriteMessage(int32_t severity, const GString& text, int32_t countingMode) = 0;
    // The line operations below write through the two above by default,
    // which keeps the order of the lines.
    virtual void WriteObjectLine(int32_t severity, const GString& text, int32_t kind, int32_t page, const Box& box,
                                 int32_t countingMode);
    virtual void WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count, int32_t kind,
                                        int32_t page, const Box& box, int32_t countingMode);
    virtual void WriteCountedMessage(int32_t severity, const GString& text, int32_t count, int32_t countingMode);
    virtual void WriteCountedObjectLineNoPage(int32_t severity, const GString& text, int32_t count, int32_t kind,
                                              int32_t page, const Box& box, int32_t countingMode);
    // The two texts joined by one blank.
    virtual void WritePairLine(int32_t severity, const GString& first, const GString& second, int32_t countingMode);
    virtual void WriteCountedPairLine(int32_t severity, const GString& first, const GString& second, int32_t count,
                                      int32_t countingMode);

    // The record cursor moved to another record (its position in the
    // visitor's selection); nothing by default.
    virtual void RecordChanged(int32_t position);

    // Message operations: the text of `msg` with %1..%3 replaced by the
    // arguments (numbers in decimal, reals with one decimal at most, text ids
    // looked up as base + offset).
    bool WriteText(int32_t severity, const GString& text, int32_t countingMode);
    void LogMessage(int32_t severity, int32_t msg, int32_t countingMode);
    void LogCountedMessage(int32_t severity, int32_t msg, int32_t count, int32_t countingMode);
    void LogMessageWithText(int32_t severity, int32_t msg, const GString& a, int32_t countingMode);
    void LogMessageWithNumbers(int32_t severity, int32_t msg, int32_t a, int32_t b, int32_t countingMode);
    void LogMessageWithTextId(int32_t severity, int32_t msg, int32_t base, int32_t offset, int32_t countingMode);
    void LogCountedMessageWithTextId(int32_t severity, int32_t msg, int32_t base, int32_t offset, int32_t count,
                                     int32_t countingMode);
    void LogMessageWithTextIds(int32_t severity, int32_t msg, int32_t base, int32_t offset1, int32_t offset2,
                               int32_t offset3, int32_t countingMode);
    void LogObjectMessage(int32_t severity, int32_t msg, int32_t count, int32_t kind, int32_t page, const Box& box,
                          int32_t countingMode);
    void LogObjectMessageWithNumber(int32_t severity, int32_t msg, int32_t a, int32_t count, int32_t kind,
                                    int32_t page, const Box& box, int32_t countingMode);
    void LogObjectMessageWithText(int32_t severity, int32_t msg, const GString& a, int32_t count, int32_t kind,
                                  int32_t page, const Box& box, int32_t countingMode);
    void LogObjectMessageWithTexts(int32_t severity, int32_t msg, const GString& a, const GString& b, int32_t count,
                                   int32_t kind, int32_t page, const Box& box, int32_t countingMode);
    void LogObjectMessageWithTextId(int32_t severity, int32_t msg, int32_t base, int32_t offset, int32_t count,
                                    int32_t kind, int32_t page, const Box& box, int32_t countingMode);
    void LogObjectMessageWithNumbers(int32_t severity, int32_t msg, int32_t a, int32_t b, int32_t count,
                                     int32_t kind, int32_t page, const Box& box, int32_t countingMode);
    void LogObjectMessageWithReals(int32_t severity, int32_t msg, double a, double b, int32_t count, int32_t kind,
                                   int32_t page, const Box& box, int32_t countingMode);
    void LogObjectMessageWithNumberAndReals(int32_t severity, int32_t msg, int32_t a, double b, double c,
                                            int32_t count, int32_t kind, int32_t page, const Box& box,
                                            int32_t countingMode);
    void LogPairMessage(int32_t severity, int32_t msg, int32_t base, int32_t offset, const GString& a,
                        const GString& b, int32_t countingMode);
    void LogCountedPairMessage(int32_t severity, int32_t msg, int32_t base, int32_t offset, const GString& a,
                               int32_t count, int32_t countingMode);

    // The current interpreter, or null.
    static GODBInterpreter* Current();
    // Destroys the current interpreter and makes `interpreter` (null for
    // none) current; the holder owns it from now on. Given the interpreter
    // that is already current, it keeps it.
    static void SetCurrent(GODBInterpreter* interpreter);
    // Makes `interpreter` (not owned; null for none) current and answers the
    // one it replaces, which is not destroyed.
    static GODBInterpreter* ExchangeCurrent(GODBInterpreter* interpreter);

    // The suffix of a counted line: " (<count>x)" above 1, else nothing.
    static GString CountSuffix(int32_t count);
};
