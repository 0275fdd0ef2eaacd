/*
 * Selects content that paints outside a permitted set: an allow-black flag, a list of colour
 * entries and one image space value. Paths, texts and mask images are judged by colour in
 * IsInColorSet, other images and shadings by space in IsAllowedImageSpace, and a shading pattern
 * passes from the first to the second. The tiling pattern callbacks keep a depth that stops the
 * judging inside uncoloured patterns, so begin and end calls must come in pairs. The settings
 * exist both as fields, which the judging reads, and as named parameters; a change on one side has
 * to be copied to the other.
 */
#include "GOVSelectColorSet.h"

#include <memory>

#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOSeparationSpace.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTilingPatternContent.h"
#include "GOVSelectColorRange.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVColorSetName = 492801;
// Indexed spaces over Indexed spaces are no sound file's; a chain this long
// is a hostile one.
constexpr int32_t kGOVColorSetMaxBaseSteps = 16;

// PublishInto and ApplyFrom find the settings by these names, so both must use the same ones.
const char* const kGOVColorSetKeyBlack = "AllowBlack";
const char* const kGOVColorSetKeyImages = "Images";
const char* const kGOVColorSetKeyColors = "Colors";

}  // namespace

GOVSelectColorSet::GOVSelectColorSet() {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupLastOnly);
}

// The pattern depth is copied too: a clone made inside an uncoloured pattern goes on skipping
// until the end call arrives.
GOVSelectColorSet::GOVSelectColorSet(const GOVSelectColorSet& other)
    : GOVDefaultSelect(other),
      fAllowBlack(other.fAllowBlack),
      fColors(other.fColors),
      fImages(other.fImages),
      fPatternDepth(other.fPatternDepth) {
    PublishParameters();
}

GOVisitorBase* GOVSelectColorSet::Clone() const { return new GOVSelectColorSet(*this); }

void GOVSelectColorSet::GetName(GString& out) const { GStringTable::GetString(kGOVColorSetName, out); }

void GOVSelectColorSet::SaveParameters(GOValueDict& stored) { GOColorSet::Save(stored, fAllowBlack, fImages, fColors); }

void GOVSelectColorSet::LoadParameters(const GOValueDict& stored) {
    GOColorSet::Load(stored, fAllowBlack, fImages, fColors);
    UpdateParameters();
}

void GOVSelectColorSet::PublishInto(GOVisitorBase& visitor, bool replace) const {
    const GValue black(fAllowBlack);
    const GValue images(fImages);
    const GValue colors(fColors);
    if (replace) {
        visitor.ReplaceParameter(GBuffer(kGOVColorSetKeyBlack), black);
        visitor.ReplaceParameter(GBuffer(kGOVColorSetKeyImages), images);
        visitor.ReplaceParameter(GBuffer(kGOVColorSetKeyColors), colors);
    } else {
        visitor.SetParameter(GBuffer(kGOVColorSetKeyBlack), black);
        visitor.SetParameter(GBuffer(kGOVColorSetKeyImages), images);
        visitor.SetParameter(GBuffer(kGOVColorSetKeyColors), colors);
    }
}

// emptyWhenMissing concerns the list alone; the black flag and the image value are not reset by
// it.
void GOVSelectColorSet::ApplyFrom(GOVisitorBase& visitor, bool emptyWhenMissing) {
    GOVDocumentSupport::ReadParameter(visitor, kGOVColorSetKeyBlack, fAllowBlack);
    GOVDocumentSupport::ReadParameter(visitor, kGOVColorSetKeyImages, fImages);
    const GValue* value = visitor.FindParameter(GBuffer(kGOVColorSetKeyColors));
    const GOColorSetEntries* colors = value ? value->PeekValue<GOColorSetEntries>() : nullptr;
    if (colors)
        fColors = *colors;
    else if (emptyWhenMissing)
        fColors.RemoveAll();
}

void GOVSelectColorSet::PublishParameters() { PublishInto(*this, false); }

void GOVSelectColorSet::UpdateParameters() { PublishInto(*this, true); }

void GOVSelectColorSet::ApplyParameters() { ApplyFrom(*this, false); }

bool GOVSelectColorSet::SelectBeginTilingPatternContent(GOTilingPatternContent* object) {
    // A counter and not a flag, because such patterns can nest: after two begins and one end the
    // depth is 1 and judging stays off. The pattern itself is never selected.
    if (object && !object->IsColored()) ++fPatternDepth;
    return false;
}

