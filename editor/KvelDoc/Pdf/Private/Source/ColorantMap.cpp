/*
 * Maps the colourant names of engine colour spaces to editor separations and builds colour lists
 * and component maps from them. A ColorantMap remembers each colourant it defines in fMap, so
 * later colours with the same name reuse that separation. ConvertColor first resolves Indexed and
 * ICCBased colours to the family that states their values, then switches on that family;
 * Separation and DeviceN go through SeparationFor and SeparationsFor, which also fill the caller's
 * list. ComponentIndices takes the same path for a space without a colour, giving component
 * positions instead of tints. ProcessColorTints handles just the process families and touches no
 * map.
 */
#include "ColorantMap.h"

#include <memory>
#include <optional>

#include "ContentClasses.h"
#include "ContentParseException.h"
#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOSpecialColorSpace.h"
#include "GOUniformColorSpace.h"
#include "GTable.h"
#include "SeparationWarnings.h"
#include "Uni16Conversions.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

const KvelSys::Core::uni16string kAll = u"All";
const KvelSys::Core::uni16string kNone = u"None";

// The match is exact, including case. Such names have no separation of their own, so callers must
// test for them before defining or looking one up.
bool IsSpecial(const KvelSys::Core::uni16string& name) { return name == kAll || name == kNone; }

const KvelColor::Separation* ProcessOf(const KvelSys::Core::uni16string& name) {
    const int32_t index = ProcessSeparationIndex(name);
    if (index < 0) return nullptr;
    return KvelColor::SeparationManager::InstanceFindByIndex(index)->second.get();
}

// A list in registration state already covers every separation.
void AddTo(SeparationSet& list, const KvelColor::Separation& separation, bool sort) {
    if (list.IsAll()) return;
    list.FindOrAdd(separation);
    // DeviceN callers pass false, so their separations are not re-sorted after each addition; the
    // single-colourant and process paths ask for the sort.
    if (sort) KvelColor::Sort(list);
}

std::vector<double> ComponentsOf(const GOColorValue& value) {
    GTable<double> components;
    value.AppendComponents(components);
    return std::vector<double>(components.Data(), components.Data() + components.Count());
}

// A space that is not a special colour space gives an empty list, which SeparationFor turns into
// an empty name and SeparationsFor into no names.
std::vector<GBuffer> ColorantBytes(GOColorSpaceResource& space) {
    std::vector<GBuffer> out;
    if (auto* special = dynamic_cast<GOSpecialColorSpace*>(&space)) {
        GTable<GBuffer> names;
        special->GetColorantNames(names);
        for (int32_t i = 0; i < names.Count(); ++i) out.push_back(names[i]);
    }
    return out;
}

TintList Registration(float tint, bool overprint) {
    TintList list(tint);
    list.SetSparse(overprint);
    return list;
}

}  // namespace

