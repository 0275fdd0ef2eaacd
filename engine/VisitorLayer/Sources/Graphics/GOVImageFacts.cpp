/*
 * Answers questions about single images for the image selections and checks, carries named
 * parameters between a visitor's fields and its typed values, and keeps the results of changes to
 * shared images. Filter questions go in two steps: FilterBits turns the dictionary entry into a
 * list of bits, and MatchesFilterMask compares that list with a mask. GOVImageCheck leads each
 * image through Judges to a logged hit. A changing visitor asks GOVSharedImageResults with
 * TakeResult before its work and calls Record after it.
 */
#include "GOVImageFacts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GADict.h"
#include "GAArray.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GComparator.h"
#include "GName.h"
#include "GConcreteValueImp.h"
#include "GName.h"
#include "GValue.h"
#include "GOElement.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GOProcessingStrategy.h"
#include "GOIndexedSpace.h"
#include "GOInlineImage.h"
#include "GOTypeSet.h"
#include "GSharedObject.h"

namespace {

// The abbreviation is null for filters that have only a full name. Bit 0 marks a filter that is
// recognised but left out of the filter lists.
struct GOVImageFilterName {
    const char* full;
    const char* abbreviation;
    int32_t bit;
};

const GOVImageFilterName kGOVImageFilterNames[] = {
    {"ASCIIHexDecode", "AHx", GOVImageFacts::kASCIIHex}, {"ASCII85Decode", "A85", GOVImageFacts::kASCII85},
    {"CCITTFaxDecode", "CCF", GOVImageFacts::kCCITTFax}, {"DCTDecode", "DCT", GOVImageFacts::kDCT},
    {"FlateDecode", "Fl", GOVImageFacts::kFlate},        {"LZWDecode", "LZW", GOVImageFacts::kLZW},
    {"RunLengthDecode", "RL", GOVImageFacts::kRunLength}, {"JBIG2Decode", nullptr, GOVImageFacts::kJBIG2},
    {"JPXDecode", nullptr, GOVImageFacts::kJPX},          {"Crypt", nullptr, 0},
};

bool GOVImageNameIs(const GBuffer& name, const char* text) {
    // The lengths are compared first, so memcmp stays within both texts and a mere prefix does not
    // match. A null text matches nothing, which covers the filters without an abbreviation.
    return text && name.Length() == static_cast<int32_t>(std::strlen(text)) &&
           std::memcmp(name.Data(), text, name.Length()) == 0;
}

int32_t GOVImageBitOf(const GAObject& entry) {
    // An entry that is not a name still counts as a filter, an unknown one, so the image is not
    // taken for uncompressed.
    if (entry.GetType() != kGAName) return GOVImageFacts::kUnknownFilter;
    GBuffer name;
    GAName(entry).GetString(name);
    return GOVImageFacts::FilterBit(name);
}

// The "Filter" entry of the image's dictionary ("F" in an inline image).
GAObject GOVImageFilterEntry(GOImageInterface* image) {
    GAObject entry;
    if (auto* xobject = dynamic_cast<GOImage*>(image)) {
        GADict dict;
        xobject->GetImageResource()->GetStream().GetDict(dict);
        dict.Get(entry, GName("Filter"));
    } else if (auto* inlined = dynamic_cast<GOInlineImage*>(image)) {
        const GADict dict = inlined->GetDict();
        dict.Get(entry, GName("Filter"));
        // The short key is read only when the full one is absent, so "Filter" wins if an inline
        // image has both.
        if (entry.GetType() == kGANull) dict.Get(entry, GName("F"));
    }
    return entry;
}

// The soft mask, else the mask image, of an image XObject.
GOImageResource* GOVImageMaskOf(GOImage* image, GSharedObject<GOImageResource>& holder) {
    // The soft mask comes first; a mask image is used only when there is none. The returned
    // pointer is kept alive by the holder, so the caller's holder must live as long as the pointer
    // is used. With neither mask the result is null.
    if (image->HasSoftMask())
        image->GetSoftMask(holder);
    else if (image->HasStencilMask())
        image->GetStencilMask(holder);
    return holder.Get();
}

}  // namespace

int32_t GOVImageFacts::FilterBit(const GBuffer& name) {
    for (const GOVImageFilterName& known : kGOVImageFilterNames)
        if (GOVImageNameIs(name, known.full) || GOVImageNameIs(name, known.abbreviation)) return known.bit;
    return kUnknownFilter;
}

// Keeps the order of the filter array, on which the first-filter test of MatchesFilterMask relies.
// Filters with bit 0 are dropped: Crypt followed by FlateDecode gives a list holding just kFlate,
// which then counts as the first filter. Whatever the list held before is cleared.
void GOVImageFacts::FilterBits(GOImageInterface* image, std::vector<int32_t>& out) {
    out.clear();
    const GAObject entry = GOVImageFilterEntry(image);
    const int32_t type = entry.GetType();
    if (type == kGANull) return;
    if (type != kGAArray) {
        if (const int32_t bit = GOVImageBitOf(entry)) out.push_back(bit);
        return;
    }
    const GAArray array(entry);
    const int32_t count = array.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        GAObject item;
        array.Get(item, i);
        if (const int32_t bit = GOVImageBitOf(item)) out.push_back(bit);
    }
}

