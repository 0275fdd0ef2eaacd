/*
 * Answers for a placed image from fResource, and edits the picture mostly by swapping that
 * resource for another. Changes to single entries go through CopyOnWrite and are then written to
 * the new fResource; new samples go through PrepareFilters and ReplaceData, which build a new
 * stream and resource. Both routes install the result with SetResource, so that fResource and the
 * XObject part name the same object. A stencil image has its colour in fMaskColor instead, which
 * is why many methods ask IsImageMask first. A resource pointer taken before such an edit is out
 * of date after it.
 */
#include "GOImage.h"

#include <cmath>
#include <memory>

#include "GACCITTFilterImp.h"
#include "GADCTFilterImp.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GAFlateFilterImp.h"
#include "GAJPXFilterImp.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GACloneKeepStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocFactory.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAShallowCloneStrategy.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOColorValue.h"
#include "GOContextScope.h"
#include "GOGraphicsState.h"
#include "GOICCSpace.h"
#include "GOImageFilterSink.h"
#include "GOImageFilterSource.h"
#include "GOImageMessageIDs.h"
#include "GOJPXGrey17Filters.h"
#include "GOObjectFactory.h"
#include "GOPathGeometry.h"
#include "GOProcessingStrategy.h"
#include "GOCloneStrategyReplaceRes.h"
#include "GOSimpleException.h"
#include "GOUniformColorSpace.h"
#include "GOVisitor.h"
#include "GQuad.h"

namespace {

// The JPEG 2000 colour specification of a space: an enumerated space, 0
// for an ICC profile (whose bytes are read into `profile`), -1 for none.
int32_t ImageJPXColorMethod(GOColorSpaceResource* space, GBuffer& profile) {
    // Cleared first, so that a space without an ICC profile leaves the buffer empty whatever the
    // caller had in it.
    profile.Clear();
    switch (space ? space->GetColorSpaceType() : 0) {
        case GOColorSpaceResource::kDeviceRGB:
        case GOColorSpaceResource::kCalRGB:
            return 16;
        case GOColorSpaceResource::kDeviceCMYK:
            return 12;
        case GOColorSpaceResource::kDeviceGray:
        case GOColorSpaceResource::kCalGray:
            return 17;
        case GOColorSpaceResource::kLab:
            return 14;
        case GOColorSpaceResource::kICCBased: {
            // The stream is owned here and freed on return. A null stream leaves the profile
            // empty, and the answer is still 0.
            std::unique_ptr<GInStream> stream(static_cast<GOICCSpace*>(space)->GetProfileStream());
            GBuffer chunk;
            while (stream && stream->Read(chunk, 65536) > 0) profile.Append(chunk);
            return 0;
        }
        default:
            return -1;
    }
}

// The kinds of the clipping classes.
const GOTypeSet& ImageClipKinds() {
    static const GOTypeSet set = [] {
        GOTypeSet kinds;
        for (int32_t kind : {22, 26, 47, 48, 49, 50}) kinds |= GOTypeSet(kind);
        return kinds;
    }();
    return set;
}

// The unit square of image space as one closed polygon.
const GOPathContourSet& ImageUnitSquare() {
    static const GOPathContourSet set = [] {
        const GPointBase<double> corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        GOPathContour contour;
        for (int32_t i = 0; i < 4; ++i) {
            GOPathSegment segment{};
            segment.start = corners[i];
            // The modulo closes the ring: for i = 3 it picks corner 0, so the last edge runs from
            // (0, 1) back to (0, 0).
            segment.end = corners[(i + 1) % 4];
            segment.kind = GOPathSegment::kLine;
            segment.closed = i == 0 ? 1 : 0;
            contour.Append(segment);
        }
        GOPathContourSet contours;
        contours.Append(contour);
        return contours;
    }();
    return set;
}

}  // namespace

const GOTypeSet& GOImage::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObject::ClassTypeSet(), &GOImageInterface::ClassTypeSet()});
    return set;
}

