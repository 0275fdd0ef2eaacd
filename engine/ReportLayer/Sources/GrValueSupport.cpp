/*
 * Turns typed values into report text and fetches typed values from report items. ValueToText
 * sends a visitor through the value's Accept; each visit builds a piece and hands it to Put, which
 * replaces or appends depending on the table depth. Lengths pass through ConvertLength, which
 * divides by the unit factor only while the with-unit depth is above 0. The number functions share
 * one helper that prints in the C locale. FormatValue adds bracket and separator styles on top,
 * and the typed getters at the end share one lookup that checks the kind.
 */
#include "GrValueSupport.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string>
#include <vector>

#include "GAValueUtilities.h"
#include "GASCIIEncoding.h"
#include "GDate.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GUnits.h"
#include "GrReportItem.h"
#include "GrReportStrings.h"
#include "GrValue.h"
#include "GrValueBool.h"
#include "GrValueBuffer.h"
#include "GrValueColorSpace.h"
#include "GrValueComparator.h"
#include "GrValueFileInfo.h"
#include "GrValueNumber.h"
#include "GrValueObjectInfo.h"
#include "GrValueRect.h"
#include "GrValueReportItemString.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"

namespace {

// Makes the calling thread format numbers in the C locale while it lives.
class GrValueSupportCLocale {
public:
    // The C locale object is made once and kept for the life of the process. uselocale switches
    // the calling thread only, so other threads keep their own locale. If newlocale fails, nothing
    // is switched and fPrevious stays null, which tells the destructor to restore nothing.
    GrValueSupportCLocale() {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        fPrevious = cLocale ? uselocale(cLocale) : static_cast<locale_t>(nullptr);
    }
    ~GrValueSupportCLocale() {
        if (fPrevious) uselocale(fPrevious);
    }
    // A copy would restore the previous locale a second time, possibly while another guard is
    // still in force.
    GrValueSupportCLocale(const GrValueSupportCLocale&) = delete;
    GrValueSupportCLocale& operator=(const GrValueSupportCLocale&) = delete;

private:
    locale_t fPrevious;
};

// printf into a string of any length, in the C locale.
std::string GrValueSupportPrint(const char* format, int32_t precision, double x) {
    GrValueSupportCLocale cLocale;
    char small[64];
    // A negative precision means that the format has no "*" and takes x alone, as "%.15g" does;
    // otherwise the precision is passed as the int that "*" reads ahead of x.
    const int n = precision < 0 ? std::snprintf(small, sizeof small, format, x)
                                : std::snprintf(small, sizeof small, format, static_cast<int>(precision), x);
    if (n < 0) return std::string();
    // The length n leaves out the terminating zero, so 63 characters still fit and 64 do not. For
    // 1e300 with two decimals n is 304, and the text is printed again into a buffer of 305.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::vector<char> large(static_cast<size_t>(n) + 1);
    if (precision < 0)
        std::snprintf(large.data(), large.size(), format, x);
    else
        std::snprintf(large.data(), large.size(), format, static_cast<int>(precision), x);
    return std::string(large.data(), static_cast<size_t>(n));
}

// Drops trailing zeros of a fraction and then a bare point.
void GrValueSupportTrimFraction(std::string& text) {
    // Without this test the zeros of a whole number would go too, and "100" would become "1". With
    // a point, "2.500" becomes "2.5" and "3.000" becomes "3".
    if (text.find('.') == std::string::npos) return;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
}

GString GrValueSupportAscii(const std::string& text) { return GString(text, GASCIIEncoding::Instance()); }

std::string GrValueSupportNumberText(double x, int32_t precision, bool integralInDecimal) {
    if (precision < 0) {
        // The range test comes first so that the cast to int32_t cannot overflow; a NaN fails it
        // as well. 2147483647 is written as an integer, while 2147483648 goes on to the shortest
        // form.
        if (integralInDecimal && std::fabs(x) <= 2147483647.0 && x == std::trunc(x))
            return std::to_string(static_cast<int32_t>(x));
        GBuffer shortest;
        {
            // The inner block limits the locale switch to the one call that formats the number.
            GrValueSupportCLocale cLocale;
            GBuffer::FormatReal(x, shortest, false);
        }
        return std::string(reinterpret_cast<const char*>(shortest.Data()), static_cast<size_t>(shortest.Length()));
    }
    // At precision 2, 1.239 is printed as "1.24", and 1.5 as "1.50", which is then trimmed to
    // "1.5".
    std::string text = GrValueSupportPrint("%1.*f", precision, x);
    GrValueSupportTrimFraction(text);
    return text;
}

GString GrValueSupportText(int32_t id) {
    GString text;
    GStringTable::GetString(id, text);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Numbers

void GrValueSupport::FormatNumber(double x, int32_t precision, GString& out) {
    out = GrValueSupportAscii(GrValueSupportNumberText(x, precision, true));
}

void GrValueSupport::AppendNumber(double x, int32_t precision, GString& out) {
    out.Append(GrValueSupportAscii(GrValueSupportNumberText(x, precision, false)));
}

void GrValueSupport::FormatNumberList(const double* numbers, int32_t count, const char* open, const char* separator,
                                      const char* close, int32_t precision, GString& out) {
    // A count of 0 gives just open and close. The numbers 1 and 2.5 with "(", ", " and ")" at
    // precision 1 give "(1, 2.5)".
    std::string text(open);
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) text += separator;
        text += GrValueSupportNumberText(numbers[i], precision, false);
    }
    text += close;
    out = GrValueSupportAscii(text);
}