KvelSys::Core::uni16string ColorantText(const GBuffer& bytes) {
    const std::string text(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    KvelSys::Core::uni16string out;
    // The assignment replaces whatever the failed UTF-8 attempt may have appended. Going through
    // c_str() ends the fallback text at the first zero byte.
    if (AppendUtf8(text, out) < 0) out = AnsiStringToUni16(std::string(text.c_str()));
    return out;
}

ColorantMap::ColorantMap(Document& document) : fDocument(&document) {}

const KvelColor::Separation* ColorantMap::Mapped(const KvelSys::Core::uni16string& name) const {
    const auto found = fMap.find(name);
    return found == fMap.end() ? nullptr : found->second;
}

// The key is the name as the PDF spells it, while the separation that comes back may carry another
// name, so callers must pass on GetName() and not their own spelling. The map stores a plain
// pointer: the separation needs another owner that outlives this map.
const KvelColor::Separation& ColorantMap::Define(const KvelSys::Core::uni16string& name,
                                                 const KvelColor::Representation& representation) {
    const std::shared_ptr<KvelColor::Separation> separation =
        DefineSeparation(name, representation, std::nullopt, fDocument->GetErrorAggregator());
    fMap[name] = separation.get();
    return *separation;
}

// The exception object is handed to the aggregator and not thrown, so the conversion that reports
// it carries on.
void ColorantMap::Report(int32_t reason, int32_t level) const {
    ContentParseException error(reason);
    error.SetLevel(level);
    fDocument->GetErrorAggregator().Report(error);
}

KvelSys::Core::uni16string ColorantMap::SeparationFor(GOColorSpaceResource& space, SeparationSet& list) {
    const std::vector<GBuffer> bytes = ColorantBytes(space);
    // A Separation space has exactly one colourant. Any other count gives an empty name, which
    // callers treat as no separation.
    if (bytes.size() != 1) return {};
    const KvelSys::Core::uni16string colorant = ColorantText(bytes[0]);
    const KvelColor::Separation* mapped = Mapped(colorant);
    const KvelSys::Core::uni16string result = mapped != nullptr ? mapped->GetName() : colorant;
    // Tested on the mapped name, and before Define, so neither a special nor an empty name reaches
    // the list or creates a separation.
    if (IsSpecial(result) || result.empty()) return result;
    if (mapped != nullptr) {
        AddTo(list, *mapped, true);
        return result;
    }
    KvelColor::Representation representation;
    FullTintRepresentation(space, {1.0}, representation);
    const KvelColor::Separation& made = Define(colorant, representation);
    AddTo(list, made, true);
    return made.GetName();
}

// Works in two passes: the first collects the names and the appearances of unknown colourants, the
// second resolves or defines them. If an unknown name occurs twice, both get an appearance in the
// first pass, but the second pass defines it at the first occurrence and finds it mapped at the
// next. The result keeps one name per component, special and empty ones included, so that its
// positions still match the colour's components.
std::vector<KvelSys::Core::uni16string> ColorantMap::SeparationsFor(GOColorSpaceResource& space, SeparationSet& list) {
    const std::vector<GBuffer> bytes = ColorantBytes(space);
    auto* special = dynamic_cast<GOSpecialColorSpace*>(&space);
    std::vector<KvelSys::Core::uni16string> names;
    std::vector<KvelColor::Representation> looks(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        names.push_back(ColorantText(bytes[i]));
        const KvelSys::Core::uni16string& name = names.back();
        // An appearance is worked out just for names the second pass may have to define.
        if (IsSpecial(name) || ProcessOf(name) != nullptr || name.empty() || Mapped(name) != nullptr) continue;
        // A colourant with a space of its own is shown at full tint there. Otherwise the whole
        // space is evaluated with this colourant alone at 1: for the second of three the inputs
        // are 0, 1, 0.
        GOColorSpaceResource* own = special != nullptr ? special->FindColorant(bytes[i]) : nullptr;
        if (own != nullptr) {
            FullTintRepresentation(*own, {1.0}, looks[i]);
        } else {
            std::vector<double> unit(bytes.size(), 0.0);
            unit[i] = 1.0;
            FullTintRepresentation(space, unit, looks[i]);
        }
    }
    std::vector<KvelSys::Core::uni16string> out;
    for (size_t i = 0; i < names.size(); ++i) {
        const KvelColor::Separation* mapped = Mapped(names[i]);
        out.push_back(mapped != nullptr ? mapped->GetName() : names[i]);
        if (IsSpecial(names[i]) || names[i].empty()) continue;
        // A process name is tested before the map, so it adds the process separation even if a
        // mapping exists for that name.
        if (const KvelColor::Separation* process = ProcessOf(names[i]))
            AddTo(list, *process, false);
        else if (mapped != nullptr)
            AddTo(list, *mapped, false);
        else {
            const KvelColor::Separation& made = Define(names[i], looks[i]);
            // Replaces the PDF spelling with the name the separation was actually given, since
            // callers look the separation up by this text.
            out.back() = made.GetName();
            AddTo(list, made, false);
        }
    }
    return out;
}

namespace {

// A uniform colour as the family whose values it states: an Indexed colour
// as its base colour, an ICCBased one as its alternate's. Empty for
// pattern colours and for an index or space that cannot be resolved.
struct ResolvedUniformColor {
    GOColorSpaceResource* family = nullptr;
    const GOColorValue* value = nullptr;
    // Set when the values came through an Indexed or ICCBased space. Overprint mode 1 is then not
    // passed on to the CMYK conversion.
    bool wrapped = false;
    // Owns the looked-up colour of an Indexed space. The family and value pointers can point into
    // it, so they are good just as long as this struct lives.
    std::unique_ptr<GOColorSpec> base;
};

bool ResolveUniformColor(const GOColorSpec& color, ResolvedUniformColor& out) {
    GOColorSpaceResource* space = color.GetColorSpace();
    const GOColorValue* value = color.GetValue();
    // Pattern colours carry no component values of their own.
    if (space == nullptr || !space->IsUniform() || value == nullptr) return false;
    // Indexed has to come first, because its base may itself be ICCBased and is then unwrapped by
    // the next step.
    if (space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) {
        auto* indexed = dynamic_cast<GOUniformColorSpace*>(space);
        out.base.reset(indexed != nullptr ? indexed->ToBaseColor(*value) : nullptr);
        if (!out.base || out.base->GetColorSpace() == nullptr || out.base->GetValue() == nullptr) return false;
        space = out.base->GetColorSpace();
        value = out.base->GetValue();
        out.wrapped = true;
    }
    out.family = space;
    if (space->GetColorSpaceType() == GOColorSpaceResource::kICCBased) {
        // Just the family changes to the alternate; the value stays the ICC colour's, and its
        // components are read as the alternate's.
        out.family = UnwrappedSpace(space);
        out.wrapped = true;
        if (out.family == nullptr) return false;
    }
    out.value = value;
    return true;
}

}  // namespace

std::optional<TintList> ProcessColorTints(const GOColorSpec& color, bool overprint, bool overprintModeOne) {
    ResolvedUniformColor resolved;
    if (!ResolveUniformColor(color, resolved)) return std::nullopt;
    // Collects the separations the converters add and is dropped on return, which keeps this
    // function free of effects on the caller.
    SeparationSet used;
    switch (resolved.family->GetColorSpaceType()) {
    case GOColorSpaceResource::kDeviceRGB:
    case GOColorSpaceResource::kCalRGB: return ConvertRgb(*resolved.value, used, overprint);
    case GOColorSpaceResource::kDeviceCMYK:
        return ConvertDeviceCmyk(*resolved.value, used, overprint, !resolved.wrapped && overprintModeOne);
    case GOColorSpaceResource::kDeviceGray:
    case GOColorSpaceResource::kCalGray: return ConvertGray(*resolved.value, used, overprint);
    case GOColorSpaceResource::kLab: return ConvertLab(*resolved.value, used, overprint);
    default: return std::nullopt;
    }
}

TintList ColorantMap::ConvertColor(const GOColorSpec& color, SeparationSet& used, bool overprint,
                                   bool overprintModeOne) {
    // A colour without a space gives an empty list, while one that has a space but cannot be
    // resolved, such as a pattern, gives a half tint of registration.
    if (color.GetColorSpace() == nullptr) return TintList();
    ResolvedUniformColor resolved;
    if (!ResolveUniformColor(color, resolved)) return Registration(0.5f, false);
    GOColorSpaceResource* family = resolved.family;
    const GOColorValue* value = resolved.value;
    const bool wrapped = resolved.wrapped;
    switch (family->GetColorSpaceType()) {
    case GOColorSpaceResource::kSeparation: {
        const std::vector<double> tint = ComponentsOf(*value);
        if (tint.size() != 1) return TintList();
        const KvelSys::Core::uni16string name = SeparationFor(*family, used);
        // Registration covers every separation through the list's own tint, so no entries are
        // needed, and a tint of 0.4 becomes a list at 0.4.
        if (name == kAll) return Registration(static_cast<float>(tint[0]), overprint);
        TintList list;
        list.SetSparse(overprint);
        if (name == kNone || name.empty()) return list;
        // SeparationFor returns a name and not an object, so the separation is fetched again here.
        // If it is not found, the list stays empty but keeps the overprint flag.
        const auto found = KvelColor::SeparationManager::InstanceFind(name);
        if (found != KvelColor::SeparationManager::Instance().end())
            list.GetEntries().emplace_back(static_cast<float>(tint[0]), found->second.get());
        return list;
    }
    case GOColorSpaceResource::kDeviceN: {
        const std::vector<KvelSys::Core::uni16string> names = SeparationsFor(*family, used);
        const std::vector<double> components = ComponentsOf(*value);
        TintList list;
        list.SetSparse(overprint);
        // The shorter of the two lengths limits the loop, so a colour with too few or too many
        // components is read as far as both go.
        for (size_t i = 0; i < names.size() && i < components.size(); ++i) {
            if (names[i] == kAll) {
                // "All" at any position discards the entries gathered so far, and the whole colour
                // becomes registration. Separations already added to `used` remain there.
                Report(ContentParseException::kInvalidDeviceSpace, 1);
                return Registration(static_cast<float>(components[0]), false);
            }
            if (names[i] == kNone || names[i].empty()) continue;
            const auto found = KvelColor::SeparationManager::InstanceFind(names[i]);
            // Two colourants can resolve to one separation; FindOrAdd then returns the existing
            // entry and the later component wins: 0.3 followed by 0.6 leaves one entry at 0.6.
            if (found != KvelColor::SeparationManager::Instance().end())
                list.FindOrAdd(*found->second)->value = static_cast<float>(components[i]);
        }
        return list;
    }
    case GOColorSpaceResource::kDeviceRGB:
    case GOColorSpaceResource::kCalRGB:
        // Reported before converting, and the conversion still delivers a usable colour.
        Report(ContentParseException::kRgbConversion, 2);
        return ConvertRgb(*value, used, overprint);
    case GOColorSpaceResource::kDeviceCMYK:
        return ConvertDeviceCmyk(*value, used, overprint, !wrapped && overprintModeOne);
    case GOColorSpaceResource::kDeviceGray:
    case GOColorSpaceResource::kCalGray: return ConvertGray(*value, used, overprint);
    case GOColorSpaceResource::kLab: return ConvertLab(*value, used, overprint);
    default: return Registration(0.5f, false);
    }
}

// The indices refer to a colour's components as ConvertColor would deliver them: plain positions
// for DeviceN, and CMYK positions for RGB and Lab.
SeparationIndexMap ColorantMap::ComponentIndices(GOColorSpaceResource& space, SeparationSet& list, bool keepProcess) {
    SeparationIndexMap map;
    // Starts with no registration component; setRegistration is what moves it to component 0.
    map.SetAllValue(-1);
    map.SetSparse(keepProcess);
    GOColorSpaceResource* family = UnwrappedSpace(&space);
    // An Indexed space over an ICCBased one prints as the ICC space's
    // alternate, not as registration.
    if (family != nullptr && family->GetColorSpaceType() == GOColorSpaceResource::kICCBased)
        family = UnwrappedSpace(family);
    if (family == nullptr) return map;
    const auto setRegistration = [&map]() {
        map.SetAll(true);
        map.SetAllValue(0);
    };
    switch (family->GetColorSpaceType()) {
    case GOColorSpaceResource::kSeparation: {
        const KvelSys::Core::uni16string name = SeparationFor(*family, list);
        if (name == kAll) {
            setRegistration();
        } else if (!name.empty() && name != kNone) {
            const auto found = KvelColor::SeparationManager::InstanceFind(name);
            if (found != KvelColor::SeparationManager::Instance().end()) map.FindOrAdd(*found->second)->value = 0;
        }
        return map;
    }
    case GOColorSpaceResource::kDeviceN: {
        const std::vector<KvelSys::Core::uni16string> names = SeparationsFor(*family, list);
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == kAll) {
                // Entries from colourants before "All" are removed and the flag is reset, so the
                // map states registration and nothing else.
                map.Clear();
                map.SetSparse(false);
                setRegistration();
                Report(ContentParseException::kInvalidDeviceSpace, 1);
                return map;
            }
            // Skipped colourants still use up their position: for "None" followed by a spot
            // colour, the spot maps to component 1, not 0.
            if (names[i].empty() || names[i] == kNone) continue;
            const auto found = KvelColor::SeparationManager::InstanceFind(names[i]);
            if (found != KvelColor::SeparationManager::Instance().end())
                map.FindOrAdd(*found->second)->value = static_cast<int32_t>(i);
        }
        return map;
    }
    case GOColorSpaceResource::kDeviceRGB:
    case GOColorSpaceResource::kDeviceCMYK:
    case GOColorSpaceResource::kCalRGB:
    case GOColorSpaceResource::kLab:
        // RGB and Lab have three components of their own but are converted to four process tints,
        // so they share the CMYK mapping of 0 to 3.
        for (int32_t index = 0; index < 4; ++index) {
            const KvelColor::Separation& process = *KvelColor::SeparationManager::InstanceFindByIndex(index)->second;
            AddTo(list, process, true);
            map.FindOrAdd(process)->value = index;
        }
        return map;
    case GOColorSpaceResource::kDeviceGray:
    case GOColorSpaceResource::kCalGray: {
        const KvelColor::Separation& black = *KvelColor::SeparationManager::InstanceFindByIndex(3)->second;
        AddTo(list, black, true);
        // Black is number 3 among the process separations, but a gray colour has a single
        // component, hence index 0.
        map.FindOrAdd(black)->value = 0;
        // The other three inks are present with no component behind them. They go into the map but
        // not into the caller's list.
        if (keepProcess)
            for (int32_t index = 0; index < 3; ++index)
                map.FindOrAdd(*KvelColor::SeparationManager::InstanceFindByIndex(index)->second)->value = -1;
        return map;
    }
    default: return map;
    }
}

}  // namespace KvelDoc
