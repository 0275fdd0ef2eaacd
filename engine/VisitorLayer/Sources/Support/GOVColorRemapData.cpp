#include "GOVColorRemapData.h"

#include <cstdio>
#include <type_traits>

#include "GADoc.h"
#include "GBuffer.h"
#include "GString.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOSeparationSpace.h"
#include "GOTintValue.h"
#include "GOValueDict.h"

namespace {

// "none", or the space's family (with a separation's colourant name) and
// the components of the value.
std::string GOVRemapDataDescribeColor(const GOColorSpec& color) {
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space) return "none";
    GBuffer family;
    space->GetFamilyName(family);
    std::string out = GBufferToStdString(family);
    if (auto* separation = dynamic_cast<GOSeparationSpace*>(space)) {
        GBuffer colorant;
        separation->GetColorantName(colorant);
        out += "(" + GBufferToStdString(colorant) + ")";
    }
    out += "[";
    if (const GOColorValue* value = color.GetValue()) {
        GTable<double> components;
        value->AppendComponents(components);
        for (int32_t i = 0; i < components.Count(); ++i) {
            char text[40];
            std::snprintf(text, sizeof(text), "%g", components[i]);
            out += (i ? " " : "") + std::string(text);
        }
    }
    return out + "]";
}

GOColorSpaceResource* GOVRemapDataSeparationOf(const GOColorSpec& color) {
    GOColorSpaceResource* space = color.GetColorSpace();
    return space && space->GetColorSpaceType() == GOColorSpaceResource::kSeparation ? space : nullptr;
}

// A Separation colour at full tint, or no colour.
GOColorSpec GOVRemapDataFullTint(GOColorSpaceResource* space) {
    return space ? GOColorSpec(space, new GOTintValue(1.0)) : GOColorSpec();
}

void GOVRemapDataDeepCopy(GOColorSpec& color, const GADoc& document) {
    if (!color.HasColorSpace()) return;
    GOCloneStrategyDeepRes deep(document, 0);
    color = GOColorSpec(color, deep);
}

// Offsets from the rule's first key.
enum GOVRemapDataKey : int32_t {
    kKeySourceKind = 0,
    kKeyHasSourceColor = 1,
    kKeyRangeColorType = 2,
    kKeySpecialRange = 3,
    kKeyColorSpaceType = 4,
    kKeyAction = 5,
    kKeyHasTargetColor = 6,
    kKeyTargetType = 7,
    kKeyOverprint = 8,
    kKeyAllowNone = 9,
    kKeyAllowAll = 10,
    kKeyAllowProcess = 11,
    kKeyRanges = 20,
    kKeyIncludeICC = 30,
    kKeyChannel = 31,
    kKeyTargetChannel = 32,
};

// The stored value, or `fallback` when the key is absent or of another type.
template <class T>
T GOVRemapDataRead(const GOValueDict& stored, int32_t key, T fallback) {
    T value{};
    bool found;
    if constexpr (std::is_same_v<T, bool>)
        found = stored.GetBool(key, value);
    else if constexpr (std::is_same_v<T, double>)
        found = stored.GetDouble(key, value);
    else
        found = stored.GetLong(key, value);
    return found ? value : fallback;
}

int32_t GOVRemapDataKeyOf(int32_t index, int32_t offset) {
    return GOVColorRemapData::kFirstRuleKey + GOVColorRemapData::kRuleKeyStride * index + offset;
}

}  // namespace

void GOVColorRemapData::DeepCopyColorsInto(const GADoc& document) {
    GOVRemapDataDeepCopy(fSourceColor, document);
    GOVRemapDataDeepCopy(fTargetColor, document);
}

GOColorSpaceResource* GOVColorRemapData::SourceSeparation() const { return GOVRemapDataSeparationOf(fSourceColor); }

GOColorSpaceResource* GOVColorRemapData::TargetSeparation() const { return GOVRemapDataSeparationOf(fTargetColor); }

void GOVColorRemapData::SetSourceSeparation(GOColorSpaceResource* space) {
    fSourceColor = GOVRemapDataFullTint(space);
}

void GOVColorRemapData::SetTargetSeparation(GOColorSpaceResource* space) {
    fTargetColor = GOVRemapDataFullTint(space);
}

void GOVColorRemapData::SetSourceRanges(int32_t rangeColorType, const double (&bounds)[8]) {
    fRangeColorType = rangeColorType;
    for (int32_t k = 0; k < 8; ++k) fRanges[k] = bounds[k];
}

bool GOVColorRemapData::HasClearedAllowance() const {
    return fSourceKind == kSourceColorSpace && fSourceColorSpace == kSeparation &&
           !(fIncludeNone && fIncludeAll && fIncludeProcess);
}

bool GOVColorRemapData::UsesChannels() const {
    return fSourceKind == kSourceChannel || fTargetKind == kTargetMoveChannel;
}

bool GOVColorRemapData::IsStored(const GOValueDict& stored, int32_t index) {
    return stored.Has(GOVRemapDataKeyOf(index, kKeySourceKind));
}

