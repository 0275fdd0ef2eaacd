/*
 * Converts single colours, images and shadings into another colour space, by default with colour
 * management switched off for the duration of the call. Colours are converted directly, images
 * through a pixel filter, and shadings by sampling their colour functions together with the
 * conversion into a new function. The process DeviceN conversions build on this in two steps:
 * first to DeviceCMYK, then the same four numbers are given the process space, optionally with its
 * unused colorants taken out. The versions that take a Lab space do not switch colour management
 * themselves and run under whatever level the caller has set.
 */
#include "GOCMMOffConversions.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "GACloneKeepStrategy.h"
#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GCColorManipulation.h"
#include "GDict.h"
#include "GFunction.h"
#include "GName.h"
#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GOFunctionType0.h"
#include "GOImageFilter.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOResource.h"
#include "GOSimpleException.h"
#include "GOShadingImp.h"
#include "GOShadingResource.h"
#include "GOUniformColorSpace.h"
#include "GOZeroColorants.h"
#include "GSampledFunction.h"
#include "GTable.h"

namespace {

// Distinct pixels whose conversions a filter keeps; beyond them it starts
// afresh, so memory stays bounded whatever the image holds.
constexpr size_t kGOCMMOffPixelCache = 4096;
// Samples per input of a converted shading function.
constexpr int32_t kGOCMMOffSamples1D = 256;
// Two inputs multiply the samples: 33 by 33 is 1089 evaluations, where 256 by 256 would be 65536.
constexpr int32_t kGOCMMOffSamples2D = 33;

int32_t GOCMMOffType(GOColorSpaceResource* space) { return space ? space->GetColorSpaceType() : 0; }

// Answers 0 for a null space as well as for one that is not uniform; ConvertImageToSpace takes 0
// as a reason to refuse.
int32_t GOCMMOffComponents(GOColorSpaceResource* space) {
    auto* uniform = dynamic_cast<GOUniformColorSpace*>(space);
    return uniform ? uniform->GetComponentCount() : 0;
}

// How the element's colours are converted: its rendering intent and
// graphics-state functions; the context decides whether colour management
// is on (never, inside a GOCMMOffLevel).
GOConversionSettings GOCMMOffSettings(GOElement* element) {
    // A null element fails this cast and takes the general settings below, which is the path
    // shadings use.
    if (dynamic_cast<GOImageInterface*>(element)) return ImageConversionSettings(element);
    return ElementConversionSettings(element, 1, 0);
}

// The components of `values` (those of `source`) in `target`; false when
// the conversion gives nothing.
bool GOCMMOffConvertValues(GOColorSpaceResource* source, GOColorSpaceResource* target,
                           const GOConversionSettings& settings, const GTable<double>& values, GTable<double>& out,
                           GOColorSpaceResource* lab = nullptr) {
    const GOColorSpec color(source, new GOColorNValue(values));
    bool changed = false;
    // The Lab route applies only when a Lab space is given and the target is a Separation; every
    // other pair takes the ordinary conversion.
    GOConversionResult result = lab && target && target->GetColorSpaceType() == GOColorSpaceResource::kSeparation
                                    ? ConvertToSeparationTint(color, target, lab, settings, changed)
                                    : ConvertColor(color, target, settings);
    // `out` is emptied before the check, so a failed conversion leaves no values behind.
    out.RemoveAll();
    if (result.IsEmpty() || !result.color->GetValue()) return false;
    result.color->GetValue()->AppendComponents(out);
    const int32_t n = GOCMMOffComponents(target);
    // The result is fitted to exactly the target's component count. The pixel filter copies that
    // many values from the buffer without checking, so it depends on this.
    if (out.Count() > n) out.SetCount(n);
    while (out.Count() < n) out.Append(0.0);
    return true;
}

// Converts every pixel from the space its source delivers into the target.
class GOCMMOffPixelFilter : public GOImageChainingFilter {
public:
    GOCMMOffPixelFilter(GOColorSpaceResource* target, const GOConversionSettings& settings, GOColorSpaceResource* lab)
        : fTarget(target), fLab(lab), fSettings(settings) {}

