/*
 * Encodes the samples of images again with a filter chosen by the image's class. TargetFilters
 * makes the whole decision and returns the new filters, where an empty table means that the image
 * is left alone; Recompress then decodes the image and hands the samples to SetData. ChangeImage
 * wraps these two steps in a lookup and a record in fResults, while ChangeInlineImage treats each
 * image by itself. With no source filters set nothing matches, so SetSourceFilters has to be
 * called before the walk.
 */
#include "GOVChangeImageCompression.h"

#include <memory>
#include <string>
#include <vector>

#include "GAASCII85Filter.h"
#include "GAASCIIHexFilter.h"
#include "GACCITTFilter.h"
#include "GACCITTFilterImp.h"
#include "GADCTFilter.h"
#include "GADCTFilterImp.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GAFlateFilterImp.h"
#include "GAJPXFilterImp.h"
#include "GALZWFilter.h"
#include "GALZWFilterImp.h"
#include "GARunLengthFilter.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVImageFacts.h"
#include "GOVImageSamples.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"

GOVChangeImageCompression::GOVChangeImageCompression(const GAFilter& colorFilter, const GAFilter& grayFilter,
                                                     const GAFilter& singleBitFilter, const GAFilter& asciiFilter,
                                                     int32_t colorCheckOn, int32_t grayCheckOn,
                                                     int32_t singleBitCheckOn)
    : fColorFilter(colorFilter),
      fGrayFilter(grayFilter),
      fSingleBitFilter(singleBitFilter),
      fASCIIFilter(asciiFilter),
      fColorCheckOn(colorCheckOn),
      fGrayCheckOn(grayCheckOn),
      fSingleBitCheckOn(singleBitCheckOn) {
    GetStrategy().AddTypes(GOTypeSet(GOImage::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOInlineImage::kKind));
    SetIdentityNumber(kIdentity);
}

// A copy starts without results: they belong to the document it ran over.
GOVChangeImageCompression::GOVChangeImageCompression(const GOVChangeImageCompression& other)
    : GOVDefaultChange(other),
      fColorFilter(other.fColorFilter),
      fGrayFilter(other.fGrayFilter),
      fSingleBitFilter(other.fSingleBitFilter),
      fASCIIFilter(other.fASCIIFilter),
      fColorCheckOn(other.fColorCheckOn),
      fGrayCheckOn(other.fGrayCheckOn),
      fSingleBitCheckOn(other.fSingleBitCheckOn),
      fSourceFilters(other.fSourceFilters) {}

// The defaults leave the filters empty and the flags at 0. The target filters have no setter, so
// they can only be given through the constructor or a copy.
void GOVChangeImageCompression::Register() { GOVRegistry::RegisterPrototype(new GOVChangeImageCompression()); }
GOVisitorBase* GOVChangeImageCompression::Clone() const { return new GOVChangeImageCompression(*this); }
void GOVChangeImageCompression::GetName(GString& out) const { GStringTable::GetString(494513, out); }
void GOVChangeImageCompression::SetUpMessages() { SetMessage(4310917); }

// LoadParameters reads the same key numbers, so both methods must change together or stored flags
// would end up with the wrong image class.
void GOVChangeImageCompression::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fColorCheckOn);
    stored.PutLong(1, fGrayCheckOn);
    stored.PutLong(2, fSingleBitCheckOn);
}

void GOVChangeImageCompression::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 0, fColorCheckOn);
    GOVDocumentSupport::LoadLong(stored, 1, fGrayCheckOn);
    GOVDocumentSupport::LoadLong(stored, 2, fSingleBitCheckOn);
}