// Wraps a stream in an image resource, through the factory's cache when there is a factory. A
// cached result that is null or of another class is refused with a throw, because the image can
// hold image resources only.
static GOImageResource* GOImageMakeResource(const GAObject& stream) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return new GOImageResource(stream);
    GOResource* made = factory->CreateCachedResource(
        stream, [](const GAObject& object) -> GOResource* { return new GOImageResource(object); });
    GOImageResource* image = dynamic_cast<GOImageResource*>(made);
    if (!image) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    return image;
}

GOImage::GOImage(GOImageResource* resource) : GOXObject(resource), fResource(resource) {}

GOImage::GOImage(const GOImage& other, GOCloneStrategy& strategy)
    : GOXObject(other, strategy), GOImageInterface(other), fMaskColor(other.fMaskColor, strategy) {
    // The XObject part has mapped the resource through the strategy.
    GOImageResource* image = dynamic_cast<GOImageResource*>(GOXObject::GetResource());
    // When the strategy's result is not an image resource, the clone falls back on the source's
    // resource, and the XObject part is then set to it as well so that the two agree.
    fResource = image ? image : other.fResource.Get();
    if (!image) GOXObject::SetResource(fResource.Get());
}

GOImage::GOImage(const GADoc& document, int32_t width, int32_t height, int32_t bits, GInStream& data,
                 GOColorSpaceResource* space, const GTable<GAFilter>& filters, bool encode) {
    // Checked before anything is built, since the component count for the filters is taken from
    // the space.
    if (!space) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    const GADict dict(document, kGADirect);
    GTable<GAFilter> prepared(filters);
    PrepareFilters(prepared, width, height, GOImageSpaceComponentCount(space), bits, space);
    GAStream stream;
    if (encode) {
        stream = GAStream(document, dict, data, prepared, 0);
    } else {
        // The data are already encoded, so the filters are only recorded in the dictionary, before
        // the stream is made over it.
        GetDocFactory()->SetFilters(dict, prepared);
        stream = GAStream(document, dict, data, prepared, 1);
    }
    GADict made;
    stream.GetDict(made);
    made.Put(GName("Type"), GAName(document, GBuffer("XObject"), kGADirect));
    made.Put(GName("Subtype"), GAName(document, GBuffer("Image"), kGADirect));
    made.Put(GName("Width"), GANumber(document, width, kGADirect));
    made.Put(GName("Height"), GANumber(document, height, kGADirect));
    made.Put(GName("BitsPerComponent"), GANumber(document, bits, kGADirect));
    fResource = GOImageMakeResource(stream);
    GOXObject::SetResource(fResource.Get());
    // Written without CopyOnWrite, as the resource has just been made from a new stream.
    fResource->SetColorSpace(space);
}

GOImage::~GOImage() = default;

const GOTypeSet& GOImage::GetTypeSet() const { return ClassTypeSet(); }

GOImage* GOImage::Clone(GOCloneStrategy& strategy) const { return new GOImage(*this, strategy); }

void GOImage::SetResource(GOImageResource* resource) {
    // Set before the XObject part, so that whatever its notification reaches already finds the new
    // resource here.
    fResource = resource;
    // The XObject part holds the same resource (it notifies the change).
    GOXObject::SetResource(resource);
}

// Clones the resource on each call, without asking whether it is shared, and installs the clone.
// Callers must write through fResource afterwards, not through a pointer taken earlier. If the
// clone is not an image resource, the throw comes before SetResource and the image is unchanged.
void GOImage::CopyOnWrite(std::initializer_list<const char*> keys) {
    GACloneKeepStrategy keep;
    for (const char* key : keys) keep.AddKey(GName(key));
    GSharedObject<GOResource> copy(fResource->CloneWithStrategy(keep));
    GOImageResource* image = dynamic_cast<GOImageResource*>(copy.Get());
    if (!image) throw GOSimpleException(kGOCouldNotSetImageColorSpace);
    // The factory has to be told of the copy, since it was made by cloning and not through the
    // factory.
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(image);
    SetResource(image);
}

