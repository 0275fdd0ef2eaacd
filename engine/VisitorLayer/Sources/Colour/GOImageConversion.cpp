/*
 * Works in two phases, with a short path for stencil masks, where only the paint colour changes.
 * For sampled images a probe filter is built first to find out whether a converter exists, and the
 * colour key and matte are converted into local variables. The same filter is then handed to the
 * image, and the key and matte are written back only after it has been applied.
 */
#include "GOImageConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GOImage.h"
#include "GOImageFilterSource.h"
#include "GOImageInterface.h"
#include "GOUniformColorSpace.h"
#include "GOVColorConversionFilter.h"
#include "GSharedObject.h"
#include "GTable.h"

namespace {

// The transfer functions have been applied to the converted values.
void GOICRemoveTransfer(GOImageInterface& image) {
    GOElement* element = image.GetElement();
    if (!element) return;
    GTable<GOFunction*> transfer;
    element->GetTransferFunctions(transfer);
    // Left in place, the functions would act a second time on values that already include them.
    if (!transfer.IsEmpty()) element->SetTransfer(nullptr);
}

bool GOICConvertMask(GOImageInterface& image, GOColorSpaceResource* target, GOColorSpaceResource* lab) {
    const GOColorSpec color = image.GetMaskColor();
    GOConversionResult converted = ConvertImageColor(image.GetElement(), color, target, lab, nullptr);
    // Without a converted value the mask keeps both its old colour and its transfer functions.
    if (converted.IsEmpty() || !converted.color->GetValue()) return false;
    image.SetMaskColor(*converted.color);
    GOICRemoveTransfer(image);
    return true;
}

void GOICComponents(const GOColorSpec* color, GTable<double>& out) {
    out.RemoveAll();
    if (color && color->GetValue()) color->GetValue()->AppendComponents(out);
}

int64_t GOICMaxSample(int32_t bits) {
    if (bits <= 0) return 0;
    // The result is 64 bits wide because the largest 32-bit sample does not fit in int32_t. For
    // fewer bits it is 2^bits - 1: 1 for one bit, 255 for eight.
    if (bits >= 32) return INT64_C(0xFFFFFFFF);
    return (INT64_C(1) << bits) - 1;
}

// The new colour-key ranges of an image whose samples go from `space`
// (Decode pairs `decode`, `bits` per sample) to `target` (Decode pairs
// `newDecode`, `newBits` per sample). False when a limit cannot be
// converted.
bool GOICConvertKey(GOElement* element, const GTable<int32_t>& ranges, GOColorSpaceResource* space,
                    const GTable<double>& decode, int32_t bits, GOColorSpaceResource* target,
                    GOColorSpaceResource* lab, const GTable<double>& newDecode, int32_t newBits,
                    GTable<int32_t>& out) {
    out.RemoveAll();
    // A space that is missing or not uniform counts as having no components and is refused by the
    // next check.
    const int32_t components = space && space->IsUniform() ? static_cast<GOUniformColorSpace*>(space)->GetComponentCount() : 0;
    if (components <= 0 || ranges.Count() < 2 * components || decode.Count() < 2 * components) return false;
    const double max = static_cast<double>(GOICMaxSample(bits));
    GTable<double> lo, hi;
    for (int32_t i = 0; i < components; ++i) {
        const double d0 = decode[2 * i], d1 = decode[2 * i + 1];
        // Takes the sample limit through Decode to a colour value: with 8 bits, 51 becomes 0.2
        // under the pair [0, 1] and 0.8 under [1, 0].
        lo.Append(d0 + (d1 - d0) / max * ranges[2 * i]);
        hi.Append(d0 + (d1 - d0) / max * ranges[2 * i + 1]);
    }
    // The lower limits form one colour and the upper limits another, because a target component
    // can depend on all source components. The new key is the box between the two converted
    // colours.
    const GOConversionResult low = ConvertImageColor(element, GOColorSpec(space, new GOColorNValue(lo)), target, lab, nullptr);
    const GOConversionResult high = ConvertImageColor(element, GOColorSpec(space, new GOColorNValue(hi)), target, lab, nullptr);
    GTable<double> low2, high2;
    GOICComponents(low.color, low2);
    GOICComponents(high.color, high2);
    // The target may have another number of components, so an RGB key of three pairs becomes four
    // pairs for CMYK. A failed conversion leaves its table empty, which makes this 0 and ends in
    // false.
    const int32_t targets = static_cast<int32_t>(std::min(low2.Count(), high2.Count()));
    if (targets <= 0 || newDecode.Count() < 2 * targets) return false;
    const double newMax = static_cast<double>(GOICMaxSample(newBits));
    for (int32_t i = 0; i < targets; ++i) {
        const double d0 = newDecode[2 * i], d1 = newDecode[2 * i + 1];
        double first = 0, second = newMax;
        if (d1 - d0 == 0) {
            // No width to measure against: the component's range stays.
            if (2 * i + 1 < ranges.Count()) {
                first = ranges[2 * i];
                second = ranges[2 * i + 1];
            }
        } else {
            // Decode run backwards, from colour value to sample. With newMax 255 and the pair [1,
            // 0], converted limits 0.25 and 0.75 give 191 and 63. Such a reversed pair swaps the
            // limits, hence the min and max below, which store 63 and 191.
            const double k = std::trunc(newMax / (d1 - d0) * (low2[i] - d0));
            const double j = std::trunc(newMax / (d1 - d0) * (high2[i] - d0));
            first = std::min(k, j);
            second = std::max(k, j);
        }
        // Samples lie in [0, max]: a limit beyond them matches nothing more.
        first = std::min(std::max(first, 0.0), newMax);
        second = std::min(std::max(second, 0.0), newMax);
        out.Append(static_cast<int32_t>(first));
        out.Append(static_cast<int32_t>(second));
    }
    return true;
}

void GOICDefaultDecode(GOColorSpaceResource* space, GTable<double>& out) {
    out.RemoveAll();
    if (!space || !space->IsUniform()) return;
    GTable<GORange> ranges;
    static_cast<GOUniformColorSpace*>(space)->GetRanges(ranges);
    for (int32_t i = 0; i < ranges.Count(); ++i) {
        out.Append(ranges[i].min);
        out.Append(ranges[i].max);
    }
}

}  // namespace

