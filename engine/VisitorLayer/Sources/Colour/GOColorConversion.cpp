/*
 * Converts single colours between colour spaces, to and from XYZ and into tints of one spot
 * colorant, and makes converters for whole runs of pixels. A conversion resolves the colour, wraps
 * both spaces as engine spaces, fills a description with profiles, intent and functions, and runs
 * the engine converter made from it. Settings are gathered beforehand from the colour-management
 * context and the element, and their strict flag chooses between managed conversion, where engine
 * errors reach the caller, and the device formulas, where a failure gives an empty result. A
 * per-thread record collects which conversions were described, for a readable summary.
 */
#include "GOColorConversion.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADoc.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GCColorManipulation.h"
#include "GCColorSpace.h"
#include "GCConverter.h"
#include "GException.h"
#include "GOColorConvertorFunction.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOElement.h"
#include "GOEngineColorSpaces.h"
#include "GOException.h"
#include "GOFunction.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GOSpecialColorSpace.h"
#include "GOTintValue.h"
#include "GOUncoloredTilingColorSpace.h"
#include "GICCProfileReader.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GprColorConversion.h"

namespace {

constexpr int32_t kGOCCImages = 3;
constexpr int32_t kGOCCImageMasks = 4;

// Whether the target takes a tint of one spot colorant.
bool GOCCIsSpotTarget(GOColorSpaceResource* target) {
    // A null target is simply not a spot, so callers may ask before checking it. The cast further
    // down is made only once the type is known to be DeviceN. A DeviceN of one colorant counts as
    // a spot, while one of two or more does not and takes the engine path in ConvertColor.
    if (!target) return false;
    const int32_t type = target->GetColorSpaceType();
    if (type == GOColorSpaceResource::kSeparation) return true;
    if (type != GOColorSpaceResource::kDeviceN) return false;
    GTable<GBuffer> names;
    static_cast<GOSpecialColorSpace*>(target)->GetColorantNames(names);
    return names.Count() == 1;
}

// The components of a colour's value; empty without one.
void GOCCComponents(const GOColorSpec& color, GTable<double>& out) {
    out.RemoveAll();
    if (const GOColorValue* value = color.GetValue()) value->AppendComponents(out);
}

// The colour as the uncoloured pattern space of `pattern` over `space`: a
// new [/UncoloredPattern pattern space] in the pattern space's document,
// whose values are those of `space`.
GOColorSpaceResource* GOCCPatternOver(GOColorSpaceResource* pattern, GOColorSpaceResource* space) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return nullptr;
    // Element 1 of the pattern's array is reused as it stands. The new array belongs to the
    // pattern's document, so the object of `space`, which may come from elsewhere, has to be
    // adopted into that document before it is appended.
    const GAArray source(pattern->GetObject());
    const GADoc document = source.GetDoc();
    GAObject patternObject;
    source.Get(patternObject, 1);
    GAObject spaceObject = space->GetObject();
    GAAdoptObject(spaceObject, document, false);
    GAArray array(document, kGAIndirect);
    array.Append(GAName(document, GBuffer("UncoloredPattern"), kGADirect));
    array.Append(patternObject);
    array.Append(spaceObject);
    return factory->CreateColorSpace(array, false);
}

// The result for a value of `target`: the target itself, or for a colour of
// an uncoloured pattern a pattern space over the target.
GOConversionResult GOCCResult(const GOColorSpec& color, GOColorSpaceResource* target, GOColorValue* value) {
    // Takes ownership of `value` at once, so that the early return for a pattern space that cannot
    // be made still frees it. The value then passes to the new colour, and a null value ends as an
    // empty result.
    std::unique_ptr<GOColorValue> held(value);
    GOColorSpaceResource* space = color.GetColorSpace();
    GOColorSpaceResource* resultSpace = target;
    if (space && space->GetColorSpaceType() == GOColorSpaceResource::kUncoloredTilingPattern) {
        resultSpace = GOCCPatternOver(space, target);
        if (!resultSpace) return GOConversionResult();
    }
    std::unique_ptr<GOColorSpec> made(new GOColorSpec(resultSpace, held.release()));
    if (!made->GetValue()) return GOConversionResult();
    return GOConversionResult(made.release(), true);
}