// Works from the surroundings inwards: clip, soft mask, image resource, colour space, and last the
// visit of the image itself, which then sees the replacements made before it. Without a strategy
// only the visit takes place.
void GOImage::Accept(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (strategy) {
        if (strategy->WantsObject(ImageClipKinds())) ProcessClip(visitor);
        ProcessSoftMask(visitor);
        // Keeps the resource alive while the strategy works on it, even if fResource is changed
        // meanwhile.
        GSharedObject<GOImageResource> held(fResource);
        strategy->ProcessChild(held.Get(), visitor);
        // The flag is cleared on the normal and on the throwing path, so that a replacement of
        // this resource is not taken for one of the colour space or of a later object.
        if (strategy->HasReplacements()) {
            try {
                GSharedObject<GOResource> mapped(
                    TakeResourceReplacement(*strategy, held.Get(), GOTypeSet(GOImageResource::kKind)));
                if (mapped) SetResource(static_cast<GOImageResource*>(mapped.Get()));
            } catch (...) {
                strategy->ClearHasReplacements();
                throw;
            }
            strategy->ClearHasReplacements();
        }
        // Comes after the resource replacement, so that the colour space looked at is that of the
        // resource now in place.
        if (strategy->WantsObject(GOColorSpaceResource::GetColorSpaceTypeSet())) AcceptColorSpace(visitor);
    }
    GuardedVisit(visitor, [&] { visitor.VisitImage(this); });
}

void GOImage::AcceptColorSpace(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (!strategy || !strategy->VisitsResources()) return;
    // Held because SetColorSpace below can swap out the resource or mask colour that the space
    // came from.
    GSharedObject<GOColorSpaceResource> space(GetColorSpace());
    try {
        strategy->ProcessChild(space.Get(), visitor);
        if (strategy->HasReplacements()) {
            GSharedObject<GOColorSpaceResource> mapped(
                GOMakeReplacedColorSpace(space.Get(), strategy->GetReplacements(), fResource->GetObject().GetDoc()));
            GOColorSpaceResource* replacement = mapped.Get();
            if (replacement && replacement != space.Get()) {
                // Recorded even when the image is not selected; the selection decides only whether
                // this image takes the new space.
                strategy->ReplaceResource(space.Get(), replacement, false);
                if (IsSelected()) {
                    GSharedObject<GOImageResource> before(fResource);
                    if (IsImageMask())
                        SetColorSpace(replacement);
                    else {
                        SetColorSpace(replacement);
                        // SetColorSpace works on a copy here, so the resource itself has changed
                        // too and the strategy is told of that second pair. A stencil changes only
                        // its mask colour and keeps its resource.
                        if (fResource.Get() != before.Get())
                            strategy->ReplaceResource(before.Get(), fResource.Get(), false);
                    }
                    strategy->MarkReplaced();
                }
            }
        }
    } catch (...) {
        strategy->ClearHasReplacements();
        throw;
    }
    strategy->ClearHasReplacements();
}

// An image fills the unit square of its own space, and the matrix gives its place. Scaling by 200
// and 100 and moving by 50 and 60 gives a box from (50, 60) to (250, 160).
void GOImage::GetBoundingBox(GRectBase<double>& out) const {
    GMatrixBase<double> m;
    GetMatrix(m);
    out = GRectBase<double>(0, 0, 1, 1);
    out.Transform(m);
}

// Tests the transformed square as a polygon, so that a rotated image is not hit in the empty
// corners of its bounding box.
bool GOImage::HitTest(const GQuad& region) const {
    GMatrixBase<double> m;
    GetMatrix(m);
    return GOPathGeometry::HitTestPolygons(region, m, GOPathGeometry::kNonZero, ImageUnitSquare());
}

// The flag matters only when IsJPXGrey17 holds; for other images the resource's stream is returned
// either way.
GInStream* GOImage::GetSampleStream(bool convert) {
    if (convert && fResource->IsJPXGrey17())
        return new GOImageFilterSink(new GOJPXGrey17CreateDataFilter(new GOImageFilterSource(*this, false)));
    return fResource->GetStream().GetInStream(true);
}

