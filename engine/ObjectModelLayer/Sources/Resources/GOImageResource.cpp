/*
 * Reads and writes the properties of an image XObject through its stream dictionary, and falls
 * back on JPEG 2000 data for a depth or colour space the dictionary lacks. Getters go back to the
 * dictionary on each call, except that the colour space and the intent are kept in fColorSpace and
 * fIntent once read. Most operations run inside ImgResGuard, which turns a failure of the object
 * layer into that operation's message id. Colour-key, stencil and soft masks exclude one another:
 * an SMask stream outranks Mask in the status tests, and setting one kind removes the entry of its
 * rival.
 */
#include "GOImageResource.h"

#include <memory>

#include "GAArray.h"
#include "GABool.h"
#include "GACloneUtilities.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFilterImp.h"
#include "GAJPXDecodeStream.h"
#include "GAName.h"
#include "GANumber.h"
#include "GHexDecode.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOContentConstants.h"
#include "GOContextScope.h"
#include "GOICCProfileReader.h"
#include "GOImageMessageIDs.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"
#include "GOVisitor.h"

namespace {

const GName kImgResWidth("Width");
const GName kImgResHeight("Height");
const GName kImgResBits("BitsPerComponent");
const GName kImgResColorSpace("ColorSpace");
const GName kImgResImageMask("ImageMask");
const GName kImgResMask("Mask");
const GName kImgResSMask("SMask");
const GName kImgResSMaskInData("SMaskInData");
const GName kImgResMatte("Matte");
const GName kImgResDecode("Decode");
const GName kImgResInterpolate("Interpolate");
const GName kImgResIntent("Intent");
const GName kImgResOPI("OPI");
const GName kImgResAlternates("Alternates");
// This key and the next belong to the dictionary of one alternate, not to the image's own.
const GName kImgResImage("Image");
const GName kImgResDefaultForPrinting("DefaultForPrinting");

// The entry under `key`, the null object when absent.
GAObject ImgResEntry(const GADict& dict, const GName& key) {
    GAObject value;
    dict.Get(value, key);
    return value;
}

// An absent entry reads as the null object, so it fails the test for an array or a stream without
// raising anything.
bool ImgResIsType(const GADict& dict, const GName& key, int32_t type) {
    return ImgResEntry(dict, key).GetType() == type;
}

// A missing entry or one of another type reads as false, which is the PDF default of the flags
// read this way.
bool ImgResBool(const GADict& dict, const GName& key) {
    const GAObject value = ImgResEntry(dict, key);
    return value.GetType() == kGABool && GABool(value).GetValue();
}

// `mode` applies to the array alone; its numbers are direct in either case.
GAArray ImgResNumberArray(const GADoc& doc, const GTable<double>& values, int32_t mode) {
    GAArray array(doc, mode);
    for (int32_t i = 0; i < values.Count(); ++i) array.Append(GANumber(doc, values[i], kGADirect));
    return array;
}

// Runs `f`; a failure of the object layer becomes the operation's message.
template <class F>
auto ImgResGuard(int32_t id, F f) -> decltype(f()) {
    try {
        return f();
    } catch (const GAException&) {
        // Other exception types pass through. The bodies that throw a GOSimpleException themselves
        // use the id of their own guard, so the caller sees the same message either way.
        throw GOSimpleException(id);
    }
}

}  // namespace

// A borrowed value is just forgotten. Both fields are reset, so a second Clear, or the destructor
// after one, deletes nothing twice.
void GOImageResource::MatteHolder::Clear() {
    if (owned) delete value;
    owned = false;
    value = nullptr;
}

GOImageResource::MatteHolder::~MatteHolder() { Clear(); }

const GOTypeSet& GOImageResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObjectResource::ClassTypeSet()});
    return set;
}

GOImageResource::GOImageResource(const GAObject& stream) : GOXObjectResource(stream), fJPXGrey(false) {}

// A copy does not take over the cached space or intent. fJPXGrey describes how the cached space
// was found, so it starts false as well and is set when the copy reads its own space.
GOImageResource::GOImageResource(const GOImageResource& other)
    : GOXObjectResource(other), fJPXGrey(false) {}

