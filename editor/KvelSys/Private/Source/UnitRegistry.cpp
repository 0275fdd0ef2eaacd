/*
 * Turns one constant table into three maps that lead from text to unit: by fixed symbol, by
 * localised abbreviation and by localised name. The constructor walks the table once, translates
 * the keys of each row and hands the texts to Register. After that the shared instance is reached
 * as const, so the maps no longer change. Searches by text use the maps directly, while questions
 * that start from a unit walk the abbreviations and compare values.
 */
#include "UnitRegistry.h"

#include <algorithm>

#include "Localization.h"

namespace KvelSys {

namespace {

// The unit is given as a function to call, so the table holds plain constants and no Unit is built
// before the registry's constructor runs.
struct Row {
    const char16_t* symbol;
    const char* abbreviationKey;
    const char* singularKey;
    const char* pluralKey;  // null: the unit has one name
    Unit (*make)();
};

// The order counts when two rows yield the same text, because Register keeps the entry that came
// first.
const Row kRows[] = {
    {u"mm", "MILLIMETER_ABREVIATION", "MILLIMETER", "MILLIMETERS", &Unit::Millimeter},
    {u"cm", "CENTIMETER_ABREVIATION", "CENTIMETER", "CENTIMETERS", &Unit::Centimeter},
    {u"dm", "DECIMETER_ABREVIATION", "DECIMETER", "DECIMETERS", &Unit::Decimeter},
    {u"m", "METER_ABREVIATION", "METER", "METERS", &Unit::Meter},
    {u"in", "INCH_ABREVIATION", "INCH", "INCHES", &Unit::Inch},
    {u"pt", "POINT_ABREVIATION", "POINT", "POINTS", &Unit::Point},
    {u"mil", "MIL_ABREVIATION", "MIL", nullptr, &Unit::Mil},
    {u"picapt", "PICAPOINT_ABREVIATION", "PICAPOINT", "PICAPOINTS", &Unit::PicaPoint},
    {u"pica", "PICA_ABREVIATION", "PICA", nullptr, &Unit::Pica},
    {u"didot", "DIDOTPOINT_ABREVIATION", "DIDOTPOINT", "DIDOTPOINTS", &Unit::DidotPoint},
    {u"Q", "Q_ABREVIATION", "Q", nullptr, &Unit::Q},
    {u"Bai", "BAI_ABREVIATION", "BAI", nullptr, &Unit::Bai},
    {u"ms", "MILLISECOND_ABREVIATION", "MILLISECOND", "MILLISECONDS", &Unit::Millisecond},
    {u"s", "SECOND_ABREVIATION", "SECOND", "SECONDS", &Unit::Second},
    {u"min", "MINUTE_ABREVIATION", "MINUTE", "MINUTES", &Unit::Minute},
    {u"h", "HOUR_ABREVIATION", "HOUR", "HOURS", &Unit::Hour},
    {u"d", "DAY_ABREVIATION", "DAY", "DAYS", &Unit::Day},
    {u"wk", "WEEK_ABREVIATION", "WEEK", "WEEKS", &Unit::Week},
    {u"rad", "RADIAN_ABREVIATION", "RADIAN", "RADIANS", &Unit::Radian},
    {u"\u00B0", "DEGREE_ABREVIATION", "DEGREE", "DEGREES", &Unit::Degree},
    {u"B", "BYTE_ABREVIATION", "BYTE", "BYTES", &Unit::Byte},
    {u"KB", "KILOBYTE_ABREVIATION", "KILOBYTE", "KILOBYTES", &Unit::Kilobyte},
    {u"MB", "MEGABYTE_ABREVIATION", "MEGABYTE", "MEGABYTES", &Unit::Megabyte},
    {u"GB", "GIGABYTE_ABREVIATION", "GIGABYTE", "GIGABYTES", &Unit::Gigabyte},
    {u"TB", "TERABYTE_ABREVIATION", "TERABYTE", "TERABYTES", &Unit::Terabyte},
    {u"%", "PERCENTAGE_ABREVIATION", "PERCENTAGE", nullptr, &Unit::Percent},
    {u"ppi", "PIXELS_PER_INCH_ABREVIATION", "PIXEL_PER_INCH", "PIXELS_PER_INCH", &Unit::PixelsPerInch},
    {u"ppmm", "PIXELS_PER_MILLIMETER_ABREVIATION", "PIXEL_PER_MILLIMETER", "PIXELS_PER_MILLIMETER",
     &Unit::PixelsPerMillimeter},
    {u"dpi", "DOTS_PER_INCH_ABREVIATION", "DOT_PER_INCH", "DOTS_PER_INCH", &Unit::DotsPerInch},
    {u"dpmm", "DOTS_PER_MILLIMETER_ABREVIATION", "DOT_PER_MILLIMETER", "DOTS_PER_MILLIMETER",
     &Unit::DotsPerMillimeter},
    {u"lpi", "LINES_PER_INCH_ABREVIATION", "LINE_PER_INCH", "LINES_PER_INCH", &Unit::LinesPerInch},
    {u"lpmm", "LINES_PER_MILLIMETER_ABREVIATION", "LINE_PER_MILLIMETER", "LINES_PER_MILLIMETER",
     &Unit::LinesPerMillimeter},
    {u"px", "PIXEL_ABREVIATION", "PIXEL", "PIXELS", &Unit::Pixel},
};

Core::uni16string Localized(const char* key) { return Localization::GetLocalizedString(key, "KvelSystem", ""); }

// Folds A to Z and leaves other characters as they are, so u'K' becomes u'k' but an accented
// capital stays distinct from its small letter.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// A template because the name map has its own comparator and is therefore another type than the
// other two.
template <class Map>
Unit FindIn(const Map& map, const Core::uni16string& text) {
    auto found = map.find(text);
    return found == map.end() ? Unit::Number() : found->second;
}

// The keys come in the order of the map, not in that of kRows.
template <class Map>
std::vector<Core::uni16string> KeysOf(const Map& map) {
    std::vector<Core::uni16string> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

}  // namespace

// Both sides are folded before they are compared, which keeps the order consistent, as std::map
// needs. "Inch" and "INCH" are each not less than the other, so they count as one key.
bool UnitRegistry::IgnoringCase::operator()(const uni16string& a, const uni16string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return FoldAscii(x) < FoldAscii(y); });
}