// The description of a conversion from one engine space into another
// under the settings (the values aside): the profiles of both sides, the
// device link, the intent and the functions. Under `strict` a side without
// a profile (and no device link) raises its missing-profile error.
// The model of an engine space in words.
std::string GOCCModelName(const GCColorSpace& space) {
    // These words are more than display text: GOCCConversionRecord::Note compares them to decide
    // whether an unmanaged conversion stays within one model. Two models sharing a name would make
    // conversions between them vanish from the record, hence the number in the default case.
    switch (space.GetModel()) {
        case GCColorSpace::kGray: return "Gray";
        case GCColorSpace::kRGB: return "RGB";
        case GCColorSpace::kCMYK: return "CMYK";
        case GCColorSpace::kCalGray: return "CalGray";
        case GCColorSpace::kCalRGB: return "CalRGB";
        case GCColorSpace::kLab: return "Lab";
        case GCColorSpace::kICCBasedGray: return "ICC-based Gray";
        case GCColorSpace::kICCBasedRGB: return "ICC-based RGB";
        case GCColorSpace::kICCBasedCMYK: return "ICC-based CMYK";
        case GCColorSpace::kICCBasedLab: return "ICC-based Lab";
        default: return "colour model " + std::to_string(space.GetModel());
    }
}

// A chosen profile in words: its description and where it came from.
std::string GOCCProfileName(GICCProfileReader* profile, const GCColorSpace& space) {
    // No profile gives an empty name, which Describe later words as the space's own calibration.
    // The origin tests run from most to least specific: a profile that is both the space's own and
    // the output intent is reported as the space's own, and the settings are named only when
    // neither matches.
    if (!profile) return std::string();
    std::string name;
    GString description;
    if (profile->GetDescription(description)) name = description.ToStdString(GUTF8Encoding::Instance());
    if (name.empty()) name = "unnamed profile";
    const char* origin = "colour-management settings";
    if (space.GetProfile() == profile)
        origin = "the colour space's own";
    else if (profile == OutputIntentProfileFor(space.GetModel()))
        origin = "output intent";
    return name + " (" + origin + ")";
}

void GOCCDescribe(const GCColorSpace* sourceEngine, const GCColorSpace* targetEngine,
                  const GOConversionSettings& settings, GCConversionDescription& description) {
    // Both SelectProfile calls receive the same pair, one for each side, and must come before the
    // device link is looked up by it.
    ColorTypePair pair;
    GICCProfileReader* sourceProfile = SelectProfile(sourceEngine, settings.category, true, &pair);
    GICCProfileReader* targetProfile = SelectProfile(targetEngine, settings.category, false, &pair);
    GCColorManipulation& context = GCColorManipulation::Instance();
    GICCProfileReader* deviceLink = context.FindMappedProfile(pair, settings.category);
    GOCCConversionRecord::Entry noted;
    noted.source = GOCCModelName(*sourceEngine);
    noted.target = GOCCModelName(*targetEngine);
    noted.managed = settings.strict;
    if (settings.strict) {
        noted.deviceLink = deviceLink != nullptr;
        noted.sourceProfile = GOCCProfileName(sourceProfile, *sourceEngine);
        noted.targetProfile = GOCCProfileName(targetProfile, *targetEngine);
    }
    // Noted before the profile checks below, so a conversion that then raises a missing-profile
    // error is already in the record. For a pixel converter this happens once, when it is made,
    // and not for each run of pixels.
    GOCCConversionRecord::Note(noted);

    // The description holds plain pointers to both engine spaces, so the caller must keep them
    // alive for as long as the description is used.
    description.source.category = settings.category;
    description.source.space = sourceEngine;
    description.source.sourceFlag = settings.sourceFlag != 0;
    description.source.profile = sourceProfile;
    description.source.renderingIntent = settings.renderingIntent;
    description.source.transferFunctions = settings.transferFunctions;
    description.source.undercolourRemoval = settings.undercolourRemoval;
    description.source.blackGeneration = settings.blackGeneration;
    description.target = targetEngine;
    description.targetProfile = targetProfile;
    description.renderingIntent = settings.renderingIntent;

    // A device link covers the whole conversion, so with one neither side needs a profile. Without
    // one the target is checked before the source: when both lack a profile, the error names the
    // target's family. Outside strict mode missing profiles pass silently and black point
    // compensation keeps its default.
    if (settings.strict) {
        if (deviceLink) {
            description.deviceLink = deviceLink;
        } else {
            // Spaces that describe themselves (calibrated, Lab) need no profile.
            if (!targetProfile && targetEngine->GetEngineProfileKey().empty())
                RaiseMissingProfile(targetEngine->GetFamily());
            if (!sourceProfile && sourceEngine->GetEngineProfileKey().empty())
                RaiseMissingProfile(sourceEngine->GetFamily());
        }
        description.blackPointCompensation = context.GetBlackPointCompensation(settings.category);
    }
}