    int32_t GetNumberOfComponents() override { return GOCMMOffComponents(fTarget.Get()); }
    GOColorSpaceResource* GetColorSpace() override { return fTarget.Get(); }
    bool PassesValuesUnchanged() override { return false; }

    // Reads from the source in its own components and answers in the target's. `values` is emptied
    // first, so a failed read leaves it empty.
    bool ReadPixels(GTable<double>& values, int32_t pixels) override {
        GTable<double> in;
        values.RemoveAll();
        if (!Source().ReadPixels(in, pixels)) return false;
        GOColorSpaceResource* source = Source().GetColorSpace();
        // At least 1, so that the loop below always advances.
        const int32_t m = std::max(1, Source().GetNumberOfComponents());
        const int32_t n = GetNumberOfComponents();
        GTable<double> pixel, converted;
        // Only whole pixels are converted: eight values at three components give two pixels, and
        // the last two values are dropped.
        for (int32_t at = 0; at + m <= in.Count(); at += m) {
            // The exact component values are the key, so pixels share a conversion only when all
            // their components are equal.
            std::vector<double> key(in.Data() + at, in.Data() + at + m);
            auto found = fCache.find(key);
            if (found == fCache.end()) {
                pixel.RemoveAll();
                for (double v : key) pixel.Append(v);
                // By now part of the image may have been delivered, so a failure raises an error
                // instead of returning false. ConvertImageToSpace tries one colour beforehand to
                // catch unsuitable spaces early.
                if (!GOCMMOffConvertValues(source, fTarget.Get(), fSettings, pixel, converted, fLab.Get()))
                    throw GOSimpleException(1116001);
                // Clearing comes before the insertion, so `found` refers to a live entry when its
                // values are copied below.
                if (fCache.size() >= kGOCMMOffPixelCache) fCache.clear();
                found = fCache.emplace(key, std::vector<double>(converted.Data(), converted.Data() + n)).first;
            }
            for (double v : found->second) values.Append(v);
        }
        // A read that yields no whole pixel counts as a failure.
        return values.Count() > 0;
    }

private:
    GSharedObject<GOColorSpaceResource> fTarget;
    GSharedObject<GOColorSpaceResource> fLab;
    GOConversionSettings fSettings;
    std::map<std::vector<double>, std::vector<double>> fCache;
};

// Gives the values another space of the same components.
class GOCMMOffRelabelFilter : public GOImageChainingFilter {
public:
    // The numbers stay as they are and only the space reported for them changes, so the target
    // must have the same components in the same order as the source.
    explicit GOCMMOffRelabelFilter(GOColorSpaceResource* target) : fTarget(target) {}
    GOColorSpaceResource* GetColorSpace() override { return fTarget.Get(); }
    bool PassesValuesUnchanged() override { return true; }

private:
    GSharedObject<GOColorSpaceResource> fTarget;
};

// The shading's colour functions followed by the conversion into the
// target.
class GOCMMOffShadingFunction : public GFunction {
public:
    // Takes ownership of `functions`, but holds the spaces as plain pointers, so they must outlive
    // this object. ConvertShadingToSpace meets this by using it only as a local while sampling.
    GOCMMOffShadingFunction(GFunction* functions, GOColorSpaceResource* source, GOColorSpaceResource* target,
                            const GOConversionSettings& settings, GOColorSpaceResource* lab)
        : fFunctions(functions), fSource(source), fTarget(target), fLab(lab), fSettings(settings) {
        for (int32_t i = 0; i < GOCMMOffComponents(target); ++i) {
            fRange.Append(0.0);
            fRange.Append(1.0);
        }
    }
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override {
        GTable<double> colour;
        fFunctions->Evaluate(in, colour);
        // A colour that cannot be converted becomes zeros, so every sample still has the full
        // number of outputs.
        if (!GOCMMOffConvertValues(fSource, fTarget, fSettings, colour, out, fLab)) {
            out.RemoveAll();
            for (int32_t i = 0; i < GOCMMOffComponents(fTarget); ++i) out.Append(0.0);
        }
        // Keeps the outputs within the range of 0 to 1 that the constructor declared for each
        // component.
        for (int32_t i = 0; i < out.Count(); ++i) out[i] = std::min(1.0, std::max(0.0, out[i]));
    }
    int32_t GetInputCount() const override { return fFunctions->GetInputCount(); }
    int32_t GetOutputCount() const override { return GOCMMOffComponents(fTarget); }
    int32_t GetDomainLength() const override { return fFunctions->GetDomainLength(); }
    int32_t GetRangeLength() const override { return fRange.Count(); }
    // The domain is that of the wrapped functions, because the inputs pass to them unchanged.
    const GTable<double>& GetDomain() const override { return fFunctions->GetDomain(); }
    const GTable<double>& GetRange() const override { return fRange; }

private:
    std::unique_ptr<GFunction> fFunctions;
    GOColorSpaceResource* fSource;
    GOColorSpaceResource* fTarget;
    GOColorSpaceResource* fLab;
    GOConversionSettings fSettings;
    GTable<double> fRange;
};

// A copy of the shading resource whose colour space is `space` (the other
// entries shared with the original).
GSharedObject<GOShadingResource> GOCMMOffCopyShading(GOShadingResource* shading, GOColorSpaceResource* space) {
    if (!shading || !space) return {};
    GACloneKeepStrategy keep;
    keep.AddKey(GName("ColorSpace"));
    GSharedObject<GOResource> copy(shading->CloneWithStrategy(keep));
    auto* result = dynamic_cast<GOShadingResource*>(copy.Get());
    if (!result) return {};
    result->SetColorSpace(space);
    // `result` is a plain pointer into `copy`, so the returned handle takes its own reference
    // before `copy` lets go.
    return GSharedObject<GOShadingResource>(result);
}

// The dictionary of a shading's object (a stream's for mesh shadings).
GADict GOCMMOffShadingDict(const GAObject& object) {
    // For an object of another type the dictionary stays as constructed; ConvertShadingToSpace
    // tests it with IsValid before writing.
    GADict dict;
    if (object.GetType() == kGAStream)
        GAStream(object).GetDict(dict);
    else if (object.GetType() == kGADict)
        dict = GADict(object);
    return dict;
}

// Prefers the document of the current context for new objects and falls back to the one the given
// object belongs to.
GADoc GOCMMOffCurrentDoc(const GAObject& fallback) {
    if (GODocument* document = GOContext::CurrentDocument()) return document->GetGADoc();
    return fallback.GetDoc();
}

}  // namespace