// Works on the printed digits, not on the binary value, so the precision decides whether noise is
// seen at all: with fewer than five decimals the number comes back unchanged.
double GrValueSupport::TrimNoise(double x, int32_t precision) {
    // The negated comparison also catches NaN, which a plain "less than 1" would let through.
    if (!(std::fabs(x) >= 1) || std::isinf(x)) return x;
    std::string text = GrValueSupportNumberText(x, precision, true);
    const size_t n = text.size();
    // Holds only for a text with exactly five decimals. The length is tested first because n - 6
    // is unsigned and would wrap for a shorter text.
    if (n < 6 || text[n - 6] != '.') return x;
    // 12.34001 prints as "12.34001"; without its last digit it is "12.3400", which is parsed back
    // as 12.34.
    if (text.compare(n - 3, 3, "001") == 0) {
        text.pop_back();
        // strtod reads by the thread's locale; where that uses a decimal comma it would stop at
        // the point and return 12 for "12.3400".
        GrValueSupportCLocale cLocale;
        return std::strtod(text.c_str(), nullptr);
    }
    // One unit of the fifth decimal is added away from zero: 12.33999 becomes 12.34, and -12.33999
    // becomes -12.34.
    if (text.compare(n - 3, 3, "999") == 0) return x < 0 ? x - 0.00001 : x + 0.00001;
    return x;
}

void GrValueSupport::AppendUnitName(GString& out) {
    out.Append(GrValueSupportAscii(" "));
    out.Append(GUnits::CurrentName());
}

// ---------------------------------------------------------------------------
// Words

GString GrValueSupport::YesNoText(bool value) { return ChooseText(value, kGrTextYes, kGrTextNo); }
GString GrValueSupport::PlusMinusText(bool value) { return ChooseText(value, kGrTextPlus, kGrTextMinus); }
GString GrValueSupport::TrueFalseText(bool value) { return ChooseText(value, kGrTextTrue, kGrTextFalse); }

GString GrValueSupport::ChooseText(bool value, int32_t trueID, int32_t falseID) {
    return GrValueSupportText(value ? trueID : falseID);
}

GString GrValueSupport::ChooseTriStateText(int32_t state, int32_t id2, int32_t id0, int32_t idOther) {
    return GrValueSupportText(state == 2 ? id2 : state == 0 ? id0 : idOther);
}

// The text is parsed first and assigned only after success, which is what leaves it untouched when
// this returns false.
bool GrValueSupport::DateText(GString& text, bool asWritten) {
    const GBuffer bytes = text.Converted(GASCIIEncoding::Instance());
    GDate date;
    if (date.ParsePDFDate(bytes) == 0) return false;
    if (!asWritten)
        date = GDate(date.Day(), date.Month(), date.Year(), date.Hour(), date.Minute(), date.Second(), true);
    GString day;
    GString time;
    date.FormatDate(day, false, GString());
    date.FormatTime(time, false, GString());
    text = day;
    text.Append(GrValueSupportAscii(" - "));
    text.Append(time);
    return true;
}