GOImageResource::GOImageResource(const GOImageResource& other, const GAObject& object)
    : GOXObjectResource(other, object), fJPXGrey(false) {}

GOImageResource::~GOImageResource() = default;

const GOTypeSet& GOImageResource::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOImageResource::Clone(GOCloneStrategy& strategy) const {
    return new GOImageResource(*this, GOCloneColorSpaceObject(GetObject(), strategy));
}

void GOImageResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitImageResource(this); });
}

GOResource* GOImageResource::CreateFromObject(const GAObject& object) const { return new GOImageResource(object); }

// The result is a handle on the stream's own dictionary, not a copy: the setters write with Put on
// it and have nothing to store back.
GADict GOImageResource::Dict() const {
    GADict dict;
    GAStream(GetObject()).GetDict(dict);
    return dict;
}

void GOImageResource::GetSize(int32_t& width, int32_t& height) {
    ImgResGuard(kGOCouldNotGetImageDimensions, [&] {
        // Both entries are fetched before either output is assigned, so a failed fetch leaves both
        // as they were.
        const GADict dict = Dict();
        GANumber w, h;
        dict.GetNumber(w, kImgResWidth);
        dict.GetNumber(h, kImgResHeight);
        width = w.GetLong();
        height = h.GetLong();
    });
}

// Changes the two entries alone. The stored samples stay, so the caller has to supply data that
// fit the new size.
void GOImageResource::SetSize(int32_t width, int32_t height) {
    ImgResGuard(kGOCouldNotSetImageDimensions, [&] {
        const GADict dict = Dict();
        const GADoc doc = dict.GetDoc();
        dict.Put(kImgResWidth, GANumber(doc, width, kGADirect));
        dict.Put(kImgResHeight, GANumber(doc, height, kGADirect));
    });
}

// A stencil image has 1 bit whatever its dictionary says. Otherwise a numeric BitsPerComponent
// decides, and the data are opened when there is none. A stored 0 still counts as a number, so it
// raises the error without a look at the data.
int32_t GOImageResource::GetBitsPerComponent() {
    if (IsImageMask()) return 1;
    int32_t bits = 0;
    bool numbered = false;
    try {
        const GAObject value = ImgResEntry(Dict(), kImgResBits);
        if (value.GetType() == kGANumber) {
            numbered = true;
            bits = GANumber(value).GetLong();
        }
    } catch (const GAException&) {
        // The flag may already be set when GetLong fails; clearing it lets the JPEG 2000 data
        // answer instead.
        numbered = false;
    }
    if (!numbered) {
        // JPEG 2000 data carry their own depth.
        try {
            std::unique_ptr<GAJPXDecodeStream> jpx(OpenJPXDecoder());
            if (jpx) bits = jpx->GetImageInfo()->DeliveredBitDepth();
        } catch (const GException&) {
            // A decoder failure is not reported as such; it ends in the same message as an unknown
            // depth.
            bits = 0;
        }
    }
    if (bits == 0) throw GOSimpleException(kGOCouldNotGetBitsPerComponent);
    return bits;
}

void GOImageResource::SetBitsPerComponent(int32_t bits) {
    ImgResGuard(kGOCouldNotSetBitsPerComponent, [&] {
        const GADict dict = Dict();
        dict.Put(kImgResBits, GANumber(dict.GetDoc(), bits, kGADirect));
    });
}

GOColorSpaceResource* GOImageResource::GetColorSpace() {
    if (fColorSpace) return fColorSpace.Get();
    // ReadJPXColorSpace may set the flag during the read below, so it is cleared before and not
    // after.
    fJPXGrey = false;
    GOColorSpaceResource* space = nullptr;
    try {
        space = ReadColorSpace();
    } catch (const GException&) {
        fJPXGrey = false;
        throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    }
    // Null means that neither the dictionary nor the data name a usable space. Nothing is cached
    // on failure, so the next call tries again.
    if (!space) {
        fJPXGrey = false;
        throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    }
    fColorSpace = space;
    return space;
}

