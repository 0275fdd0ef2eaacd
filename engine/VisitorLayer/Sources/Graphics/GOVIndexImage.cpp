/*
 * Rewrites images of few colours as Indexed images with fewer bits per pixel, compressed with
 * Flate. A placed image first asks the shared results whether its stream was dealt with before; if
 * not, it takes the same path as any other image: a look at the filters, then the conversion. That
 * one gathers a palette and one index per pixel, packs the indices, and replaces data and colour
 * space only as its last step, so an image given up earlier keeps its old data. The change methods
 * answer 0 for an image left alone and 3 for a changed one.
 */
#include "GOVIndexImage.h"

#include <cstdint>
#include <memory>

#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GBitExpander.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOColorPalette.h"
#include "GOColorSpaceResource.h"
#include "GOContext.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOImageIndexing.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOObjectFactory.h"
#include "GOTypeSet.h"
#include "GOVImageSamples.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVIndexImageName = 410605;
constexpr int32_t kGOVIndexImageMessage = 4308175;
constexpr int32_t kGOVIndexImageLine = 308175;
constexpr int32_t kGOVIndexImageWarning = 301001;
constexpr uint32_t kGOVIndexImageCertify = 0x1F000;
constexpr int32_t kGOVIndexImageCountField = 8;

// Whether the image's look is carried by what an Indexed copy keeps.
bool GOVIndexImageKeepsLook(GOImageInterface& image) {
    if (image.IsImageMask()) return false;
    // Smoothing indices is not smoothing colours: viewers show an
    // interpolated Indexed image unsmoothed.
    if (image.GetInterpolate()) return false;
    GTable<double> decode;
    // A Decode array maps the old components; on an Indexed image it would act on the indices
    // instead.
    if (image.GetDecode(decode)) return false;
    auto* placed = dynamic_cast<GOImage*>(&image);
    if (!placed) return true;
    GOImageResource* resource = placed->GetImageResource();
    // A colour key mask names ranges of the old component values, which mean nothing for indices,
    // and a soft mask inside the image data would be lost with that data.
    if (!resource || resource->HasColorKeyMask() || resource->GetSoftMaskInData() != 0 || resource->IsJPXGrey17())
        return false;
    if (resource->HasSoftMask()) {
        GSharedObject<GOImageResource> mask;
        resource->GetSoftMask(mask);
        if (!mask) return false;
        GADict dict;
        mask->GetStream().GetDict(dict);
        // Matte holds one number per component of the parent image's colour space, so it would no
        // longer fit a parent with a single index component.
        if (dict.Has(GName("Matte"))) return false;
    }
    return true;
}

GADoc GOVIndexImageDocument(GOImageInterface& image) {
    // The Indexed space is created in the document that holds the image. An inline image has no
    // resource to ask, so the current document stands in.
    if (auto* placed = dynamic_cast<GOImage*>(&image))
        if (GOImageResource* resource = placed->GetImageResource()) return resource->GetObject().GetDoc();
    GODocument* document = GOContext::CurrentDocument();
    return document ? document->GetGADoc() : GADoc();
}
}  // namespace

GOVIndexImage::GOVIndexImage() {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOImage::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOInlineImage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVIndexImageCertify);
    PublishParameters();
}

// Each copy keeps its own results: they belong to the run it walks.
GOVIndexImage::GOVIndexImage(const GOVIndexImage& other) : GOVDefaultChange(other) { PublishParameters(); }

GOVIndexImage::~GOVIndexImage() = default;

void GOVIndexImage::Register() { GOVRegistry::RegisterPrototype(new GOVIndexImage()); }

void GOVIndexImage::GetName(GString& out) const { GStringTable::GetString(kGOVIndexImageName, out); }

void GOVIndexImage::GetDescription(GString& out) const { GetName(out); }

void GOVIndexImage::SaveParameters(GOValueDict&) {}

void GOVIndexImage::LoadParameters(const GOValueDict&) {}

void GOVIndexImage::SetUpMessages() { SetMessage(kGOVIndexImageMessage); }

bool GOVIndexImage::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t count = 1;
    // A record without the count field is reported as one.
    if (!record.GetLong(kGOVIndexImageCountField, count)) count = 1;
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (!interpreter) return true;
    GString text;
    GStringTable::GetString(kGOVIndexImageLine, text);
    interpreter->WriteLine(kGOVIndexImageWarning, text, count, 0);
    return true;
}

int32_t GOVIndexImage::ChangeImage(GOImage* object) {
    if (!object || !object->GetImageResource()) return 0;
    // Held: the placement's new resource may drop the last other hold.
    GSharedObject<GOImageResource> old(object->GetImageResource());
    // Above 0 the placement shows the result already and only the hit is left to log; 0 means the
    // image was left before; below 0 it is new and goes through the conversion.
    const int32_t shared = fResults.TakeResult(object);
    if (shared > 0) {
        LogHit();
        return 3;
    }
    if (shared == 0) return 0;
    const int32_t result = ChangeImageInterface(object);
    // A refusal is recorded too, so that later placements of the image are not tried again.
    // ChangeImageInterface has logged the hit by now.
    fResults.Record(object, old.Get(), result != 0, result != 0 ? GetProcessingStrategy() : nullptr);
    return result;
}

