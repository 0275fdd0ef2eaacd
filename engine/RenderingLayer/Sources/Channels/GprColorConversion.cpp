#include "GprColorConversion.h"

#include <utility>

#include "GCColorManipulation.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOIndexedSpace.h"
#include "GOInlineImage.h"
#include "GOPath.h"
#include "GOSimpleException.h"
#include "GOText.h"

namespace {

void GprToTable(const GprComponentVector& values, GTable<double>& out) {
    out.RemoveAll();
    out.AppendRange(values.Data(), values.Count());
}

// A space's bases lead this deep at most: a file whose spaces lead back to
// themselves ends here with an engine exception.
constexpr int32_t kGprMaxSpaceDepth = 16;
// The engine's text for a colour that cannot reach the target space.
constexpr int32_t kGprNoConversion = 1112023;

std::unique_ptr<GprColorServices>& GprServicesSlot() {
    static std::unique_ptr<GprColorServices> services;
    return services;
}

// The kind sets hold their bases' kinds too: an object is of a class when
// its set holds the class's own kind.
bool GprIsKind(GOObject* object, int32_t kind) { return object && object->GetTypeSet().Intersects(GOTypeSet(kind)); }

int32_t GprCategoryOf(GOObject* object) {
    if (GprIsKind(object, GOPath::kKind)) return GprSourceObjectContext::kPath;
    if (GprIsKind(object, GOText::kKind)) return GprSourceObjectContext::kText;
    if (GprIsKind(object, GOImage::kKind) || GprIsKind(object, GOInlineImage::kKind)) {
        auto* image = dynamic_cast<GOImageInterface*>(object);
        if (image && GprComponentCount(image->GetColorSpace()) >= 1) return GprSourceObjectContext::kImage;
    }
    return GprSourceObjectContext::kOther;
}

// The imposed intent of the category, 0 when no level sets one.
int32_t GprImposedIntent(int32_t category) {
    int32_t intent = 0;
    if (GCColorManipulation::Instance().GetRenderingIntent(GprSourceObjectContext::EngineCategory(category), intent) &&
        intent >= 1 && intent <= 4)
        return intent;
    return 0;
}

// Whether colour management leaves the value as a neutral of the device:
// gray, and RGB and CMYK grays, into a space that is not CIE-based.
bool GprIsNeutral(GOColorSpaceResource* space, const GTable<double>& v, GOColorSpaceResource* destination) {
    if (!destination || (destination->GetColorSpaceType() & 0x400) != 0) return false;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceGray: return true;
        case GOColorSpaceResource::kDeviceRGB: return v.Count() >= 3 && v[0] == v[1] && v[1] == v[2];
        case GOColorSpaceResource::kDeviceCMYK: return v.Count() >= 3 && v[0] == 0 && v[1] == 0 && v[2] == 0;
        default: return false;
    }
}

// The colour-management model of a device space (2 gray, 3 RGB, 4 CMYK),
// 0 for any other.
int32_t GprDeviceModel(GOColorSpaceResource* space) {
    switch (space ? space->GetColorSpaceType() : 0) {
        case GOColorSpaceResource::kDeviceGray: return 2;
        case GOColorSpaceResource::kDeviceRGB: return 3;
        case GOColorSpaceResource::kDeviceCMYK: return 4;
        default: return 0;
    }
}

// Whether the colour-management settings hold a source profile for the
// colour's space and a target profile for the destination: then the
// conversion goes through them, also where colour management is not
// switched on, so that what is measured is what the profiles print (rich
// black for RGB black, say) rather than the device formulas. Gray keeps to
// the black ink, as the device conversions take it. CalRGB and Lab colours
// describe themselves: a target profile is all they need.
bool GprProfilesSet(GOColorSpaceResource* space, GOColorSpaceResource* destination, int32_t category) {
    const int32_t to = GprDeviceModel(destination);
    if (to == 0) return false;
    const GCColorManipulation& settings = GCColorManipulation::Instance();
    const int32_t engineCategory = GprSourceObjectContext::EngineCategory(category);
    const int32_t type = space ? space->GetColorSpaceType() : 0;
    if (type == GOColorSpaceResource::kCalRGB || type == GOColorSpaceResource::kLab)
        return settings.GetProfile(to, 1, engineCategory) != nullptr;
    const int32_t from = GprDeviceModel(space);
    if (from == 0 || from == to || from == 2) return false;
    return settings.GetProfile(from, 0, engineCategory) && settings.GetProfile(to, 1, engineCategory);
}

