/*
 * Selects paths, text and stencil masks whose paint colour belongs to one colour space type and
 * has its components inside given bounds. SelectPath and SelectText pass both colours to
 * SelectPainted, which uses fCheckWhat to choose fill, stroke or either; IsInRange then resolves
 * the colour, converts it if asked, and tests the components with InBounds. The settings live in
 * the members and again as published parameters: a change to the members must be followed by
 * UpdateParameters, while ApplyParameters carries the parameters back. SaveParameters and
 * LoadParameters go by a version number that tells which optional keys are in use.
 */
#include "GOVSelectColorRange.h"

#include <cstdio>
#include <memory>

#include "GCColorManipulation.h"
#include "GOColorConversion.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODeviceNSpace.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOSeparationSpace.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GToleranceComparator.h"
#include "GUTF8Encoding.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVColorRangeName = 400120;
constexpr int32_t kGOVColorRangeDescription = 400121;
constexpr int32_t kGOVColorRangeNameMissing = 440258;

const char* const kGOVColorRangeKeyType = "ColorSpaceType";
const char* const kGOVColorRangeKeyWhat = "CheckWhat";
const char* const kGOVColorRangeKeyFrom = "RangeFrom";
const char* const kGOVColorRangeKeyTo = "RangeTo";
const char* const kGOVColorRangeKeyConverted = "CheckConvertedValues";
const char* const kGOVColorRangeKeyAllSpots = "SelectAllSpotColors";
const char* const kGOVColorRangeKeyColorant = "ColorantName";

// The order matters: the index is both the colorant choice of the Separation constructor and the
// slot of the bounds that IsInRange applies to a DeviceN colorant.
const char* const kGOVColorRangeProcessNames[4] = {"Cyan", "Magenta", "Yellow", "Black"};

// The space types in the order of their stored codes 1 to 11.
constexpr int32_t kGOVColorRangeCodedTypes[11] = {
    GOColorSpaceResource::kDeviceGray, GOColorSpaceResource::kDeviceRGB,    GOColorSpaceResource::kDeviceCMYK,
    GOColorSpaceResource::kCalGray,    GOColorSpaceResource::kCalRGB,       GOColorSpaceResource::kLab,
    GOColorSpaceResource::kICCBased,   GOColorSpaceResource::kSeparation,   GOColorSpaceResource::kDeviceN,
    GOColorSpaceResource::kIndexed,    GOColorSpaceResource::kShadingPattern};

GTable<double> GOVColorRangeTable(const double values[4]) {
    GTable<double> out;
    for (int32_t i = 0; i < 4; ++i) out.Append(values[i]);
    return out;
}

// The first four values of a table of doubles; the others keep theirs.
void GOVColorRangeTakeTable(GOVisitorBase& visitor, const char* name, double values[4]) {
    // A parameter that is absent or holds another type leaves the values untouched, and a table of
    // two entries changes the first two only.
    const GValue* value = visitor.FindParameter(GBuffer(name));
    if (!value) return;
    const GTable<double>* table = value->PeekValue<GTable<double>>();
    if (!table) return;
    for (int32_t i = 0; i < 4 && i < table->Count(); ++i) values[i] = (*table)[i];
}

std::string GOVColorRangeReal(double value) {
    char text[40];
    // %g keeps six significant digits and drops trailing zeros: 1.0 becomes 1 and 0.12345678
    // becomes 0.123457.
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// The colorant choice that gives the name: a process name, else 4.
int32_t GOVColorRangeChoiceOf(const GBuffer& name) {
    for (int32_t i = 0; i < 4; ++i)
        if (name == GBuffer(kGOVColorRangeProcessNames[i])) return i;
    return 4;
}

}  // namespace

GOVSelectColorRange::GOVSelectColorRange(double from0, double to0, int32_t checkWhat, int32_t colorSpaceType) {
    fRangeFrom[0] = from0;
    fRangeTo[0] = to0;
    Init(checkWhat, colorSpaceType);
}

