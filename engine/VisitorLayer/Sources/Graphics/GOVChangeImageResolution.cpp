/*
 * Reduces the pixel count of images whose resolution on the page is above a limit. VisitDocument
 * first sends GOVLowestResolutionScan over every page to fill fLowest and only then starts the
 * normal walk, in which NewSize works out the new pixel counts and Resample produces the samples.
 * The scan has to come first because an image stream placed several times is resampled once, and
 * its largest placement decides how many samples it needs. Outcomes are kept in fResults for the
 * other placements. The settings are also published as named parameters tied to the members.
 */
#include "GOVChangeImageResolution.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "GADict.h"
#include "GACloneUtilities.h"
#include "GAFilter.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GException.h"
#include "GImageResampler.h"
#include "GInStream.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOIndexedSpace.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GOVisitorExHandler.h"
#include "GName.h"
#include "GOObjectFactory.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVImageFacts.h"
#include "GOVImageSamples.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GSizeBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

// The entries hold the addresses of the arguments, hence the references: pass the visitor's own
// members, and do not use the table after the visitor is gone.
std::vector<GOVImageFacts::Parameter> GOVResampleParameters(int32_t& method, int32_t& target, int32_t& mode,
                                                            int32_t& threshold) {
    return {{"ResampleMethod", GOVImageFacts::Parameter::kLong, &method, nullptr},
            {"ResampleDPI", GOVImageFacts::Parameter::kLong, &target, nullptr},
            {"ThresholdEnabled", GOVImageFacts::Parameter::kSwitch, &mode, nullptr},
            {"Threshold", GOVImageFacts::Parameter::kLong, &threshold, nullptr}};
}

// The image's filters in encoding order, each a fresh filter of its type
// where the engine encodes it, Flate otherwise.
GTable<GAFilter> GOVEncodingFilters(GOImageInterface& image) {
    GTable<GAFilter> stored, out;
    image.GetFilters(stored);
    bool flate = false;
    // The stored filters are in decoding order, so walking them backwards gives encoding order:
    // ASCII85, DCT becomes DCT, ASCII85. An image without filters yields an empty table.
    for (int32_t i = stored.Count() - 1; i >= 0; --i) {
        switch (stored[i].GetType()) {
            case kGAFilterASCIIHex:
            case kGAFilterASCII85:
            case kGAFilterCCITTFax:
            case kGAFilterDCT:
            case kGAFilterRunLength:
                out.Append(stored[i]);
                break;
            // LZW, JPX and Flate itself end up here, so ASCII85, LZW becomes Flate, ASCII85.
            default:
                // A second Flate stage would only cost time.
                if (!flate) out.Append(GAFlateFilter(1, 1, 1, 8));
                flate = true;
                break;
        }
    }
    return out;
}