GOCMMOffLevel::GOCMMOffLevel() {
    GCColorManipulation& context = GCColorManipulation::Instance();
    // The level is pushed before the modes are set, so the destructor's pop takes the changes away
    // again. Levels are therefore bound to scope and must end in reverse order of their creation.
    context.PushLevel();
    context.SetCMMMode(2, GCColorManipulation::kObjects);
    context.SetCMMMode(2, GCColorManipulation::kImages);
}

GOCMMOffLevel::~GOCMMOffLevel() { GCColorManipulation::Instance().PopLevel(); }

bool ConvertColorCMMOff(GOElement* element, const GOColorSpec& color, GOColorSpaceResource* space, GOColorSpec& out) {
    if (!space || !color.HasColorSpace()) return false;
    // Opened before the settings are worked out, because these depend on the colour management
    // state of the context. `out` is written only on success.
    GOCMMOffLevel level;
    GOConversionResult result = ConvertColor(color, space, GOCMMOffSettings(element));
    if (result.IsEmpty()) return false;
    out = *result.color;
    return true;
}

bool ConvertImageColorCMMOff(GOColorSpaceResource* space, GOImageInterface* image) {
    GOCMMOffLevel level;
    return ConvertImageToSpace(space, image, nullptr);
}

// Handles image masks and sampled images differently: a mask has just its paint colour converted,
// while other images have their pixels rewritten through a filter.
bool ConvertImageToSpace(GOColorSpaceResource* space, GOImageInterface* image, GOColorSpaceResource* lab) {
    if (!space || !image) return false;
    if (image->IsImageMask()) {
        GOColorSpec mask(image->GetMaskColor());
        // The mask colour may carry a space without a value; the value is then taken from the
        // image, as a clone so that the image keeps its own.
        if (!mask.GetValue() && image->GetMaskColorValue()) mask.SetValue(image->GetMaskColorValue()->Clone());
        GOConversionResult converted = ConvertImageColor(image->GetElement(), mask, space, lab, nullptr);
        if (converted.IsEmpty()) return false;
        image->SetMaskColor(*converted.color);
        return true;
    }
    // A space the conversion cannot leave is left before any data is
    // rewritten.
    GOColorSpaceResource* source = image->GetColorSpace();
    // For an indexed image the components that count are those of the base space, not the single
    // index.
    if (GOCMMOffType(source) == GOColorSpaceResource::kIndexed) source = source->GetBaseSpace();
    const int32_t components = GOCMMOffComponents(source);
    if (components < 1) return false;
    // One colour of all zeros is converted as a trial. If it fails, the function returns false
    // with the image unchanged, whereas a failure inside the filter would raise 1116001.
    GTable<double> probe, converted;
    for (int32_t i = 0; i < components; ++i) probe.Append(0.0);
    const GOConversionSettings settings = GOCMMOffSettings(image->GetElement());
    if (!GOCMMOffConvertValues(source, space, settings, probe, converted, lab)) return false;
    return image->ApplyFilter(new GOCMMOffPixelFilter(space, settings, lab));
}