int32_t GOVIndexImage::ChangeImageInterface(GOImageInterface* object) {
    if (!object) return 0;
    GTable<GAFilter> filters;
    object->GetFilters(filters);
    // A DCT filter anywhere in the chain rules the image out, before any sample is decoded.
    for (int32_t i = 0; i < filters.Count(); ++i)
        if (filters[i].GetType() == kGAFilterDCT) return 0;
    if (ConvertToIndexed(object) == 0) return 0;
    LogHit();
    return 3;
}

int32_t GOVIndexImage::ConvertToIndexed(GOImageInterface* image) {
    if (!image) return 0;
    try {
        if (!GOVIndexImageKeepsLook(*image)) return 0;
        GOColorSpaceResource* space = image->GetColorSpace();
        if (!space) return 0;
        // An Indexed space cannot be the base of another one, and neither can a pattern.
        switch (space->GetColorSpaceType()) {
            case GOColorSpaceResource::kIndexed:
            case GOColorSpaceResource::kShadingPattern:
            case GOColorSpaceResource::kTilingPattern:
            case GOColorSpaceResource::kUncoloredTilingPattern:
            case GOColorSpaceResource::kPatternWithBase:
                return 0;
            default:
                break;
        }
        const int32_t bits = image->GetBitsPerComponent();
        const int32_t components = image->GetNumberOfComponents();
        int32_t width = 0, height = 0;
        image->GetSize(width, height);
        if ((bits != 1 && bits != 2 && bits != 4 && bits != 8) || components < 1 || width < 1 || height < 1) return 0;
        // Nothing to gain: even two colours need one bit per pixel.
        if (bits * components <= 1) return 0;
        if (image->GetDecodedSize() > kMaxDecodedSize) return 0;
        // The pixel count needs its own limit: 20000 by 20000 pixels at 2 bits decode to
        // 100,000,000 bytes but need 400,000,000 indices. The cast keeps the product from
        // overflowing 32 bits.
        if (static_cast<int64_t>(width) * height > kMaxDecodedSize) return 0;

        std::unique_ptr<GInStream> samples(GOVImageSamples::Open(*image));
        if (!samples) return 0;
        GOColorPalette palette;
        std::unique_ptr<GInStream> indices(
            IndexImageSamples(new GBitExpander(samples.release(), bits), width, height, components, bits, palette));
        const int32_t colors = palette.GetCount();
        if (!indices || colors == 0) return 0;

        int32_t depth = 8;
        std::unique_ptr<GInStream> packed;
        GInStream* made = PackIndexSamples(indices.get(), true, palette, width, depth);
        // PackIndexSamples may return the very stream it was given. Two owners would delete it
        // twice, so the comparison decides which pointer `packed` takes over.
        if (made == indices.get()) {
            packed = std::move(indices);
        } else {
            indices.release();
            packed.reset(made);
        }
        // Only a real saving counts: 8-bit RGB has 24 bits per pixel and gains even at depth 8,
        // while 8-bit gray must get below 8.
        if (depth >= bits * components) return 0;

        // Every row must be there: a short stream would make a shorter image.
        const int64_t rowBytes = (static_cast<int64_t>(width) * depth + 7) / 8;
        // Rows are padded to whole bytes: 13 pixels at depth 2 are 26 bits, (26 + 7) / 8 = 4
        // bytes, so 100 rows need 400.
        const int64_t expected = rowBytes * height;
        GBuffer data;
        GBuffer piece;
        while (data.Length() < expected) {
            const int32_t got = packed->Read(piece, 1 << 16);
            if (got <= 0) break;
            data.Append(piece.Data(), got);
        }
        packed.reset();
        if (data.Length() < expected) return 0;
        // Bytes beyond the last row are cut off.
        data.SetLength(static_cast<int32_t>(expected));

        GBuffer lookup;
        // The entries must keep the palette's order, because the packed indices refer to it.
        for (int32_t i = 0; i < colors; ++i) lookup.Append(palette.GetEntry(i), palette.GetEntrySize());
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (!factory) return 0;
        // The space takes the highest index, not the count: 16 colours give 15. The old space
        // becomes the base, so the palette entries keep their meaning.
        GSharedObject<GOColorSpaceResource> indexed(
            factory->CreateIndexedSpace(GOVIndexImageDocument(*image), space, colors - 1, lookup));
        if (!indexed) return 0;
        GTable<GAFilter> flate;
        flate.Append(GAFlateFilter(1, 1, 1, 8));
        GMemoryInStream stream(data);
        image->SetDataAndColorSpace(stream, flate, width, height, 1, depth, indexed.Get(), false, true);
        return 3;
    } catch (const GAbortException&) {
        // Passed on so that an abort is not mistaken for an image left alone; ChangeImage then
        // records nothing for it.
        throw;
    } catch (const GException&) {
        // Images that cannot be read are left as they are.
        return 0;
    }
}
