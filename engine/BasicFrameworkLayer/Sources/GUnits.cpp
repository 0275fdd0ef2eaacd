/*
 * Formats lengths held in points in the unit the user has chosen, and stores that choice as a
 * preference. The formatting calls read the preference, turn it into an index and take factor and
 * name from one fixed table, in which an index out of range means points. The choice is stored as
 * the unit's short name, and a change is announced by a signal. Nothing is cached here, so a new
 * choice shows in the next call.
 */
#include "GUnits.h"

#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GEmptyMessage.h"
#include "GPrefModule.h"
#include "GSignal.h"
#include "GStringTable.h"

namespace {

// The factor is the number of points in one unit, so lengths are divided by it for display.
struct Unit {
    const char* name;
    double factor;
};

// Index order is part of the stored preference's meaning: never reorder.
const Unit kUnits[GUnits::kUnitCount] = {
    {"pt", 1.0},
    {"pi", 12.0},
    {"in", 72.0},
    {"cm", 28.346456692913385},  // 72 / 2.54
    {"mm", 2.834645669291339},   // 72 / 25.4
};

const GStringTableItem kDisplayNames[GUnits::kUnitCount] = {
    {GUnits::kFirstDisplayNameID, "Points"},
    {-1, "Picas"},
    {-1, "Inches"},
    {-1, "Centimeters"},
    {-1, "Millimeters"},
};

const char kGroup[] = "General";
const char kKey[] = "Unit";
// Read when "Unit" is absent: an index under the key "2", which normally
// does not exist and so gives points.
const char kIndexKey[] = "2";

bool IsValidIndex(int32_t index) { return index >= 0 && index < GUnits::kUnitCount; }

const Unit& UnitEntryAt(int32_t index) { return kUnits[IsValidIndex(index) ? index : GUnits::kPoints]; }

// Larger units need one decimal more to show the same detail.
GString FormatNumber(double points, int32_t precision, const Unit& unit) {
    // Picas, inches and centimeters lie above 3.0 and get the extra decimal; points and
    // millimeters do not. With precision 2, 72 points are 1 inch to three decimals but 25.4 mm to
    // two. The second test keeps the increment from overflowing.
    if (unit.factor > 3.0 && precision < INT32_MAX) ++precision;
    return GString(points / unit.factor, precision);
}

void AppendUnitName(GString& text, const Unit& unit) {
    text.Append(GString(" ", GASCIIEncoding::Instance()));
    text.Append(GString(unit.name, GASCIIEncoding::Instance()));
}

}  // namespace

double GUnits::Factor(int32_t index) { return UnitEntryAt(index).factor; }

GString GUnits::Name(int32_t index) { return GString(UnitEntryAt(index).name, GASCIIEncoding::Instance()); }

// Reads back what SetCurrent stored through Name. Changing a short name in kUnits would therefore
// make preferences already stored under the old one read as points.
int32_t GUnits::IndexOfName(const GString& name) {
    GBuffer ascii;
    name.ConvertTo(ascii, GASCIIEncoding::Instance());
    for (int32_t i = 0; i < kUnitCount; ++i) {
        if (ascii == GBuffer(kUnits[i].name)) return i;
    }
    return kPoints;
}

int32_t GUnits::Current() {
    const GBuffer group(kGroup);
    const GBuffer key(kKey);
    // A stored name wins over the index, even one that is unknown and so reads as points.
    if (GPrefModule::HasAnywhere(group, key)) return IndexOfName(GPrefModule::GetString(group, key));
    const int32_t index = GPrefModule::GetInt(group, GBuffer(kIndexKey));
    return IsValidIndex(index) ? index : kPoints;
}

GString GUnits::CurrentName() { return Name(Current()); }

// Reads the preference anew, so a separate call to CurrentName may see another unit if the choice
// changes in between.
double GUnits::CurrentFactor() { return Factor(Current()); }

void GUnits::SetCurrent(int32_t index) {
    // An index out of range is stored as "pt". The preference is written before the signal goes
    // out, so that receivers that ask for the current unit get the new one; the signal is sent
    // even when the unit is the same as before.
    GPrefModule::SetString(GPrefModule::kUserModule, GBuffer(kGroup), GBuffer(kKey), Name(index));
    GSignal<GEmptyMessage>::Get(kUnitChangedSignal)->Send(GEmptyMessage());
}

GString GUnits::FormatLength(double points, int32_t precision) {
    return FormatNumber(points, precision, UnitEntryAt(Current()));
}

void GUnits::FormatLengthWithUnit(GString& out, double points, int32_t precision) {
    // Read once, so that the number and the name after it belong to the same unit.
    const Unit& unit = UnitEntryAt(Current());
    out = FormatNumber(points, precision, unit);
    AppendUnitName(out, unit);
}

GString GUnits::FormatLengthWithUnit(double points, int32_t precision) {
    GString out;
    FormatLengthWithUnit(out, points, precision);
    return out;
}

GString GUnits::FormatPoint(double x, double y, int32_t precision) {
    // One reading of the preference, so that both numbers share the unit.
    const Unit& unit = UnitEntryAt(Current());
    const GString separator(", ", GASCIIEncoding::Instance());
    GString out("(", GASCIIEncoding::Instance());
    out.Append(FormatNumber(x, precision, unit));
    out.Append(separator);
    out.Append(FormatNumber(y, precision, unit));
    out.Append(GString(")", GASCIIEncoding::Instance()));
    AppendUnitName(out, unit);
    return out;
}

GString GUnits::FormatRect(const GRectBase<double>& rect, int32_t precision) {
    const Unit& unit = UnitEntryAt(Current());
    const GString separator(", ", GASCIIEncoding::Instance());
    GString out("(", GASCIIEncoding::Instance());
    // The order is left, right, bottom, top, not corner by corner. In inches, a rectangle from (0,
    // 0) to (72, 144) points gives the values 0, 1, 0 and 2.
    const double sides[] = {rect.left, rect.right, rect.bottom, rect.top};
    for (int32_t i = 0; i < 4; ++i) {
        if (i > 0) out.Append(separator);
        out.Append(FormatNumber(sides[i], precision, unit));
    }
    out.Append(GString(")", GASCIIEncoding::Instance()));
    AppendUnitName(out, unit);
    return out;
}

void GUnits::RegisterStrings() {
    // These are the long names for display; stored preferences and formatted lengths use the short
    // names of kUnits.
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kDisplayNames, kUnitCount);
}