// ---------------------------------------------------------------------------
// Value texts

void GrValueSupport::ValueToText(const GrValue& value, GString& out, int32_t precision) {
    // The visitor writes straight into out through a reference, so out has to outlive it.
    GrValueToTextVisitor visitor(out, precision);
    value.Accept(visitor);
}

void GrValueSupport::FormatValue(const GrValue& value, GString& out, int32_t style, int32_t precision) {
    // Styles 4 and 5 return early for a value of another kind, and this is what makes their result
    // empty then. Style 0 needs it too, since the visitor appends to the output inside a table.
    out.Clear();
    if (style < 0 || style > 5) style = 0;
    if (style == 0) {
        ValueToText(value, out, precision);
        return;
    }
    const int32_t kind = value.GetKind();
    if (style == 4) {
        if (kind != GrValue::kTable) return;
        const GrValueTable& table = static_cast<const GrValueTable&>(value);
        GString text = GrValueSupportAscii("[");
        const int32_t count = table.GetCount();
        for (int32_t i = 0; i < count; ++i) {
            GString element;
            ValueToText(*table.GetAt(i), element, precision);
            // Elements are paired by index: an even one opens a pair and an odd one closes it. For
            // a, b, c, d the pieces are "(a, ", "b) ", "(c, " and "d)", which with the brackets
            // make "[(a, b) (c, d)]". The last pair gets no blank after it.
            if (i % 2 == 0) {
                text.Append(GrValueSupportAscii("("));
                text.Append(element);
                text.Append(GrValueSupportAscii(", "));
            } else {
                text.Append(element);
                text.Append(GrValueSupportAscii(i == count - 1 ? ")" : ") "));
            }
        }
        text.Append(GrValueSupportAscii("]"));
        out = text;
        return;
    }
    if (style == 5) {
        if (kind != GrValue::kSize) return;
        const GrValueSize& size = static_cast<const GrValueSize&>(value);
        // The numbers are taken directly from the value rather than through its Format, so they
        // stay in points and get no parentheses: 612 by 792 gives "612x792".
        const double numbers[2] = {size.GetWidth(), size.GetHeight()};
        FormatNumberList(numbers, 2, "", "x", "", precision, out);
        return;
    }
    // These three choices serve styles 1 to 3 only, since 0, 4 and 5 have returned by now. A size
    // of 10 by 20 becomes "10 20", "10, 20" or "[10 20]".
    const char* separator = style == 2 ? ", " : " ";
    const char* open = style == 3 ? "[" : "";
    const char* close = style == 3 ? "]" : "";
    if (kind == GrValue::kRect) {
        const GRectBase<double>& r = static_cast<const GrValueRect&>(value).GetRect();
        // The order is left, bottom, right, top, the same as in VisitObjectInfo.
        const double numbers[4] = {r.left, r.bottom, r.right, r.top};
        FormatNumberList(numbers, 4, open, separator, close, precision, out);
    } else if (kind == GrValue::kSize) {
        const GrValueSize& size = static_cast<const GrValueSize&>(value);
        const double numbers[2] = {size.GetWidth(), size.GetHeight()};
        FormatNumberList(numbers, 2, open, separator, close, precision, out);
    } else {
        GString text = GrValueSupportAscii(open);
        if (kind == GrValue::kTable) {
            const GrValueTable& table = static_cast<const GrValueTable&>(value);
            for (int32_t i = 0; i < table.GetCount(); ++i) {
                if (i > 0) text.Append(GrValueSupportAscii(separator));
                // Each element needs a fresh string: a visitor at depth 0 replaces its output, so
                // writing directly into text would lose the earlier elements.
                GString element;
                ValueToText(*table.GetAt(i), element, precision);
                text.Append(element);
            }
        } else {
            GString element;
            ValueToText(value, element, precision);
            text.Append(element);
        }
        text.Append(GrValueSupportAscii(close));
        out = text;
    }
}

GrValueSupport::GrValueToTextVisitor::GrValueToTextVisitor(GString& output, int32_t precision)
    : fOutput(output), fPrecision(precision) {}