// Runs the converter of the description; false when the conversion cannot
// be made or fails. Under colour management the engine's errors leave the
// conversion; the device formulas that do not reach a space give no colour.
bool GOCCRun(const GCConversionDescription& description, bool managed, GTable<double>& out) {
    // Only the making of the converter is guarded. An exception thrown by Convert itself leaves
    // this function in both modes, while a GOSimpleException during making becomes false for the
    // device formulas and is thrown on under management.
    std::shared_ptr<GCConverter> converter;
    try {
        converter = MakeEngineConverter(description, managed);
    } catch (const GOSimpleException&) {
        if (managed) throw;
        return false;
    }
    return converter && converter->Convert(description.source, out);
}

}  // namespace

GOConversionResult::GOConversionResult(GOConversionResult&& other) noexcept : owned(other.owned), color(other.color) {
    // The source must give up both fields; otherwise its destructor would delete the colour this
    // result now holds.
    other.owned = false;
    other.color = nullptr;
}

GOConversionResult& GOConversionResult::operator=(GOConversionResult&& other) noexcept {
    if (this != &other) {
        // The colour held so far is freed first, but only when owned, since a result may also
        // point at a colour that belongs to someone else. The self-assignment test above keeps
        // this from deleting the very colour being moved.
        if (owned) delete color;
        owned = other.owned;
        color = other.color;
        other.owned = false;
        other.color = nullptr;
    }
    return *this;
}

GOConversionResult::~GOConversionResult() {
    if (owned) delete color;
}

GOColorSpec* GOConversionResult::Release() {
    // The caller owns what it gets in either case: an owned colour is handed over, a borrowed one
    // is copied so that its real owner keeps the original. The result is empty afterwards, so a
    // second call returns null.
    if (!color) return nullptr;
    GOColorSpec* out = owned ? color : new GOColorSpec(*color);
    owned = false;
    color = nullptr;
    return out;
}

GOConversionSettings ElementConversionSettings(GOElement* element, int32_t category, int32_t sourceFlag) {
    GOConversionSettings settings;
    settings.category = category;
    settings.sourceFlag = sourceFlag;
    GCColorManipulation& context = GCColorManipulation::Instance();
    settings.strict = context.IsColorManaged(category);
    // An intent set in the context wins over the element's own, but only as a code from 1 to 4; a
    // 0, for example, falls through to the element. Without an element the default of
    // GOConversionSettings stays.
    int32_t intent = 0;
    if (context.GetRenderingIntent(category, intent) && intent >= 1 && intent <= 4)
        settings.renderingIntent = intent;
    else if (element)
        settings.renderingIntent = RenderingIntentCode(element->GetRenderingIntent());
    if (element) {
        GTable<GOFunction*> transfer;
        element->GetTransferFunctions(transfer);
        // The functions are stored as pointers, not copied, so they must stay alive while these
        // settings, or a converter made from them, are in use.
        for (int32_t i = 0; i < transfer.Count(); ++i) settings.transferFunctions.Append(transfer[i]);
        settings.undercolourRemoval = element->GetUndercolorRemoval();
        settings.blackGeneration = element->GetBlackGeneration();
    }
    return settings;
}

GOColorSpaceResource* UncoloredPatternOver(GOColorSpaceResource* pattern, GOColorSpaceResource* space) {
    if (!pattern || !space) return nullptr;
    return GOCCPatternOver(pattern, space);
}

GOColorSpaceResource* UncoloredPatternBase(GOColorSpaceResource* pattern) {
    if (!pattern || pattern->GetColorSpaceType() != GOColorSpaceResource::kUncoloredTilingPattern) return nullptr;
    // The base may itself be a pattern space with a base, in which case one further step down
    // reaches the colour space proper. A space that reports itself as its own base counts as
    // having none and gives null, which keeps callers from looping on it.
    GOColorSpaceResource* base = pattern->GetBaseSpace();
    if (base && base != pattern && base->GetColorSpaceType() == GOColorSpaceResource::kPatternWithBase) {
        GOColorSpaceResource* under = base->GetBaseSpace();
        return under != base ? under : nullptr;
    }
    return base != pattern ? base : nullptr;
}