void GOImage::SetDataAndColorSpace(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                                   int32_t components, int32_t bits, GOColorSpaceResource* space, bool encoded,
                                   bool resetDecode) {
    if (IsImageMask() && !space) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    ReplaceData(data, filters, width, height, components, bits, space, encoded, resetDecode);
    // Must follow ReplaceData, which installs a new resource: a space set earlier would go to the
    // old one. No further copy is needed, as the new resource was made for this image.
    if (IsImageMask())
        fMaskColor.SetColorSpace(space);
    else
        fResource->SetColorSpace(space);
}

void GOImage::SetData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                      int32_t components, int32_t bits, bool encoded, bool resetDecode) {
    // Read from fMaskColor directly for a stencil, which passes by the check that GetColorSpace
    // makes.
    GOColorSpaceResource* space = IsImageMask() ? fMaskColor.GetColorSpace() : GetColorSpace();
    ReplaceData(data, filters, width, height, components, bits, space, encoded, resetDecode);
    if (IsImageMask() || !fResource->IsJPXGrey17()) return;
    // New gray values come in linear terms; the data keep them sRGB-coded.
    GSharedObject<GOImageResource> stored(fResource);
    // The samples are stored twice. The first ReplaceData puts the linear values in place; this
    // chain then reads them back from the image, codes them, and the second call stores the
    // result. The first resource is held above because the second call replaces it while its data
    // are being read. The second call passes false for encoded whatever the caller gave, as the
    // chain delivers samples still to be encoded.
    GOImageFilterSink coded(new GOJPXGrey17SetDataFilter(new GOImageFilterSource(*this, false)));
    ReplaceData(coded, filters, width, height, components, bits, GetColorSpace(), false, true);
}

void GOImage::ReplaceData(GInStream& data, const GTable<GAFilter>& filters, int32_t width, int32_t height,
                          int32_t components, int32_t bits, GOColorSpaceResource* space, bool encoded,
                          bool resetDecode) {
    // Held so that the old resource outlives the swap at the end.
    GSharedObject<GOImageResource> old(fResource);
    const bool stencil = old->IsImageMask();
    GOColorSpaceResource* current = stencil ? nullptr : GetColorSpace();
    GADict dict;
    old->GetStream().GetDict(dict);
    // The dictionary is cloned so that removing or setting entries leaves the old resource as it
    // was. Length goes because it counts the bytes of the old data.
    GAObject copy(dict);
    GAShallowCloneStrategy shallow;
    copy.Clone(shallow, dict.GetDoc());
    const GADict fresh(copy);
    fresh.Remove(GName("Length"));
    GTable<GAFilter> prepared(filters);
    PrepareFilters(prepared, width, height, components, bits, space);
    const GADoc doc = fresh.GetDoc();
    GAStream stream;
    if (encoded) {
        GetDocFactory()->SetFilters(fresh, prepared);
        stream = GAStream(doc, fresh, data, prepared, 1);
    } else {
        stream = GAStream(doc, fresh, data, prepared, 0);
    }
    GSharedObject<GOImageResource> made(GOImageMakeResource(stream));
    bool jpx = false;
    for (int32_t i = 0; i < prepared.Count(); ++i) jpx = jpx || prepared[i].GetType() == kGAFilterJPX;
    const int32_t type = current ? current->GetColorSpaceType() : 0;
    // ImageJPXColorMethod has an enumerated code for each of these four types, such as 14 for Lab,
    // so the current space is not set again on the new resource. Other types, DeviceRGB among
    // them, are set for JPEG 2000 data too.
    const bool headerCarriesSpace = jpx && (type == GOColorSpaceResource::kLab || type == GOColorSpaceResource::kDeviceCMYK ||
                                            type == GOColorSpaceResource::kCalGray || type == GOColorSpaceResource::kCalRGB);
    if (!headerCarriesSpace && !made->IsImageMask() && current) made->SetColorSpace(current);
    // The copied dictionary still has the old image's measures, so they are overwritten. Without
    // the reset below, its Decode entry would also go on applying to the new samples.
    made->SetSize(width, height);
    made->SetBitsPerComponent(bits);
    if (resetDecode) made->SetDecode(GTable<double>());
    // Installed last, so that a throw while the stream or resource is being built leaves the image
    // with its old one.
    SetResource(made.Get());
}