// In a table every piece leaves a ", " behind it, so a and b give "a, b, " and EndTable cuts the
// last separator.
void GrValueSupport::GrValueToTextVisitor::Put(const GString& piece) {
    if (fListDepth == 0) {
        fOutput = piece;
        return;
    }
    fOutput.Append(piece);
    fOutput.Append(GrValueSupportAscii(", "));
}

// The factor is the number of points in one display unit: with a factor of 72, 36 points become
// 0.5. A factor of 1 returns before the division, so TrimNoise never touches a number that was not
// converted.
double GrValueSupport::GrValueToTextVisitor::ConvertLength(double x) const {
    if (fUnitDepth <= 0) return x;
    const double factor = GUnits::CurrentFactor();
    if (factor == 1) return x;
    return TrimNoise(x / factor, fPrecision);
}

// Neither this visit nor the next calls Put: outside a table the output keeps what it held, and
// inside one the element leaves no separator.
void GrValueSupport::GrValueToTextVisitor::VisitViewingMode(const GrValueViewingMode&) {}
void GrValueSupport::GrValueToTextVisitor::VisitEmpty(const GrValueEmpty&) {}

void GrValueSupport::GrValueToTextVisitor::VisitReportItemString(const GrValueReportItemString& value) {
    Put(value.GetText());
}

// Depth is counted, not flagged, so that the end of an inner with-unit value does not stop the
// conversion for the outer one.
void GrValueSupport::GrValueToTextVisitor::BeginWithUnit(const GrValueWithUnit&) { ++fUnitDepth; }

void GrValueSupport::GrValueToTextVisitor::EndWithUnit(const GrValueWithUnit&) {
    // Only the outermost value adds the unit name, so nested ones show it once. It has to come
    // after the number, because Put outside a table would replace it.
    if (fUnitDepth == 1) AppendUnitName(fOutput);
    --fUnitDepth;
}

void GrValueSupport::GrValueToTextVisitor::VisitObjectInfo(const GrValueObjectInfo& value) {
    const GRectBase<double>& box = value.GetBox();
    const double numbers[4] = {box.left, box.bottom, box.right, box.top};
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) text += ' ';
        // An open side is spelled as a word: minus infinity for left or bottom, plus infinity for
        // right or top. A box open on all sides reads "NegInf NegInf PosInf PosInf". Other numbers
        // are printed with up to 15 significant digits, whatever the visitor's precision and unit.
        if (i < 2 && numbers[i] == -INFINITY)
            text += "NegInf";
        else if (i >= 2 && numbers[i] == INFINITY)
            text += "PosInf";
        else
            text += GrValueSupportPrint("%.15g", -1, numbers[i]);
    }
    Put(GrValueSupportAscii(text));
}

void GrValueSupport::GrValueToTextVisitor::VisitFileInfo(const GrValueFileInfo& value) {
    Put(GPathName(value.GetPath()).GetLeafName());
}

void GrValueSupport::GrValueToTextVisitor::VisitColorSpace(const GrValueColorSpace& value) {
    GString name;
    value.GetName(name);
    Put(name);
}

void GrValueSupport::GrValueToTextVisitor::VisitSize(const GrValueSize& value) {
    GString text;
    // Format calls back into this visitor for ConvertLength and GetPrecision, so a size inside a
    // with-unit value is converted like a number.
    value.Format(text, *this);
    Put(text);
}

void GrValueSupport::GrValueToTextVisitor::BeginTable(const GrValueTable&) { ++fListDepth; }

void GrValueSupport::GrValueToTextVisitor::EndTable(const GrValueTable&) {
    fOutput.ConvertToUnicode();
    const int32_t length = fOutput.UnitLength();
    // Cuts the ", " that Put left after the last element; the length test covers an empty output,
    // which has nothing to cut.
    if (length >= 2) fOutput.Remove(length - 2, 2);
    --fListDepth;
}

void GrValueSupport::GrValueToTextVisitor::VisitComparator(const GrValueComparator& value) {
    // Only the codes with a name have a text id; the others show nothing.
    const int32_t code = value.GetCode();
    GString text;
    if (GrValueComparator::NameOfCode(code)) text = GrValueSupportText(kGrTextComparatorBase + code);
    // Runs for a nameless code too: the empty piece clears the output outside a table and still
    // gets its separator inside one.
    Put(text);
}