// The strict bit is a flag, not a filter, and is split off before the comparison. An uncompressed
// image matches only mask 0 without the strict bit. A compressed image never matches mask 0, since
// no bit is left to meet.
bool GOVImageFacts::MatchesFilterMask(const std::vector<int32_t>& bits, int32_t mask, bool firstOnly) {
    const bool strict = (mask & kStrict) != 0;
    const int32_t filters = mask & ~kStrict;
    if (bits.empty()) return !strict && filters == 0;
    if (!strict) {
        for (int32_t bit : bits)
            if (bit & filters) return true;
        return false;
    }
    if (firstOnly) return (bits.front() & filters) != 0;
    for (int32_t bit : bits)
        if (!(bit & filters)) return false;
    return true;
}

bool GOVImageFacts::IsOfType(GOImageInterface* image, int32_t type) {
    // Type 5 depends on the colour space, not on the image kind, so it is settled before the
    // switch. Stencil masks are excluded first, before the colour space is asked for. The types
    // overlap: a stencil mask is of type 1 and of type 4, and an indexed image is also of the type
    // of its kind.
    if (type == 5) return !image->IsImageMask() && dynamic_cast<GOIndexedSpace*>(image->GetColorSpace()) != nullptr;
    const int32_t kind = image->GetImageKind();
    switch (type) {
        case 1: return kind == GOImageInterface::kStencilImage || kind == GOImageInterface::kBilevelImage;
        case 2: return kind == GOImageInterface::kGrayImage;
        case 3: return kind == GOImageInterface::kColorImage;
        case 4: return kind == GOImageInterface::kStencilImage;
        default: return false;
    }
}

bool GOVImageFacts::UsesBitsPerComponent(GOImageInterface* image, int32_t bits) {
    // The mask is looked up only when the image itself does not match, and only an image XObject
    // has one here. The holder keeps the mask alive until its depth has been read.
    if (image->GetBitsPerComponent() == bits) return true;
    auto* xobject = dynamic_cast<GOImage*>(image);
    if (!xobject) return false;
    GSharedObject<GOImageResource> holder;
    GOImageResource* mask = GOVImageMaskOf(xobject, holder);
    return mask && mask->GetBitsPerComponent() == bits;
}

bool GOVImageFacts::Interpolates(GOImageInterface* image) {
    if (image->GetInterpolate()) return true;
    auto* xobject = dynamic_cast<GOImage*>(image);
    if (!xobject) return false;
    GSharedObject<GOImageResource> holder;
    GOImageResource* mask = GOVImageMaskOf(xobject, holder);
    return mask && mask->GetInterpolate();
}

bool GOVImageFacts::HasAlternates(GOImageInterface* image, bool onlyDefault) {
    auto* xobject = dynamic_cast<GOImage*>(image);
    return xobject && xobject->HasAlternates(onlyDefault);
}

// Equality is exact, without tolerance, so codes 3 and 4 suit only values that are not rounded on
// the way. A code outside 1 to 6 sets no condition and is satisfied.
bool GOVImageFacts::Satisfies(double value, int32_t comparison, double reference) {
    switch (comparison) {
        case 1: return value < reference;
        case 2: return value <= reference;
        case 3: return value == reference;
        case 4: return value != reference;
        case 5: return value >= reference;
        case 6: return value > reference;
        default: return true;
    }
}

bool GOVImageFacts::EffectiveResolution(GOImageInterface* image, double& lower, double& higher) {
    double horizontal = 0, vertical = 0;
    image->GetResolution(horizontal, vertical, true);
    // Written as !(x > 0) so that NaN is rejected along with zero and negative values. On false
    // the outputs are left as they were, so callers must test the result first. Resolutions of 300
    // and 150 give lower 150 and higher 300.
    if (!(horizontal > 0) || !(vertical > 0) || !std::isfinite(horizontal) || !std::isfinite(vertical)) return false;
    lower = std::min(horizontal, vertical);
    higher = std::max(horizontal, vertical);
    return true;
}

bool GOVImageFacts::IsOfResolutionKind(GOImageInterface* image, int32_t kind) {
    switch (kind) {
        case 1: return IsOfType(image, 2) || IsOfType(image, 3);
        // Kind 2 takes type 1, which covers 1-bit images and stencil masks; kind 1 joins gray and
        // colour. Any other kind accepts every image.
        case 2: return IsOfType(image, 1);
        default: return true;
    }
}