// A stencil image has no colour space of its own, so the answer is the space of the colour it is
// painted with, and a missing one is an error.
GOColorSpaceResource* GOImage::GetColorSpace() {
    if (IsImageMask()) {
        if (!fMaskColor.HasColorSpace()) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
        return fMaskColor.GetColorSpace();
    }
    return fResource->GetColorSpace();
}

const GOColorSpec& GOImage::GetMaskColor() {
    if (!fMaskColor.HasColorSpace()) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    return fMaskColor;
}

void GOImage::SetColorSpace(GOColorSpaceResource* space) {
    if (IsImageMask()) {
        if (!space) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
        fMaskColor.SetColorSpace(space);
        // Only the mask colour has changed, so the notification has to be sent here; in the other
        // branch it comes from CopyOnWrite through SetResource.
        NotifyChange();
        return;
    }
    // Null and spaces outside the uniform kind are refused before a copy is made.
    if (!space || !space->GetTypeSet().Intersects(GOTypeSet(GOUniformColorSpace::kKind)))
        throw GOSimpleException(kGOCouldNotSetImageColorSpace);
    CopyOnWrite({"ColorSpace"});
    fResource->SetColorSpace(space);
}

void GOImage::SetMaskColor(const GOColorSpec& color) {
    if (!color.HasColorSpace()) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    fMaskColor = color;
    NotifyChange();
}

void GOImage::GetGraphicsState(GOGraphicsState& out) const {
    GOXObject::GetGraphicsState(out);
    if (!const_cast<GOImage*>(this)->IsImageMask()) return;
    if (!fMaskColor.HasColorSpace()) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    // A stencil paints with its own mask colour, which takes the place of the element's fill
    // colour in the answer.
    out.SetFillColor(fMaskColor);
}

void GOImage::SetGraphicsState(const GOGraphicsState& state) {
    const bool stencil = IsImageMask();
    // Checked before the element's state is touched, so that a refused state changes nothing.
    if (stencil && !state.GetFillColor().HasColorSpace()) throw GOSimpleException(kGOCouldNotGetImageColorSpace);
    GOXObject::SetGraphicsState(state);
    if (stencil) fMaskColor = state.GetFillColor();
    NotifyChange();
}

void GOImage::SetImageMask(bool on) {
    // ColorSpace is listed too, because a PDF image mask may not have that entry, so the two
    // belong together.
    CopyOnWrite({"ColorSpace", "ImageMask"});
    fResource->SetImageMask(on);
}

// Returns true when the resource has explicit values, and false when the pairs are the defaults
// worked out here from the colour space. A space of a type not listed adds no pairs.
bool GOImage::GetDecode(GTable<double>& out) {
    fResource->GetDecode(out);
    if (!out.IsEmpty()) return true;
    if (IsImageMask()) {
        out.Append(0.0);
        out.Append(1.0);
        return false;
    }
    GOColorSpaceResource* space = GetColorSpace();
    const int32_t type = space->GetColorSpaceType();
    int32_t unitPairs = 0;
    switch (type) {
        case GOColorSpaceResource::kIndexed:
            out.Append(0.0);
            // Indexed samples are palette positions and not fractions, so the upper end is the
            // largest sample value: 4 bits give 16 - 1 = 15, and 8 bits give 255.
            out.Append(std::ldexp(1.0, GetBitsPerComponent()) - 1.0);
            return false;
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN:
            unitPairs = GOImageSpaceComponentCount(space);
            break;
        case GOColorSpaceResource::kDeviceRGB:
        case GOColorSpaceResource::kCalRGB:
            unitPairs = 3;
            break;
        case GOColorSpaceResource::kDeviceCMYK:
            unitPairs = 4;
            break;
        case GOColorSpaceResource::kDeviceGray:
        case GOColorSpaceResource::kCalGray:
            unitPairs = 1;
            break;
        case GOColorSpaceResource::kLab:
        case GOColorSpaceResource::kICCBased: {
            GTable<GORange> ranges;
            // The components of these spaces need not run from 0 to 1, so the space's own ranges
            // serve as the pairs: three ranges give six numbers.
            static_cast<GOUniformColorSpace*>(space)->GetRanges(ranges);
            for (int32_t i = 0; i < ranges.Count(); ++i) {
                out.Append(ranges[i].min);
                out.Append(ranges[i].max);
            }
            return false;
        }
        default:
            return false;
    }
    // One pair from 0 to 1 for each component, so DeviceCMYK gives eight numbers.
    for (int32_t i = 0; i < unitPairs; ++i) {
        out.Append(0.0);
        out.Append(1.0);
    }
    return false;
}

