/*
 * Collects the kinds of colour spaces a content paints with. The path, text, image and shading
 * visits hand their spaces to Note, which sends each one through VisitColorSpaceResource; there
 * the kind enters fTypes and the walk goes on to the space underneath. The Uses queries only look
 * into that set, so they belong after Gather. Nothing here empties the set: a second Gather on the
 * same object adds to the first.
 */
#include "GOVGatherColorInfo.h"

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOTypeSet.h"

namespace {

// Spaces that lead back to themselves end the walk here.
constexpr int32_t kGOVGatherMaxDepth = 32;

}  // namespace

GOVGatherColorInfo::GOVGatherColorInfo() {
    fStrategy.AddTypes(GOTypeSet(55));  // the content of marked containers
    fStrategy.AddTypes(GOTypeSet(GOType3GlyphContent::kKind));
}

void GOVGatherColorInfo::Gather(GOContent* content) {
    if (content) content->Accept(*this);
}

void GOVGatherColorInfo::Gather(GOType3FontResource* font) {
    if (font) font->Accept(*this);
}

void GOVGatherColorInfo::Note(GOColorSpaceResource* space) {
    if (space) space->Accept(*this);
}

// Records the space's own kind and then those below it: a Separation over DeviceCMYK leaves both
// kinds in fTypes.
void GOVGatherColorInfo::VisitColorSpaceResource(GOColorSpaceResource* space) {
    if (!space) return;
    const int32_t type = space->GetColorSpaceType();
    fTypes.insert(type);
    // The kind is already recorded at this point, so a chain counts from depth 0 to 32, at most 33
    // spaces.
    if (fDepth >= kGOVGatherMaxDepth) return;
    GOColorSpaceResource* next = nullptr;
    if (type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN)
        next = static_cast<GOSpecialColorSpace*>(space)->GetAlternateSpace();
    else
        next = space->GetBaseSpace();
    if (!next || next == space) return;
    ++fDepth;
    // fDepth must drop again on a throw too; otherwise later spaces would start too deep and lose
    // their bases.
    try {
        next->Accept(*this);
    } catch (...) {
        --fDepth;
        throw;
    }
    --fDepth;
}

void GOVGatherColorInfo::VisitPath(GOPath* path) {
    Note(path->GetFillColor().GetColorSpace());
    Note(path->GetStrokeColor().GetColorSpace());
    GOVDefault::VisitPath(path);
}

void GOVGatherColorInfo::VisitText(GOText* text) {
    Note(text->GetFillColor().GetColorSpace());
    Note(text->GetStrokeColor().GetColorSpace());
    GOVDefault::VisitText(text);
}

void GOVGatherColorInfo::NoteImage(GOImageInterface& image) {
    // A mask is painted in its mask colour, so that colour's space counts instead of the image's
    // own.
    Note(image.IsImageMask() ? image.GetMaskColor().GetColorSpace() : image.GetColorSpace());
}

void GOVGatherColorInfo::VisitImage(GOImage* image) {
    NoteImage(*image);
    GOVDefault::VisitImage(image);
}

void GOVGatherColorInfo::VisitInlineImage(GOInlineImage* image) {
    NoteImage(*image);
    GOVDefault::VisitInlineImage(image);
}

void GOVGatherColorInfo::VisitShading(GOShading* shading) {
    Note(shading->GetColorSpace());
    GOVDefault::VisitShading(shading);
}

bool GOVGatherColorInfo::UsesDeviceGray() const { return fTypes.count(GOColorSpaceResource::kDeviceGray) > 0; }
bool GOVGatherColorInfo::UsesDeviceRGB() const { return fTypes.count(GOColorSpaceResource::kDeviceRGB) > 0; }
bool GOVGatherColorInfo::UsesDeviceCMYK() const { return fTypes.count(GOColorSpaceResource::kDeviceCMYK) > 0; }

bool GOVGatherColorInfo::UsesCIEBased() const {
    for (int32_t type : {GOColorSpaceResource::kCalGray, GOColorSpaceResource::kCalRGB, GOColorSpaceResource::kLab,
                         GOColorSpaceResource::kICCBased})
        if (fTypes.count(type)) return true;
    return false;
}