// Components of `space` into the process values of `destination`.
GprComponentVector GprConvertPlain(const GTable<double>& v, GOColorSpaceResource* space,
                                   const GprSourceObjectContext& context, GOColorSpaceResource* destination) {
    if (GprSameColorSpace(space, destination) && !context.HasOwnEntries()) {
        GprComponentVector out(v);
        // As many as the destination has: a short value is padded with 0.
        out.Resize(GprComponentCount(destination));
        return out;
    }
    GprColorServices* services = GprInstalledColorServices();
    if (!services) throw GOSimpleException(kGprNoConversion);
    const bool managed = context.IsColorManaged() ? !GprIsNeutral(space, v, destination)
                                                  : GprProfilesSet(space, destination, context.GetCategory());
    const GOColorSpec color(space, new GOColorNValue(v));
    GTable<double> out;
    if (!services->ConvertColor(color, destination, context.MakeSettings(managed), out))
        throw GOSimpleException(kGprNoConversion);
    GprComponentVector values(out);
    values.Resize(GprComponentCount(destination));
    return values;
}

GprChannelValues GprConvertAt(const GTable<double>& v, GOColorSpaceResource* space,
                              const GprSourceObjectContext& context, GOColorSpaceResource* destination,
                              GprChannelSet& channels, int32_t depth) {
    if (!space || depth > kGprMaxSpaceDepth) throw GOSimpleException(kGprNoConversion);
    if (space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) {
        auto* indexed = dynamic_cast<GOIndexedSpace*>(space);
        GOColorSpaceResource* base = space->GetBaseSpace();
        const GOColorNValue* entry =
            indexed && v.Count() > 0 ? indexed->GetColorForIndex(static_cast<int32_t>(v[0])) : nullptr;
        if (!entry || !base || base == space) throw GOSimpleException(kGprNoConversion);
        return GprConvertAt(entry->GetComponents(), base, context, destination, channels, depth + 1);
    }
    GprChannelColor special;
    if (channels.SpecialChannelValues(v, space, destination, special)) {
        GTable<double> process;
        GprToTable(special.values.process, process);
        GprChannelValues out;
        out.process = GprConvertAt(process, special.processSpace, context, destination, channels, depth + 1).process;
        out.spots = special.values.spots;
        return out;
    }
    GprChannelValues out;
    out.process = GprConvertPlain(v, space, context, destination);
    out.spots.Fill(channels.GetSpotCount(), 0.0);
    return out;
}

}  // namespace

GprColorConverter::~GprColorConverter() = default;
GprColorServices::~GprColorServices() = default;

void GprInstallColorServices(std::unique_ptr<GprColorServices> services) {
    GprServicesSlot() = std::move(services);
}

GprColorServices* GprInstalledColorServices() { return GprServicesSlot().get(); }

int32_t GprSourceObjectContext::EngineCategory(int32_t category) {
    return category == kImage ? GCColorManipulation::kImageCategory : 1;
}

GprSourceObjectContext::GprSourceObjectContext(int32_t category, uint8_t flag) : fCategory(category), fFlag(flag) {}

GprSourceObjectContext::GprSourceObjectContext(GOObject* object, uint8_t flag)
    : fCategory(GprCategoryOf(object)), fFlag(flag) {
    fColorManaged = GCColorManipulation::Instance().IsColorManaged(EngineCategory(fCategory)) ? 1 : 0;
    fRenderingIntent = GprImposedIntent(fCategory);
    auto* element = dynamic_cast<GOElement*>(object);
    if (fRenderingIntent == 0) fRenderingIntent = element ? RenderingIntentCode(element->GetRenderingIntent()) : 3;
    if (!element) return;
    GTable<GOFunction*> transfer;
    element->GetTransferFunctions(transfer);
    for (int32_t i = 0; i < transfer.Count(); ++i)
        if (transfer[i]) fTransfer.Append(GSharedObject<GOFunction>(transfer[i]));
    fUndercolourRemoval = element->GetUndercolorRemoval();
    fBlackGeneration = element->GetBlackGeneration();
}

const GprSourceObjectContext& GprSourceObjectContext::Default() {
    static const GprSourceObjectContext context(0, 1);
    return context;
}

GprSourceObjectContext GprSourceObjectContext::ForOtherObjects() {
    GprSourceObjectContext context(kOther, 1);
    context.fColorManaged = GCColorManipulation::Instance().IsColorManaged(EngineCategory(kOther)) ? 1 : 0;
    context.fRenderingIntent = GprImposedIntent(kOther);
    return context;
}

bool GprSourceObjectContext::HasOwnEntries() const {
    return fTransfer.Count() > 0 || fUndercolourRemoval || fBlackGeneration;
}

GOConversionSettings GprSourceObjectContext::MakeSettings(bool managed) const {
    GOConversionSettings settings;
    settings.category = EngineCategory(fCategory);
    settings.sourceFlag = fFlag;
    settings.strict = managed;
    settings.renderingIntent = fRenderingIntent >= 1 && fRenderingIntent <= 4 ? fRenderingIntent : 3;
    for (int32_t i = 0; i < fTransfer.Count(); ++i) settings.transferFunctions.Append(fTransfer[i].Get());
    settings.undercolourRemoval = fUndercolourRemoval.Get();
    settings.blackGeneration = fBlackGeneration.Get();
    return settings;
}

bool GprSameColorSpace(GOColorSpaceResource* a, GOColorSpaceResource* b) {
    if (a == b) return true;
    return a && b && a->IsEqual(b);
}

