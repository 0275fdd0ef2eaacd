/*
 * Answers questions about colour spaces and their colorants: which space lies underneath, whether
 * it is gray, what kind each colorant name is and how it looks in the alternate space. Most
 * colorant queries fetch the names from the space and sort them with GOGetColorantKind into none,
 * all, process or spot. Spot names are also compared as text, since the same name may be stored in
 * different encodings; two names match when their bytes are equal or they share a reading.
 */
#include "GOColorSpaceFunctions.h"

#include "GATextDecoding.h"
#include "GMacRomanEncoding.h"
#include "GPlatformEncoding.h"
#include "GPlatformEncodingFactory.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "GPDFDocEncoding.h"
#include "GOColorSpaceResource.h"
#include "GOColorStrings.h"
#include "GOColorValue.h"
#include "GODeviceNSpace.h"
#include "GOSeparationSpace.h"
#include "GOUniformColorSpace.h"

namespace {

// Ends walks through spaces that lead back to each other. Step 0 counts too, so up to 33 spaces
// are looked at.
constexpr int32_t kColorFunctionsMaxBaseSteps = 32;

GTable<GBuffer> ColorFunctionsNames(GOSpecialColorSpace* space) {
    GTable<GBuffer> names;
    space->GetColorantNames(names);
    return names;
}

bool ColorFunctionsIsSeparationGray(GOSeparationSpace* space) {
    GBuffer name;
    space->GetColorantName(name);
    return name == GBuffer("Black");
}

bool ColorFunctionsIsDeviceNGray(GODeviceNSpace* space) {
    const GTable<GBuffer> names = ColorFunctionsNames(space);
    // None is ignored beside Black: the names Black and None give true, Black and Cyan give false.
    for (int32_t i = 0; i < names.Count(); ++i)
        if (names[i] != GBuffer("Black") && names[i] != GBuffer("None")) return false;
    return true;
}

}  // namespace

const char* const kGOProcessColorantNames[4] = {"Cyan", "Magenta", "Yellow", "Black"};
const char* const kGOColorantNameNone = "None";
const char* const kGOColorantNameAll = "All";

int32_t GOProcessColorantIndex(const GBuffer& name) {
    // Built once, on the first call. The order fixes the result: Yellow gives 2, and a name that
    // is not a process colorant gives -1.
    static const GBuffer kProcess[4] = {GBuffer(kGOProcessColorantNames[0]), GBuffer(kGOProcessColorantNames[1]),
                                        GBuffer(kGOProcessColorantNames[2]), GBuffer(kGOProcessColorantNames[3])};
    for (int32_t i = 0; i < 4; ++i)
        if (name == kProcess[i]) return i;
    return -1;
}

int32_t GOGetColorantKind(const GBuffer& name) {
    static const GBuffer kNone(kGOColorantNameNone);
    static const GBuffer kAll(kGOColorantNameAll);
    // The reserved names and the process names are tested first, because whatever is left counts
    // as spot.
    if (name == kNone) return kGOColorantNone;
    if (name == kAll) return kGOColorantAll;
    if (GOProcessColorantIndex(name) >= 0) return kGOColorantProcess;
    return kGOColorantSpot;
}

GOColorSpaceResource* GOGetUnderlyingSpace(GOColorSpaceResource* space) {
    for (int32_t step = 0; space && step <= kColorFunctionsMaxBaseSteps; ++step) {
        const int32_t type = space->GetColorSpaceType();
        // An uncoloured pattern's colour leads through its [/Pattern base]
        // space on to the base.
        if (type != GOColorSpaceResource::kIndexed && type != GOColorSpaceResource::kShadingPattern &&
            type != GOColorSpaceResource::kUncoloredTilingPattern && type != GOColorSpaceResource::kPatternWithBase)
            return space;
        GOColorSpaceResource* base = space->GetBaseSpace();
        // A space that is its own base leads nowhere. Longer loops run into the step limit; both
        // give null, as does a missing base.
        if (base == space) return nullptr;
        space = base;
    }
    return nullptr;
}