GOColorSpaceResource* GOImageResource::ReadColorSpace() {
    const GAObject value = ImgResEntry(Dict(), kImgResColorSpace);
    // A ColorSpace entry outranks whatever the JPEG 2000 data say about themselves.
    if (value.GetType() != kGANull) return GOObjectFactory::GetInstance()->CreateColorSpace(value, true);
    return ReadJPXColorSpace();
}

// Answers null for data that are not JPEG 2000 or whose space cannot be expressed; GetColorSpace
// turns that into its error. No cache is filled here except the fJPXGrey flag.
GOColorSpaceResource* GOImageResource::ReadJPXColorSpace() {
    std::unique_ptr<GAJPXDecodeStream> jpx(OpenJPXDecoder());
    if (!jpx) return nullptr;
    const GJPXImageInfoRef info = jpx->GetImageInfo();
    const GTable<GJPXColorSpecification>& specs = info->GetColorSpecifications();
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (specs.IsEmpty()) {
        // A bare codestream names no colour space: its colour channels
        // count decides, as for device colour.
        switch (info->ColorComponents().Count()) {
            case 1: return factory->GetDeviceGraySpace();
            case 3: return factory->GetDeviceRGBSpace();
            case 4: return factory->GetDeviceCMYKSpace();
            default: return nullptr;
        }
    }
    // The first specification decides, even when the data hold more.
    const GJPXColorSpecification& first = specs[0];
    // The space is read, not written: it lives in the scratch document, so
    // that a document opened read-only can answer it (a stream is refused
    // there) and reading adds no objects to the image's own document. A space
    // stored into the image later is copied into its document then.
    const GADoc doc = GADoc::GetScratchDoc();
    // Methods 2 and 3 carry an ICC profile. The class in the profile's header overrides the
    // channel count, so an RGB profile gives 3 components even where the data list 4 colour
    // channels; a class not handled below keeps the count.
    if (first.method == 2 || first.method == 3) {
        int32_t n = info->ColorComponents().Count();
        GMemoryInStream header(first.iccProfile);
        switch (GOICCProfileReader(header).GetColorSpaceClass()) {
            case GOICCProfileReader::kGray: n = 1; break;
            case GOICCProfileReader::kRGB: n = 3; break;
            case GOICCProfileReader::kCMYK: n = 4; break;
            case GOICCProfileReader::kLab: n = 3; break;
            default: break;
        }
        if (n < 1) return nullptr;
        GTable<GORange> ranges;
        for (int32_t i = 0; i < n; ++i) ranges.Append(GORange{0.0, 1.0});
        // The header reader has already read from the first stream, so the factory gets a fresh
        // one that starts at the profile's first byte.
        GMemoryInStream profile(first.iccProfile);
        return factory->CreateICCBasedSpace(doc, profile, n, ranges);
    }
    if (first.method != 1) return nullptr;
    switch (first.enumeratedColorSpace) {
        case GJPXImageInfo::kColorSpaceCMYK:
            return factory->GetDeviceCMYKSpace();
        case GJPXImageInfo::kColorSpaceCIELab:
            return factory->CreateDefaultLabSpace(doc);
        // sYCC samples come out of the decoder as sRGB.
        case GJPXImageInfo::kColorSpaceSYCC:
        case GJPXImageInfo::kColorSpaceSRGB: {
            GMemoryInStream hex(GOSRGBProfileHex());
            // The built-in profile is kept as hexadecimal text and is turned into bytes while the
            // factory reads it.
            GHexDecode profile(hex);
            GTable<GORange> ranges;
            for (int32_t i = 0; i < 3; ++i) ranges.Append(GORange{0.0, 1.0});
            return factory->CreateICCBasedSpace(doc, profile, 3, ranges);
        }
        case GJPXImageInfo::kColorSpaceGreyscale: {
            GOColorSpaceResource* gray = factory->CreateDefaultCalGraySpace(doc);
            // The one place that sets the flag, and only once the space exists, so IsJPXGrey17 is
            // true just for a space derived from greyscale data.
            if (gray) fJPXGrey = true;
            return gray;
        }
        default:
            return nullptr;
    }
}