GOVSelectColorRange::GOVSelectColorRange(double from0, double to0, int32_t checkWhat, bool selectAllSpotColors,
                                         int32_t colorantChoice, const GString& colorant) {
    fRangeFrom[0] = from0;
    fRangeTo[0] = to0;
    fSelectAllSpotColors = selectAllSpotColors;
    // Choices 0 to 3 take a fixed process name and ignore the colorant argument, 4 takes the
    // argument as UTF-8, and any other choice sets no name here. This has to come before Init,
    // which publishes the name.
    if (colorantChoice >= 0 && colorantChoice <= 3)
        fColorantName = GBuffer(kGOVColorRangeProcessNames[colorantChoice]);
    else if (colorantChoice == 4)
        fColorantName = GBuffer(colorant.ToStdString(GUTF8Encoding::Instance()).c_str());
    Init(checkWhat, GOColorSpaceResource::kSeparation);
}

GOVSelectColorRange::GOVSelectColorRange(double from0, double to0, double from1, double to1, double from2, double to2,
                                         int32_t checkWhat, int32_t colorSpaceType) {
    const double from[3] = {from0, from1, from2};
    const double to[3] = {to0, to1, to2};
    for (int32_t i = 0; i < 3; ++i) {
        fRangeFrom[i] = from[i];
        fRangeTo[i] = to[i];
    }
    Init(checkWhat, colorSpaceType);
}

// The four pairs stand for cyan, magenta, yellow and black with both space types; a DeviceN colour
// is sorted into that order by its colorant names when it is tested.
GOVSelectColorRange::GOVSelectColorRange(double from0, double to0, double from1, double to1, double from2, double to2,
                                         double from3, double to3, int32_t checkWhat, bool deviceN) {
    const double from[4] = {from0, from1, from2, from3};
    const double to[4] = {to0, to1, to2, to3};
    for (int32_t i = 0; i < 4; ++i) {
        fRangeFrom[i] = from[i];
        fRangeTo[i] = to[i];
    }
    Init(checkWhat, deviceN ? GOColorSpaceResource::kDeviceN : GOColorSpaceResource::kDeviceCMYK);
}

GOVSelectColorRange::GOVSelectColorRange(const GOVSelectColorRange& other)
    : GOVDefaultSelect(other),
      fCheckWhat(other.fCheckWhat),
      fColorSpaceType(other.fColorSpaceType),
      fCheckConvertedValues(other.fCheckConvertedValues),
      fSelectAllSpotColors(other.fSelectAllSpotColors),
      fColorantName(other.fColorantName) {
    // The bounds must be in place before PublishParameters, which copies them into tables.
    for (int32_t i = 0; i < 4; ++i) {
        fRangeFrom[i] = other.fRangeFrom[i];
        fRangeTo[i] = other.fRangeTo[i];
    }
    PublishParameters();
}

// Ends the work of the constructors that take settings. They must fill the bounds and the colorant
// first, because the last step here publishes them.
void GOVSelectColorRange::Init(int32_t checkWhat, int32_t colorSpaceType) {
    fCheckWhat = checkWhat;
    fColorSpaceType = colorSpaceType;
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

void GOVSelectColorRange::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectColorRange(0.0, 1.0, 1, GOColorSpaceResource::kDeviceGray));
}

GOVisitorBase* GOVSelectColorRange::Clone() const { return new GOVSelectColorRange(*this); }

void GOVSelectColorRange::GetName(GString& out) const { GStringTable::GetString(kGOVColorRangeName, out); }

void GOVSelectColorRange::GetDescription(GString& out) const {
    // Types without a case below, Lab and ICC-based among them, keep this word too.
    int32_t word = 440255;  // "gray"
    switch (fColorSpaceType) {
        case GOColorSpaceResource::kDeviceRGB: word = 440251; break;
        case GOColorSpaceResource::kDeviceCMYK: word = 440252; break;
        case GOColorSpaceResource::kSeparation: word = 440253; break;
        case GOColorSpaceResource::kDeviceN: word = 440254; break;
        case GOColorSpaceResource::kCalGray: word = 472617; break;
        case GOColorSpaceResource::kCalRGB: word = 472618; break;
        default: break;
    }
    // The part texts follow the number of the description: 1 gives 400122, 2 gives 400123 and 3
    // gives 400124. Any other value leaves the part empty.
    const GString part = fCheckWhat >= 1 && fCheckWhat <= 3
                             ? GStringTable::GetString(kGOVColorRangeDescription + fCheckWhat)
                             : GString();
    out = GOVDocumentSupport::FormatText(kGOVColorRangeDescription, GStringTable::GetString(word), part);
}