bool GOIsGrayColorSpace(GOColorSpaceResource* space) {
    for (int32_t step = 0; space && step <= kColorFunctionsMaxBaseSteps; ++step) {
        switch (space->GetColorSpaceType()) {
            case GOColorSpaceResource::kDeviceGray:
            case GOColorSpaceResource::kCalGray:
                return true;
            case GOColorSpaceResource::kICCBased:
                // An ICC-based space is judged by its number of components alone, without looking
                // into the profile.
                return static_cast<GOUniformColorSpace*>(space)->GetComponentCount() == 1;
            case GOColorSpaceResource::kDeviceN:
                // Decided by the colorant names alone; unlike a separation, the alternate space is
                // not followed.
                return ColorFunctionsIsDeviceNGray(static_cast<GODeviceNSpace*>(space));
            case GOColorSpaceResource::kSeparation: {
                if (ColorFunctionsIsSeparationGray(static_cast<GOSeparationSpace*>(space))) return true;
                // A separation of another colorant is as gray as its alternate: over DeviceGray it
                // gives true, over DeviceCMYK false. A null alternate ends the loop with false.
                GOColorSpaceResource* alternate = static_cast<GOSeparationSpace*>(space)->GetAlternateSpace();
                if (alternate == space) return false;
                space = alternate;
                // Leaves only the switch; the loop goes on with the new space.
                break;
            }
            case GOColorSpaceResource::kIndexed:
            case GOColorSpaceResource::kShadingPattern:
            case GOColorSpaceResource::kUncoloredTilingPattern:
            case GOColorSpaceResource::kPatternWithBase: {
                GOColorSpaceResource* base = space->GetBaseSpace();
                if (base == space) return false;
                space = base;
                break;
            }
            default:
                return false;
        }
    }
    return false;
}

GString GOGetColorSpaceTypeName(int32_t type) {
    // Stays in force for a type without a case below. Three of the pattern types share one name.
    int32_t id = 1130551;
    switch (type) {
        case GOColorSpaceResource::kDeviceGray: id = 1130552; break;
        case GOColorSpaceResource::kDeviceRGB: id = 1130553; break;
        case GOColorSpaceResource::kDeviceCMYK: id = 1130554; break;
        case GOColorSpaceResource::kCalGray: id = 1130555; break;
        case GOColorSpaceResource::kCalRGB: id = 1130556; break;
        case GOColorSpaceResource::kLab: id = 1130557; break;
        case GOColorSpaceResource::kICCBased: id = 1130558; break;
        case GOColorSpaceResource::kSeparation: id = 1130559; break;
        case GOColorSpaceResource::kDeviceN: id = 1130560; break;
        case GOColorSpaceResource::kIndexed: id = 1130561; break;
        case GOColorSpaceResource::kShadingPattern:
        case GOColorSpaceResource::kTilingPattern:
        case GOColorSpaceResource::kUncoloredTilingPattern: id = 1130562; break;
        default: break;
    }
    return GOGetColorString(id);
}

int32_t GOGetColorantKinds(GOSpecialColorSpace* space) {
    const GTable<GBuffer> names = ColorFunctionsNames(space);
    int32_t kinds = 0;
    // Kinds are combined as bits, so a space with Cyan and a spot colorant has both set, and the
    // callers below test them with a mask. A space without names gives 0.
    for (int32_t i = 0; i < names.Count(); ++i) kinds |= GOGetColorantKind(names[i]);
    return kinds;
}

bool GOHasSpotColorant(GOSpecialColorSpace* space) { return (GOGetColorantKinds(space) & kGOColorantSpot) != 0; }

bool GOHasNoProcessOrSpotColorant(GOSpecialColorSpace* space) {
    // A space whose colorants are just None or All passes, and so does one without names.
    return (GOGetColorantKinds(space) & (kGOColorantProcess | kGOColorantSpot)) == 0;
}

bool GOGetSpotColorantNames(GOSpecialColorSpace* space, GTable<GBuffer>& out) {
    space->GetColorantNames(out);
    // Runs backwards, so a removal does not shift the names still to be tested.
    for (int32_t i = out.Count() - 1; i >= 0; --i)
        if (GOGetColorantKind(out[i]) != kGOColorantSpot) out.RemoveAt(i);
    return out.Count() > 0;
}

void GOGetPrintingColorantNames(GOSpecialColorSpace* space, GTable<GBuffer>& out) {
    const GTable<GBuffer> names = ColorFunctionsNames(space);
    // Names are added behind whatever the table already holds, in the space's order.
    for (int32_t i = 0; i < names.Count(); ++i)
        if (GOGetColorantKind(names[i]) != kGOColorantNone) out.Append(names[i]);
}