bool ConvertImage(GOImageInterface* image, GOColorSpaceResource* target) { return ConvertImage(image, target, nullptr); }

bool ConvertImage(GOImageInterface* image, GOColorSpaceResource* target, GOColorSpaceResource* lab) {
    if (!image || !target) return false;
    const GSharedObject<GOColorSpaceResource> heldTarget(target);
    const GSharedObject<GOColorSpaceResource> heldLab(lab);
    if (image->IsImageMask()) return GOICConvertMask(*image, target, lab);

    GOImage* xobject = dynamic_cast<GOImage*>(image);
    GOElement* element = image->GetElement();
    GOColorSpec matte;
    if (xobject) xobject->GetSoftMaskMatte(matte);

    GOColorSpaceResource* space = image->GetColorSpace();
    if (!space) return false;
    // Applying the filter can give the image another space, so this reference keeps the old one
    // alive for the whole call.
    const GSharedObject<GOColorSpaceResource> heldSpace(space);
    const bool indexed = space->GetColorSpaceType() == GOColorSpaceResource::kIndexed;
    GTable<double> decode;
    image->GetDecode(decode);
    const int32_t bits = image->GetBitsPerComponent();

    // A probe over the same stage the image will put in front of the filter
    // builds the converter now: missing profiles raise before any change,
    // and a space the engine cannot convert leaves the image alone.
    const bool separation = target->GetColorSpaceType() == GOColorSpaceResource::kSeparation;
    // An Indexed image is converted through its palette, so its probe reads the entries of the
    // space instead of the image's samples.
    GOImageFilter* probeSource = indexed ? static_cast<GOImageFilter*>(new GOIndexedSpcFilterSource(space))
                                         : static_cast<GOImageFilter*>(new GOImageFilterSource(*image, true));
    std::unique_ptr<GOVColorConversionFilter> probe(
        separation ? new GOVColorConversionFilter(probeSource, image, target, lab)
                   : new GOVColorConversionFilter(probeSource, image, target));
    // Nothing has been changed yet; the unique_ptr deletes the probe on this way out.
    if (!probe->HasConverter()) return false;
    const bool relabel = probe->PassesValuesUnchanged();
    // Indexed samples remain palette indexes and keep their depth; other samples get the depth the
    // filter delivers.
    const int32_t newBits = indexed ? bits : probe->GetBitsPerComponent();

    GTable<int32_t> newKey;
    bool convertKey = false;
    GTable<int32_t> key;
    // The colour key of an Indexed image names palette indexes. Converting the palette does not
    // move them, so that key is left as it is.
    if (xobject && !indexed && xobject->HasColorKeyMask() && xobject->GetColorKeyMask(key)) {
        // Relabelled samples keep their Decode; rewritten ones get the
        // target's default ranges.
        GTable<double> newDecode;
        if (relabel)
            newDecode = decode;
        else
            GOICDefaultDecode(target, newDecode);
        convertKey = GOICConvertKey(element, key, space, decode, bits, target, lab, newDecode, newBits, newKey);
    }
    GOConversionResult newMatte;
    if (xobject && !indexed && matte.GetValue() && xobject->HasSoftMask()) {
        bool changed = false;
        newMatte = ConvertImageColor(element, matte, target, lab, &changed);
        // An unchanged matte is emptied here so that the write-back at the end skips it.
        if (!changed) newMatte = GOConversionResult();
    }

    // The probe goes: the image sets the stage of its own filter.
    GOImageChainingFilter* filter = probe.release();
    filter->SetSource(nullptr);
    // If the filter is not applied, the key, the matte and the transfer functions keep describing
    // the old samples and must not be replaced.
    if (!image->ApplyFilter(filter)) return false;
    GOICRemoveTransfer(*image);
    if (convertKey) xobject->SetColorKeyMask(newKey);
    // The image's space is asked for again after the filter has been applied, so the matte is
    // stored in the space the image has now, not in the one it had on entry.
    if (!newMatte.IsEmpty() && newMatte.color->GetValue())
        xobject->SetSoftMaskMatte(GOColorSpec(xobject->GetColorSpace(), newMatte.color->GetValue()->Clone()));
    return true;
}