const UnitRegistry& UnitRegistry::Instance() {
    // A function-local static: two threads asking first still build one.
    static const UnitRegistry registry;
    return registry;
}

UnitRegistry::UnitRegistry() {
    for (const Row& row : kRows) {
        std::vector<uni16string> names{Localized(row.singularKey)};
        // A unit without a plural key, such as "mil", enters one name. The test also keeps a null
        // key away from Localized.
        if (row.pluralKey) names.push_back(Localized(row.pluralKey));
        Register(row.symbol, Localized(row.abbreviationKey), names, row.make());
    }
}

void UnitRegistry::Register(const uni16string& symbol, const uni16string& abbreviation,
                            const std::vector<uni16string>& names, const Unit& unit) {
    // emplace leaves an existing entry alone and reports false. A symbol already taken ends the
    // row here, before its abbreviation and names are entered.
    if (!fSymbols.emplace(symbol, unit).second) return;
    // When just the abbreviation is taken, the symbol entered above stays and the names are left
    // out.
    if (!fAbbreviations.emplace(abbreviation, unit).second) return;
    // A name that is already present keeps its earlier unit, so a language with equal singular and
    // plural simply stores one entry.
    for (const uni16string& name : names) fNames.emplace(name, unit);
}

Unit UnitRegistry::FindBySymbol(const uni16string& text) const { return FindIn(fSymbols, text); }
Unit UnitRegistry::FindByAbbreviation(const uni16string& text) const { return FindIn(fAbbreviations, text); }
Unit UnitRegistry::FindByName(const uni16string& text) const { return FindIn(fNames, text); }

bool UnitRegistry::IsKnown(const Unit& unit) const {
    // The maps are keyed by text, so a unit is sought by comparing it with the values one after
    // the other.
    for (const auto& entry : fAbbreviations)
        if (entry.second == unit) return true;
    return false;
}

Core::uni16string UnitRegistry::GetAbbreviation(const Unit& unit) const {
    // Should several entries hold an equal unit, the one whose abbreviation sorts first is
    // returned.
    for (const auto& entry : fAbbreviations)
        if (entry.second == unit) return entry.first;
    return uni16string();
}

std::vector<Core::uni16string> UnitRegistry::GetAbbreviations() const { return KeysOf(fAbbreviations); }
std::vector<Core::uni16string> UnitRegistry::GetNames() const { return KeysOf(fNames); }

}  // namespace KvelSys