bool GOVSelectColorRange::IsReady(GString& message) {
    if (!GOVDefaultSelect::IsReady(message)) return false;
    // Only a Separation check can be incomplete: it needs either all spot colours or a colorant
    // name.
    if (fColorSpaceType != GOColorSpaceResource::kSeparation || fSelectAllSpotColors || fColorantName.Length() > 0)
        return true;
    GStringTable::GetString(kGOVColorRangeNameMissing, message);
    return false;
}

int32_t GOVSelectColorRange::SpaceCodeOf(int32_t colorSpaceType) {
    // The tiling patterns share code 11 with the shading pattern, and SpaceTypeOf turns 11 back
    // into the shading type. None of the three is ever selected, as IsInRange has no case for
    // them.
    if (colorSpaceType == GOColorSpaceResource::kTilingPattern ||
        colorSpaceType == GOColorSpaceResource::kUncoloredTilingPattern)
        return 11;
    for (int32_t i = 0; i < 11; ++i)
        if (kGOVColorRangeCodedTypes[i] == colorSpaceType) return i + 1;
    return 0;
}

int32_t GOVSelectColorRange::SpaceTypeOf(int32_t code) {
    return code >= 1 && code <= 11 ? kGOVColorRangeCodedTypes[code - 1] : 0;
}

// The version decides which optional keys SaveParameters writes: 2 adds key 24, while 3 and 4 add
// 25 and 26 as well. A DeviceGray check is thus stored as 1, or as 2 once converted values are
// checked, and its spot settings are not stored.
int32_t GOVSelectColorRange::StoredVersion() const {
    switch (fColorSpaceType) {
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN: return 3;
        case GOColorSpaceResource::kCalRGB:
        case GOColorSpaceResource::kCalGray: return 4;
        default: return fCheckConvertedValues ? 2 : 1;
    }
}

void GOVSelectColorRange::SaveParameters(GOValueDict& stored) {
    const int32_t version = StoredVersion();
    stored.PutLong(1, SpaceCodeOf(fColorSpaceType));
    stored.PutLong(2, fCheckWhat);
    // Lower bounds take keys 10 to 13 and upper bounds 20 to 23, all four pairs whatever the
    // space; the optional settings start right after them at 24.
    for (int32_t i = 0; i < 4; ++i) {
        stored.PutDouble(10 + i, fRangeFrom[i]);
        stored.PutDouble(20 + i, fRangeTo[i]);
    }
    if (version >= 2) stored.PutBool(24, fCheckConvertedValues);
    if (version >= 3) {
        stored.PutBool(25, fSelectAllSpotColors);
        stored.PutBytes(26, fColorantName, true);
    }
    GOVDocumentSupport::StoreVersion(stored, version);
}

void GOVSelectColorRange::LoadParameters(const GOValueDict& stored) {
    // These three are reset first because the lower versions do not store them: after loading
    // version 1 the object checks unconverted values, all spots and no name, whatever it held
    // before.
    fCheckConvertedValues = false;
    fSelectAllSpotColors = true;
    fColorantName = GBuffer();
    const int32_t version = GetStoredVersion(stored);
    // An absent key leaves the setting as it was.
    if (version == 3 || version == 4) {
        GOVDocumentSupport::TakeBool(stored, 25, fSelectAllSpotColors);
        if (!stored.GetBytes(26, fColorantName)) fColorantName = GBuffer();
    }
    if (version >= 2 && version <= 4) GOVDocumentSupport::TakeBool(stored, 24, fCheckConvertedValues);
    int32_t code = 0;
    // A code outside 1 to 11 gives type 0; without key 1 the present type stays.
    if (stored.GetLong(1, code)) fColorSpaceType = SpaceTypeOf(code);
    GOVDocumentSupport::TakeLong(stored, 2, fCheckWhat);
    for (int32_t i = 0; i < 4; ++i) {
        GOVDocumentSupport::TakeDouble(stored, 10 + i, fRangeFrom[i]);
        GOVDocumentSupport::TakeDouble(stored, 20 + i, fRangeTo[i]);
    }
    UpdateParameters();
}

