/*
 * Converts image pixels to a target colour space by pulling batches from the stage in front and
 * passing them to an engine converter. The constructor gathers the graphics state's functions and
 * intent, then builds the converter; a new source stage triggers a rebuild. Building describes
 * source and target, picks their profiles or a device link, and raises an error for a missing
 * profile when colour is managed. Reading then follows one of three routes: plain conversion, tint
 * from lightness, or tint from inverted gray.
 */
#include "GOVColorConversionFilter.h"

#include <algorithm>

#include "GCColorManipulation.h"
#include "GCColorSpace.h"
#include "GCConverter.h"
#include "GOColorConversion.h"
#include "GOColorConvertorFunction.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOElement.h"
#include "GOEngineColorSpaces.h"
#include "GOFunction.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GOSpecialCSToAltCSFilter.h"
#include "GOTintValue.h"
#include "GOUniformColorSpace.h"

// What a converter that pulls the pixels itself reads: the stage in front
// of the conversion.
class GOVColorConversionFilter::Input : public GCPixelInput {
public:
    explicit Input(GOImageFilter& stage) : fStage(stage) {}
    bool ReadPixels(GTable<double>& values, int32_t pixels) override { return fStage.ReadPixels(values, pixels); }

private:
    GOImageFilter& fStage;
};

namespace {

bool GOVCFIsSpecial(GOColorSpaceResource* space) {
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    return type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN;
}

// The uniform test has to come before the cast; a null or non-uniform space counts as 0
// components.
int32_t GOVCFComponentCount(GOColorSpaceResource* space) {
    if (!space || !space->IsUniform()) return 0;
    return static_cast<GOUniformColorSpace*>(space)->GetComponentCount();
}

// A profile is missing when the space has none and cannot describe itself
// (calibrated and Lab spaces can).
bool GOVCFMissing(GICCProfileReader* profile, const GCColorSpace& space) {
    return !profile && space.GetEngineProfileKey().empty();
}

}  // namespace

GOVColorConversionFilter::GOVColorConversionFilter(GOImageFilter* source, GOImageInterface* image,
                                                   GOColorSpaceResource* target)
    : GOVColorConversionFilter(source, image, target, nullptr) {}

GOVColorConversionFilter::GOVColorConversionFilter(GOImageFilter* source, GOImageInterface* image,
                                                   GOColorSpaceResource* target, GOColorSpaceResource* lab)
    : GOImageChainingFilter(source), fTargetSpace(target), fLabSpace(lab) {
    fSeparationTarget = target && target->GetColorSpaceType() == GOColorSpaceResource::kSeparation;
    // Settled before the converter is built, because the description includes an input object only
    // for converters of this kind.
    fPullsOwnInput = GCConverterFactory::Installed()->GetKind() == GCConverterFactory::kCallbackKind;
    fRenderingIntent = ImageRenderingIntent(image);
    if (GOElement* element = image ? image->GetElement() : nullptr) {
        GTable<GOFunction*> transfer;
        element->GetTransferFunctions(transfer);
        for (int32_t i = 0; i < transfer.Count(); ++i) {
            // The table handed to the engine holds plain pointers, so a counted reference is kept
            // beside each one for as long as the filter lives.
            fTransferHeld.emplace_back(transfer[i]);
            fTransferFunctions.Append(transfer[i]);
        }
        fUndercolourRemoval = element->GetUndercolorRemoval();
        fBlackGeneration = element->GetBlackGeneration();
    }
    // Comes after the intent and the functions are collected, since the description copies them.
    // Without a source the build waits for SetSource.
    if (source) BuildConverter();
    if (fLabSpace) MeasureSolid();
}

GOVColorConversionFilter::~GOVColorConversionFilter() {
    // The converter may point into the engine spaces and the input.
    fConverter.reset();
}

// An intent of 0 in the images stack counts as not set, and the element's own intent is used. With
// no element either, the result is 3.
int32_t GOVColorConversionFilter::ImageRenderingIntent(GOImageInterface* image) {
    int32_t intent = 0;
    if (GCColorManipulation::Instance().GetRenderingIntent(kCategory, intent) && intent != 0) return intent;
    GOElement* element = image ? image->GetElement() : nullptr;
    return element ? RenderingIntentCode(element->GetRenderingIntent()) : 3;
}

// Returns normally for a model outside the four cases, so callers carry on with the profile
// missing.
void GOVColorConversionFilter::ThrowMissingProfile(int32_t model) {
    switch (model) {
        case GCColorSpace::kGray:
        case GCColorSpace::kRGB:
        case GCColorSpace::kCMYK:
        case GCColorSpace::kLab: throw GOSimpleException(GCMissingProfileMessage(model));
        default: return;
    }
}

void GOVColorConversionFilter::SetSource(GOImageFilter* source) {
    // Compared before the base class replaces the source, as afterwards the two would be equal and
    // no rebuild would happen.
    const bool differs = source != GetSource();
    GOImageChainingFilter::SetSource(source);
    if (source && differs) BuildConverter();
}