void GOImage::SetDecode(const GTable<double>& values) {
    CopyOnWrite({"Decode"});
    fResource->SetDecode(values);
}

void GOImage::SetInterpolate(bool on) {
    CopyOnWrite({"Interpolate"});
    fResource->SetInterpolate(on);
}

// Taken from the dictionary's Length entry, so it counts the bytes as stored, and nothing is
// decoded.
int64_t GOImage::GetEncodedLength() {
    GADict dict;
    fResource->GetStream().GetDict(dict);
    GANumber length;
    dict.GetNumber(length, GName("Length"));
    return length.GetInt64();
}

void GOImage::RemoveMasks() {
    // In PDF, stencil and colour key masks both stand under Mask and soft masks under SMask. The
    // mask edits copy both, so that neither is changed in the old resource.
    CopyOnWrite({"Mask", "SMask"});
    fResource->RemoveMasks();
}

void GOImage::SetStencilMask(GOImageResource* mask) {
    CopyOnWrite({"Mask", "SMask"});
    fResource->SetStencilMask(mask);
}

void GOImage::SetColorKeyMask(const GTable<int32_t>& ranges) {
    CopyOnWrite({"Mask", "SMask"});
    fResource->SetColorKeyMask(ranges);
}

bool GOImage::IsUnmaskedDeviceGray() {
    // A stencil is judged by the space of its mask colour, and one without such a space makes
    // GetColorSpace throw.
    return GetColorSpace()->GetColorSpaceType() == GOColorSpaceResource::kDeviceGray && fResource->IsUnmasked();
}

void GOImage::SetSoftMask(GOImageResource* mask) {
    CopyOnWrite({"Mask", "SMask"});
    fResource->SetSoftMask(mask);
}

void GOImage::RemoveSoftMask() {
    // With neither a soft mask nor alpha data in use there is nothing to remove, and returning
    // early avoids a needless copy and change notice.
    if (!fResource->HasSoftMask() && fResource->GetSoftMaskInData() == 0) return;
    CopyOnWrite({"SMask", "SMaskInData"});
    fResource->RemoveSoftMask();
}

void GOImage::SetOPI(const GAObject& opi) {
    CopyOnWrite({"OPI"});
    fResource->SetOPI(opi);
}

void GOImage::RemoveOPI() {
    CopyOnWrite({"OPI"});
    fResource->RemoveOPI();
}

void GOImage::AddAlternate(const GAStream& image) {
    // In PDF each item of Alternates is a dictionary that names its picture under Image, hence the
    // second key.
    CopyOnWrite({"Alternates", "Image"});
    fResource->AddAlternate(image);
}

void GOImage::RemoveAlternates() {
    CopyOnWrite({"Alternates", "Image"});
    fResource->RemoveAlternates();
}

void GOImage::SetFillOverprint(bool on) {
    GOXObject::SetFillOverprint(on);
    // Called by its qualified name, because the image's own SetStrokeOverprint does nothing.
    GOXObject::SetStrokeOverprint(on);
}