void GOVColorRemapData::Save(GOValueDict& stored, int32_t index) const {
    auto key = [index](int32_t offset) { return GOVRemapDataKeyOf(index, offset); };
    stored.PutLong(key(kKeySourceKind), fSourceKind);
    stored.PutBool(key(kKeyHasSourceColor), fSourceColor.HasColorSpace());
    stored.PutLong(key(kKeyRangeColorType), fRangeColorType);
    stored.PutLong(key(kKeySpecialRange), fSpecialRange);
    stored.PutLong(key(kKeyColorSpaceType), fSourceColorSpace);
    stored.PutLong(key(kKeyAction), fTargetKind);
    stored.PutBool(key(kKeyHasTargetColor), fTargetColor.HasColorSpace());
    stored.PutLong(key(kKeyTargetType), fTargetColorSpace);
    stored.PutLong(key(kKeyOverprint), fOverprintAction);
    if (HasClearedAllowance()) {
        stored.PutBool(key(kKeyAllowNone), fIncludeNone);
        stored.PutBool(key(kKeyAllowAll), fIncludeAll);
        stored.PutBool(key(kKeyAllowProcess), fIncludeProcess);
    }
    for (int32_t k = 0; k < 8; ++k) stored.PutDouble(key(kKeyRanges + k), fRanges[k]);
    if (fSpecialRangeICC) stored.PutBool(key(kKeyIncludeICC), true);
    if (UsesChannels()) {
        stored.PutLong(key(kKeyChannel), fChannel);
        stored.PutLong(key(kKeyTargetChannel), fTargetChannel);
    }
}

void GOVColorRemapData::Load(const GOValueDict& stored, int32_t index, int32_t version, bool& hasSourceColor,
                             bool& hasTargetColor) {
    auto read = [&stored, index](int32_t offset, auto fallback) {
        return GOVRemapDataRead(stored, GOVRemapDataKeyOf(index, offset), fallback);
    };
    const GOVColorRemapData defaults;
    fSourceKind = read(kKeySourceKind, defaults.fSourceKind);
    hasSourceColor = read(kKeyHasSourceColor, false);
    fRangeColorType = read(kKeyRangeColorType, defaults.fRangeColorType);
    fSpecialRange = read(kKeySpecialRange, defaults.fSpecialRange);
    fSourceColorSpace = read(kKeyColorSpaceType, defaults.fSourceColorSpace);
    fTargetKind = read(kKeyAction, defaults.fTargetKind);
    hasTargetColor = read(kKeyHasTargetColor, false);
    fTargetColorSpace = read(kKeyTargetType, defaults.fTargetColorSpace);
    const int32_t overprint = read(kKeyOverprint, int32_t{kOverprintKeep});
    fOverprintAction = overprint == kOverprintOff || overprint == kOverprintOn ? overprint : kOverprintKeep;
    const bool allowances = version >= 2;
    fIncludeNone = !allowances || read(kKeyAllowNone, true);
    fIncludeAll = !allowances || read(kKeyAllowAll, true);
    fIncludeProcess = !allowances || read(kKeyAllowProcess, true);
    for (int32_t k = 0; k < 8; ++k) fRanges[k] = read(kKeyRanges + k, defaults.fRanges[k]);
    // Written only when on, so a table older than the flag has it off.
    fSpecialRangeICC = version >= 4 && read(kKeyIncludeICC, false);
    fChannel = version >= 5 ? read(kKeyChannel, int32_t{0}) : defaults.fChannel;
    fTargetChannel = version >= 5 ? read(kKeyTargetChannel, int32_t{0}) : defaults.fTargetChannel;
}

std::string GOVColorRemapData::Describe() const {
    using std::to_string;
    std::string out = "source=" + to_string(fSourceKind) + " space=" + to_string(fSourceColorSpace) +
                      " range=" + to_string(fSpecialRange) + " rangeICC=" + (fSpecialRangeICC ? "1" : "0") +
                      " target=" + to_string(fTargetKind) + " targetSpace=" + to_string(fTargetColorSpace) +
                      " color=" + GOVRemapDataDescribeColor(fTargetColor) + " none=" + (fIncludeNone ? "1" : "0") +
                      " all=" + (fIncludeAll ? "1" : "0") + " process=" + (fIncludeProcess ? "1" : "0");
    if (fSourceColor.HasColorSpace()) out += " sourceColor=" + GOVRemapDataDescribeColor(fSourceColor);
    if (fSourceKind == kSourceColorRange) {
        out += " rangeType=" + to_string(fRangeColorType) + " ranges=";
        for (int32_t k = 0; k < 8; ++k) {
            char text[40];
            std::snprintf(text, sizeof(text), "%g", fRanges[k]);
            out += (k ? "," : "") + std::string(text);
        }
    }
    if (UsesChannels()) out += " channel=" + to_string(fChannel) + " targetChannel=" + to_string(fTargetChannel);
    if (fOverprintAction != kOverprintKeep) out += " overprint=" + to_string(fOverprintAction);
    return out;
}