int32_t GOVColorConversionFilter::GetNumberOfComponents() { return GOVCFComponentCount(fTargetSpace); }

// A 1-bit image whose values change reports 8 and a 16-bit one keeps 16; a 1-bit image that passes
// unchanged keeps 1.
int32_t GOVColorConversionFilter::GetBitsPerComponent() {
    const int32_t bits = Source().GetBitsPerComponent();
    return bits < 8 && !PassesValuesUnchanged() ? 8 : bits;
}

GOColorSpaceResource* GOVColorConversionFilter::GetColorSpace() { return fTargetSpace; }

bool GOVColorConversionFilter::DescribeSource(GCConversionDescription& out) {
    GOColorSpaceResource* space = Source().GetColorSpace();
    if (GOVCFIsSpecial(space)) {
        // The alternate space's values are what the engine converts.
        GOImageFilter* upstream = ReleaseSource();
        // Goes through the base class on purpose: the filter's own SetSource would start another
        // build inside the one now running. The upstream stage is released first, so that the new
        // stage can take it over.
        GOImageChainingFilter::SetSource(new GOSpecialCSToAltCSFilter(upstream));
        space = Source().GetColorSpace();
    }
    fSourceEngineSpace.reset(MakeEngineColorSpace(space));
    if (!fSourceEngineSpace) return false;
    fUpstreamComponents = Source().GetNumberOfComponents();
    GCSourceObjectInfo& info = out.source;
    info.category = fCategory;
    info.values.RemoveAll();
    info.space = fSourceEngineSpace.get();
    info.sourceFlag = fSourceFlag;
    // Adds the source's half to the colour type pair, whose target half was filled earlier; the
    // device-link lookup needs both.
    info.profile = SelectProfile(fSourceEngineSpace.get(), fCategory, true, &fColourTypePair);
    info.renderingIntent = fRenderingIntent;
    info.transferFunctions = fTransferFunctions;
    info.blackGeneration = fBlackGeneration.Get();
    info.undercolourRemoval = fUndercolourRemoval.Get();
    return true;
}

// Fills the description in a fixed order: target space and profile, source, optional input, device
// link. Returns false if either side has no engine space, and raises an error for a missing
// profile under colour management.
bool GOVColorConversionFilter::DescribeConversion(GCConversionDescription& out) {
    GOColorSpaceResource* target = fLabSpace.Get();
    // A Separation target is not converted to directly. The engine aims at Lab if given, else at
    // device gray, and ReadPixels turns the result into a tint.
    if (!target && fSeparationTarget) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        target = factory ? factory->GetDeviceGraySpace() : nullptr;
    }
    if (!target) target = fTargetSpace;
    fTargetEngineSpace.reset(MakeEngineColorSpace(target));
    if (!fTargetEngineSpace) return false;
    GCColorManipulation& context = GCColorManipulation::Instance();
    const bool managed = context.IsColorManaged(fCategory);
    fColourTypePair = ColorTypePair();
    GICCProfileReader* targetProfile = SelectProfile(fTargetEngineSpace.get(), fCategory, false, &fColourTypePair);
    const bool targetMissing = GOVCFMissing(targetProfile, *fTargetEngineSpace);
    if (!DescribeSource(out)) {
        if (managed && targetMissing) ThrowMissingProfile(fTargetEngineSpace->GetFamily());
        return false;
    }
    fInput.reset();
    fPulled = 0;
    if (fPullsOwnInput) {
        // Made only after DescribeSource, which may have put an alternate-space stage in front;
        // the input has to bind to that stage, not to the one behind it.
        fInput.reset(new Input(Source()));
        Source().GetSize(fInput->width, fInput->height);
        out.source.input = fInput.get();
    }
    GICCProfileReader* deviceLink = context.FindMappedProfile(fColourTypePair, fCategory);
    // A device link stands in for both profiles, so their absence matters only when none was
    // found.
    if (!deviceLink && managed) {
        if (targetMissing) ThrowMissingProfile(fTargetEngineSpace->GetFamily());
        if (GOVCFMissing(out.source.profile, *fSourceEngineSpace)) ThrowMissingProfile(fSourceEngineSpace->GetFamily());
    }
    out.target = fTargetEngineSpace.get();
    out.targetProfile = targetProfile;
    out.renderingIntent = out.source.renderingIntent;
    out.deviceLink = deviceLink;
    out.blackPointCompensation = context.GetBlackPointCompensation(fCategory);
    return true;
}

void GOVColorConversionFilter::BuildConverter() {
    // Dropped before the engine spaces and the input are replaced, because the old converter may
    // still point into them. If the description fails, the filter stays without a converter and
    // reading raises.
    fConverter.reset();
    GCConversionDescription description;
    if (!DescribeConversion(description)) return;
    const bool managed = GCColorManipulation::Instance().IsColorManaged(fCategory);
    fConverter = MakeEngineConverter(description, managed);
    // Under colour management the two functions are withheld from the pixel calls; otherwise the
    // image's own are passed. Transfer functions are passed in both cases.
    if (managed) {
        fUsedUndercolourRemoval = nullptr;
        fUsedBlackGeneration = nullptr;
    } else {
        fUsedUndercolourRemoval = fUndercolourRemoval.Get();
        fUsedBlackGeneration = fBlackGeneration.Get();
    }
}