void GOVSelectColorRange::PublishParameters() {
    SetParameter(GBuffer(kGOVColorRangeKeyType), GValue(fColorSpaceType));
    SetParameter(GBuffer(kGOVColorRangeKeyWhat), GValue(fCheckWhat));
    SetParameter(GBuffer(kGOVColorRangeKeyFrom), GValue(GOVColorRangeTable(fRangeFrom)));
    SetParameter(GBuffer(kGOVColorRangeKeyTo), GValue(GOVColorRangeTable(fRangeTo)));
    SetParameter(GBuffer(kGOVColorRangeKeyConverted), GValue(fCheckConvertedValues));
    SetParameter(GBuffer(kGOVColorRangeKeyAllSpots), GValue(fSelectAllSpotColors));
    SetParameter(GBuffer(kGOVColorRangeKeyColorant), GValue(GString(fColorantName, GUTF8Encoding::Instance())));
}

// Replaces the parameters instead of setting them, since each constructor has already published
// these names.
void GOVSelectColorRange::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVColorRangeKeyType), GValue(fColorSpaceType));
    ReplaceParameter(GBuffer(kGOVColorRangeKeyWhat), GValue(fCheckWhat));
    ReplaceParameter(GBuffer(kGOVColorRangeKeyFrom), GValue(GOVColorRangeTable(fRangeFrom)));
    ReplaceParameter(GBuffer(kGOVColorRangeKeyTo), GValue(GOVColorRangeTable(fRangeTo)));
    ReplaceParameter(GBuffer(kGOVColorRangeKeyConverted), GValue(fCheckConvertedValues));
    ReplaceParameter(GBuffer(kGOVColorRangeKeyAllSpots), GValue(fSelectAllSpotColors));
    ReplaceParameter(GBuffer(kGOVColorRangeKeyColorant), GValue(GString(fColorantName, GUTF8Encoding::Instance())));
}

void GOVSelectColorRange::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVColorRangeKeyType, fColorSpaceType);
    GOVDocumentSupport::ReadParameter(*this, kGOVColorRangeKeyWhat, fCheckWhat);
    GOVColorRangeTakeTable(*this, kGOVColorRangeKeyFrom, fRangeFrom);
    GOVColorRangeTakeTable(*this, kGOVColorRangeKeyTo, fRangeTo);
    GOVDocumentSupport::ReadParameter(*this, kGOVColorRangeKeyConverted, fCheckConvertedValues);
    GOVDocumentSupport::ReadParameter(*this, kGOVColorRangeKeyAllSpots, fSelectAllSpotColors);
    // A name that is no text empties the name.
    const GValue* value = FindParameter(GBuffer(kGOVColorRangeKeyColorant));
    const GString* name = value ? value->PeekValue<GString>() : nullptr;
    fColorantName = name ? GBuffer(name->ToStdString(GUTF8Encoding::Instance()).c_str()) : GBuffer();
}

void GOVSelectColorRange::SetCheckConvertedValues(bool on) {
    // Published at once; otherwise the next ApplyParameters would bring the old value back.
    fCheckConvertedValues = on;
    UpdateParameters();
}

bool GOVSelectColorRange::SelectPainted(bool filled, bool stroked, const GOColorSpec& fill,
                                        const GOColorSpec& stroke) {
    // For 3 one match is enough, and the stroke is tried first, so a matching stroke saves
    // resolving and converting the fill. The first number given to IsInRange is 1 for a fill and 0
    // for a stroke.
    switch (fCheckWhat) {
        case 1: return filled && IsInRange(fill, 1, 1);
        case 2: return stroked && IsInRange(stroke, 0, 1);
        case 3: return (stroked && IsInRange(stroke, 0, 1)) || (filled && IsInRange(fill, 1, 1));
        default: return false;
    }
}

bool GOVSelectColorRange::SelectPath(GOPath* object) {
    return object &&
           SelectPainted(object->IsFilled(), object->IsStroked(), object->GetFillColor(), object->GetStrokeColor());
}

bool GOVSelectColorRange::SelectText(GOText* object) {
    return object &&
           SelectPainted(object->IsFilled(), object->IsStroked(), object->GetFillColor(), object->GetStrokeColor());
}

