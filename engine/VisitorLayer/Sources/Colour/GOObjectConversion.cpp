/*
 * Converts page objects by walking contents and containers down to their elements with one shared
 * visitor, and builds converted counterparts of composite colour spaces. The space side recurses
 * through base spaces: an Indexed space gets a new palette or a copy over a converted base,
 * Separation and DeviceN get the target as alternate with a newly sampled tint transform, and
 * uncoloured patterns are rebuilt over their converted base. On that side null means that no
 * replacement was made, and callers pass it upwards.
 */
#include "GOObjectConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "GBuffer.h"
#include "GCColorManipulation.h"
#include "GException.h"
#include "GOColorConversion.h"
#include "GOColorConvertorFunction.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContainer.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GODeviceNSpace.h"
#include "GOFunction.h"
#include "GOFunctionType0.h"
#include "GOIndexedSpace.h"
#include "GOObject.h"
#include "GOObjectFactory.h"
#include "GOShadingConversion.h"
#include "GOSpecialColorSpace.h"
#include "GOTintSpaces.h"
#include "GOUniformColorSpace.h"
#include "GOVChangeConvertColor.h"
#include "GOVDocumentSupport.h"
#include "GSampledFunction.h"
#include "GTable.h"

namespace {

int32_t GOOCKind(GOColorSpaceResource* space) { return space ? space->GetColorSpaceType() : 0; }

// The space paints in the target already: the same space, a device space of
// the target's kind, or an equal space.
bool GOOCInTarget(GOColorSpaceResource* space, GOColorSpaceResource* target) {
    if (!space || !target) return false;
    // Two different wrappers can stand for one document object, so the identity of the underlying
    // object counts as well as the pointer.
    if (space == target || space->GetObject().IsSameObject(target->GetObject())) return true;
    const int32_t kind = GOOCKind(target);
    if (GOOCKind(space) != kind) return false;
    // Device kinds carry the bit 0x200, and for them an equal kind is enough: DeviceRGB is 513, or
    // 0x201. Lab is 1028, or 0x404, so two Lab spaces still have to be compared by their
    // parameters.
    if ((kind & 0x200) != 0) return true;
    try {
        return space->IsEqual(target);
    } catch (const GException&) {
        // Spaces that cannot be compared count as different, so the conversion is attempted.
        return false;
    }
}

bool GOOCIsSpecial(int32_t kind) {
    return kind == GOColorSpaceResource::kSeparation || kind == GOColorSpaceResource::kDeviceN;
}

// One element converted by the conversion fix, the element made the one
// being visited and selected for the time of it (the fix changes selected
// objects only).
bool GOOCConvertElement(GOContentObject* element, GOVChangeConvertColor& conversion) {
    // The visitor is shared by the whole run, so its flag is cleared first; otherwise an earlier
    // element's conversion would be reported for this one.
    conversion.ClearConverted();
    GOContextScope scope(element);
    // The pushed selection has to be popped on both ways out, since an exception would otherwise
    // leave the element selected.
    element->PushSelection(true);
    try {
        element->Accept(conversion);
    } catch (...) {
        element->Pop();
        throw;
    }
    element->Pop();
    return conversion.HasConverted();
}

// Declared ahead because contents and objects call each other: a content converts its children,
// and a child may itself be a content or container.
bool GOOCConvert(GOObject* object, GOVChangeConvertColor& conversion);

bool GOOCConvertContent(GOContent* content, GOVChangeConvertColor& conversion) {
    GOContextScope scope(content);
    bool changed = false;
    // The walk goes on after the first change, since the result only sums up whether some child
    // was converted.
    for (int32_t i = 0; i < content->GetCount(); ++i)
        if (GOOCConvert(content->GetAt(i), conversion)) changed = true;
    return changed;
}

bool GOOCConvert(GOObject* object, GOVChangeConvertColor& conversion) {
    if (!object) return false;
    if (auto* content = dynamic_cast<GOContent*>(object)) return GOOCConvertContent(content, conversion);
    // A container is not visited itself; its content is walked in its place, and one without
    // content counts as unchanged.
    if (auto* container = dynamic_cast<GOContainer*>(object)) {
        GOContent* content = container->GetContent();
        return content ? GOOCConvertContent(content, conversion) : false;
    }
    if (auto* element = dynamic_cast<GOContentObject*>(object)) return GOOCConvertElement(element, conversion);
    return false;
}

// The bytes of the palette of `indexed` converted into `target`, one byte
// per component scaled to the target's ranges; false when an entry does not
// convert.
bool GOOCConvertPalette(GOIndexedSpace* indexed, GOColorSpaceResource* target, GBuffer& out) {
    auto* uniform = dynamic_cast<GOUniformColorSpace*>(target);
    GOColorSpaceResource* base = indexed->GetBaseSpace();
    if (!uniform || !base) return false;
    GTable<GORange> ranges;
    uniform->GetRanges(ranges);
    const int32_t n = uniform->GetComponentCount();
    if (n < 1 || ranges.Count() < n) return false;
    const int32_t hival = indexed->GetHival();
    // Indexes fit in one byte, so 255 is the highest. The finished palette holds (hival + 1) * n
    // bytes: hival 15 with an RGB target gives 48.
    if (hival < 0 || hival > 255) return false;
    const GOConversionSettings settings = ElementConversionSettings(nullptr, 1, 1);
    std::string bytes;
    GTable<double> values;
    for (int32_t index = 0; index <= hival; ++index) {
        const GOColorNValue* entry = indexed->GetColorForIndex(index);
        if (!entry) return false;
        GOConversionResult converted = ConvertColor(GOColorSpec(base, entry->Clone()), target, settings);
        // One entry that does not convert discards the whole palette, because a shorter one would
        // no longer match the indexes.
        if (converted.IsEmpty() || !converted.color->GetValue()) return false;
        values.RemoveAll();
        converted.color->GetValue()->AppendComponents(values);
        for (int32_t c = 0; c < n; ++c) {
            const double low = ranges[c].min, high = ranges[c].max;
            // A component missing from the converted colour takes the low end of its range.
            const double v = c < values.Count() ? values[c] : low;
            // Scales the range to 0..1 and then to a byte: 0 in [-100, 100] gives 0.5, and 127.5
            // rounds to 128. A range without width gives 0 instead of a division by zero.
            const double unit = high > low ? (v - low) / (high - low) : 0.0;
            bytes.push_back(static_cast<char>(std::lround(std::min(1.0, std::max(0.0, unit)) * 255.0)));
        }
    }
    out = GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return true;
}

GSharedObject<GOColorSpaceResource> GOOCConvertSpace(GOColorSpaceResource* target, GOColorSpaceResource* source);

GSharedObject<GOColorSpaceResource> GOOCConvertIndexed(GOColorSpaceResource* target, GOColorSpaceResource* source) {
    auto* indexed = dynamic_cast<GOIndexedSpace*>(source);
    GOColorSpaceResource* base = indexed ? indexed->GetBaseSpace() : nullptr;
    // Null also when the base already paints in the target: an Indexed space over DeviceRGB needs
    // no work for a DeviceRGB target.
    if (!base || base == source || GOOCInTarget(base, target)) return nullptr;
    // Spot colorants stay: the palette keeps its values over the base made
    // to paint in the target.
    if (GOOCIsSpecial(GOOCKind(base))) {
        GSharedObject<GOColorSpaceResource> converted = GOOCConvertSpace(target, base);
        if (!converted) return nullptr;
        // The new base goes into a copy, so the source space keeps its old one.
        GSharedObject<GOColorSpaceResource> copy = GOVDocumentSupport::FreshSpaceCopy(source);
        auto* copied = dynamic_cast<GOIndexedSpace*>(copy.Get());
        if (!copied) return nullptr;
        copied->SetBaseSpace(converted.Get());
        return copy;
    }
    GBuffer palette;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // The palette is complete before a space is created, so a failed entry adds nothing to the
    // document.
    if (!factory || !GOOCConvertPalette(indexed, target, palette)) return nullptr;
    return GSharedObject<GOColorSpaceResource>(factory->CreateIndexedSpace(
        GOVDocumentSupport::RunDocumentFor(source), target, indexed->GetHival(), palette));
}

GSharedObject<GOColorSpaceResource> GOOCConvertSpecial(GOColorSpaceResource* target, GOColorSpaceResource* source) {
    auto* special = dynamic_cast<GOSpecialColorSpace*>(source);
    if (!special || GOOCInTarget(special->GetAlternateSpace(), target)) return nullptr;
    // Made before anything is copied, so that a refusal leaves the document
    // as it was.
    GSharedObject<GOFunction> transform =
        MakeTintTransformInto(GOVDocumentSupport::RunDocumentFor(source), source, target, true, 1);
    if (!transform) return nullptr;
    GSharedObject<GOColorSpaceResource> copy = GOVDocumentSupport::FreshSpaceCopy(source);
    auto* copied = dynamic_cast<GOSpecialColorSpace*>(copy.Get());
    if (!copied) return nullptr;
    // Alternate and transform change together: the new function yields components of the target,
    // which the old alternate would misread.
    copied->SetAlternateSpace(target);
    copied->SetTintTransform(transform.Get());
    // The process and spot attributes describe the old alternate.
    if (auto* deviceN = dynamic_cast<GODeviceNSpace*>(copied)) deviceN->RemoveNChannelEntries();
    return copy;
}

GSharedObject<GOColorSpaceResource> GOOCConvertSpace(GOColorSpaceResource* target, GOColorSpaceResource* source) {
    // Null here covers both missing arguments and a source that needs no conversion.
    if (!target || !source || GOOCInTarget(source, target)) return nullptr;
    // Values of a spot target are tints of it: no space of other values
    // paints them.
    if (GOOCIsSpecial(GOOCKind(target)) || GOOCKind(target) == GOColorSpaceResource::kIndexed) return nullptr;
    switch (GOOCKind(source)) {
        case GOColorSpaceResource::kIndexed: return GOOCConvertIndexed(target, source);
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN: return GOOCConvertSpecial(target, source);
        case GOColorSpaceResource::kUncoloredTilingPattern: {
            // Only the underlying space of the pattern is converted. A base equal to the source is
            // refused, as the recursion would never end.
            GOColorSpaceResource* base = UncoloredPatternBase(source);
            if (!base || base == source) return nullptr;
            GSharedObject<GOColorSpaceResource> converted = GOOCConvertSpace(target, base);
            if (!converted) return nullptr;
            return GSharedObject<GOColorSpaceResource>(UncoloredPatternOver(source, converted.Get()));
        }
        // Other families have no palette, alternate or base to rebuild, so no new space is made
        // for them.
        default: return nullptr;
    }
}

}  // namespace