bool GOImageResource::IsJPXGrey17() {
    if (IsImageMask()) return false;
    // Called for its effect on fJPXGrey, which has no meaning until the space has been read.
    // Stencil images are answered above because they normally have no ColorSpace entry, and the
    // read would raise an error.
    GetColorSpace();
    return fJPXGrey;
}

void GOImageResource::SetColorSpace(GOColorSpaceResource* space) {
    ImgResGuard(kGOCouldNotSetImageColorSpace, [&] {
        if (!space) throw GOSimpleException(kGOCouldNotSetImageColorSpace);
        const GADict dict = Dict();
        GAObject object = space->GetObject();
        // The space may belong to another document, such as the scratch document. Adoption has to
        // come before Put, so that the dictionary receives an object of its own document.
        GAAdoptObject(object, dict.GetDoc(), false);
        dict.Put(kImgResColorSpace, object);
    });
    // Reached only after the entry is written: a failed write leaves the old space and flag in
    // place. The flag falls because the entry now outranks the data.
    fJPXGrey = false;
    fColorSpace = space;
}

// SMaskInData stays; RemoveSoftMask is the call that drops it.
void GOImageResource::RemoveMasks() {
    ImgResGuard(kGOCouldNotRemoveImageMasks, [&] {
        const GADict dict = Dict();
        dict.Remove(kImgResMask);
        dict.Remove(kImgResSMask);
    });
}

bool GOImageResource::IsImageMask() {
    return ImgResGuard(kGOCouldNotGetStencilMaskStatus, [&] { return ImgResBool(Dict(), kImgResImageMask); });
}

void GOImageResource::SetImageMask(bool on) {
    if (on == IsImageMask()) return;
    // An image of another depth cannot be a stencil; the request is dropped without an error. A
    // depth that cannot be read raises 1116017 from here, not the id of the guard below.
    if (on && GetBitsPerComponent() != 1) return;
    ImgResGuard(kGOCouldNotSetStencilMaskStatus, [&] {
        const GADict dict = Dict();
        const GADoc doc = dict.GetDoc();
        if (!on) {
            dict.Remove(kImgResImageMask);
            // An ordinary image needs a colour space, and turning the stencil flag on had removed
            // it; gray suits the single component.
            dict.Put(kImgResColorSpace, GAName(doc, GBuffer("DeviceGray"), kGADirect));
            return;
        }
        // PDF allows a stencil image neither a mask nor a colour space of its own, so these
        // entries go before the flag is set.
        dict.Remove(kImgResMask);
        dict.Remove(kImgResSMask);
        dict.Remove(kImgResColorSpace);
        dict.Put(kImgResImageMask, GABool(doc, true, kGADirect));
    });
}

// The Mask entry serves two kinds of mask: an array is a colour key, a stream is a stencil mask.
// Either one is ignored while SMask is a stream.
bool GOImageResource::HasColorKeyMask() {
    return ImgResGuard(kGOCouldNotGetColorKeyStatus, [&] {
        const GADict dict = Dict();
        return ImgResIsType(dict, kImgResMask, kGAArray) && !ImgResIsType(dict, kImgResSMask, kGAStream);
    });
}

// `out` is emptied first and stays empty when there is no colour key. If reading an element fails,
// the numbers before it remain in `out` as the error is raised.
bool GOImageResource::GetColorKeyMask(GTable<int32_t>& out) {
    out.RemoveAll();
    if (!HasColorKeyMask()) return false;
    return ImgResGuard(kGOCouldNotGetColorKeyMask, [&] {
        GAArray array;
        Dict().GetArray(array, kImgResMask);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GANumber number;
            array.GetNumber(number, i);
            out.Append(number.GetLong());
        }
        return true;
    });
}

