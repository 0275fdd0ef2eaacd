#pragma once
// What the transparency selection, check and removal judge, and the
// property settings that the selection and the removal share.
//
// An element is transparent when what it paints is painted with an alpha
// below 1 (the fill alpha for what it fills, the stroke alpha for what it
// strokes; both for a form, whose content inherits them), under a blend
// mode other than Normal and Compatible, or through a soft mask; an image
// also when it carries a soft mask or JPEG 2000 alpha data (SMaskInData
// above 0), a form when it is a transparency group. An annotation is
// transparent with a CA below 1, a page when its Group is a transparency
// group. An element that paints nothing (a path ended by "n", invisible
// text) is never transparent.
#include <cstdint>
#include <vector>

#include "GBuffer.h"
#include "GOVImageFacts.h"
#include "GTable.h"

class GOAnnotation;
class GOColorSpaceResource;
class GOElement;
class GOImageInterface;
class GOPage;
class GOValueDict;
class GOVisitorBase;

namespace GOVTransparencyFacts {

// One of the sixteen blend modes of PDF or Compatible.
bool IsStandardBlendMode(const GBuffer& name);
// The blend mode a reader applies for a BM entry: its first standard name,
// Normal when it has none.
GBuffer EffectiveBlendMode(const GTable<GBuffer>& modes);
// The first name that is not a standard blend mode; empty when all are.
GBuffer FirstNonStandardBlendMode(const GTable<GBuffer>& modes);

// What the element paints: its fill, its stroke.
void PaintedParts(GOElement* element, bool& fill, bool& stroke);
bool IsTransparentElement(GOElement* element);
bool IsTransparentImage(GOImageInterface* image);
bool IsTransparentAnnotation(GOAnnotation* annotation);
bool IsTransparentPage(GOPage* page);

// A Separation or DeviceN space, also as the base of an Indexed space.
bool IsSpotSpace(GOColorSpaceResource* space);
// The element paints in a spot colour (its fill or stroke colour, an
// image's or shading's own space).
bool UsesSpotColor(GOElement* element);

// The properties that narrow the transparent objects down: fill set to
// overprint, stroke set to overprint, a spot colour. With `all` every
// transparent object counts; otherwise an element must have all the
// checked properties (`combine` 0) or at least one of them (`combine` 1).
// Annotations and pages have none of the properties, so they count only
// with `all`.
struct Properties {
    enum Combine : int32_t { kAll = 0, kAtLeastOne = 1 };

    Properties(int32_t checkFill, int32_t checkStroke, int32_t checkSpot);

    bool AnyChecked() const { return checkFill || checkStroke || checkSpot; }
    bool Matches(GOElement* element) const;
    // Every transparent object counts: "RadioAll", or nothing checked to
    // narrow down by.
    bool Unrestricted() const { return all != 0 || !AnyChecked(); }

    // The three flags under keys 0, 1 and 2 (the constructor's arguments),
    // "RadioAll" under key 3 and, with `withCombine`, the combination
    // under key 4.
    void Save(GOValueDict& stored, bool withCombine) const;
    void Load(const GOValueDict& stored, bool withCombine);
    // "RadioAll", "CheckFill", "CheckStroke" and "CheckSpotColor", switches.
    std::vector<GOVImageFacts::Parameter> Named();

    int32_t checkFill;
    int32_t checkStroke;
    int32_t checkSpot;
    int32_t all;
    int32_t combine;
};

}  // namespace GOVTransparencyFacts