GOConversionResult ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target,
                                const GOConversionSettings& settings, bool& changed) {
    changed = false;
    // A kTilingPattern space gives an empty result, as do missing spaces. An uncoloured pattern
    // goes on, because its colour has values to convert; GOCCResult wraps the converted ones in a
    // new pattern space.
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space || !target || space->GetColorSpaceType() == GOColorSpaceResource::kTilingPattern)
        return GOConversionResult();

    // Spot targets are tried first, with no Lab space, so their tint is measured in gray.
    // ConvertToSeparationTint calls back into this function with the gray space as target; that is
    // no spot, so the recursion stops after one level. An empty tint, from another kind of target
    // or a failed measurement, continues on the engine path below.
    bool tintChanged = false;
    GOConversionResult tint = ConvertToSeparationTint(color, target, nullptr, settings, tintChanged);
    if (!tint.IsEmpty()) {
        changed = tintChanged;
        return tint;
    }

    std::unique_ptr<GCColorSpace> targetEngine(MakeEngineColorSpace(target));
    if (!targetEngine) return GOConversionResult();
    std::unique_ptr<GOColorSpec> process(color.Resolve());
    if (!process || !process->GetValue()) return GOConversionResult();
    const int32_t type = space->GetColorSpaceType();
    changed = type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN;

    // The source engine space comes from the resolved colour, not from `space`, so that it matches
    // the values taken from that colour just below.
    std::unique_ptr<GCColorSpace> sourceEngine(MakeEngineColorSpace(process->GetColorSpace()));
    if (!sourceEngine) return GOConversionResult();
    GCConversionDescription description;
    GOCCComponents(*process, description.source.values);
    // Cuts off components beyond those the engine space takes; the minimum means the list is never
    // lengthened. Five values for a four-component space become four, while three stay three.
    description.source.values.SetCount(std::min(description.source.values.Count(), sourceEngine->GetComponentCount()));
    GOCCDescribe(sourceEngine.get(), targetEngine.get(), settings, description);
    GTable<double> converted;
    if (!GOCCRun(description, settings.strict, converted)) return GOConversionResult();
    changed = true;
    GOConversionResult result = GOCCResult(color, target, new GOColorNValue(converted));
    if (result.IsEmpty()) changed = false;
    return result;
}

GOConversionResult ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target,
                                const GOConversionSettings& settings) {
    bool changed = false;
    return ConvertColor(color, target, settings, changed);
}

GOConversionResult ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target, int32_t category,
                                int32_t sourceFlag, bool strict, int32_t renderingIntent, bool& changed) {
    // The transfer, undercolour removal and black generation functions stay at their defaults
    // here. A caller that needs those of an element has to build the settings with
    // ElementConversionSettings instead.
    GOConversionSettings settings;
    settings.category = category;
    settings.sourceFlag = sourceFlag;
    settings.strict = strict;
    settings.renderingIntent = renderingIntent;
    return ConvertColor(color, target, settings, changed);
}

GOConversionResult ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target, int32_t category,
                                int32_t sourceFlag, bool strict, int32_t renderingIntent) {
    bool changed = false;
    return ConvertColor(color, target, category, sourceFlag, strict, renderingIntent, changed);
}