// The numbers are stored as given, as (min, max) pairs in raw sample units: for 8-bit RGB, 250 255
// 250 255 250 255 keys out near-white pixels. Neither their count nor their range is checked. A
// stencil image is refused.
void GOImageResource::SetColorKeyMask(const GTable<int32_t>& ranges) {
    ImgResGuard(kGOCouldNotSetColorKeyMask, [&] {
        if (IsImageMask()) throw GOSimpleException(kGOCouldNotSetColorKeyMask);
        const GADict dict = Dict();
        const GADoc doc = dict.GetDoc();
        // With an SMask stream left in place, HasColorKeyMask would go on answering false.
        dict.Remove(kImgResSMask);
        GAArray array(doc, kGADirect);
        for (int32_t i = 0; i < ranges.Count(); ++i) array.Append(GANumber(doc, ranges[i], kGADirect));
        dict.Put(kImgResMask, array);
    });
}

bool GOImageResource::HasStencilMask() {
    return ImgResGuard(kGOCouldNotGetStencilMaskedStatus, [&] {
        const GADict dict = Dict();
        return ImgResIsType(dict, kImgResMask, kGAStream) && !ImgResIsType(dict, kImgResSMask, kGAStream);
    });
}

void GOImageResource::GetMaskResource(const char* key, GSharedObject<GOImageResource>& out, int32_t error) {
    // Emptied before the guarded part, so `out` is null if an error is raised.
    out = GSharedObject<GOImageResource>();
    ImgResGuard(error, [&] {
        GAStream stream;
        Dict().GetStream(stream, GName(key));
        GOResource* made = GOObjectFactory::GetInstance()->CreateCachedResource(
            stream, [](const GAObject& object) -> GOResource* { return new GOImageResource(object); });
        // The cache may already hold a resource for this stream; if that is not an image, the cast
        // leaves `out` null.
        out = dynamic_cast<GOImageResource*>(made);
    });
}

void GOImageResource::GetStencilMask(GSharedObject<GOImageResource>& out) {
    // Asking first makes an image without a stencil mask answer null instead of an error.
    if (!HasStencilMask()) {
        out = GSharedObject<GOImageResource>();
        return;
    }
    GetMaskResource("Mask", out, kGOCouldNotGetStencilMask);
}

void GOImageResource::SetStencilMask(GOImageResource* mask) {
    ImgResGuard(kGOCouldNotSetStencilMask, [&] {
        if (!mask) throw GOSimpleException(kGOCouldNotSetStencilMask);
        const GADict dict = Dict();
        // The mask's object goes in as it is, without the adoption step of SetColorSpace. SMask is
        // removed after the write, so a failed Put leaves the soft mask standing.
        dict.Put(kImgResMask, mask->GetObject());
        dict.Remove(kImgResSMask);
    });
}

// SMaskInData is not consulted, so an image whose opacity lies in its JPEG 2000 data counts as
// unmasked here.
bool GOImageResource::IsUnmasked() {
    return !(IsImageMask() || HasColorKeyMask() || HasStencilMask() || HasSoftMask());
}

bool GOImageResource::HasSoftMask() {
    return ImgResGuard(kGOCouldNotGetSoftMaskStatus, [&] { return ImgResIsType(Dict(), kImgResSMask, kGAStream); });
}

void GOImageResource::GetSoftMask(GSharedObject<GOImageResource>& out) {
    if (!HasSoftMask()) {
        out = GSharedObject<GOImageResource>();
        return;
    }
    GetMaskResource("SMask", out, kGOCouldNotGetSoftMask);
}

void GOImageResource::SetSoftMask(GOImageResource* mask) {
    ImgResGuard(kGOCouldNotSetSoftMask, [&] {
        if (!mask) throw GOSimpleException(kGOCouldNotSetSoftMask);
        const GADict dict = Dict();
        dict.Put(kImgResSMask, mask->GetObject());
        dict.Remove(kImgResMask);
    });
}

int32_t GOImageResource::GetSoftMaskInData() {
    return ImgResGuard(kGOCouldNotGetSoftMaskStatus, [&] {
        const GAObject value = ImgResEntry(Dict(), kImgResSMaskInData);
        if (value.GetType() != kGANumber) return int32_t(0);
        const double number = GANumber(value).GetValue();
        // 1 and 2 are answered as they are and 1.5 becomes 1, while 0.5 and 3 give 0. The range
        // test precedes the cast, so a huge number is never converted.
        return number >= 1 && number <= 2 ? static_cast<int32_t>(number) : int32_t(0);
    });
}