// Rebuilds a filter from the parameters read off its implementation, so that the result shares no
// settings object with the original. An empty handle gives an empty handle.
GAFilter GOVChangeImageCompression::FreshFilter(const GAFilter& filter) {
    GAFilterImp* imp = filter.GetImp();
    if (!imp) return GAFilter();
    if (GADCTFilterImp* dct = imp->AsDCTFilter())
        return GADCTFilter(dct->GetColorTransform(), dct->GetColumns(), dct->GetRows(), dct->GetColors(),
                           dct->GetQuality());
    if (GAFlateFilterImp* flate = imp->AsFlateFilter())
        return GAFlateFilter(flate->GetPredictor(), flate->GetColumns(), flate->GetColors(),
                             flate->GetBitsPerComponent());
    // The argument order differs between the two predictor filters: Flate takes the columns
    // second, LZW takes them after colours and bits.
    if (GALZWFilterImp* lzw = imp->AsLZWFilter())
        return GALZWFilter(lzw->GetPredictor(), lzw->GetColors(), lzw->GetBitsPerComponent(), lzw->GetColumns(),
                           lzw->GetEarlyChange());
    if (GACCITTFilterImp* fax = imp->AsCCITTFilter())
        return GACCITTFilter(fax->GetK(), fax->GetEndOfLine(), fax->GetEncodedByteAlign(), fax->GetColumns(),
                             fax->GetRows(), fax->GetEndOfBlock(), fax->GetBlackIs1(),
                             fax->GetDamagedRowsBeforeError());
    // These filters are rebuilt from their type alone. Any other type, JPX included since no
    // branch above handles it, becomes Flate with predictor 1, which means no prediction, at 8
    // bits per component.
    switch (imp->GetType()) {
        case kGAFilterASCIIHex: return GAASCIIHexFilter();
        case kGAFilterASCII85: return GAASCII85Filter();
        case kGAFilterRunLength: return GARunLengthFilter();
        default: return GAFlateFilter(1, 1, 1, 8);
    }
}

GTable<GAFilter> GOVChangeImageCompression::TargetFilters(GOImageInterface& image) const {
    GTable<GAFilter> filters;  // encoding order: the ASCII filter last, outermost
    const GAFilter* target = nullptr;
    // The first matching class decides, even when its flag is off: a 1-bit image with
    // fSingleBitCheckOn 0 is not tried as grayscale next. An image of none of the three classes
    // keeps a null target.
    if (GOVImageFacts::IsOfType(&image, 1))
        target = fSingleBitCheckOn ? &fSingleBitFilter : nullptr;
    else if (GOVImageFacts::IsOfType(&image, 2))
        target = fGrayCheckOn ? &fGrayFilter : nullptr;
    else if (GOVImageFacts::IsOfType(&image, 3))
        target = fColorCheckOn ? &fColorFilter : nullptr;
    if (!target || !target->IsValid()) return filters;

    GTable<GAFilter> current;
    image.GetFilters(current);
    bool fromSource = false;
    // One match anywhere in the chain is enough, and parameters are not compared: an image stored
    // with ASCII85 over DCT matches a DCT source of any quality. An image without filters never
    // matches.
    for (int32_t i = 0; i < current.Count() && !fromSource; ++i)
        for (const GAFilter& source : fSourceFilters)
            if (source.IsValid() && source.GetType() == current[i].GetType()) fromSource = true;
    if (!fromSource) return filters;

    if (target->GetType() == kGAFilterJPX && dynamic_cast<GOInlineImage*>(&image))
        filters.Append(GAFlateFilter(1, 1, 1, 8));
    else
        filters.Append(FreshFilter(*target));
    // With a Flate target and ASCII85 as the extra filter the table is Flate, ASCII85: the samples
    // are deflated first and the result is turned into text, which a reader undoes in the opposite
    // order.
    if (fASCIIFilter.IsValid()) filters.Append(FreshFilter(fASCIIFilter));
    return filters;
}

bool GOVChangeImageCompression::Recompress(GOImageInterface& image, const GTable<GAFilter>& filters) {
    int32_t width = 0, height = 0;
    image.GetSize(width, height);
    std::unique_ptr<GInStream> samples(GOVImageSamples::Open(image));
    if (!samples) return false;
    // Size, component count and depth are passed on as they were read, so only the encoding
    // changes.
    image.SetData(*samples, filters, width, height, image.GetNumberOfComponents(), image.GetBitsPerComponent(),
                  false, false);
    return true;
}

int32_t GOVChangeImageCompression::ChangeImage(GOImage* object) {
    if (!object || !object->GetImageResource()) return 0;
    // Held: replacing the element's resource may drop the last other hold.
    GSharedObject<GOImageResource> old(object->GetImageResource());
    // A negative value means that no result is known for this image stream yet; otherwise the
    // value is what this placement has to return.
    const int32_t shared = fResults.TakeResult(object);
    if (shared >= 0) return shared;
    const GTable<GAFilter> filters = TargetFilters(*object);
    // Nothing is recorded here, so a further placement of the same image goes through
    // TargetFilters again.
    if (filters.IsEmpty()) return 0;
    bool changed = false;
    try {
        changed = Recompress(*object, filters);
    } catch (const GAbortException&) {
        // Passed on ahead of the general handler, so that an abort ends the run instead of
        // counting as an image that failed.
        throw;
    } catch (const GException&) {
        // Left as it is (below), and not tried again at its other placements.
    }
    // The old resource is handed over as well, because after a successful change the object may
    // already carry a new one. The strategy goes along only when there is a replacement to make
    // known.
    fResults.Record(object, old.Get(), changed, changed ? GetProcessingStrategy() : nullptr);
    return changed ? 1 : 0;
}

