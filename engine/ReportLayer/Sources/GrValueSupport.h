#pragma once
// The texts of typed values: the text visitor that every report text goes
// through, number formatting with precision and display units, and the
// words (yes/no, true/false, ...) of the report layer's string table.
//
// Numbers are always written with the C locale's decimal point, whatever
// locale the process runs in: report texts are compared and parsed again.
#include <cstdint>

#include "GString.h"
#include "GrValueVisitor.h"

class GBuffer;
class GName;
class GrReportItem;
class GrValue;

class GrValueSupport {
public:
    GrValueSupport() = delete;

    // Turns a value into text: each visit writes its piece, which replaces
    // the output outside tables and is appended with ", " inside them.
    class GrValueToTextVisitor : public GrValueVisitor {
    public:
        // precision -1: the shortest number text; 0 or more: that many
        // decimals at most.
        GrValueToTextVisitor(GString& output, int32_t precision);

        void VisitViewingMode(const GrValueViewingMode& value) override;
        void VisitReportItemString(const GrValueReportItemString& value) override;
        void BeginWithUnit(const GrValueWithUnit& value) override;
        void VisitObjectInfo(const GrValueObjectInfo& value) override;
        void VisitFileInfo(const GrValueFileInfo& value) override;
        void VisitColorSpace(const GrValueColorSpace& value) override;
        void VisitSize(const GrValueSize& value) override;
        void BeginTable(const GrValueTable& value) override;
        void VisitComparator(const GrValueComparator& value) override;
        void VisitRect(const GrValueRect& value) override;
        void VisitBuffer(const GrValueBuffer& value) override;
        void VisitBool(const GrValueBool& value) override;
        void VisitStringID(const GrValueStringID& value) override;
        void VisitString(const GrValueString& value) override;
        void VisitNumber(const GrValueNumber& value) override;
        void VisitEmpty(const GrValueEmpty& value) override;
        void EndWithUnit(const GrValueWithUnit& value) override;
        void EndTable(const GrValueTable& value) override;

        // A length in points in the display unit while a with-unit value is
        // being visited (rounding noise of the division removed); otherwise
        // unchanged.
        double ConvertLength(double x) const;
        int32_t GetPrecision() const { return fPrecision; }

    private:
        void Put(const GString& piece);

        GString& fOutput;
        int32_t fPrecision;
        int32_t fListDepth = 0;
        int32_t fUnitDepth = 0;
    };

    // The value's text (output replaced) with the precision.
    static void ValueToText(const GrValue& value, GString& out, int32_t precision);
    // Styles: 0 as ValueToText; 1 numbers and elements separated by a blank;
    // 2 by ", "; 3 as 1 in "[" "]"; 4 a table as "[(a, b) (c, d)]"; 5 a size
    // as "WxH". Styles 1 to 5 convert no units. Other styles are 0.
    static void FormatValue(const GrValue& value, GString& out, int32_t style, int32_t precision);
    // Appends a blank and the short name of the display unit.
    static void AppendUnitName(GString& out);

    static GString YesNoText(bool value);
    static GString PlusMinusText(bool value);
    static GString TrueFalseText(bool value);
    static GString ChooseText(bool value, int32_t trueID, int32_t falseID);
    // state 2 -> id2, state 0 -> id0, any other state -> idOther.
    static GString ChooseTriStateText(int32_t state, int32_t id2, int32_t id0, int32_t idOther);

    // Replaces `out` by the number text: precision -1 gives an integral
    // number (within 32 bits) in decimal and any other in the engine's
    // shortest form; precision p gives "%1.<p>f" without trailing zeros
    // and point.
    static void FormatNumber(double x, int32_t precision, GString& out);
    // Appends the number text; with precision -1 always the shortest form.
    static void AppendNumber(double x, int32_t precision, GString& out);
    // out = open + the numbers' texts joined by separator + close.
    static void FormatNumberList(const double* numbers, int32_t count, const char* open, const char* separator,
                                 const char* close, int32_t precision, GString& out);
    // Removes the noise that a unit conversion leaves in a fifth decimal:
    // "...001" is cut back, "...999" rounded up, for magnitudes of 1 and
    // more.
    static double TrimNoise(double x, int32_t precision);
    // A PDF date string becomes "<date> - <time>"; unless `asWritten` the
    // time is shown in the machine's local zone. False (text unchanged)
    // when the text is no PDF date.
    static bool DateText(GString& text, bool asWritten);

    // Typed values of a report item (GrReportItem::GetTypedValue): true
    // only for a value of the kind asked for (a String also not empty);
    // otherwise the output is emptied (false, 0, 0 by 0).
    static bool GetString(const GrReportItem& item, int32_t entry, const GName& name, GString& out);
    static bool GetStringIDText(const GrReportItem& item, int32_t entry, const GName& name, GString& out);
    static bool GetBuffer(const GrReportItem& item, int32_t entry, const GName& name, GBuffer& out);
    static bool GetBool(const GrReportItem& item, int32_t entry, const GName& name, bool& out);
    // The number truncated to 32 bits (0 when it does not fit).
    static bool GetInteger(const GrReportItem& item, int32_t entry, const GName& name, int32_t& out);
    static bool GetNumber(const GrReportItem& item, int32_t entry, const GName& name, double& out);
    static bool GetSize(const GrReportItem& item, int32_t entry, const GName& name, double& width, double& height);
};
