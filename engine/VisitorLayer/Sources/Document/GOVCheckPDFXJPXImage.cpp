/*
 * Judges the JPEG 2000 header of an image and logs one hit for each fault it finds. LogImage
 * fetches the image's resource, one FindFaults overload opens the decoder and reads the header,
 * and the other tests the header's values. The fault numbers double as indexes into the
 * configurations, so SetUpMessages has to run before an image is logged.
 */
#include "GOVCheckPDFXJPXImage.h"

#include <exception>
#include <memory>

#include "GAJPXDecodeStream.h"
#include "GException.h"
#include "GJPXImageInfo.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVCheckJPXName = 4305143;
// Indexed by Fault, so the order must follow the enum: kCIEJab (2) gives 4305146.
constexpr int32_t kGOVCheckJPXMessages[GOVCheckPDFXJPXImage::kFaultCount] = {4305144, 4305145, 4305146, 4305147};
constexpr uint32_t kGOVCheckJPXCIEJab = 19;

}  // namespace

GOVCheckPDFXJPXImage::GOVCheckPDFXJPXImage() {
    GetStrategy().AddTypes(GOTypeSet(29));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1f000u);
}

// The configurations are not copied: a copy starts with null pointers and needs its own
// SetUpMessages.
GOVCheckPDFXJPXImage::GOVCheckPDFXJPXImage(const GOVCheckPDFXJPXImage& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVCheckPDFXJPXImage::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFXJPXImage()); }

GOVisitorBase* GOVCheckPDFXJPXImage::Clone() const { return new GOVCheckPDFXJPXImage(*this); }

void GOVCheckPDFXJPXImage::GetName(GString& out) const { GStringTable::GetString(kGOVCheckJPXName, out); }

void GOVCheckPDFXJPXImage::SetUpMessages() {
    for (int32_t fault = 0; fault < kFaultCount; ++fault) {
        fConfigurations[fault] = CreateConfiguration(GetLevel());
        SetConfigurationMessage(fConfigurations[fault], kGOVCheckJPXMessages[fault]);
    }
}

// Appends without emptying the list, and one header can collect several faults. Two channels, two
// specifications with CIEJab as the second, and depth 8 give kChannels, kColorSpaces and kCIEJab.
void GOVCheckPDFXJPXImage::FindFaults(const GJPXImageInfo& info, GTable<int32_t>& out) {
    const int32_t channels = info.GetComponentCount();
    if (channels != 1 && channels != 3 && channels != 4) out.Append(kChannels);
    const GTable<GJPXColorSpecification>& specs = info.GetColorSpecifications();
    if (specs.Count() != 1) out.Append(kColorSpaces);
    for (int32_t i = 0; i < specs.Count(); ++i) {
        if (specs[i].method == 1 && specs[i].enumeratedColorSpace == kGOVCheckJPXCIEJab) {
            out.Append(kCIEJab);
            break;
        }
    }
    const int32_t depth = info.GetBitDepth();
    if (depth != 1 && depth != 8 && depth != 16) out.Append(kBitDepth);
}

void GOVCheckPDFXJPXImage::FindFaults(GOImageResource& image, GTable<int32_t>& out) {
    // Emptied before anything can fail, so the early returns leave no faults of an earlier image
    // behind.
    out.RemoveAll();
    // Declared outside the try block because the decoder is destroyed at its end, before the
    // header is judged.
    GJPXImageInfoRef info;
    // Damaged data are no PDF/X fault this check can name: no hit.
    try {
        std::unique_ptr<GAJPXDecodeStream> decoder(image.OpenJPXDecoder());
        if (!decoder) return;
        info = decoder->GetImageInfo();
    } catch (const GException&) {
        return;
    } catch (const std::exception&) {
        return;
    }
    if (info.Get()) FindFaults(*info.Get(), out);
}

void GOVCheckPDFXJPXImage::LogImage(GOImage* object) {
    GOImageResource* resource = object ? object->GetImageResource() : nullptr;
    if (!resource) return;
    GTable<int32_t> faults;
    FindFaults(*resource, faults);
    for (int32_t i = 0; i < faults.Count(); ++i) {
        LogConfiguration(fConfigurations[faults[i]]);
        SetFailed();
    }
}