// Records, per image stream, the lowest resolution of each edge over the
// placements it walks; edges of no length show nothing and do not count.
class GOVLowestResolutionScan : public GOVDefault {
public:
    GOVLowestResolutionScan(const GOProcessingStrategyDefault& strategy,
                            std::map<uint32_t, GOVChangeImageResolution::Lowest>& lowest)
        : fStrategy(strategy), fLowest(lowest) {
        // Failures surface in the fix's own walk; here they end the page.
        fHandler.SetEnabled(false);
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void VisitImage(GOImage* image) override {
        GOImageResource* resource = image ? image->GetImageResource() : nullptr;
        // The object number is the key under which placements are brought together; without one
        // there is nothing to file the resolution under.
        const uint32_t number = resource ? resource->GetObject().GetObjectNumber() : 0;
        if (!number) return;
        double horizontal = 0, vertical = 0;
        image->GetResolution(horizontal, vertical, true);
        auto found = fLowest.find(number);
        // Infinity as the start value lets the first positive resolution win, and an edge that was
        // never measured stays infinite.
        if (found == fLowest.end())
            found = fLowest.emplace(number, GOVChangeImageResolution::Lowest{HUGE_VAL, HUGE_VAL}).first;
        // The edges are tracked apart: placements at 300 by 200 and 150 by 400 leave 150 by 200, a
        // pair that no single placement has.
        if (horizontal > 0 && horizontal < found->second.horizontal) found->second.horizontal = horizontal;
        if (vertical > 0 && vertical < found->second.vertical) found->second.vertical = vertical;
    }

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler{nullptr};
    std::map<uint32_t, GOVChangeImageResolution::Lowest>& fLowest;
};

// The soft mask of an image XObject when it carries Matte: its samples are
// premultiplied with it, so it must keep the image's size.
bool GOVMatteSoftMask(GOImage& image, GSharedObject<GOImageResource>& out) {
    if (!image.HasSoftMask()) return false;
    image.GetSoftMask(out);
    if (!out) return false;
    GADict dict;
    out->GetStream().GetDict(dict);
    GAObject matte;
    dict.Get(matte, GName("Matte"));
    // A missing entry and an explicit null both count as no Matte.
    return matte.GetType() != kGANull;
}

// The lowest resolutions found for the image stream behind `resource`. Once
// the walk has replaced a resource, it places copies of the others, which
// the strategy's replacements lead back to the streams the pass met.
const GOVChangeImageResolution::Lowest* GOVLowestOf(const std::map<uint32_t, GOVChangeImageResolution::Lowest>& lowest,
                                                    GOImageResource& resource, GOProcessingStrategy* strategy) {
    // The replacement map leads from old object to new, so it is searched by value to step back.
    // If 12 was replaced by 40 and 40 by 57, number 57 leads to 40 and then to 12, which the scan
    // recorded. The hop limit of 16 also ends a cycle, and from stays 0 when no predecessor
    // exists, which ends the loop too.
    uint32_t number = resource.GetObject().GetObjectNumber();
    for (int32_t hop = 0; hop < 16 && number; ++hop) {
        const auto found = lowest.find(number);
        if (found != lowest.end()) return &found->second;
        if (!strategy) break;
        const GAObjectMap& replacements = strategy->GetReplacements();
        uint32_t from = 0;
        for (int32_t i = replacements.FirstEntry(); i >= 0 && !from; i = replacements.NextEntry(i))
            if (replacements.ValueAt(i).IsValid() && replacements.ValueAt(i).GetObjectNumber() == number)
                from = replacements.KeyAt(i).GetObjectNumber();
        if (from == number) break;
        number = from;
    }
    return nullptr;
}

}  // namespace

GOVChangeImageResolution::GOVChangeImageResolution(int32_t method, int32_t target, int32_t mode, int32_t threshold)
    : fMethod(method), fTargetResolution(target), fMode(mode), fThresholdResolution(threshold) {
    GetStrategy().AddTypes(GOTypeSet(GOImage::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOInlineImage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
}

// A copy starts without results: they belong to the document it ran over.
GOVChangeImageResolution::GOVChangeImageResolution(const GOVChangeImageResolution& other)
    : GOVDefaultChange(other),
      fMethod(other.fMethod),
      fTargetResolution(other.fTargetResolution),
      fMode(other.fMode),
      fThresholdResolution(other.fThresholdResolution) {}

void GOVChangeImageResolution::Register() { GOVRegistry::RegisterPrototype(new GOVChangeImageResolution()); }

// The copy constructor does not publish, so Clone does it afterwards to tie the named parameters
// to the clone's own members rather than to those of the original. Code that copies the visitor
// directly misses this step.
GOVisitorBase* GOVChangeImageResolution::Clone() const {
    GOVChangeImageResolution* clone = new GOVChangeImageResolution(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeImageResolution::GetName(GString& out) const { GStringTable::GetString(494512, out); }

void GOVChangeImageResolution::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fMethod);
    stored.PutLong(1, fTargetResolution);
    stored.PutLong(2, fMode);
    stored.PutLong(3, fThresholdResolution);
}

void GOVChangeImageResolution::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 0, fMethod);
    GOVDocumentSupport::LoadLong(stored, 1, fTargetResolution);
    GOVDocumentSupport::LoadLong(stored, 2, fMode);
    GOVDocumentSupport::LoadLong(stored, 3, fThresholdResolution);
    // The members have just changed behind the published parameters, so these are published again;
    // the last argument is true here, but false for the constructor and Clone.
    UpdateParameters();
}

