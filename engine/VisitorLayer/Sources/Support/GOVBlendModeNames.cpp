#include "GOVBlendModeNames.h"

#include <cstdint>
#include <cstring>

#include "GDict.h"
#include "GStringTable.h"

namespace {

struct GOVBlendModeRow {
    const char* name;
    int32_t textId;
};

const GOVBlendModeRow kGOVBlendModeRows[] = {
    {"Normal", 492260},     {"Multiply", 492261},   {"Screen", 492262},    {"Difference", 492263},
    {"Darken", 492264},     {"Lighten", 492265},    {"ColorDodge", 492266}, {"ColorBurn", 492267},
    {"Exclusion", 492268},  {"HardLight", 492269},  {"Overlay", 492270},   {"SoftLight", 492271},
    {"Luminosity", 492272}, {"Hue", 492273},        {"Saturation", 492274}, {"Color", 492275},
    {"Compatible", 492276},
};

const char* const kGOVBlendModeOffered[] = {"Normal",     "Multiply",  "Screen",    "Overlay",
                                            "Darken",     "Lighten",   "ColorDodge", "ColorBurn",
                                            "HardLight",  "SoftLight", "Difference", "Exclusion",
                                            "Hue",        "Saturation", "Color",     "Luminosity"};

struct GOVBlendModeTables {
    GOVBlendModeTables() {
        for (const GOVBlendModeRow& row : kGOVBlendModeRows) {
            const GString name(row.name);
            GString text;
            GStringTable::GetString(row.textId, text);
            nameToText.Set(name, text);
            textToName.Set(text, name);
        }
        for (const char* name : kGOVBlendModeOffered) offered.Append(GString(name));
    }

    GDict<GString, GString> nameToText;
    GDict<GString, GString> textToName;
    GTable<GString> offered;
};

const GOVBlendModeTables& GOVBlendModeTablesInstance() {
    static const GOVBlendModeTables tables;
    return tables;
}

}  // namespace

const GTable<GString>& GOVBlendModeNames::GetOfferedNames() { return GOVBlendModeTablesInstance().offered; }

GString GOVBlendModeNames::GetText(const GString& name) {
    GString text;
    if (GOVBlendModeTablesInstance().nameToText.Get(name, text)) return text;
    return name;
}

GString GOVBlendModeNames::GetName(const GString& text) {
    GString name;
    if (GOVBlendModeTablesInstance().textToName.Get(text, name)) return name;
    return GString("Normal");
}

bool GOVBlendModeNames::IsBlendModeName(const GBuffer& name) {
    for (const GOVBlendModeRow& row : kGOVBlendModeRows)
        if (name.Length() == static_cast<int32_t>(std::strlen(row.name)) &&
            std::memcmp(name.Data(), row.name, name.Length()) == 0)
            return true;
    return false;
}