GprChannelValues GprConvertColor(const GOColorValue& value, GOColorSpaceResource* space,
                                 const GprSourceObjectContext& context, GOColorSpaceResource* destination,
                                 GprChannelSet& channels) {
    GTable<double> v;
    value.AppendComponents(v);
    return GprConvertAt(v, space, context, destination, channels, 0);
}

bool GprSourceObjectContext::operator==(const GprSourceObjectContext& other) const {
    if (fCategory != other.fCategory || fFlag != other.fFlag || fColorManaged != other.fColorManaged ||
        fRenderingIntent != other.fRenderingIntent || fTransfer.Count() != other.fTransfer.Count() ||
        fUndercolourRemoval.Get() != other.fUndercolourRemoval.Get() ||
        fBlackGeneration.Get() != other.fBlackGeneration.Get())
        return false;
    for (int32_t i = 0; i < fTransfer.Count(); ++i)
        if (fTransfer[i].Get() != other.fTransfer[i].Get()) return false;
    return true;
}

struct GprConvertedColors::Entry {
    GTable<double> components;
    GOColorSpaceResource* space;
    GprSourceObjectContext context;
    GOColorSpaceResource* destination;
    GprChannelSet* channels;
    GprChannelValues values;
};

namespace {

// An element paints a fill and a stroke colour; a few more cover the
// spaces of an overprint layer.
constexpr size_t kGprKeptConversions = 4;

}  // namespace

GprConvertedColors::GprConvertedColors() = default;
GprConvertedColors::~GprConvertedColors() = default;

const GprChannelValues& GprConvertedColors::Convert(const GOColorValue& value, GOColorSpaceResource* space,
                                                    const GprSourceObjectContext& context,
                                                    GOColorSpaceResource* destination, GprChannelSet& channels) {
    GTable<double> components;
    value.AppendComponents(components);
    for (const Entry& entry : fEntries) {
        if (entry.space != space || entry.destination != destination || entry.channels != &channels ||
            entry.components.Count() != components.Count() || !(entry.context == context))
            continue;
        bool same = true;
        for (int32_t i = 0; same && i < components.Count(); ++i) same = entry.components[i] == components[i];
        if (same) return entry.values;
    }
    GprChannelValues values = GprConvertColor(value, space, context, destination, channels);
    if (fEntries.size() >= kGprKeptConversions) fEntries.erase(fEntries.begin());
    fEntries.push_back(Entry{components, space, context, destination, &channels, std::move(values)});
    return fEntries.back().values;
}

GOColorSpaceResource* GprEffectiveColorSpace(GOColorSpaceResource* space) {
    for (int32_t step = 0; space && step <= kGprMaxSpaceDepth; ++step) {
        const int32_t type = space->GetColorSpaceType();
        if (type != GOColorSpaceResource::kIndexed && type != GOColorSpaceResource::kShadingPattern &&
            type != GOColorSpaceResource::kUncoloredTilingPattern && type != GOColorSpaceResource::kPatternWithBase)
            return space;
        GOColorSpaceResource* base = space->GetBaseSpace();
        // An Indexed space gives its base as it is.
        if (type == GOColorSpaceResource::kIndexed) return base != space ? base : nullptr;
        if (!base || base == space) return nullptr;
        space = base;
    }
    return nullptr;
}

std::shared_ptr<GprColorConverter> GprMakeRasterConverter(GOColorSpaceResource* source,
                                                          const GprSourceObjectContext& context,
                                                          GOColorSpaceResource* destination,
                                                          GprChannelSet& channels) {
    if (!source || !destination) return nullptr;
    GOColorSpaceResource* space = source;
    const int32_t type = source->GetColorSpaceType();
    if (type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN)
        space = channels.OverprintFlags(source, destination).processSpace;
    if (!space) return nullptr;
    if (GprSameColorSpace(space, destination) && !context.HasOwnEntries()) return nullptr;
    const bool managed =
        (context.IsColorManaged() && space->GetColorSpaceType() != GOColorSpaceResource::kDeviceGray) ||
        GprProfilesSet(space, destination, context.GetCategory());
    GprColorServices* services = GprInstalledColorServices();
    if (!services) throw GOSimpleException(kGprNoConversion);
    std::shared_ptr<GprColorConverter> converter =
        services->MakeConverter(space, destination, context.MakeSettings(managed),
                                managed ? GprColorServices::kManagedConverter : GprColorServices::kDeviceConverter);
    if (!converter) throw GOSimpleException(kGprNoConversion);
    return converter;
}

void GOThrowProfileMissing(int32_t family) {
    switch (family) {
        case 2: throw GOSimpleException(kGCErrNoGrayProfile);
        case 3: throw GOSimpleException(kGCErrNoRGBProfile);
        case 4: throw GOSimpleException(kGCErrNoCMYKProfile);
        case 8: throw GOSimpleException(kGCErrNoLabProfile);
        default: break;
    }
}