// Converts the target's full tint, 1.0, to Lab under the same intent and functions as the pixels,
// and keeps the first component as the solid's lightness. ReadPixels scales against this value.
void GOVColorConversionFilter::MeasureSolid() {
    if (!fTargetSpace || !fLabSpace) return;
    GOConversionSettings settings;
    settings.category = fCategory;
    settings.sourceFlag = fSourceFlag ? 1 : 0;
    settings.strict = true;
    settings.renderingIntent = fRenderingIntent;
    settings.transferFunctions = fTransferFunctions;
    settings.undercolourRemoval = fUndercolourRemoval.Get();
    settings.blackGeneration = fBlackGeneration.Get();
    const GOColorSpec solid(fTargetSpace, new GOTintValue(1.0));
    const GOConversionResult lab = ConvertColor(solid, fLabSpace.Get(), settings);
    GTable<double> values;
    if (!lab.IsEmpty() && lab.color->GetValue()) lab.color->GetValue()->AppendComponents(values);
    // Without a measurable solid every pixel keeps tint 0, as for a solid
    // as light as paper.
    if (!values.IsEmpty()) fSolidLightness = values[0];
}

// Returns false with no values at the end of the image or when a conversion fails, so a caller
// cannot tell the two apart by the result.
bool GOVColorConversionFilter::ReadPixels(GTable<double>& values, int32_t pixels) {
    values.RemoveAll();
    if (!fConverter) throw GOSimpleException(kGCErrWrongColorSpace);
    pixels = std::min(pixels, kBatchPixels);
    if (pixels <= 0 || fUpstreamComponents <= 0) return false;
    int32_t count = 0;
    if (fPullsOwnInput) {
        // The converter reads the stage before itself: it is asked for no
        // more pixels than the image has left.
        const int64_t total = fInput ? static_cast<int64_t>(fInput->width) * fInput->height : 0;
        // Limits the batch to what is left of the image. With 100 by 50 pixels, 5000 in all, calls
        // for 4096 get 4096, then 904, then false. The total is computed in 64 bits, so large
        // dimensions do not overflow.
        count = static_cast<int32_t>(std::min<int64_t>(pixels, std::max<int64_t>(total - fPulled, 0)));
        if (count <= 0) return false;
        fPulled += count;
        fScratch.RemoveAll();
        // Only sized here, not filled: a converter of this kind fetches its pixels through the
        // input object.
        fScratch.SetCount(count * fUpstreamComponents);
    } else {
        if (!Source().ReadPixels(fScratch, pixels)) return false;
        count = fScratch.Count() / fUpstreamComponents;
    }
    if (count <= 0) return false;
    const double* in = fScratch.Data();
    if (!fSeparationTarget) {
        if (!fConverter->ConvertPixels(in, count, fUpstreamComponents, fTransferFunctions, fUsedUndercolourRemoval,
                                       fUsedBlackGeneration, values))
            values.RemoveAll();
        return values.Count() > 0;
    }
    // Lab output goes to a separate buffer, since three components per pixel shrink to one tint.
    if (fLabSpace) {
        fLab.RemoveAll();
        if (!fConverter->ConvertPixels(in, count, fUpstreamComponents, fTransferFunctions, fUsedUndercolourRemoval,
                                       fUsedBlackGeneration, fLab))
            return false;
        // The sink keeps a tint below 0 (a pixel lighter than paper) at 0.
        for (int32_t i = 0; i + 2 < fLab.Count(); i += 3)
            values.Append(fSolidLightness == 100.0
                              ? 0.0
                              : std::min(1.0, (100.0 - fLab[i]) / (100.0 - fSolidLightness)));
        return values.Count() > 0;
    }
    if (!fConverter->ConvertPixels(in, count, fUpstreamComponents, fTransferFunctions, fUsedUndercolourRemoval,
                                   fUsedBlackGeneration, values)) {
        values.RemoveAll();
        return false;
    }
    // Gray counts light and a tint counts ink, so the scale is turned round: gray 0.25 becomes
    // tint 0.75, and white at 1 becomes 0.
    for (int32_t i = 0; i < values.Count(); ++i) values[i] = 1.0 - values[i];
    return values.Count() > 0;
}

void GOVColorConversionFilter::Reset() {
    GOImageChainingFilter::Reset();
    // The count of pixels handed out has to restart with the stages, or a second pass over the
    // image would end at once for a converter that pulls its own input.
    fPulled = 0;
}

// True only if the converter leaves the values alone and the stage before does too. A Separation
// target rules it out at once, as its tints are computed after the conversion.
bool GOVColorConversionFilter::PassesValuesUnchanged() {
    if (fSeparationTarget) return false;
    // Without a converter nothing may be relabelled either: reading raises.
    if (!fConverter) return false;
    if (fConverter->ChangesValues(fTransferFunctions)) return false;
    return Source().PassesValuesUnchanged();
}
