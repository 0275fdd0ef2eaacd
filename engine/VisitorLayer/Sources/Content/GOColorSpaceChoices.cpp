/*
 * Holds a set of colour-space kinds as a table of codes and carries it between its other forms:
 * boolean parameters of a visitor, a number array in a value dictionary, and text ids for reports.
 * The parameter methods share one key array indexed by code. Matching first splits the table into
 * plain space types and alternates of ICC-based spaces, then compares the type of the given space
 * with those two lists. No state is kept between calls, and each method that fills a table empties
 * it first, except the one that gathers text ids, which appends.
 */
#include "GOColorSpaceChoices.h"

#include "GBuffer.h"
#include "GException.h"
#include "GOColorSpaceResource.h"
#include "GOICCSpace.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GValue.h"

namespace {

// A key's position is its code. Fetch, Publish and Republish walk this array by index, so moving
// an entry would attach a parameter to another kind.
const char* const kGOChoiceKeys[GOColorSpaceChoices::kCodeCount] = {
    "DeviceCMYK",     "DeviceGray",     "DeviceRGB",     "ICCTaggedGray", "ICCTaggedRGB",
    "ICCTaggedCMYK",  "ICCTaggedLab",   "CalibratedGray", "CalibratedRGB", "LabSpace",
};

bool GOChoiceHas(const GTable<int32_t>& table, int32_t code) { return table.IndexOf(code) >= 0; }

// The type of a plain code's space or of an ICC code's alternate; 0 for none.
int32_t GOChoiceSpaceType(int32_t code, bool& icc) {
    // The flag tells apart codes that give the same type: 0 and 5 both yield kDeviceCMYK, but only
    // 5 sets it.
    icc = code >= 3 && code <= 6;
    switch (code) {
        case 0: case 5: return GOColorSpaceResource::kDeviceCMYK;
        case 1: case 3: return GOColorSpaceResource::kDeviceGray;
        case 2: case 4: return GOColorSpaceResource::kDeviceRGB;
        case 6: case 9: return GOColorSpaceResource::kLab;
        case 7: return GOColorSpaceResource::kCalGray;
        case 8: return GOColorSpaceResource::kCalRGB;
        default: return 0;
    }
}

}  // namespace

const char* GOColorSpaceChoices::KeyOf(int32_t code) {
    return code >= 0 && code < kCodeCount ? kGOChoiceKeys[code] : nullptr;
}

// `out` must not be the same object as `table`, since it is emptied before the lookups.
void GOColorSpaceChoices::Complement(const GTable<int32_t>& table, GTable<int32_t>& out, bool withLab) {
    out.RemoveAll();
    for (int32_t code : {0, 1, 2, 7, 8, 9, 3, 4, 5, 6}) {
        if (!withLab && (code == 9 || code == 6)) continue;
        if (!GOChoiceHas(table, code)) out.Append(code);
    }
}

void GOColorSpaceChoices::Fetch(GOVisitorBase& visitor, GTable<int32_t>& table) {
    table.RemoveAll();
    for (int32_t code = 0; code < kCodeCount; ++code) {
        const GValue* value = visitor.FindParameter(GBuffer(kGOChoiceKeys[code]));
        bool on = false;
        // A missing parameter or one of another type leaves `on` false.
        if (value && value->GetType() == GValueTypeOf<bool>::kType) value->GetValue(on);
        if (on) table.Append(code);
    }
}

bool GOColorSpaceChoices::Matches(const GTable<int32_t>& table, GOColorSpaceResource* space) {
    if (!space) return false;
    GTable<int32_t> plain, icc;
    ToSpaceTypes(table, plain, icc);
    try {
        const int32_t type = space->GetColorSpaceType();
        if (plain.IndexOf(type) >= 0) return true;
        // Without ICC codes in the table the alternate need not be asked for, which also avoids
        // its failures.
        if (type != GOColorSpaceResource::kICCBased || icc.IsEmpty()) return false;
        auto* tagged = dynamic_cast<GOICCSpace*>(space);
        GOColorSpaceResource* alternate = tagged ? tagged->GetAlternateSpace() : nullptr;
        return alternate && icc.IndexOf(alternate->GetColorSpaceType()) >= 0;
    } catch (const GException&) {
        // A profile without a usable alternate is of no kind.
        return false;
    }
}

void GOColorSpaceChoices::MessageIds(const GTable<int32_t>& table, GTable<int32_t>& out) {
    static const int32_t kPlain[][2] = {{0, 4310891}, {1, 4310892}, {2, 4310893},
                                        {8, 4310900}, {7, 4310899}, {9, 4310901}};
    for (const auto& entry : kPlain)
        if (GOChoiceHas(table, entry[0])) out.Append(entry[1]);
    // Codes 3 to 6 together give the single id 4310894; 3 and 5 alone give 4310895 and 4310897.
    if (GOChoiceHas(table, 3) && GOChoiceHas(table, 4) && GOChoiceHas(table, 5) && GOChoiceHas(table, 6)) {
        out.Append(4310894);
        return;
    }
    for (int32_t code = 3; code <= 6; ++code)
        if (GOChoiceHas(table, code)) out.Append(4310895 + code - 3);
}

void GOColorSpaceChoices::Publish(GOVisitorBase& visitor, const GTable<int32_t>& table) {
    for (int32_t code = 0; code < kCodeCount; ++code)
        visitor.SetParameter(GBuffer(kGOChoiceKeys[code]), GValue(GOChoiceHas(table, code)));
}

void GOColorSpaceChoices::Republish(GOVisitorBase& visitor, const GTable<int32_t>& table) {
    for (int32_t code = 0; code < kCodeCount; ++code)
        visitor.ReplaceParameter(GBuffer(kGOChoiceKeys[code]), GValue(GOChoiceHas(table, code)));
}

void GOColorSpaceChoices::ToSpaceTypes(const GTable<int32_t>& table, GTable<int32_t>& plain, GTable<int32_t>& icc) {
    plain.RemoveAll();
    icc.RemoveAll();
    for (int32_t i = 0; i < table.Count(); ++i) {
        bool tagged = false;
        const int32_t type = GOChoiceSpaceType(table[i], tagged);
        // A code outside 0 to 9 has type 0 and is dropped here, so stray stored numbers match
        // nothing.
        if (type != 0) (tagged ? icc : plain).Append(type);
    }
}

void GOColorSpaceChoices::Write(GOValueDict& stored, int32_t key, const GTable<int32_t>& table) {
    stored.PutLongTable(key, table);
}

void GOColorSpaceChoices::Read(const GOValueDict& stored, int32_t key, GTable<int32_t>& table) {
    table.RemoveAll();
    GTable<int32_t> read;
    // When nothing can be read the table stays empty.
    if (stored.GetLongTable(key, read)) table = read;
}