void GOImage::SetRenderingIntent(const GBuffer& name) {
    const GBuffer* own = fResource->GetIntent();
    // The dictionary's intent is changed only if it exists and differs. With no such entry, or an
    // equal one, the name goes to the element and the shared resource is not copied.
    if (own && *own != name) {
        CopyOnWrite({"Intent"});
        fResource->SetIntent(name);
        // An empty name clears the element's intent as well, since GetRenderingIntent falls back
        // on it when the dictionary has none.
        if (name.IsEmpty()) GOXObject::SetRenderingIntent(name);
    } else {
        GOXObject::SetRenderingIntent(name);
    }
    NotifyChange();
}

GBuffer GOImage::GetRenderingIntent() const {
    if (const GBuffer* own = fResource->GetIntent()) return *own;
    return GOXObject::GetRenderingIntent();
}

void GOImage::GetSoftMaskMatte(GOColorSpec& out) {
    // Emptied first, so that each early return below answers with no colour.
    out = GOColorSpec();
    if (!fResource->HasSoftMask()) return;
    GSharedObject<GOImageResource> mask;
    fResource->GetSoftMask(mask);
    if (!mask) return;
    GOImageResource::MatteHolder matte;
    mask->GetMatte(matte);
    if (!matte.value) return;
    GOColorValue* value = matte.value;
    // A value the holder does not own belongs to someone else and is cloned; an owned one is taken
    // over. The holder is then emptied so that it lets go of the value handed to the result.
    if (!matte.owned) value = value->Clone();
    matte.owned = false;
    matte.value = nullptr;
    out = GOColorSpec(fResource->GetColorSpace(), value);
}

bool GOImage::SetSoftMaskMatte(const GOColorSpec& color) {
    // The spaces are compared by pointer, so an equal space held in another object is refused.
    if (!fResource->HasSoftMask() || !color.GetValue() || color.GetColorSpace() != fResource->GetColorSpace())
        return false;
    GSharedObject<GOImageResource> mask;
    fResource->GetSoftMask(mask);
    if (!mask) return false;
    mask->SetMatte(*color.GetValue());
    return true;
}

void GOImage::PrepareFilters(GTable<GAFilter>& filters, int32_t width, int32_t height, int32_t components,
                             int32_t bits, GOColorSpaceResource* space) {
    for (int32_t i = 0; i < filters.Count(); ++i) {
        GAFilterImp* imp = filters[i].GetImp();
        if (!imp) continue;
        switch (imp->GetType()) {
            case kGAFilterCCITTFax:
                // CCITT codes one bit per pixel, so 8-bit gray or 1-bit RGB data switch to Flate.
                if (components == 1 && bits == 1) {
                    imp->AsCCITTFilter()->SetColumns(width);
                    imp->AsCCITTFilter()->SetRows(height);
                } else {
                    // The assignment replaces the filter that imp came from, so imp must not be
                    // used after it.
                    filters[i] = GAFlateFilter(1, 1, 1, 8);
                }
                break;
            case kGAFilterDCT:
                // 8-bit CMYK, with 4 components, keeps its DCT filter, while 16-bit samples or 5
                // components switch to Flate.
                if (bits == 8 && components <= 4) {
                    imp->AsDCTFilter()->SetSize(width, height);
                    imp->AsDCTFilter()->SetColors(components);
                } else {
                    filters[i] = GAFlateFilter(1, 1, 1, 8);
                }
                break;
            case kGAFilterFlate:
                // A Flate predictor finds its row length from these three values: 3 components of
                // 8 bits in 100 columns make 300 bytes. Stale values would break the rows in the
                // wrong places.
                imp->AsFlateFilter()->SetColors(components);
                imp->AsFlateFilter()->SetBitsPerComponent(bits);
                imp->AsFlateFilter()->SetColumns(width);
                break;
            case kGAFilterJPX: {
                GAJPXFilterImp* jpx = imp->AsJPXFilter();
                jpx->SetSize(width, height);
                jpx->SetColors(components);
                jpx->SetBitsPerComponent(bits);
                GBuffer profile;
                // The profile is filled only for an ICC space; for the others the method number
                // alone describes the colours.
                const int32_t method = ImageJPXColorMethod(space, profile);
                jpx->SetColorSpace(method, profile);
                break;
            }
            default:
                break;
        }
    }
}