GOConversionResult ConvertToSeparationTint(const GOColorSpec& color, GOColorSpaceResource* target,
                                           GOColorSpaceResource* lab, const GOConversionSettings& settings,
                                           bool& changed) {
    if (!GOCCIsSpotTarget(target)) return GOConversionResult();
    // A colour already in the target space is copied unmeasured, so its tint survives exactly.
    // This path and the failing ones leave `changed` untouched; only a computed tint sets it, so
    // the caller must initialise it.
    GOColorSpaceResource* space = color.GetColorSpace();
    if (space && (space == target || target->IsEqual(space)))
        return GOConversionResult(new GOColorSpec(color), true);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOColorSpaceResource* reference = lab ? lab : factory ? factory->GetDeviceGraySpace() : nullptr;
    if (!reference) return GOConversionResult();

    // The colour and the full tint of the target are both measured in the reference space under
    // the same settings, which makes their first components comparable. If either cannot be
    // measured, there is no tint.
    GOConversionResult measured = ConvertColor(color, reference, settings);
    if (measured.IsEmpty()) return GOConversionResult();
    const GOColorSpec solidColor(target, new GOTintValue(1.0));
    GOConversionResult solid = ConvertColor(solidColor, reference, settings);
    if (solid.IsEmpty()) return GOConversionResult();
    GTable<double> colorValues;
    GTable<double> solidValues;
    GOCCComponents(*measured.color, colorValues);
    GOCCComponents(*solid.color, solidValues);
    if (colorValues.IsEmpty() || solidValues.IsEmpty()) return GOConversionResult();

    double tint = 0;
    // The tint is the colour's distance from white as a share of the solid's. With a solid of
    // lightness 40, a colour of 70 gives (100 - 70) / (100 - 40) = 0.5, and one of 20 gives 1.33,
    // cut to 1. A solid of exactly 100 would divide by zero and yields tint 0. In gray the solid's
    // value does not enter: gray 0.3 gives tint 0.7.
    if (lab) {
        const double l = colorValues[0];
        const double l0 = solidValues[0];
        tint = l0 == 100 ? 0 : std::min(1.0, (100 - l) / (100 - l0));
    } else {
        tint = 1 - colorValues[0];
    }
    // A colour lighter than the paper would give a negative tint: the space
    // keeps it in its range.
    std::unique_ptr<GOColorValue> value(new GOTintValue(tint));
    target->ClampValue(*value);
    changed = true;
    return GOCCResult(color, target, value.release());
}

GOConversionSettings ImageConversionSettings(GOElement* image) {
    // A null image, or an element that is no image, makes the cast null and is treated as an
    // ordinary image rather than a mask.
    GOImageInterface* imageInterface = dynamic_cast<GOImageInterface*>(image);
    const bool mask = imageInterface && imageInterface->IsImageMask();
    GOConversionSettings settings;
    settings.category = mask ? kGOCCImageMasks : kGOCCImages;
    GCColorManipulation& context = GCColorManipulation::Instance();
    // The context reads the images stack for category 3 and the objects
    // stack for every other.
    settings.strict = context.IsColorManaged(settings.category);
    // The context's intent is used when it lies between 1 and 4, then the image's own. With no
    // image the code is 3, set explicitly here, whereas ElementConversionSettings leaves the
    // default in place.
    int32_t intent = 0;
    if (context.GetRenderingIntent(settings.category, intent) && intent >= 1 && intent <= 4)
        settings.renderingIntent = intent;
    else
        settings.renderingIntent = image ? RenderingIntentCode(image->GetRenderingIntent()) : 3;
    if (image) {
        GTable<GOFunction*> transfer;
        image->GetTransferFunctions(transfer);
        for (int32_t i = 0; i < transfer.Count(); ++i) settings.transferFunctions.Append(transfer[i]);
        settings.undercolourRemoval = image->GetUndercolorRemoval();
        settings.blackGeneration = image->GetBlackGeneration();
    }
    settings.sourceFlag = 1;
    return settings;
}

GOConversionResult ConvertImageColor(GOElement* image, const GOColorSpec& color, GOColorSpaceResource* target,
                                     GOColorSpaceResource* lab, bool* changed) {
    const GOConversionSettings settings = ImageConversionSettings(image);
    bool ignored = false;
    // `lab` is used only for a Separation target, and there a failed measurement ends in an empty
    // result with no engine path behind it. Other targets, including a DeviceN of one colorant, go
    // through ConvertColor, which takes no Lab space. `changed` may be null.
    if (target && target->GetColorSpaceType() == GOColorSpaceResource::kSeparation)
        return ConvertToSeparationTint(color, target, lab, settings, changed ? *changed : ignored);
    if (changed) return ConvertColor(color, target, settings, *changed);
    return ConvertColor(color, target, settings);
}

namespace {

// The profile of one side of a conversion through XYZ, read as the objects
// of category 1 read it.
GICCProfileReader* GOCCXYZProfile(const GCColorSpace* space, bool isSource) {
    return SelectProfile(space, 1, isSource, nullptr);
}

}  // namespace