GSharedObject<GOShadingResource> ConvertShadingColorCMMOff(GOColorSpaceResource* space, GOShadingResource* shading) {
    GOCMMOffLevel level;
    return ConvertShadingToSpace(space, shading, nullptr);
}

// Builds a copy of the shading whose function answers directly in the new space. The original
// colour functions and the conversion are chained, sampled into a table and written as a sampled
// function; the background is converted along with them. The result is empty when the shading has
// no usable functions.
GSharedObject<GOShadingResource> ConvertShadingToSpace(GOColorSpaceResource* space, GOShadingResource* shading,
                                                       GOColorSpaceResource* lab) {
    if (!space || !shading || !shading->GetImp()) return {};
    GOColorSpaceResource* source = shading->GetColorSpace();
    if (!source) return {};
    GOShadingImp* imp = shading->GetImp();
    imp->LoadFunctions();
    std::unique_ptr<GFunction> functions(imp->CreateFunctionAdapter());
    // One or two inputs are supported; the sample counts are chosen for these two cases only.
    if (!functions || functions->GetInputCount() < 1 || functions->GetInputCount() > 2) return {};
    GOConversionSettings settings = GOCMMOffSettings(nullptr);
    settings.category = 6;
    // Strictness depends on the category, so it is worked out again after the category has been
    // replaced.
    settings.strict = GCColorManipulation::Instance().IsColorManaged(settings.category);
    // Read before the call to release below, after which `functions` is null.
    const int32_t inputs = functions->GetInputCount();
    GOCMMOffShadingFunction composed(functions.release(), source, space, settings, lab);
    // One input gives 256 samples, two give a grid of 33 by 33. Colour changes finer than the
    // spacing of the samples are not kept.
    const GSampledFunction sampled(composed, inputs == 1 ? kGOCMMOffSamples1D : kGOCMMOffSamples2D);
    const GADoc document = GOCMMOffCurrentDoc(shading->GetObject());
    const GOFunctionType0 written(document, sampled);

    GACloneKeepStrategy keep;
    keep.AddKey(GName("ColorSpace"));
    // Both entries named here are replaced in the copy further down.
    keep.AddKey(GName("Function"));
    GSharedObject<GOResource> copy(shading->CloneWithStrategy(keep));
    auto* result = dynamic_cast<GOShadingResource*>(copy.Get());
    if (!result) return {};
    const GADict dict = GOCMMOffShadingDict(result->GetObject());
    if (!dict.IsValid()) return {};
    // Written into the copy's dictionary, so the shading passed in keeps its own function.
    dict.Put(GName("Function"), written.GetObject());
    // A background colour of the old space cannot stay.
    const GTable<double>& background = shading->GetBackground();
    // The background is a list of components in the old space: three RGB numbers would not fit a
    // CMYK shading. It is rewritten with the new count, or removed if it cannot be converted.
    if (background.Count() > 0) {
        GTable<double> converted;
        if (GOCMMOffConvertValues(source, space, settings, background, converted, lab)) {
            GAArray values(dict.GetDoc(), kGADirect);
            for (int32_t i = 0; i < converted.Count(); ++i) values.Append(GANumber(dict.GetDoc(), converted[i], kGADirect));
            dict.Put(GName("Background"), values);
        } else {
            dict.Remove(GName("Background"));
        }
    }
    result->SetColorSpace(space);
    return GSharedObject<GOShadingResource>(result);
}