void GOVChangeImageResolution::PublishParameters() {
    GOVImageFacts::PublishParameters(
        *this, GOVResampleParameters(fMethod, fTargetResolution, fMode, fThresholdResolution), false);
}
void GOVChangeImageResolution::UpdateParameters() {
    GOVImageFacts::PublishParameters(
        *this, GOVResampleParameters(fMethod, fTargetResolution, fMode, fThresholdResolution), true);
}
void GOVChangeImageResolution::ApplyParameters() {
    GOVImageFacts::ApplyParameters(*this, GOVResampleParameters(fMethod, fTargetResolution, fMode, fThresholdResolution));
}

void GOVChangeImageResolution::SetUpMessages() { SetMessage(4310916); }

// Gives the new pixel count of one edge, rounded to nearest. With target 150 and bound 225, 1000
// samples at 300 become 1000 * 150 / 300 = 500, while at 200 they stay 1000. The count never
// grows.
int32_t GOVChangeImageResolution::TargetSamples(int32_t samples, double resolution, double bound, double target) {
    // The separate test against the target matters when the bound is lower: with bound 100 and
    // target 150, an edge at 120 must stay as it is. The negated comparisons also return NaN input
    // unchanged.
    if (!(target > 0) || !(resolution > bound) || !(resolution > target)) return samples;
    const double wanted = std::floor(samples * target / resolution + 0.5);
    if (wanted >= samples) return samples;
    // Very small images would round to nothing: 2 samples at 1000 with target 72 give 0, which is
    // raised to 1.
    return wanted < 1 ? 1 : static_cast<int32_t>(wanted);
}

void GOVChangeImageResolution::VisitDocument(GODocument* object) {
    // The keys are object numbers, which mean something within one document only.
    fLowest.clear();
    if (object && fTargetResolution > 0) {
        GOVLowestResolutionScan scan(GetStrategy(), fLowest);
        for (int32_t i = 0; i < object->GetPageCount(); ++i) {
            try {
                GSharedObject<GOPage> page = object->GetPage(i);
                if (page) page->Accept(scan);
            } catch (const GAbortException&) {
                throw;
            } catch (const GException&) {
                // The page fails again in the walk, which reports it.
            }
            // The page handle was declared inside the try block, so its hold is gone by now and
            // the resources of this page can be freed before the next one is loaded. Otherwise the
            // scan could pile up the resources of the whole document.
            if (GOObjectFactory* factory = GOObjectFactory::GetInstance())
                factory->ReleaseUnusedResources(object->GetGADoc());
        }
    }
    GOVDefaultChange::VisitDocument(object);
}

bool GOVChangeImageResolution::NewSize(GOImageInterface& image, double horizontal, double vertical, int32_t& width,
                                       int32_t& height) const {
    int32_t oldWidth = 0, oldHeight = 0;
    image.GetSize(oldWidth, oldHeight);
    // With the threshold on, images between target and threshold are spared: at target 150 and
    // threshold 225, an image at 200 stays as it is, but is reduced when the mode is 0.
    const double bound = fMode ? fThresholdResolution : fTargetResolution;
    // Each edge is judged on its own, so an image at 300 by 150 with target 150 loses half its
    // width and keeps its height.
    width = TargetSamples(oldWidth, horizontal, bound, fTargetResolution);
    height = TargetSamples(oldHeight, vertical, bound, fTargetResolution);
    return width != oldWidth || height != oldHeight;
}