bool ConvertToXYZ(const GOColorSpec& color, double xyz[3]) {
    std::unique_ptr<GOColorSpec> process(color.Resolve());
    if (!process || !process->GetValue()) return false;
    std::unique_ptr<GCColorSpace> engine(MakeEngineColorSpace(process->GetColorSpace()));
    if (!engine) return false;
    // The engine's XYZ space stands on the stack and the description points at it, so the
    // conversion has to finish within this function. The description is filled by hand instead of
    // by GOCCDescribe, so no device link is looked up and nothing is noted in the record.
    GCXYZ target;
    GCConversionDescription description;
    description.source.category = 1;
    GOCCComponents(*process, description.source.values);
    description.source.values.SetCount(std::min(description.source.values.Count(), engine->GetComponentCount()));
    description.source.space = engine.get();
    description.source.sourceFlag = true;
    description.source.profile = GOCCXYZProfile(engine.get(), true);
    description.source.renderingIntent = 0;
    description.target = &target;
    description.renderingIntent = 0;
    // Management is read for category 1 whatever is being painted. Only the colour's side can lack
    // a profile, as the XYZ side is given none; a space with an engine profile key of its own does
    // without.
    const bool managed = GCColorManipulation::Instance().IsColorManaged(1);
    if (managed && !description.source.profile && engine->GetEngineProfileKey().empty())
        RaiseMissingProfile(engine->GetFamily());
    GTable<double> out;
    // `xyz` is written only after a conversion that gave at least three values, so on false the
    // caller's array is unchanged.
    if (!GOCCRun(description, managed, out) || out.Count() < 3) return false;
    for (int32_t i = 0; i < 3; ++i) xyz[i] = out[i];
    return true;
}

GOConversionResult ConvertFromXYZ(const double xyz[3], GOColorSpaceResource* target) {
    std::unique_ptr<GCColorSpace> engine(MakeEngineColorSpace(target));
    if (!engine) return GOConversionResult();
    GCXYZ source;
    GCConversionDescription description;
    description.source.category = 1;
    for (int32_t i = 0; i < 3; ++i) description.source.values.Append(xyz[i]);
    description.source.space = &source;
    description.source.sourceFlag = true;
    description.source.renderingIntent = 0;
    description.target = engine.get();
    // The reverse of ConvertToXYZ: here the target is the side that needs a profile, selected with
    // the source flag off. The result is in `target` directly, with no pattern space put around
    // it.
    description.targetProfile = GOCCXYZProfile(engine.get(), false);
    description.renderingIntent = 0;
    const bool managed = GCColorManipulation::Instance().IsColorManaged(1);
    if (managed && !description.targetProfile && engine->GetEngineProfileKey().empty())
        RaiseMissingProfile(engine->GetFamily());
    GTable<double> out;
    if (!GOCCRun(description, managed, out)) return GOConversionResult();
    return GOConversionResult(new GOColorSpec(target, new GOColorNValue(out)), true);
}

namespace {

// Pixels of one engine space into another: the converter with the engine
// spaces and the functions it reads.
class GOCCPixelConverter : public GprColorConverter {
public:
    GOCCPixelConverter(std::unique_ptr<GCColorSpace> source, std::unique_ptr<GCColorSpace> target,
                       std::shared_ptr<GCConverter> converter, const GOConversionSettings& settings)
        : fSource(std::move(source)),
          fTarget(std::move(target)),
          fConverter(std::move(converter)),
          fTransfer(settings.transferFunctions),
          fUndercolourRemoval(settings.undercolourRemoval),
          fBlackGeneration(settings.blackGeneration) {}

    int32_t GetInputCount() const override { return fSource->GetComponentCount(); }
    int32_t GetOutputCount() const override { return fTarget->GetComponentCount(); }
    bool ConvertPixels(const double* in, int32_t pixels, GTable<double>& out) const override {
        // An empty run counts as success and leaves `out` as it was.
        if (pixels <= 0) return true;
        return fConverter->ConvertPixels(in, pixels, GetInputCount(), fTransfer, fUndercolourRemoval, fBlackGeneration,
                                         out);
    }

private:
    // The converter was made from a description pointing at these two spaces, so they are kept
    // with it. Members are destroyed in reverse order, which lets go of fConverter before the
    // spaces.
    std::unique_ptr<GCColorSpace> fSource;
    std::unique_ptr<GCColorSpace> fTarget;
    std::shared_ptr<GCConverter> fConverter;
    // Plain pointers taken from the settings and not owned: the functions must outlive this
    // converter.
    GTable<const GFunction*> fTransfer;
    const GFunction* fUndercolourRemoval;
    const GFunction* fBlackGeneration;
};

class GOCCRenderingServices : public GprColorServices {
public:
    bool ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target, const GOConversionSettings& settings,
                      GTable<double>& out) override {
        out.RemoveAll();
        // The leading `::` is needed, because the member of the same name would otherwise hide the
        // free functions.
        GOConversionResult result = ::ConvertColor(color, target, settings);
        if (result.IsEmpty() || !result.color->GetValue()) return false;
        result.color->GetValue()->AppendComponents(out);
        return true;
    }