// Keeps the space of one document at a time, and a call for another document replaces it. The
// returned pointer is borrowed from that member, so callers that keep it across further calls must
// take their own reference. If creation gave nothing, the next call tries again.
GOColorSpaceResource* ProcessDeviceNConversions::GetProcessSpace(const GADoc& document) {
    if (!fProcessSpace || !GDictTraits<GADoc>::Equal(fDocument, document)) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (!factory) return nullptr;
        fDocument = document;
        fProcessSpace = factory->CreateProcessDeviceNSpace(document);
    }
    return fProcessSpace.Get();
}

GOColorSpaceResource* ProcessDeviceNConversions::GetDeviceCMYKSpace() {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return factory ? factory->GetDeviceCMYKSpace() : nullptr;
}

// Replaces the colour's space by one in which its zero colorants are None. The components keep
// their number and values, and the colour stays as it was if there are no such colorants or no new
// space can be made.
void ProcessDeviceNConversions::Reduce(GOColorSpec& color) {
    GTable<GBuffer> zero;
    GetZeroColorants(color, zero);
    if (zero.Count() == 0) return;
    GSharedObject<GOColorSpaceResource> reduced(MakeZeroColorantsNone(color.GetColorSpace(), zero));
    if (reduced) color.SetColorSpace(reduced.Get());
}

bool ProcessDeviceNConversions::ColorToProcess(GOElement* element, const GOColorSpec& color, bool reduce,
                                               GOColorSpec& out) {
    GOColorSpec cmyk;
    // This check also ensures that the colour has a space, which the lines below use without
    // testing it.
    if (!ConvertColorCMMOff(element, color, GetDeviceCMYKSpace(), cmyk) || !cmyk.GetValue()) return false;
    GTable<double> values;
    cmyk.GetValue()->AppendComponents(values);
    // The process space takes exactly the four CMYK values, so the count is fixed before they are
    // passed on.
    values.SetCount(4);
    GOColorSpaceResource* process = GetProcessSpace(GOCMMOffCurrentDoc(color.GetColorSpace()->GetObject()));
    if (!process) return false;
    out = GOColorSpec(process, new GOColorNValue(values));
    // Reduction comes last, since it looks at the converted amounts and not at those of the
    // original colour.
    if (reduce) Reduce(out);
    return true;
}