// The data of an inline image sits in the content stream itself, so there is no shared resource to
// look up or record, and a failure simply counts as no change.
int32_t GOVChangeImageCompression::ChangeInlineImage(GOInlineImage* object) {
    if (!object) return 0;
    const GTable<GAFilter> filters = TargetFilters(*object);
    if (filters.IsEmpty()) return 0;
    try {
        return Recompress(*object, filters) ? 1 : 0;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        return 0;
    }
}

// Lists the parameters in the order in which FreshFilter passes them to the constructors, so the
// fallback Flate filter reads "Flate(1, 1, 1, 8)".
std::string GOVChangeImageCompression::DescribeFilter(const GAFilter& filter) {
    using std::to_string;
    GAFilterImp* imp = filter.GetImp();
    if (!imp) return "none";
    if (GADCTFilterImp* dct = imp->AsDCTFilter())
        return "DCT(" + to_string(dct->GetColorTransform()) + ", " + to_string(dct->GetColumns()) + ", " +
               to_string(dct->GetRows()) + ", " + to_string(dct->GetColors()) + ", " + to_string(dct->GetQuality()) + ")";
    if (GAFlateFilterImp* flate = imp->AsFlateFilter())
        return "Flate(" + to_string(flate->GetPredictor()) + ", " + to_string(flate->GetColumns()) + ", " +
               to_string(flate->GetColors()) + ", " + to_string(flate->GetBitsPerComponent()) + ")";
    if (GALZWFilterImp* lzw = imp->AsLZWFilter())
        return "LZW(" + to_string(lzw->GetPredictor()) + ", " + to_string(lzw->GetColors()) + ", " +
               to_string(lzw->GetBitsPerComponent()) + ", " + to_string(lzw->GetColumns()) + ", " +
               to_string(lzw->GetEarlyChange()) + ")";
    if (GACCITTFilterImp* fax = imp->AsCCITTFilter())
        return "CCITTFax(" + to_string(fax->GetK()) + ", " + to_string(fax->GetEndOfLine()) + ", " +
               to_string(fax->GetEncodedByteAlign()) + ", " + to_string(fax->GetColumns()) + ", " +
               to_string(fax->GetRows()) + ", " + to_string(fax->GetEndOfBlock()) + ", " +
               to_string(fax->GetBlackIs1()) + ", " + to_string(fax->GetDamagedRowsBeforeError()) + ")";
    if (GAJPXFilterImp* jpx = imp->AsJPXFilter())
        return "JPX(" + to_string(jpx->GetWidth()) + "x" + to_string(jpx->GetHeight()) + ", " +
               to_string(jpx->GetColors()) + ", " + to_string(jpx->GetBitsPerComponent()) + ", " +
               to_string(static_cast<int32_t>(jpx->GetQuality())) + ", " + to_string(jpx->IsLossless()) + ")";
    // A type without a name is shown by its number, which still tells two such types apart.
    const GBuffer& name = GAFilter::GetNameOfType(imp->GetType());
    return name.Length() > 0 ? GBufferToStdString(name) : "filter " + to_string(imp->GetType());
}

// A default-built visitor gives "(none, none, none, none, 0, 0, 0) from []".
std::string GOVChangeImageCompression::DescribeArguments() const {
    std::string out = "(" + DescribeFilter(fColorFilter) + ", " + DescribeFilter(fGrayFilter) + ", " +
                      DescribeFilter(fSingleBitFilter) + ", " + DescribeFilter(fASCIIFilter);
    for (int32_t flag : {fColorCheckOn, fGrayCheckOn, fSingleBitCheckOn}) out += ", " + std::to_string(flag);
    out += ") from [";
    for (size_t i = 0; i < fSourceFilters.size(); ++i) out += (i ? ", " : "") + DescribeFilter(fSourceFilters[i]);
    return out + "]";
}

