/*
 * Encodes a picture's samples into an image stream, chooses the PDF colour space that gives its
 * channels their meaning, and wraps the result in an engine image. The cache is asked first; only
 * a missing or changed image goes through the choice of space, the dictionary, the sample stream
 * and the filter. The space is settled before the rest because it decides which source channels
 * are written, in what order, and whether their samples are inverted. The soft mask comes last and
 * is cached apart, so one image can be placed with different masks. Failures leave as
 * SaveException.
 */
#include "ImageWriter.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "ColorConversions.h"
#include "EmbeddedPictureSource.h"
#include "DocumentSave.h"
#include "GAArray.h"
#include "GABool.h"
#include "GADCTFilter.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFlateFilter.h"
#include "GAJPXFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOObjectFactory.h"
#include "GTable.h"
#include "ICCProfile.h"
#include "PictureData.h"
#include "PictureDataStream.h"
#include "PictureSource.h"
#include "Separation.h"
#include "TintTransforms.h"
#include "Uni16Conversions.h"
#include "ValueConversions.h"

namespace KvelDoc {

// --- the cache ---------------------------------------------------------------

GSharedObject<GOImageResource> ImageCache::FindImage(const KvelPaint::PicturePointer& picture,
                                                     const KvelPaint::ChannelMapping& mapping) const {
    // The picture is compared by pointer and the mapping by content, so two equal pictures held by
    // different pointers get two images.
    for (const ImageEntry& entry : fImages)
        if (entry.picture == picture && KvelPaint::SameMapping(entry.mapping, mapping)) return entry.image;
    // The empty result tells the caller to encode the picture and store it.
    return GSharedObject<GOImageResource>();
}

GSharedObject<GOImageResource> ImageCache::FindSoftMask(const KvelPaint::PicturePointer& picture, int32_t alpha,
                                                        bool inverted) const {
    for (const MaskEntry& entry : fMasks)
        if (entry.picture == picture && entry.alpha == alpha && entry.inverted == inverted) return entry.mask;
    return GSharedObject<GOImageResource>();
}

void ImageCache::StoreImage(const KvelPaint::PicturePointer& picture, const KvelPaint::ChannelMapping& mapping,
                            GOImageResource* image) {
    // Overwriting keeps one entry per key. The search returns the first match, so a second entry
    // with the same key would never be found and the stale image would go on being used.
    for (ImageEntry& entry : fImages)
        if (entry.picture == picture && KvelPaint::SameMapping(entry.mapping, mapping)) {
            entry.image = image;
            return;
        }
    fImages.push_back(ImageEntry{picture, mapping, GSharedObject<GOImageResource>(image)});
}

void ImageCache::StoreSoftMask(const KvelPaint::PicturePointer& picture, int32_t alpha, bool inverted,
                               GOImageResource* mask) {
    // Inversion is part of the key because it is written into the mask's own Decode: the same
    // alpha channel used both ways needs two resources.
    for (MaskEntry& entry : fMasks)
        if (entry.picture == picture && entry.alpha == alpha && entry.inverted == inverted) {
            entry.mask = mask;
            return;
        }
    fMasks.push_back(MaskEntry{picture, alpha, inverted, GSharedObject<GOImageResource>(mask)});
}

GSharedObject<GOImageResource> ImageCache::FindStencil(const std::shared_ptr<KvelImg::PictureSource>& source) const {
    // The entry shares ownership of its source, so the address cannot be taken by another picture
    // while the entry exists, and comparing pointers is enough.
    for (const StencilEntry& entry : fStencils)
        if (entry.source == source) return entry.mask;
    return GSharedObject<GOImageResource>();
}

void ImageCache::StoreStencil(const std::shared_ptr<KvelImg::PictureSource>& source, GOImageResource* mask) {
    for (StencilEntry& entry : fStencils)
        if (entry.source == source) {
            entry.mask = mask;
            return;
        }
    fStencils.push_back(StencilEntry{source, GSharedObject<GOImageResource>(mask)});
}

namespace {

using KvelImg::PictureColorSpace;

GAName Name(const GADoc& doc, const std::string& bytes) { return GAName(doc, BytesBuffer(bytes), kGADirect); }
GANumber Number(const GADoc& doc, double value) { return GANumber(doc, value, kGADirect); }

// Spot and process names alike in UTF-8, as the paints write them: one ink
// is one PDF name wherever it appears.
GAName SeparationName(const GADoc& doc, const KvelColor::Separation& separation) {
    return NameFromText(separation.GetName(), doc);
}

// Tells process inks from spots: 0 to 3 are the places in DeviceCMYK order, and every other index,
// such as 4 or a negative one, gives -1 and is treated as a spot.
int32_t ProcessIndex(const KvelColor::Separation& separation) {
    const int32_t index = separation.GetIndex();
    return index >= 0 && index < 4 ? index : -1;
}

// The four-element Separation array: family, ink name, alternate space, tint transform. The
// alternate is fixed to DeviceCMYK, so the transform passed in must yield four components.
GAArray SeparationSpace(const GADoc& doc, const GAName& name, const GAStream& transform) {
    GAArray space(doc, kGADirect);
    space.Append(Name(doc, "Separation"));
    space.Append(name);
    space.Append(Name(doc, "DeviceCMYK"));
    space.Append(transform);
    return space;
}

// Picks the simplest space that can name the mapped inks: All, DeviceCMYK, DeviceGray, DeviceN or
// a single Separation. The channels are returned with it because sample order has to follow the
// order of the space's components.
ImageColorSpace ChannelMapSpace(const KvelPaint::ChannelMapping& mapping, bool separationMode, const GADoc& doc) {
    ImageColorSpace out;
    if (mapping.IsAll()) {
        out.space = SeparationSpace(doc, Name(doc, "All"), MakeRegistrationTintTransform(doc));
        out.channels = {mapping.GetAllValue().channel};
        return out;
    }
    // Two parallel lists: written[i] is the ink that takes its samples from channels[i]. Entries
    // with a negative channel have no samples and are left out of both.
    SeparationRefs written;
    std::vector<int32_t> channels;
    for (const auto& entry : mapping)
        if (entry.value.channel >= 0) {
            written.push_back(&entry.GetSeparation());
            channels.push_back(entry.value.channel);
        }
    // No colourant at all would make a DeviceN space without names.
    if (written.empty()) throw SaveException(SaveException::kUnknown);
    // -1 marks a process ink that is not written.
    int32_t byProcess[4] = {-1, -1, -1, -1};
    bool spot = false;
    for (size_t i = 0; i < written.size(); ++i) {
        const int32_t index = ProcessIndex(*written[i]);
        if (index < 0)
            spot = true;
        else
            byProcess[index] = channels[i];
    }
    const bool allFour = byProcess[0] >= 0 && byProcess[1] >= 0 && byProcess[2] >= 0 && byProcess[3] >= 0;
    // Four entries that fill all four places can hold no duplicate and no spot. The channels are
    // then put in CMYK order whatever the mapping's order: black from 3, cyan from 0, magenta from
    // 1 and yellow from 2 gives {0, 1, 2, 3}.
    if (!spot && written.size() == 4 && allFour) {
        out.space = Name(doc, "DeviceCMYK");
        out.channels.assign(byProcess, byProcess + 4);
        return out;
    }
    // DeviceGray measures light where black ink measures coverage. CreateImageXObject makes up for
    // this by inverting the samples when it finds a gray space on a picture that is not gray.
    if (written.size() == 1 && byProcess[3] >= 0 && !separationMode) {
        out.space = Name(doc, "DeviceGray");
        out.channels = channels;
        return out;
    }
    out.channels = channels;
    // Also taken by an incomplete process set, such as cyan and magenta alone, and by CMYK with a
    // spot added.
    if (written.size() >= 2) {
        out.space = MakeDeviceNColorSpace(written, doc);
        return out;
    }
    out.space = SeparationSpace(doc, SeparationName(doc, *written[0]), MakeSeparationTintTransform(*written[0], doc));
    return out;
}

// Writes the profile as an ICCBased space with N components. The channels are simply 0 to N-1, so
// this suits only a picture shown with its own channels in their own order.
ImageColorSpace IccSpace(const KvelColor::ICCProfile& profile, int32_t channels, const GADoc& doc) {
    const std::vector<uint8_t> bytes = profile.GetData();
    GADict dict(doc, kGADirect);
    dict.Put(GName("N"), Number(doc, channels));
    const GBuffer data(bytes.data(), static_cast<int32_t>(bytes.size()));
    GAArray space(doc, kGADirect);
    space.Append(Name(doc, "ICCBased"));
    // The last argument is the factory's raw switch: unfiltered profiles.
    space.Append(GAStream(doc, dict, data, GTable<GAFilter>(), 1));
    ImageColorSpace out;
    out.space = space;
    for (int32_t i = 0; i < channels; ++i) out.channels.push_back(i);
    return out;
}

// The space for a picture without a profile whose mapping is the default one. RGB and Lab keep
// their three channels as they are; ink-based models still go through the mapping, since only that
// knows the ink names.
ImageColorSpace OwnSpace(PictureColorSpace model, const KvelPaint::ChannelMapping& mapping, bool separationMode,
                         const GADoc& doc) {
    switch (model) {
    case KvelImg::kPictureGray: {
        ImageColorSpace out;
        out.channels = {0};
        if (separationMode && !mapping.empty()) {
            const KvelColor::Separation& first = mapping.begin()->GetSeparation();
            out.space = SeparationSpace(doc, SeparationName(doc, first), MakeSeparationTintTransform(first, doc));
        } else {
            out.space = Name(doc, "DeviceGray");
        }
        return out;
    }
    case KvelImg::kPictureRgb: return ImageColorSpace{Name(doc, "DeviceRGB"), {0, 1, 2}};
    case KvelImg::kPictureLab: {
        GOColorSpaceResource* lab = GOObjectFactory::GetInstance()->CreateDefaultLabSpace(doc);
        if (lab == nullptr) throw SaveException(SaveException::kUnknown);
        return ImageColorSpace{lab->GetObject(), {0, 1, 2}};
    }
    case KvelImg::kPictureCmyk:
    case KvelImg::kPictureNone:
    case KvelImg::kPictureInks: return ChannelMapSpace(mapping, separationMode, doc);
    default:
        // No PDF space holds these samples as they are.
        throw SaveException(SaveException::kUnknown);
    }
}

// A gray profile needs exactly one mapped entry and any other profile needs four. A CMYK picture
// with an added spot has five, so it fails here and ChooseSpace names its inks instead of using
// the profile.
bool ProfileFitsMapping(const KvelColor::ICCProfile& profile, const KvelPaint::ChannelMapping& mapping) {
    const size_t entries = profile.GetColorSpace() == KvelColor::Gray ? 1 : 4;
    return mapping.size() == entries;
}

ImageColorSpace ChooseSpace(const KvelPaint::PicturePointer& picture, const KvelPaint::ChannelMapping& mapping,
                            bool separationMode, const GADoc& doc) {
    const std::shared_ptr<KvelImg::PictureSource>& source = picture->GetSource();
    const PictureColorSpace model = source->GetColorSpace();
    const std::shared_ptr<KvelColor::ICCProfile> profile = source->GetIccProfile();
    // The profile describes the source's own channels, whatever view of
    // them the picture shows.
    if (model == KvelImg::kPictureGray)
        return profile ? IccSpace(*profile, source->GetColorChannelCount(), doc)
                       : ChannelMapSpace(mapping, separationMode, doc);
    // A picture whose channels were sent to other separations cannot keep its own space or
    // profile, as both would ignore the new assignment. It is then described by its mapping alone.
    const bool own = KvelPaint::SameMapping(mapping, KvelPaint::MakeDefaultPictureMapping(picture)) &&
                     (!profile || ProfileFitsMapping(*profile, mapping));
    if (!own) return ChannelMapSpace(mapping, separationMode, doc);
    return profile ? IccSpace(*profile, source->GetColorChannelCount(), doc)
                   : OwnSpace(model, mapping, separationMode, doc);
}

// Recognises spaces whose single component is light rather than ink: DeviceGray by name, or an
// ICCBased array whose stream has N equal to 1. A one-ink Separation is not gray in this sense.
bool IsGraySpace(const GAObject& space) {
    if (space.GetType() == kGAName) return GAName(space).Equals("DeviceGray");
    if (space.GetType() != kGAArray) return false;
    const GAArray array(space);
    // Both elements are read below, so a shorter array has to be turned away first.
    if (array.GetCount() < 2) return false;
    GAObject first, second;
    array.Get(first, 0);
    array.Get(second, 1);
    if (first.GetType() != kGAName || !GAName(first).Equals("ICCBased") || second.GetType() != kGAStream) return false;
    GADict dict;
    GAStream(second).GetDict(dict);
    GAObject n;
    dict.Get(n, GName("N"));
    return IsNumber(n) && GANumber(n).IsInteger() && GANumber(n).GetValue() == 1;
}

// The opener holds its own share of the source, which therefore lives as long as the opener does,
// and each call starts a new stream.
PictureStreamOpener OpenerOf(const std::shared_ptr<KvelImg::PictureSource>& source) {
    return [source]() { return source->CreateStream(); };
}

GTable<GAFilter> ImageFilters(int32_t hint, int32_t width, int32_t height, int32_t n, int32_t bits) {
    GTable<GAFilter> filters;
    // DCT is used only where it can hold the samples, up to four components of 8 bits. A picture
    // that asks for it but is written with five inks, or with 16 bits, falls through to Flate.
    if (hint == 1 && n < 5 && bits == 8) {
        filters.Append(GADCTFilter(-1, width, height, n, 99));
    } else if (hint == 2) {
        const GAJPXFilter jpx(GSizeBase<int32_t>(width, height), n, bits, 1.0, true);
        jpx.SetColorSpace(-1, GBuffer());
        filters.Append(jpx);
    } else {
        filters.Append(GAFlateFilter(1, width, n, bits));
    }
    return filters;
}

// The image dictionary's keys in their order.
GADict ImageDictionary(const GADoc& doc, int32_t width, int32_t height, const GAObject& space, int32_t bits,
                       const GAName& name) {
    GADict dict(doc, kGADirect);
    dict.Put(GName("Type"), Name(doc, "XObject"));
    dict.Put(GName("Subtype"), Name(doc, "Image"));
    dict.Put(GName("Width"), Number(doc, width));
    dict.Put(GName("Height"), Number(doc, height));
    dict.Put(GName("ColorSpace"), space);
    dict.Put(GName("BitsPerComponent"), Number(doc, bits));
    dict.Put(GName("Name"), name);
    return dict;
}

// The cast gives null both when the factory returns nothing and when it returns another kind of
// XObject, so one test covers both.
GOImageResource* NewImageResource(const GAStream& stream) {
    auto* resource = dynamic_cast<GOImageResource*>(GOObjectFactory::GetInstance()->CreateXObjectResource(stream));
    if (resource == nullptr) throw SaveException(SaveException::kUnknown);
    return resource;
}

}  // namespace

GOImage* CreateImageXObject(const KvelPaint::PicturePointer& picture, const KvelPaint::ChannelMapping& mapping,
                            int32_t alpha, bool maskInverted, GODocument& target, ImageCache& cache,
                            bool separationMode) {
    if (!picture || !picture->GetSource()) throw SaveException(SaveException::kUnknown);
    const GADoc doc = target.GetGADoc();
    const std::shared_ptr<KvelImg::PictureSource> source = picture->GetSource();
    KvelImg::PictureLinkedObject& stored = picture->GetLinkedObject();
    // Remembered now because the flag is cleared once the image is written, while the soft mask
    // further down still has to know that the samples changed.
    const bool changed = stored.flag != 0;

    GSharedObject<GOImageResource> cached = cache.FindImage(picture, mapping);
    if (cached && cached->IsImageMask()) {
        // A stencil mask painted as a picture: an ordinary gray image, its
        // Decode inverted.
        GAObject copy = cached->GetObject();
        // The deep clone leaves the stencil's own resource untouched for the places that paint
        // with it as a mask.
        GADeepCloneStrategy deep;
        copy.Clone(deep, doc);
        GSharedObject<GOImageResource> made(NewImageResource(GAStream(copy)));
        made->SetImageMask(false);
        made->SetColorSpace(GOObjectFactory::GetInstance()->GetDeviceGraySpace());
        GTable<double> decode;
        made->GetDecode(decode);
        // A missing or short Decode counts as the default 0 1 and becomes 1 0; an explicit 1 0
        // becomes 0 1.
        if (decode.Count() < 2) {
            decode.RemoveAll();
            decode.Append(1.0);
            decode.Append(0.0);
        } else {
            std::swap(decode[0], decode[1]);
        }
        made->SetDecode(decode);
        // Takes the stencil's place under this key, so the next call finds the gray image and
        // makes no second copy.
        cache.StoreImage(picture, mapping, made.Get());
        cached = made;
    }
    if (cached && cached->HasStencilMask() && !cached->HasSoftMask()) cached->RemoveMasks();

    const bool fresh = !cached || changed;
    if (fresh) {
        const ImageColorSpace space = ChooseSpace(picture, mapping, separationMode, doc);
        const int32_t width = source->GetWidth(), height = source->GetHeight();
        const int32_t bits = source->GetBitsPerComponent();
        const PictureColorSpace model = source->GetColorSpace();
        const GADict dict = ImageDictionary(doc, width, height, space.space, bits, NameFromText(picture->GetName(), doc));
        if (model != KvelImg::kPictureGray && model != KvelImg::kPictureRgb && model != KvelImg::kPictureLab) {
            GAArray decode(doc, kGADirect);
            // One pair per written channel, skipping the same entries as ChannelMapSpace so that
            // the pairs match the components. Two inks with only the second flagged give 0 1 1 0.
            for (const auto& entry : mapping) {
                if (entry.value.channel < 0) continue;
                decode.Append(Number(doc, entry.value.flag ? 1.0 : 0.0));
                decode.Append(Number(doc, entry.value.flag ? 0.0 : 1.0));
            }
            if (decode.GetCount() > 0) dict.Put(GName("Decode"), decode);
        }
        // Counts the components written, not the channels of the source: two inks mapped from a
        // five-channel source give 2. The filter must be set up with this number, while the data
        // stream also needs the full count to step through the source's pixels.
        const int32_t n = static_cast<int32_t>(space.channels.size());
        // Inverts when the picture and the space disagree on light versus ink. Gray into
        // DeviceGray and CMYK into DeviceCMYK stay as they are; black alone from a CMYK picture
        // into DeviceGray, or a gray picture into a Separation, is inverted.
        const bool invert = IsGraySpace(space.space) != (model == KvelImg::kPictureGray);
        DataStream data(OpenerOf(source), bits, width, source->GetChannelCount(), space.channels, invert);
        const GAStream stream(doc, dict, data, ImageFilters(picture->GetCompression(), width, height, n, bits), 0);
        if (cached) {
            // The resource object stays the same and only its stream is exchanged, so the cache
            // entry remains valid without being stored again.
            cached->ReplaceObject(stream);
        } else {
            cached = GSharedObject<GOImageResource>(NewImageResource(stream));
            cache.StoreImage(picture, mapping, cached.Get());
        }
        stored.object = cached.Get();
        // Cleared only after the new samples are in place. An exception before this point leaves a
        // changed picture marked, and the next call encodes it again.
        stored.flag = 0;
    }
    // The writer's own fresh resource takes its masks itself, so that the
    // next placement with the same masks uses it as it is; a resource
    // placed already with other masks is copied by the image object.
    std::unique_ptr<GOImage> image(new GOImage(cached.Get()));

    // A negative alpha asks for an image without any mask, so a colour key or stencil mask is
    // removed as well as a soft one.
    if (alpha < 0) {
        if (image->HasColorKeyMask() || image->HasStencilMask() || image->HasSoftMask()) {
            if (fresh)
                cached->RemoveMasks();
            else
                image->RemoveMasks();
        }
        return image.release();
    }
    // The alpha index counts from the picture's view, which may show fewer colour channels than
    // the source has. With four colour channels and one alpha in the source and a view of one
    // colour, alpha 1 becomes 1 + 4 - 1 = 4, the source's fifth channel; alpha 2 would give 5 and
    // is refused.
    const int32_t moved = alpha + source->GetColorChannelCount() - picture->GetColorChannelCount();
    if (moved < 0 || moved >= source->GetChannelCount()) throw SaveException(SaveException::kUnknown);
    GSharedObject<GOImageResource> mask = cache.FindSoftMask(picture, moved, maskInverted);
    // A changed picture gets a new mask resource that replaces the cache entry, unlike the image
    // itself, which is rewritten in place.
    if (!mask || changed) {
        const int32_t width = source->GetWidth(), height = source->GetHeight();
        const int32_t bits = source->GetBitsPerComponent();
        const GADict dict =
            ImageDictionary(doc, width, height, Name(doc, "DeviceGray"), bits, Name(doc, "SBO_Alpha_Image"));
        // The samples are stored the same way for both senses and the Decode does the turning:
        // with 1 0, a full sample reads as 0, which is transparent.
        if (maskInverted) {
            GAArray decode(doc, kGADirect);
            decode.Append(Number(doc, 1.0));
            decode.Append(Number(doc, 0.0));
            dict.Put(GName("Decode"), decode);
        }
        // Channel 0 of a gray source is the gray itself, not an alpha. Used as a mask it is
        // inverted, so that dark areas become opaque and light ones transparent.
        const bool invert = source->GetColorSpace() == KvelImg::kPictureGray && moved == 0;
        DataStream data(OpenerOf(source), bits, width, source->GetChannelCount(), {moved}, invert);
        GTable<GAFilter> filters;
        filters.Append(GAFlateFilter(1, width, 1, bits));
        const GAStream stream(doc, dict, data, filters, 0);
        mask = GSharedObject<GOImageResource>(NewImageResource(stream));
        cache.StoreSoftMask(picture, moved, maskInverted, mask.Get());
    }
    GSharedObject<GOImageResource> current;
    if (cached->HasSoftMask()) cached->GetSoftMask(current);
    // With the right mask already attached there is nothing to set, and the shared resource is
    // used without a copy.
    if (current && current->GetObject().IsSameObject(mask->GetObject())) return image.release();
    if (fresh)
        cached->SetSoftMask(mask.Get());
    else
        image->SetSoftMask(mask.Get());
    return image.release();
}

GOImage* CreateImageMaskXObject(const std::shared_ptr<KvelImg::PictureSource>& source, GODocument& target,
                                ImageCache& cache) {
    // The null test has to come first, since the other conditions read from the source.
    if (!source || source->GetWidth() <= 0 || source->GetHeight() <= 0 || source->GetChannelCount() < 1 ||
        source->GetBitsPerComponent() != 1)
        throw SaveException(SaveException::kUnknown);
    GSharedObject<GOImageResource> mask = cache.FindStencil(source);
    if (!mask) {
        const GADoc doc = target.GetGADoc();
        const int32_t width = source->GetWidth(), height = source->GetHeight();
        // Built by hand rather than with ImageDictionary, because an image mask must not have a
        // ColorSpace entry.
        GADict dict(doc, kGADirect);
        dict.Put(GName("Type"), Name(doc, "XObject"));
        dict.Put(GName("Subtype"), Name(doc, "Image"));
        dict.Put(GName("Width"), Number(doc, width));
        dict.Put(GName("Height"), Number(doc, height));
        dict.Put(GName("ImageMask"), GABool(doc, true, kGADirect));
        dict.Put(GName("BitsPerComponent"), Number(doc, 1));
        // The samples as they were read: the Decode that says which of them
        // paint is the placement's, not the picture's.
        DataStream data(OpenerOf(source), 1, width, source->GetChannelCount(), {0}, false);
        GTable<GAFilter> filters;
        filters.Append(GAFlateFilter(1, width, 1, 1));
        const GAStream stream(doc, dict, data, filters, 0);
        // Stored under the source alone, so later placements share this resource whatever colour
        // they paint with.
        mask = GSharedObject<GOImageResource>(NewImageResource(stream));
        cache.StoreStencil(source, mask.Get());
    }
    return new GOImage(mask.Get());
}

// Compares from the cheapest test to the dearest: the changed flag, then the source against one
// read from this image, then the mapping and the alpha channel. A false result only means that the
// picture has to be written.
bool ImageHoldsPicturePaint(GOImage& image, const KvelPaint::PicturePaint& paint) {
    const KvelPaint::PicturePointer& picture = paint.GetPicture();
    if (!picture || !picture->GetSource() || picture->GetLinkedObject().flag != 0) return false;
    const KvelImg::EmbeddedPictureSource read(image, true);
    if (!picture->GetSource()->IsSameAs(read) || picture->GetSource()->IsUnreadable()) return false;
    KvelPaint::ChannelMapping own = KvelPaint::MakeDefaultPictureMapping(picture);
    // The default mapping takes over the paint's sparse setting first, so that a difference in
    // that setting alone does not force a new encoding.
    own.SetSparse(paint.GetChannelMapping().IsSparse());
    if (!KvelPaint::SameMapping(own, paint.GetChannelMapping())) return false;
    // The picture's own alpha is the first channel after its colours: index 3 for three colour
    // channels and an alpha, or -1 when it has none.
    const int32_t alpha = picture->GetAlphaChannelCount() > 0 ? picture->GetColorChannelCount() : -1;
    return paint.GetMaskChannel() == alpha;
}

// Leaves separationMode at its default of false, so a paint that maps black alone is written as
// DeviceGray, not as a Separation.
GOImage* WritePictureImage(const KvelPaint::PicturePaint& paint, GODocument& target, ImageCache& cache) {
    return CreateImageXObject(paint.GetPicture(), paint.GetChannelMapping(), paint.GetMaskChannel(),
                              paint.IsMaskInverted(), target, cache);
}

}  // namespace KvelDoc