void GrValueSupport::GrValueToTextVisitor::VisitRect(const GrValueRect& value) {
    GString text;
    value.Format(text, *this);
    Put(text);
}

void GrValueSupport::GrValueToTextVisitor::VisitBuffer(const GrValueBuffer& value) {
    GString text;
    DecodePDFTextString(value.GetBytes(), text);
    Put(text);
}

void GrValueSupport::GrValueToTextVisitor::VisitBool(const GrValueBool& value) { Put(TrueFalseText(value.GetValue())); }
void GrValueSupport::GrValueToTextVisitor::VisitStringID(const GrValueStringID& value) { Put(value.GetText()); }
void GrValueSupport::GrValueToTextVisitor::VisitString(const GrValueString& value) { Put(value.GetText()); }

void GrValueSupport::GrValueToTextVisitor::VisitNumber(const GrValueNumber& value) {
    GString text;
    // Conversion comes before formatting, so the precision applies to the number in display units:
    // 36 points at a factor of 72 print as "0.5".
    FormatNumber(ConvertLength(value.GetValue()), fPrecision, text);
    Put(text);
}

// Typed values of report items.

namespace {

// Every getter below casts the result without a check of its own, so the kind passed here must
// match the class it casts to. Any status but kHasValue becomes null.
const GrValue* GrValueSupportTyped(const GrReportItem& item, int32_t entry, const GName& name, int32_t kind) {
    int32_t status = GrReportItem::kNoValue;
    const GrValue* value = item.GetTypedValue(entry, name, kind, status);
    return status == GrReportItem::kHasValue ? value : nullptr;
}

}  // namespace

bool GrValueSupport::GetString(const GrReportItem& item, int32_t entry, const GName& name, GString& out) {
    const GrValue* value = GrValueSupportTyped(item, entry, name, GrValue::kString);
    out = value ? static_cast<const GrValueString*>(value)->GetText() : GString();
    return value != nullptr;
}

bool GrValueSupport::GetStringIDText(const GrReportItem& item, int32_t entry, const GName& name, GString& out) {
    const GrValue* value = GrValueSupportTyped(item, entry, name, GrValue::kStringID);
    out = value ? static_cast<const GrValueStringID*>(value)->GetText() : GString();
    return value != nullptr;
}

bool GrValueSupport::GetBuffer(const GrReportItem& item, int32_t entry, const GName& name, GBuffer& out) {
    const GrValue* value = GrValueSupportTyped(item, entry, name, GrValue::kBuffer);
    out = value ? static_cast<const GrValueBuffer*>(value)->GetBytes() : GBuffer();
    return value != nullptr;
}

bool GrValueSupport::GetBool(const GrReportItem& item, int32_t entry, const GName& name, bool& out) {
    const GrValue* value = GrValueSupportTyped(item, entry, name, GrValue::kBool);
    out = value && static_cast<const GrValueBool*>(value)->GetValue();
    return value != nullptr;
}

bool GrValueSupport::GetInteger(const GrReportItem& item, int32_t entry, const GName& name, int32_t& out) {
    double number = 0;
    const bool found = GetNumber(item, entry, name, number);
    // The range test protects the cast; a NaN fails it and gives 0. The return value still reports
    // that a number was found, so true with 0 can also mean a number that did not fit.
    out = std::fabs(number) < 2147483648.0 ? static_cast<int32_t>(number) : 0;
    return found;
}

bool GrValueSupport::GetNumber(const GrReportItem& item, int32_t entry, const GName& name, double& out) {
    const GrValue* value = GrValueSupportTyped(item, entry, name, GrValue::kNumber);
    out = value ? static_cast<const GrValueNumber*>(value)->GetValue() : 0;
    return value != nullptr;
}

bool GrValueSupport::GetSize(const GrReportItem& item, int32_t entry, const GName& name, double& width,
                             double& height) {
    const GrValue* value = GrValueSupportTyped(item, entry, name, GrValue::kSize);
    // Both outputs are written even when nothing is found, so a caller never keeps old numbers.
    width = value ? static_cast<const GrValueSize*>(value)->GetWidth() : 0;
    height = value ? static_cast<const GrValueSize*>(value)->GetHeight() : 0;
    return value != nullptr;
}
