#pragma once
// The report generator's record interpreter: the object through which a
// visitor writes the report lines of its stored records. There is at most
// one current interpreter; none unless the report generator made one current.
#include <cstdint>

class GString;

class GODBInterpreter {
public:
    virtual ~GODBInterpreter();

    // The page (1-based) of the records read next.
    virtual void SetPage(int32_t page) = 0;
    // A line of the configuration being interpreted: severity text id, final
    // text, count (shown when above 1) and how the line weighs in totals
    // (0 its count, 1 nothing, 2 one).
    virtual void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t countingMode) = 0;
    // The same without a count.
    virtual void WriteMessage(int32_t severity, const GString& text, int32_t countingMode) = 0;

    // The record cursor moved to another record (its position in the
    // visitor's selection); nothing by default.
    virtual void RecordChanged(int32_t position);

    // The current interpreter, or null.
    static GODBInterpreter* Current();
    // Makes `interpreter` (not owned; null for none) current and answers the
    // one it replaces.
    static GODBInterpreter* SetCurrent(GODBInterpreter* interpreter);
};