bool GOVSelectColorSet::SelectEndTilingPatternContent(GOTilingPatternContent* object) {
    // Without the lower bound a stray end would leave -1, and the next begin would only reach 0,
    // so that pattern's content would be judged.
    if (object && !object->IsColored() && fPatternDepth > 0) --fPatternDepth;
    return false;
}

bool GOVSelectColorSet::SelectPath(GOPath* object) {
    if (!object || fPatternDepth > 0) return false;
    // One painted colour outside the set is enough; a colour the object holds but does not paint
    // with is not looked at.
    return (object->IsFilled() && !IsInColorSet(object->GetFillColor())) ||
           (object->IsStroked() && !IsInColorSet(object->GetStrokeColor()));
}

bool GOVSelectColorSet::SelectText(GOText* object) {
    if (!object || fPatternDepth > 0) return false;
    return (object->IsFilled() && !IsInColorSet(object->GetFillColor())) ||
           (object->IsStroked() && !IsInColorSet(object->GetStrokeColor()));
}

bool GOVSelectColorSet::SelectImageBase(GOImageInterface* object) {
    if (!object || fPatternDepth > 0) return false;
    if (object->IsImageMask()) return !IsInColorSet(object->GetMaskColor());
    return !IsAllowedImageSpace(object->GetColorSpace());
}

bool GOVSelectColorSet::SelectShading(GOShading* object) {
    if (!object || fPatternDepth > 0) return false;
    return !IsAllowedImageSpace(object->GetColorSpace());
}

// Walks down Indexed spaces to the space that carries the colours. With fImages -2, Indexed over
// DeviceCMYK takes one step and is allowed; a missing space is not.
bool GOVSelectColorSet::IsAllowedImageSpace(GOColorSpaceResource* space) const {
    for (int32_t step = 0; space && step < kGOVColorSetMaxBaseSteps; ++step) {
        switch (space->GetColorSpaceType()) {
            case GOColorSpaceResource::kIndexed: {
                GOColorSpaceResource* base = space->GetBaseSpace();
                if (base == space) return false;
                space = base;
                continue;
            }
            case GOColorSpaceResource::kSeparation: {
                // Here fImages is an index into the list; -1, -2 and an index past the end leave
                // no entry to compare with.
                if (fImages < 0 || fImages >= fColors.Count()) return false;
                const GOColorSetEntry& entry = fColors[fImages];
                GBuffer name;
                static_cast<GOSeparationSpace*>(space)->GetColorantName(name);
                return (entry.IsSpot() ? entry.GetSpotName() : GBuffer()) == name;
            }
            case GOColorSpaceResource::kDeviceCMYK: return fImages == kImagesCMYK;
            case GOColorSpaceResource::kDeviceGray: return fImages == kImagesGray;
            default: return false;
        }
    }
    return false;
}

bool GOVSelectColorSet::IsInColorSet(const GOColorSpec& color) const {
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    if (type == GOColorSpaceResource::kShadingPattern) return IsAllowedImageSpace(space->GetBaseSpace());
    // A coloured pattern's colours are judged as its content is visited; an uncoloured one has
    // another type and goes on to the resolving below.
    if (type == GOColorSpaceResource::kTilingPattern) return true;
    std::unique_ptr<GOColorSpec> resolved(GOVSelectColorRange::ResolvePaintColor(color));
    GOColorSpaceResource* base = resolved ? resolved->GetColorSpace() : nullptr;
    if (!base) return false;
    switch (base->GetColorSpaceType()) {
        case GOColorSpaceResource::kSeparation: return GOColorSet::MatchesSpot(base, fColors);
        case GOColorSpaceResource::kDeviceCMYK: {
            GTable<double> inks;
            if (resolved->GetValue()) resolved->GetValue()->AppendComponents(inks);
            // False means outside the set, so a CMYK colour without four values gets its object
            // selected.
            if (inks.Count() < 4) return false;
            return GOColorSet::MatchesProcess(inks[0], inks[1], inks[2], inks[3], fAllowBlack, fColors);
        }
        case GOColorSpaceResource::kDeviceGray: return fAllowBlack;
        default: return false;
    }
}