bool GOVSelectColorRange::SelectImageBase(GOImageInterface* object) {
    // A stencil mask has a single paint colour, which is tested as a fill even when fCheckWhat
    // asks for strokes only; sampled images are never selected.
    return object && object->IsImageMask() && IsInRange(object->GetMaskColor(), 1, 1);
}

bool GOVSelectColorRange::InBounds(int32_t component, double value) const {
    // Both ends belong to the range, and kTolerance keeps a small rounding error from dropping a
    // value at the edge: with bounds 0.2 and 0.5, both 0.2 and 0.5 pass. A lower bound well above
    // the upper one admits nothing.
    const GToleranceComparator atMost(GComparatorBase::kGreaterOrEqual, kTolerance);
    return atMost.Compare(fRangeFrom[component], value) && atMost.Compare(value, fRangeTo[component]);
}

// Follows a colour down to the one its base space describes. The caller owns the result, which may
// be null; IsInRange takes null as no match.
GOColorSpec* GOVSelectColorRange::ResolvePaintColor(const GOColorSpec& color) {
    std::unique_ptr<GOColorSpec> resolved(color.ResolveBaseColor());
    GOColorSpaceResource* space = resolved ? resolved->GetColorSpace() : nullptr;
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kPatternWithBase) return resolved.release();
    // [/Pattern base]: the value is one of the base space.
    GOColorSpaceResource* base = space->GetBaseSpace();
    // A pattern space without a base, or one that names itself as its base, yields no colour.
    if (!base || base == space) return nullptr;
    const GOColorValue* value = resolved->GetValue();
    // The clone gives the new colour a value of its own while resolved still holds the first one.
    // The base may itself be a space that needs resolving, hence the second ResolveBaseColor.
    GOColorSpec under(base, value ? value->Clone() : nullptr);
    return under.ResolveBaseColor();
}

bool GOVSelectColorRange::IsInRange(const GOColorSpec& color, int32_t fill, int32_t objectKind) {
    std::unique_ptr<GOColorSpec> current(ResolvePaintColor(color));
    if (!current || !current->HasColorSpace() || !current->GetValue()) return false;

    const int32_t wanted = fColorSpaceType;
    // Conversion applies to the three device spaces only; for any other wanted type the flag has
    // no effect here and the colour is tested as it is.
    if (fCheckConvertedValues &&
        (wanted == GOColorSpaceResource::kDeviceRGB || wanted == GOColorSpaceResource::kDeviceCMYK ||
         wanted == GOColorSpaceResource::kDeviceGray)) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (!factory) return false;
        GOColorSpaceResource* target = wanted == GOColorSpaceResource::kDeviceRGB    ? factory->GetDeviceRGBSpace()
                                       : wanted == GOColorSpaceResource::kDeviceCMYK ? factory->GetDeviceCMYKSpace()
                                                                                     : factory->GetDeviceGraySpace();
        const bool managed = GCColorManipulation::Instance().IsColorManaged(objectKind);
        GOConversionResult converted = ConvertColor(*current, target, objectKind, fill, managed, 0);
        // A colour the engine cannot convert is not in any range.
        if (converted.IsEmpty()) return false;
        // The converted colour takes the place of the resolved one, so the type test and the
        // bounds below see the result: with RGB wanted, a CMYK fill goes on as an RGB colour. The
        // checks made on entry are repeated for it.
        current.reset(converted.Release());
        if (!current || !current->HasColorSpace() || !current->GetValue()) return false;
    }

    GOColorSpaceResource* space = current->GetColorSpace();
    const int32_t type = space->GetColorSpaceType();
    // The type must match exactly: without conversion a gray fill never meets an RGB check, even
    // if both would look the same.
    if (type != wanted) return false;
    GTable<double> components;
    current->GetValue()->AppendComponents(components);
    auto componentsInBounds = [&](int32_t count) {
        // Too few components mean no match, they are not filled up with zeros; surplus ones are
        // ignored.
        if (components.Count() < count) return false;
        for (int32_t i = 0; i < count; ++i)
            if (!InBounds(i, components[i])) return false;
        return true;
    };
    switch (type) {
        case GOColorSpaceResource::kDeviceGray:
        case GOColorSpaceResource::kCalGray: return componentsInBounds(1);
        case GOColorSpaceResource::kDeviceRGB:
        case GOColorSpaceResource::kCalRGB: return componentsInBounds(3);
        case GOColorSpaceResource::kDeviceCMYK: return componentsInBounds(4);
        case GOColorSpaceResource::kSeparation: {
            GBuffer name;
            static_cast<GOSeparationSpace*>(space)->GetColorantName(name);
            // The choice of all spots takes in process names such as Cyan too and leaves out just
            // None, which makes no marks. A colorant that GOSpotNamesMatch accepts for
            // fColorantName qualifies either way.
            const bool qualifies = (fSelectAllSpotColors && !(name == GBuffer("None"))) ||
                                   GOSpotNamesMatch(fColorantName, name);
            return qualifies && componentsInBounds(1);
        }
        case GOColorSpaceResource::kDeviceN: {
            GTable<GBuffer> names;
            static_cast<GODeviceNSpace*>(space)->GetColorantNames(names);
            // Process inks that the space does not name stay 0 and must pass their bounds as such.
            // Cyan 0.5 with Black 0.3 gives 0.5, 0, 0, 0.3, so a lower bound of 0.2 for magenta
            // rejects the colour.
            double process[4] = {0, 0, 0, 0};
            for (int32_t i = 0; i < names.Count(); ++i) {
                const double value = i < components.Count() ? components[i] : 0;
                // Any colorant that is not a process ink must be unused. Cyan 0.5 with Gold 0.2 is
                // refused whatever the bounds, whereas with Gold at 0 the process inks decide.
                const int32_t choice = GOVColorRangeChoiceOf(names[i]);
                if (choice < 4)
                    process[choice] = value;
                else if (value > kTolerance)
                    return false;
            }
            for (int32_t i = 0; i < 4; ++i)
                if (!InBounds(i, process[i])) return false;
            return true;
        }
        default: return false;
    }
}