void GOVChangeImageResolution::Resample(GOImageInterface& image, int32_t newWidth, int32_t newHeight) const {
    int32_t width = 0, height = 0;
    image.GetSize(width, height);
    auto* xobject = dynamic_cast<GOImage*>(&image);
    const bool keyed = xobject && xobject->HasColorKeyMask();
    // Interpolation would invent values here: the mean of palette indexes 2 and 8 is 5, an
    // unrelated colour, and blended samples would no longer hit the colour key range. Subsampling
    // only picks existing samples. Image masks are exempt from the palette test.
    const bool keepSamples =
        keyed || (!image.IsImageMask() && dynamic_cast<GOIndexedSpace*>(image.GetColorSpace()));
    const int32_t method = keepSamples ? GImageResampler::kSubsampling : fMethod;
    const int32_t components = image.GetNumberOfComponents();
    const int32_t bits = image.GetBitsPerComponent();
    GInStream* samples = GOVImageSamples::Open(image);
    if (!samples) throw GSimpleException(2453);
    GImageResampler resampled(samples, GSizeBase<int32_t>(width, height), components, bits,
                              GSizeBase<int32_t>(newWidth, newHeight), method);
    // The resampler is passed as the sample stream, so SetData reads the scaled samples from it;
    // component count and depth stay the same.
    image.SetData(resampled, GOVEncodingFilters(image), newWidth, newHeight, components, bits, false, false);
}

int32_t GOVChangeImageResolution::ChangeImage(GOImage* object) {
    if (!object || !object->GetImageResource() || fTargetResolution <= 0) return 0;
    // Held: replacing the element's resource may drop the last other hold.
    GSharedObject<GOImageResource> old(object->GetImageResource());
    // Asked before anything is measured, so that a stream already resampled for one placement is
    // not reduced a second time.
    const int32_t shared = fResults.TakeResult(object);
    if (shared >= 0) return shared;

    double horizontal = 0, vertical = 0;
    object->GetResolution(horizontal, vertical, true);
    // The lowest resolution over all placements counts, not just this one: an image at 300 here
    // and 100 on another page stays untouched with target 150. A resolution of 0 is replaced by
    // infinity so that it cannot win the minimum.
    if (const Lowest* lowest = GOVLowestOf(fLowest, *old, GetProcessingStrategy())) {
        horizontal = std::min(horizontal > 0 ? horizontal : HUGE_VAL, lowest->horizontal);
        vertical = std::min(vertical > 0 ? vertical : HUGE_VAL, lowest->vertical);
    }
    int32_t newWidth = 0, newHeight = 0;
    if (!NewSize(*object, horizontal, vertical, newWidth, newHeight)) return 0;
    try {
        // The mask first: a failure then leaves the image untouched.
        GSharedObject<GOImageResource> mask;
        std::unique_ptr<GOImage> masked;
        if (GOVMatteSoftMask(*object, mask)) {
            // The mask gets a temporary image object of its own, so that Resample can treat it
            // like any other image, and the same new size, so that mask and image still match
            // sample by sample.
            masked.reset(new GOImage(mask.Get()));
            Resample(*masked, newWidth, newHeight);
        }
        Resample(*object, newWidth, newHeight);
        // Attached last, because Resample may have given the image a new resource, and it is that
        // one which must refer to the resized mask.
        if (masked) object->SetSoftMask(masked->GetImageResource());
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        // Left as it is, and not tried again at its other placements.
        fResults.Record(object, old.Get(), false, nullptr);
        return 0;
    }
    fResults.Record(object, old.Get(), true, GetProcessingStrategy());
    return 1;
}

// An inline image is drawn only where it stands in the content stream, so its own resolution
// decides, without fLowest or fResults. It cannot carry a soft mask either, which leaves a single
// Resample call.
int32_t GOVChangeImageResolution::ChangeInlineImage(GOInlineImage* object) {
    if (!object || fTargetResolution <= 0) return 0;
    double horizontal = 0, vertical = 0;
    object->GetResolution(horizontal, vertical, true);
    int32_t newWidth = 0, newHeight = 0;
    if (!NewSize(*object, horizontal, vertical, newWidth, newHeight)) return 0;
    try {
        Resample(*object, newWidth, newHeight);
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        return 0;
    }
    return 1;
}