bool ConvertObject(GOObject* object, GOColorSpaceResource* target) {
    if (!object || !target) return false;
    // One conversion for everything inside: an image used twice is
    // converted once.
    GOVChangeConvertColor conversion(target, GOVChangeConvertColor::kBothSides);
    // Failures belong to the caller.
    conversion.SetExceptionHandlerEnabled(false);
    // PrepareRun and FinishRun bracket the complete walk, not each element, so that the visitor's
    // state spans all of them.
    conversion.PrepareRun();
    const bool changed = GOOCConvert(object, conversion);
    conversion.FinishRun();
    return changed;
}

GAObject ConvertColorSpace(GOColorSpaceResource* target, GOColorSpaceResource* source) {
    GSharedObject<GOColorSpaceResource> converted = GOOCConvertSpace(target, source);
    // An empty object tells the caller that no new space was made, either because none was needed
    // or because the conversion was refused.
    return converted ? converted->GetObject() : GAObject();
}

// Builds the function that takes component values of one uniform space to those of another by
// sampling a colour converter on a regular grid. It returns null if either space is not uniform,
// if the source has no components or if there is no factory.
GSharedObject<GOFunction> MakeTintTransformInto(const GADoc& document, GOColorSpaceResource* space,
                                                GOColorSpaceResource* target, bool fill, int32_t objectKind) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    auto* uniform = dynamic_cast<GOUniformColorSpace*>(space);
    auto* into = dynamic_cast<GOUniformColorSpace*>(target);
    if (!factory || !uniform || !into) return nullptr;
    const int32_t inputs = uniform->GetComponentCount();
    if (inputs < 1) return nullptr;
    // The grid has perInput points along each input, perInput to the power of inputs in all: 16
    // per input would mean 256 points for two inputs but 65536 for four.
    const int32_t perInput = SampleCountPerInput(inputs);
    // A DeviceN space of many colorants would need a grid of billions of
    // points: such a space stays as it is and the error is reported.
    CheckSampledTintGrid(inputs, into->GetComponentCount(), perInput);
    GOColorConvertorFunction::Arguments arguments;
    arguments.source = space;
    arguments.target = target;
    arguments.sourceFlag = fill;
    // Strictness follows whether colour management is on for this kind of object.
    arguments.strict = GCColorManipulation::Instance().IsColorManaged(objectKind);
    arguments.renderingIntent = 0;
    arguments.category = objectKind;
    const GOColorConvertorFunction convertor(arguments);
    // The document function is created from these samples, so it needs neither the converter nor
    // the engine afterwards.
    const GSampledFunction sampled(convertor, perInput);
    return GSharedObject<GOFunction>(factory->CreateSampledFunction(document, sampled));
}