// Writes the settings as the argument list of the constructor that fits the space type, so the
// order here has to follow the constructors. A check of DeviceGray fills from 0 to 1 gives 0, 1, 1
// and then the number of the type, in parentheses.
std::string GOVSelectColorRange::DescribeArguments() const {
    const auto bounds = [&](int32_t count) {
        std::string out;
        // Each number is followed by a comma and a space, the last one too, so that the next
        // argument can be appended directly.
        for (int32_t i = 0; i < count; ++i)
            out += GOVColorRangeReal(fRangeFrom[i]) + ", " + GOVColorRangeReal(fRangeTo[i]) + ", ";
        return out;
    };
    const std::string what = std::to_string(fCheckWhat);
    std::string out;
    switch (fColorSpaceType) {
        case GOColorSpaceResource::kSeparation: {
            const int32_t choice = GOVColorRangeChoiceOf(fColorantName);
            // A process ink is told by its choice alone, since the constructor looks the name up:
            // Cyan gives choice 0 and an empty name, Gold gives choice 4 and Gold.
            const std::string name = choice < 4 ? "" : GBufferToStdString(fColorantName);
            out = "(" + bounds(1) + what + ", " + (fSelectAllSpotColors ? "1" : "0") + ", " + std::to_string(choice) +
                  ", \"" + name + "\")";
            break;
        }
        case GOColorSpaceResource::kDeviceCMYK:
        case GOColorSpaceResource::kDeviceN:
            // The last argument is the DeviceN flag and not the type, as the constructor with four
            // pairs takes a bool there.
            out = "(" + bounds(4) + what + ", " + (fColorSpaceType == GOColorSpaceResource::kDeviceN ? "1" : "0") + ")";
            break;
        case GOColorSpaceResource::kDeviceRGB:
        case GOColorSpaceResource::kCalRGB:
            out = "(" + bounds(3) + what + ", " + std::to_string(fColorSpaceType) + ")";
            break;
        default: out = "(" + bounds(1) + what + ", " + std::to_string(fColorSpaceType) + ")"; break;
    }
    // No constructor takes this setting, so it follows the list as a word; SetCheckConvertedValues
    // is what turns it on.
    if (fCheckConvertedValues) out += " CheckConvertedValues";
    return out;
}