void GOImageResource::RemoveSoftMask() {
    ImgResGuard(kGOCouldNotSetSoftMask, [&] {
        const GADict dict = Dict();
        dict.Remove(kImgResSMask);
        // Without this the JPEG 2000 data could still supply a soft mask after the entry is gone.
        dict.Remove(kImgResSMaskInData);
    });
}

// A missing Decode leaves `out` empty; the colour space's defaults are not filled in.
void GOImageResource::GetDecode(GTable<double>& out) {
    out.RemoveAll();
    ImgResGuard(kGOCouldNotGetDecodeArray, [&] {
        const GAObject value = ImgResEntry(Dict(), kImgResDecode);
        if (value.GetType() != kGAArray) return;
        const GAArray array(value);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GANumber number;
            array.GetNumber(number, i);
            out.Append(number.GetValue());
        }
    });
}

void GOImageResource::SetDecode(const GTable<double>& values) {
    ImgResGuard(kGOCouldNotSetDecodeArray, [&] {
        const GADict dict = Dict();
        if (values.IsEmpty())
            dict.Remove(kImgResDecode);
        else
            dict.Put(kImgResDecode, ImgResNumberArray(dict.GetDoc(), values, kGADirect));
    });
}

void GOImageResource::SetIntent(const GBuffer& intent) {
    // Dropped before the write, so after a failure GetIntent reads the dictionary again instead of
    // answering an outdated name.
    fIntent.reset();
    ImgResGuard(kGOCouldNotSetRenderingIntent, [&] {
        const GADict dict = Dict();
        if (intent.IsEmpty()) {
            dict.Remove(kImgResIntent);
            return;
        }
        dict.Put(kImgResIntent, GAName(dict.GetDoc(), intent, kGADirect));
        fIntent.reset(new GBuffer(intent));
    });
}

// Null when the image has no intent; that answer is not cached, so the dictionary is asked again
// next time. The buffer belongs to this object and is gone after the next SetIntent.
const GBuffer* GOImageResource::GetIntent() {
    if (fIntent) return fIntent.get();
    ImgResGuard(kGOCouldNotGetRenderingIntent, [&] {
        const GADict dict = Dict();
        if (!dict.Has(kImgResIntent)) return;
        GAName name;
        dict.GetName(name, kImgResIntent);
        // Filled apart from fIntent, so a failed read caches nothing.
        std::unique_ptr<GBuffer> text(new GBuffer);
        name.GetString(*text);
        fIntent = std::move(text);
    });
    return fIntent.get();
}

bool GOImageResource::GetInterpolate() {
    return ImgResGuard(kGOCouldNotGetInterpolation, [&] { return ImgResBool(Dict(), kImgResInterpolate); });
}

void GOImageResource::SetInterpolate(bool on) {
    ImgResGuard(kGOCouldNotSetInterpolation, [&] {
        const GADict dict = Dict();
        dict.Put(kImgResInterpolate, GABool(dict.GetDoc(), on, kGADirect));
    });
}

// The OPI and alternates operations run without a guard: a GAException reaches the caller
// unchanged.
void GOImageResource::GetOPI(GAObject& out) { out = ImgResEntry(Dict(), kImgResOPI); }

void GOImageResource::SetOPI(const GAObject& opi) { Dict().Put(kImgResOPI, opi); }

void GOImageResource::RemoveOPI() { Dict().Remove(kImgResOPI); }

// Without the flag any array element counts, whatever its type. GetAlternates skips elements that
// are not dictionaries or have no image stream, so its list can be empty although this answers
// true.
bool GOImageResource::HasAlternates(bool onlyDefaultForPrinting) {
    const GAObject value = ImgResEntry(Dict(), kImgResAlternates);
    if (value.GetType() != kGAArray) return false;
    const GAArray array(value);
    if (!onlyDefaultForPrinting) return array.GetCount() > 0;
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GADict alternate;
        array.GetDict(alternate, i);
        if (ImgResBool(alternate, kImgResDefaultForPrinting)) return true;
    }
    return false;
}

