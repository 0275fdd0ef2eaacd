#include "GOVChangeImageResolution.h"

#include <cmath>
#include <memory>
#include <vector>

#include "GAFilter.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GException.h"
#include "GImageResampler.h"
#include "GInStream.h"
#include "GOImage.h"
#include "GOIndexedSpace.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVImageFacts.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GSizeBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

std::vector<GOVImageFacts::Parameter> GOVResampleParameters(int32_t& method, int32_t& target, int32_t& mode,
                                                            int32_t& threshold) {
    return {{"ResampleMethod", GOVImageFacts::Parameter::kLong, &method, nullptr},
            {"ResampleDPI", GOVImageFacts::Parameter::kLong, &target, nullptr},
            {"ThresholdEnabled", GOVImageFacts::Parameter::kSwitch, &mode, nullptr},
            {"Threshold", GOVImageFacts::Parameter::kLong, &threshold, nullptr}};
}

// The image's filters in encoding order, each a fresh filter of its type
// where the engine encodes it, Flate otherwise.
GTable<GAFilter> GOVEncodingFilters(GOImage& image) {
    GTable<GAFilter> stored, out;
    image.GetFilters(stored);
    bool flate = false;
    for (int32_t i = stored.Count() - 1; i >= 0; --i) {
        switch (stored[i].GetType()) {
            case kGAFilterASCIIHex:
            case kGAFilterASCII85:
            case kGAFilterCCITTFax:
            case kGAFilterDCT:
            case kGAFilterRunLength:
                out.Append(stored[i]);
                break;
            default:
                // A second Flate stage would only cost time.
                if (!flate) out.Append(GAFlateFilter(1, 1, 1, 8));
                flate = true;
                break;
        }
    }
    return out;
}

}  // namespace

GOVChangeImageResolution::GOVChangeImageResolution(int32_t method, int32_t target, int32_t mode, int32_t threshold)
    : fMethod(method), fTargetResolution(target), fMode(mode), fThresholdResolution(threshold) {
    GetStrategy().AddTypes(GOTypeSet(GOImage::kKind));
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

int32_t GOVChangeImageResolution::TargetSamples(int32_t samples, double resolution, double bound, double target) {
    if (!(target > 0) || !(resolution > bound) || !(resolution > target)) return samples;
    const double wanted = std::floor(samples * target / resolution + 0.5);
    if (wanted >= samples) return samples;
    return wanted < 1 ? 1 : static_cast<int32_t>(wanted);
}

int32_t GOVChangeImageResolution::ChangeImage(GOImage* object) {
    if (!object || !object->GetImageResource() || fTargetResolution <= 0) return 0;
    // Held: replacing the element's resource may drop the last other hold.
    GSharedObject<GOImageResource> old(object->GetImageResource());
    const int32_t shared = fResults.TakeResult(object);
    if (shared >= 0) return shared;

    double horizontal = 0, vertical = 0;
    object->GetResolution(horizontal, vertical, true);
    int32_t width = 0, height = 0;
    object->GetSize(width, height);
    const double bound = fMode ? fThresholdResolution : fTargetResolution;
    const int32_t newWidth = TargetSamples(width, horizontal, bound, fTargetResolution);
    const int32_t newHeight = TargetSamples(height, vertical, bound, fTargetResolution);
    if (newWidth == width && newHeight == height) return 0;

    const bool keepSamples =
        object->HasColorKeyMask() || (!object->IsImageMask() && dynamic_cast<GOIndexedSpace*>(object->GetColorSpace()));
    const int32_t method = keepSamples ? GImageResampler::kSubsampling : fMethod;
    try {
        const int32_t components = object->GetNumberOfComponents();
        const int32_t bits = object->GetBitsPerComponent();
        GImageResampler resampled(object->GetSampleStream(false), GSizeBase<int32_t>(width, height), components, bits,
                                  GSizeBase<int32_t>(newWidth, newHeight), method);
        object->SetData(resampled, GOVEncodingFilters(*object), newWidth, newHeight, components, bits, false, false);
    } catch (const GException&) {
        // Left as it is, and not tried again at its other placements.
        fResults.Record(object, old.Get(), false, nullptr);
        return 0;
    }
    fResults.Record(object, old.Get(), true, GetProcessingStrategy());
    return 1;
}