void GOGetPrintingColorants(GOSpecialColorSpace* space, const GOColorValue* value, GTable<GBuffer>& names,
                            GTable<double>& tints) {
    const GTable<GBuffer> colorants = ColorFunctionsNames(space);
    GTable<double> components;
    if (value) value->AppendComponents(components);
    for (int32_t i = 0; i < colorants.Count(); ++i) {
        if (GOGetColorantKind(colorants[i]) == kGOColorantNone) continue;
        names.Append(colorants[i]);
        // The component is picked by the colorant's place in the space, not in the output, since
        // skipped None colorants have a component too. Cyan, None, Gold with 0.2, 0.5, 0.7 gives
        // Cyan 0.2 and Gold 0.7. A null value or a missing component gives 0.
        tints.Append(i < components.Count() ? components[i] : 0.0);
    }
}

bool GOIsSpotSeparation(GOSeparationSpace* space) {
    GBuffer name;
    space->GetColorantName(name);
    return GOGetColorantKind(name) == kGOColorantSpot;
}

void GOGetSeparationDescription(GOSeparationSpace* space, GString& out, bool withName) {
    GBuffer name;
    space->GetColorantName(name);
    // The offset for a spot colorant, which has no case below.
    int32_t offset = 2;
    switch (GOGetColorantKind(name)) {
        case kGOColorantAll: offset = 0; break;
        case kGOColorantProcess: offset = 1; break;
        case kGOColorantNone: offset = 3; break;
        default: break;
    }
    // Two parallel groups of strings: a named spot colorant takes 1130502, a process colorant
    // without its name 1130511. Only the strings of the first group have the name put into them.
    out = GOGetColorString((withName ? 1130500 : 1130510) + offset);
    if (!withName) return;
    // The name's bytes as a PDF text string: UTF-16 behind a byte-order
    // mark, else PDFDocEncoding.
    GString text;
    GTable<GEncoding*> candidates;
    candidates.Append(GPDFDocEncoding::Instance());
    if (!DecodeTextBytes(name, text, candidates)) text = GString(name, GPDFDocEncoding::Instance());
    out.ReplaceAll(0, GString("%1"), text);
}

bool GOIsNChannelSpace(GOColorSpaceResource* space) {
    return space && space->GetColorSpaceType() == GOColorSpaceResource::kDeviceN &&
           static_cast<GODeviceNSpace*>(space)->IsNChannel();
}

bool GOConvertTintToCMYK(GOSpecialColorSpace* space, double tint, double& cyan, double& magenta, double& yellow,
                         double& black) {
    GOColorSpaceResource* alternate = space->GetAlternateSpace();
    // Applies only to a DeviceCMYK alternate, since the transform's results are handed out as CMYK
    // without conversion.
    if (!alternate || alternate->GetColorSpaceType() != GOColorSpaceResource::kDeviceCMYK) return false;
    GOFunction* transform = space->GetTintTransform();
    if (!transform) return false;
    GTable<double> in;
    in.Append(tint);
    GTable<double> out;
    transform->Evaluate(in, out);
    // The four arguments are written only after this test, so they keep their values whenever
    // false is returned.
    if (out.Count() < 4) return false;
    cyan = out[0];
    magenta = out[1];
    yellow = out[2];
    black = out[3];
    return true;
}

bool GOGetColorantAlternateColor(GOSpecialColorSpace* space, const GBuffer& name, int32_t& alternateType,
                                 GTable<double>& values, bool& hasNone, bool skipCMYK) {
    GOColorSpaceResource* alternate = space->GetAlternateSpace();
    alternateType = alternate ? alternate->GetColorSpaceType() : 0;
    values.RemoveAll();
    hasNone = false;
    // Returns before the names are read: the type is then set, but the values are empty and
    // hasNone is false whatever the colorants.
    if (skipCMYK && alternateType == GOColorSpaceResource::kDeviceCMYK) return false;
    const GTable<GBuffer> names = ColorFunctionsNames(space);
    GTable<double> in;
    for (int32_t i = 0; i < names.Count(); ++i) {
        // Asks for the colorant at full tint with the others off. For Gold among Cyan, Gold, None
        // the input is 0, 1, 0 and hasNone becomes true. A name the space lacks gives all zeros
        // and is still evaluated.
        in.Append(names[i] == name ? 1.0 : 0.0);
        if (GOGetColorantKind(names[i]) == kGOColorantNone) hasNone = true;
    }
    GOFunction* transform = space->GetTintTransform();
    if (!transform) return false;
    transform->Evaluate(in, values);
    return true;
}