// Brings the image to DeviceCMYK where needed and then relabels its data as process colorants. An
// indexed image is judged by its base space. False means that nothing was changed.
bool ProcessDeviceNConversions::ImageToProcess(GOImageInterface* image, bool reduce) {
    if (!image) return false;
    GOColorSpaceResource* space = image->GetColorSpace();
    if (!space) return false;
    if (image->IsImageMask()) {
        GOColorSpec mask(image->GetMaskColor());
        if (!mask.GetValue() && image->GetMaskColorValue()) mask.SetValue(image->GetMaskColorValue()->Clone());
        GOColorSpec converted;
        if (!ColorToProcess(image->GetElement(), mask, reduce, converted)) return false;
        image->SetMaskColor(converted);
        return true;
    }
    GOColorSpaceResource* base = space->GetColorSpaceType() == GOColorSpaceResource::kIndexed ? space->GetBaseSpace()
                                                                                              : space;
    if (!base) return false;
    // Records that the pixels have already been rewritten, so that a later step that fails does
    // not report the image as untouched.
    bool changed = false;
    if (base->GetColorSpaceType() != GOColorSpaceResource::kDeviceCMYK) {
        if (!ConvertImageColorCMMOff(GetDeviceCMYKSpace(), image)) return false;
        changed = true;
    }
    GSharedObject<GOColorSpaceResource> target(GetProcessSpace(GOCMMOffCurrentDoc(space->GetObject())));
    if (!target) return changed;
    if (reduce) {
        GTable<GBuffer> zero;
        // The search has to follow the conversion, because it must see the CMYK amounts that the
        // target's colorants will carry.
        GetZeroColorants(image, zero);
        if (zero.Count() > 0) target = MakeZeroColorantsNone(target.Get(), zero);
    }
    // The filter stands first in the condition so that it is applied even when `changed` is
    // already true.
    return image->ApplyFilter(new GOCMMOffRelabelFilter(target.Get())) || changed;
}

bool ProcessDeviceNConversions::ImageToSeparation(GOImageInterface* image, GOColorSpaceResource* separation) {
    return ConvertImageColorCMMOff(separation, image);
}

// Works like the image version but returns a new shading, or an empty handle if a step fails.
// `paintedAlone` matters only for the search for zero colorants.
GSharedObject<GOShadingResource> ProcessDeviceNConversions::ShadingToProcess(GOShadingResource* shading, bool reduce,
                                                                             bool paintedAlone) {
    if (!shading || !shading->GetColorSpace()) return {};
    GSharedObject<GOShadingResource> cmyk;
    // A CMYK shading needs no sampling and is used directly. It is not altered, because the space
    // is set on a copy at the end.
    if (shading->GetColorSpace()->GetColorSpaceType() == GOColorSpaceResource::kDeviceCMYK)
        cmyk = shading;
    else
        cmyk = ConvertShadingColorCMMOff(GetDeviceCMYKSpace(), shading);
    if (!cmyk) return {};
    GSharedObject<GOColorSpaceResource> target(GetProcessSpace(GOCMMOffCurrentDoc(shading->GetObject())));
    if (!target) return {};
    if (reduce) {
        GTable<GBuffer> zero;
        GetZeroColorants(cmyk.Get(), paintedAlone, zero);
        if (zero.Count() > 0) target = MakeZeroColorantsNone(target.Get(), zero);
    }
    // The function keeps giving four CMYK amounts; only the space that names them is exchanged.
    return GOCMMOffCopyShading(cmyk.Get(), target.Get());
}

// Exchanges the space without converting anything, so the functions and background must already
// suit `space`. A null shading or space gives an empty handle.
GSharedObject<GOShadingResource> ProcessDeviceNConversions::ShadingWithSpace(GOShadingResource* shading,
                                                                             GOColorSpaceResource* space) {
    return GOCMMOffCopyShading(shading, space);
}

// The colour functions are sampled anew into the separation's tint, without a Lab space for the
// conversion.
GSharedObject<GOShadingResource> ProcessDeviceNConversions::ShadingToSeparation(GOShadingResource* shading,
                                                                                GOColorSpaceResource* separation) {
    return ConvertShadingColorCMMOff(separation, shading);
}