    std::shared_ptr<GprColorConverter> MakeConverter(GOColorSpaceResource* source, GOColorSpaceResource* target,
                                                     const GOConversionSettings& settings, int32_t kind) override {
        std::unique_ptr<GCColorSpace> sourceEngine(MakeEngineColorSpace(source));
        std::unique_ptr<GCColorSpace> targetEngine(MakeEngineColorSpace(target));
        if (!sourceEngine || !targetEngine) return nullptr;
        // `kind` alone decides about management and overrides the strict flag of the caller's
        // settings, hence the copy. Unlike GOCCRun, nothing is caught here: a missing profile or
        // an engine error reaches the caller, and null means only that a space or the converter
        // could not be made.
        GOConversionSettings described = settings;
        described.strict = kind == kManagedConverter;
        GCConversionDescription description;
        GOCCDescribe(sourceEngine.get(), targetEngine.get(), described, description);
        std::shared_ptr<GCConverter> converter = MakeEngineConverter(description, described.strict);
        if (!converter) return nullptr;
        return std::make_shared<GOCCPixelConverter>(std::move(sourceEngine), std::move(targetEngine),
                                                    std::move(converter), settings);
    }
};

}  // namespace

namespace {

// The innermost live record of this thread, or null when nothing is being recorded. Conversions on
// other threads are not seen by it.
thread_local GOCCConversionRecord* gGOCCRecord = nullptr;

}  // namespace

bool GOCCConversionRecord::Entry::operator==(const Entry& other) const {
    return source == other.source && target == other.target && managed == other.managed &&
           sourceProfile == other.sourceProfile && targetProfile == other.targetProfile &&
           deviceLink == other.deviceLink;
}

// Records nest: each remembers the one before it and restores it when destroyed, so they must be
// destroyed in reverse order of construction and on the same thread, as local variables are. While
// an inner record lives, the outer one receives nothing.
GOCCConversionRecord::GOCCConversionRecord() : fOuter(gGOCCRecord) { gGOCCRecord = this; }

GOCCConversionRecord::~GOCCConversionRecord() { gGOCCRecord = fOuter; }

void GOCCConversionRecord::Note(const Entry& entry) {
    GOCCConversionRecord* record = gGOCCRecord;
    // Without a record this does nothing. An unmanaged conversion within one model, such as CMYK
    // to CMYK, is left out, while a managed one is kept because its profiles may differ. Repeats
    // are dropped, so the entries stay in order of first appearance.
    if (!record || (entry.source == entry.target && !entry.managed)) return;
    if (std::find(record->fEntries.begin(), record->fEntries.end(), entry) == record->fEntries.end())
        record->fEntries.push_back(entry);
}

std::string GOCCConversionRecord::Describe() const {
    std::string out;
    // Entries are joined with semicolons, for example "RGB to CMYK by the device formulas; Gray to
    // CMYK by the device formulas". An empty record gives an empty string.
    for (const Entry& entry : fEntries) {
        if (!out.empty()) out += "; ";
        out += entry.source + " to " + entry.target;
        if (!entry.managed) {
            out += " by the device formulas";
        } else if (entry.deviceLink) {
            out += " through the device link of the colour-management settings";
        } else {
            const auto side = [](const std::string& profile) {
                return profile.empty() ? std::string("its own calibration") : profile;
            };
            out += " through the ICC profiles " + side(entry.sourceProfile) + " and " + side(entry.targetProfile);
        }
    }
    return out;
}

void InstallRenderingColorServices(bool install) {
    // The installed services are handed over with their ownership; passing null takes them out
    // again.
    if (install)
        GprInstallColorServices(std::unique_ptr<GprColorServices>(new GOCCRenderingServices()));
    else
        GprInstallColorServices(nullptr);
}