namespace {

// The name's text in one encoding when every byte sequence converts
// exactly; a platform code page reports bytes it rejects as malformed.
bool GOExactReading(const GBuffer& name, GEncoding* encoding, GString& out) {
    // A null encoding gives no reading, so the list may hold null for platform encodings that are
    // not there.
    if (!encoding) return false;
    GBuffer units;
    if (GUnicodeEncoding::Instance()->ConvertFrom(name, encoding, units) != kEncodingExact) return false;
    out.Assign(units, GUnicodeEncoding::Instance());
    return true;
}

// Behind a byte-order mark: the UTF-16 text. An odd number of bytes after
// the mark is no UTF-16 and gives no reading.
bool GOUTF16Reading(const GBuffer& name, GString& out) {
    const int32_t length = name.Length();
    // The caller has already found a two-byte mark, so the length is at least 2. The mark alone
    // gives an empty text, which still counts as a reading.
    if ((length - 2) % 2 != 0) return false;
    const bool bigEndian = name[0] == 0xFE;
    GBuffer units;
    units.Reserve(length - 2);
    for (int32_t i = 2; i + 1 < length; i += 2) {
        const uint8_t a = name[i];
        const uint8_t b = name[i + 1];
        // Bytes are joined by the mark's order: FE FF 00 41 and FF FE 41 00 both give the unit
        // 0041.
        units.AppendUnit(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    out.Assign(units, GUnicodeEncoding::Instance());
    return true;
}

}  // namespace

GTable<GEncoding*> ColorantNameEncodings() {
    // Asked each time: the encoding objects may be replaced while the engine
    // runs. The default ANSI code page is fixed on this platform, so its
    // reading often repeats the WinAnsi one; both stay in the list.
    GTable<GEncoding*> out;
    GPlatformEncodingFactory* platform = GPlatformEncodingFactory::Instance();
    out.Append(GUTF8Encoding::Instance());
    out.Append(platform ? platform->ShiftJISEncoding() : nullptr);
    out.Append(GWinAnsiEncoding::Instance());
    out.Append(GMacRomanEncoding::Instance());
    out.Append(platform ? platform->DefaultEncoding() : nullptr);
    return out;
}

bool ReadNameInEncodings(const GBuffer& name, GTable<GString>& readings, const GTable<GEncoding*>& encodings) {
    readings.RemoveAll();
    GString text;
    const int32_t length = name.Length();
    // A mark settles the encoding. If the rest is no UTF-16 the name has no reading, and the
    // encodings in the list are not tried.
    if (length >= 2 && ((name[0] == 0xFE && name[1] == 0xFF) || (name[0] == 0xFF && name[1] == 0xFE))) {
        if (!GOUTF16Reading(name, text)) return false;
        readings.Append(text);
        return true;
    }
    for (int32_t i = 0; i < encodings.Count(); ++i)
        if (GOExactReading(name, encodings[i], text) && readings.IndexOf(text) < 0) readings.Append(text);
    return !readings.IsEmpty();
}

bool ColorantNamesMatch(const GBuffer& a, const GBuffer& b) {
    if (a == b) return true;
    GTable<GString> readings;
    // Without a reading of b only equal bytes could match, and that was tested above.
    if (!ReadNameInEncodings(b, readings, ColorantNameEncodings())) return false;
    return GOSpotNameMatchesReadings(a, b, readings);
}

void GOGetSpotNameReadings(const GBuffer& name, GTable<GString>& out) {
    // The result is dropped because an empty table says the same: no reading.
    ReadNameInEncodings(name, out, ColorantNameEncodings());
}

// Takes the other name's readings ready made, so one name can be tested against many without being
// decoded again. They must come from `other`, or the byte test and the text test speak of
// different names.
bool GOSpotNameMatchesReadings(const GBuffer& name, const GBuffer& other, const GTable<GString>& otherReadings) {
    if (name == other) return true;
    if (otherReadings.IsEmpty()) return false;
    GTable<GString> readings;
    GOGetSpotNameReadings(name, readings);
    // One shared reading is enough. C3 A9 read as UTF-8 and E9 read as WinAnsi are both é, so
    // these names match. Sharing is not transitive: two names that each match a third need not
    // match each other.
    for (int32_t i = 0; i < readings.Count(); ++i)
        if (otherReadings.IndexOf(readings[i]) >= 0) return true;
    return false;
}

bool GOSpotNamesMatch(const GBuffer& a, const GBuffer& b) { return ColorantNamesMatch(a, b); }
