#pragma once
// What the image selections and checks judge, read from an image's
// dictionary alone: nothing here decodes samples, so a damaged or huge image
// costs what its dictionary costs. Also the two bases that the image
// selections and checks share: each answers one question for an image.
#include <cstdint>
#include <map>
#include <vector>

#include "GOImageResource.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVDefaultSelect.h"
#include "GSharedObject.h"

class GBuffer;
class GODocument;
class GOElement;
class GOImage;
class GOImageInterface;
class GOInlineImage;
class GOImageResource;
class GOProcessingStrategy;

namespace GOVImageFacts {

// The bits of the filter mask.
constexpr int32_t kASCIIHex = 0x1;
constexpr int32_t kASCII85 = 0x2;
constexpr int32_t kCCITTFax = 0x4;
constexpr int32_t kDCT = 0x8;
constexpr int32_t kFlate = 0x10;
constexpr int32_t kLZW = 0x20;
constexpr int32_t kRunLength = 0x40;
constexpr int32_t kJBIG2 = 0x80;
constexpr int32_t kJPX = 0x100;
constexpr int32_t kUnknownFilter = 0x200;
// With it, every filter of the image (checks) or its first one (selections)
// must be in the mask, and an image without filters never counts.
constexpr int32_t kStrict = static_cast<int32_t>(0x80000000u);

// The bit of a filter name, full or abbreviated as inline images write it;
// 0 for Crypt, which decrypts and compresses nothing; kUnknownFilter for any
// other name.
int32_t FilterBit(const GBuffer& name);
// The bits of the image's filters in the order they are undone; an entry
// that is no name counts as an unknown filter.
void FilterBits(GOImageInterface* image, std::vector<int32_t>& out);
// Whether the filters match the mask; `firstOnly` is the selections' strict
// test.
bool MatchesFilterMask(const std::vector<int32_t>& bits, int32_t mask, bool firstOnly);

// Image classes: 1 stencil or 1-bit (one component at 1 bit, an Indexed
// space included), 2 gray, 3 colour, 4 stencil, 5 an Indexed space at any
// depth. Other classes have no image.
bool IsOfType(GOImageInterface* image, int32_t type);
// The image's own bits per component, or those of its soft mask or mask
// image, is `bits`.
bool UsesBitsPerComponent(GOImageInterface* image, int32_t bits);
// The image, its soft mask or its mask image asks for interpolation.
bool Interpolates(GOImageInterface* image);
// An image XObject with alternates (with `onlyDefault`, one of them the
// default for printing).
bool HasAlternates(GOImageInterface* image, bool onlyDefault);

// Whether `value` satisfies the comparator code (1 less than, 2 at most, 3
// equal, 4 not equal, 5 at least, 6 greater than) with `reference`; an
// unknown code is satisfied.
bool Satisfies(double value, int32_t comparison, double reference);
// The image's effective resolution as placed by the walk: the lower and the
// higher of its two edges' resolutions; false (nothing to judge) when an
// edge has no length.
bool EffectiveResolution(GOImageInterface* image, double& lower, double& higher);
// The image classes of the resolution checks: 0 every image, 1 colour and
// grayscale, 2 1-bit and stencil.
bool IsOfResolutionKind(GOImageInterface* image, int32_t kind);

// A named parameter of an image selection or check, over its setting:
// a long, a switch (a long 0 or 1 published as a bool), a comparison
// (published as a comparator operator) or a real.
struct Parameter {
    enum Kind { kLong, kSwitch, kComparison, kReal };
    const char* name;
    Kind kind;
    int32_t* integer;
    double* real;
};
// Stores each setting under its name (`replace`: only the names present).
void PublishParameters(GOVisitorBase& visitor, const std::vector<Parameter>& parameters, bool replace);
// Copies each present value of the expected type into its setting.
void ApplyParameters(GOVisitorBase& visitor, const std::vector<Parameter>& parameters);

}  // namespace GOVImageFacts

// A selection that selects the images for which Selects answers true, and
// nothing else; asked once per image, by its visit or as an element.
class GOVImageSelect : public GOVDefaultSelect {
public:
    bool SelectImage(GOImage* object) override;
    bool SelectInlineImage(GOInlineImage* object) override;
    bool SelectImageBase(GOImageInterface* object) override { return object && Selects(object); }
    bool SelectElement(GOElement* object) override;
    virtual bool Selects(GOImageInterface* image) = 0;
    void PublishParameters() override { GOVImageFacts::PublishParameters(*this, GetNamedParameters(), false); }
    void UpdateParameters() override { GOVImageFacts::PublishParameters(*this, GetNamedParameters(), true); }
    void ApplyParameters() override { GOVImageFacts::ApplyParameters(*this, GetNamedParameters()); }

protected:
    virtual std::vector<GOVImageFacts::Parameter> GetNamedParameters() = 0;
};

// A check that reports every selected image placement for which Judges
// answers true, and marks the compliance flag it is linked to as failed.
class GOVImageCheck : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    GOVImageCheck();
    GOVImageCheck(const GOVImageCheck& other) = default;
    void LogImageInterface(GOImageInterface* object) override;
    // The document is no image: it is never a hit of its own.
    void LogDocument(GODocument*) override {}
    virtual bool Judges(GOImageInterface* image) = 0;
    void PublishParameters() override { GOVImageFacts::PublishParameters(*this, GetNamedParameters(), false); }
    void UpdateParameters() override { GOVImageFacts::PublishParameters(*this, GetNamedParameters(), true); }
    void ApplyParameters() override { GOVImageFacts::ApplyParameters(*this, GetNamedParameters()); }

protected:
    virtual std::vector<GOVImageFacts::Parameter> GetNamedParameters() = 0;
    // Records the hit; the default records it without values.
    virtual void LogImageHit(GOImageInterface* image);
};

// What an image fix made of each image stream, so that an image placed
// several times (on several pages too) is changed once and every placement
// shows the one result.
class GOVSharedImageResults {
public:
    // For an image met before: gives the placement the result and answers
    // 1, or answers 0 when the image was left; 1 as well for a placement
    // that shows a result already; -1 for an image not met yet.
    int32_t TakeResult(GOImage* object);
    // After the image's first placement, with `old` its resource before the
    // fix: the placement's resource is the result (`changed`) or the image
    // was left; the rest of the walk takes the result through `strategy`.
    void Record(GOImage* object, GOImageResource* old, bool changed, GOProcessingStrategy* strategy);

private:
    std::map<uint32_t, GSharedObject<GOImageResource>> fDone;
};