bool GOVImageSelect::SelectImage(GOImage* object) { return SelectImageBase(object); }
bool GOVImageSelect::SelectInlineImage(GOInlineImage* object) { return SelectImageBase(object); }
bool GOVImageSelect::SelectElement(GOElement* object) {
    // The cast is null for an element that is no image, so SelectImageBase is also called with
    // null.
    return SelectImageBase(dynamic_cast<GOImageInterface*>(object));
}

void GOVImageFacts::PublishParameters(GOVisitorBase& visitor, const std::vector<Parameter>& parameters,
                                      bool replace) {
    for (const Parameter& p : parameters) {
        // The kind fixes the type of the published value: bool, comparison operator, double or
        // int32_t. ApplyParameters accepts exactly these types, so a new kind has to be added in
        // both places.
        auto valueOf = [&p]() {
            switch (p.kind) {
                case Parameter::kSwitch: return GValue(*p.integer != 0);
                case Parameter::kComparison: return GValue(static_cast<GComparatorBase::Operator>(*p.integer));
                case Parameter::kReal: return GValue(*p.real);
                default: return GValue(*p.integer);
            }
        };
        const GValue value = valueOf();
        if (replace)
            visitor.ReplaceParameter(GBuffer(p.name), value);
        else
            visitor.SetParameter(GBuffer(p.name), value);
    }
}

void GOVImageFacts::ApplyParameters(GOVisitorBase& visitor, const std::vector<Parameter>& parameters) {
    for (const Parameter& p : parameters) {
        // A parameter that is absent, or whose value has another type than its kind expects,
        // leaves the field as it is. An int32_t set for a kReal parameter is therefore ignored,
        // not converted.
        const GValue* value = visitor.FindParameter(GBuffer(p.name));
        if (!value) continue;
        switch (p.kind) {
            case Parameter::kLong:
                if (value->GetType() == GValueTypeOf<int32_t>::kType) value->GetValue(*p.integer);
                break;
            case Parameter::kSwitch:
                if (value->GetType() == GValueTypeOf<bool>::kType) {
                    bool on = false;
                    value->GetValue(on);
                    *p.integer = on ? 1 : 0;
                }
                break;
            case Parameter::kComparison:
                if (value->GetType() == GValueTypeOf<GComparatorBase::Operator>::kType) {
                    GComparatorBase::Operator op = GComparatorBase::kEqual;
                    value->GetValue(op);
                    *p.integer = op;
                }
                break;
            case Parameter::kReal:
                if (value->GetType() == GValueTypeOf<double>::kType) value->GetValue(*p.real);
                break;
        }
    }
}

GOVImageCheck::GOVImageCheck() {
    GetStrategy().AddTypes(GOTypeSet(GOImageInterface::kKind));
    GetStrategy().AddTypes(GOTypeSet(47));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
}

void GOVImageCheck::LogImageInterface(GOImageInterface* object) {
    // Judges never sees a null image. A subclass may change what is logged through LogImageHit,
    // but SetFailed follows for every hit.
    if (!object || !Judges(object)) return;
    LogImageHit(object);
    SetFailed();
}

void GOVImageCheck::LogImageHit(GOImageInterface*) { LogHit(); }

// Returns -1 when the image's resource has not been dealt with yet, 0 when it was and the image
// can stay as it is, and 1 when the image has the changed resource. If resource 12 was replaced by
// 40, an image still using 12 is given 40 here, and one already using 40 is found by the search
// through the results; both return 1.
int32_t GOVSharedImageResults::TakeResult(GOImage* object) {
    GOImageResource* current = object->GetImageResource();
    const uint32_t number = current ? current->GetObject().GetObjectNumber() : 0;
    const auto done = number ? fDone.find(number) : fDone.end();
    if (done == fDone.end()) {
        // The walk may have placed a result already: it is not changed again.
        for (const auto& entry : fDone)
            if (entry.second && entry.second->GetObject().GetObjectNumber() == number) return 1;
        return -1;
    }
    // An empty result stands for a resource that was examined and left unchanged.
    if (!done->second || done->second.Get() == current) return 0;
    object->SetImageResource(done->second.Get());
    return 1;
}

// Must be called after the change, when the object already holds its new resource, with the
// resource it had before passed as old. The strategy may be null, in which case no replacement is
// passed on.
void GOVSharedImageResults::Record(GOImage* object, GOImageResource* old, bool changed,
                                   GOProcessingStrategy* strategy) {
    const uint32_t number = old ? old->GetObject().GetObjectNumber() : 0;
    GSharedObject<GOImageResource> result;
    if (changed) {
        result = object->GetImageResource();
        if (strategy) strategy->ReplaceResource(old, result.Get(), false);
    }
    // Stored under the old number, since other images sharing the resource still refer to it by
    // that. An unchanged resource is stored too, with an empty result, so it is not processed
    // again. Number 0 identifies no indirect object and is not stored.
    if (number) fDone[number] = result;
}