void GOImageResource::GetAlternates(GTable<GAStream>& out, bool onlyDefaultForPrinting) {
    out.RemoveAll();
    const GAObject value = ImgResEntry(Dict(), kImgResAlternates);
    if (value.GetType() != kGAArray) return;
    const GAArray array(value);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        if (element.GetType() != kGADict) continue;
        const GADict alternate(element);
        if (onlyDefaultForPrinting && !ImgResBool(alternate, kImgResDefaultForPrinting)) continue;
        const GAObject image = ImgResEntry(alternate, kImgResImage);
        if (image.GetType() == kGAStream) out.Append(GAStream(image));
    }
}

void GOImageResource::AddAlternate(const GAStream& image) {
    const GADict dict = Dict();
    const GADoc doc = dict.GetDoc();
    GAObject value = ImgResEntry(dict, kImgResAlternates);
    // An entry that is not an array is replaced by a new one. `value` then refers to the array in
    // the dictionary, so the Append at the end reaches it.
    if (value.GetType() != kGAArray) {
        value = GAArray(doc, kGAIndirect);
        dict.Put(kImgResAlternates, value);
    }
    const GADict alternate(doc, kGAIndirect);
    // An alternate has no alternates of its own.
    GADict imageDict;
    // This edits the dictionary of the image passed in, not a copy: it loses its own alternates
    // for good.
    image.GetDict(imageDict);
    imageDict.Remove(kImgResAlternates);
    alternate.Put(kImgResImage, image);
    // DefaultForPrinting is not written, so the new alternate is left out when defaults for
    // printing are asked for.
    GAArray(value).Append(alternate);
}

void GOImageResource::RemoveAlternates() { Dict().Remove(kImgResAlternates); }

// PDF keeps Matte in the soft mask's dictionary, so this is meant for the image that GetSoftMask
// answers. `out` stays null when the entry is missing or empty.
void GOImageResource::GetMatte(MatteHolder& out) {
    out.Clear();
    const GAObject value = ImgResEntry(Dict(), kImgResMatte);
    if (value.GetType() != kGAArray) return;
    const GAArray array(value);
    GTable<double> components;
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        if (element.GetType() != kGANumber) {
            // One element that is not a number voids the whole colour: [0.5 /X 0.2] gives null,
            // not a colour of one component.
            components.RemoveAll();
            break;
        }
        components.Append(GANumber(element).GetValue());
    }
    if (components.IsEmpty()) return;
    out.value = new GOColorNValue(components);
    // The holder now deletes the value, at its next Clear or in its destructor.
    out.owned = true;
}

void GOImageResource::SetMatte(const GOColorValue& value) {
    const GADict dict = Dict();
    GTable<double> components;
    value.AppendComponents(components);
    dict.Put(kImgResMatte, ImgResNumberArray(dict.GetDoc(), components, kGAIndirect));
}

// Answers a new decoder owned by the caller, or null when no JPX filter is listed or the chain
// cannot be built. Each call opens its own chain, so reading both depth and space this way parses
// the data twice.
GAJPXDecodeStream* GOImageResource::OpenJPXDecoder() {
    const GAStream stream(GetObject());
    GTable<GAFilter> filters;
    stream.GetFilters(filters);
    // Becomes the index of the first JPX filter, the last one applied here. For [Flate JPX] it is
    // 1, and both filters are stacked on the raw data.
    int32_t last = -1;
    for (int32_t i = 0; i < filters.Count() && last < 0; ++i)
        if (filters[i].GetType() == kGAFilterJPX) last = i;
    if (last < 0) return nullptr;
    std::unique_ptr<GInStream> data(stream.GetInStream(false));
    // Each decoder takes over the stream beneath it, so `data` always owns the whole chain. A null
    // from one step ends the loop.
    for (int32_t i = 0; i <= last && data; ++i) data.reset(filters[i].MakeOwningDecodeStream(data.release()));
    GAJPXDecodeStream* jpx = dynamic_cast<GAJPXDecodeStream*>(data.get());
    // Ownership passes to the caller only if the cast succeeded; otherwise `data` deletes the
    // chain on return.
    if (jpx) data.release();
    return jpx;
}
