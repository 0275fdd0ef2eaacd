/*
 * Types placed images, hands them to visitors, and fits a chain of encoding filters to the
 * measures of new image data. PrepareFilters goes through the chain once and changes the caller's
 * table directly; for JPEG 2000 it asks ImageJPXColorMethod for a colour method and, with an ICC
 * space, the profile bytes.
 */
#include "GOImage.h"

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
#include "GOContextScope.h"
#include "GOICCSpace.h"
#include "GOVisitor.h"

namespace {

// The JPEG 2000 colour specification of a space: an enumerated space, 0
// for an ICC profile (whose bytes are read into `profile`), -1 for none.
int32_t ImageJPXColorMethod(GOColorSpaceResource* space, GBuffer& profile) {
    // Cleared first, so that bytes left from earlier use never go with an enumerated method.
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
            // The cast relies on kICCBased being reported by GOICCSpace objects alone. The stream
            // is deleted here after reading in chunks of up to 65536 bytes; with no stream the
            // method is still 0 and the profile stays empty.
            std::unique_ptr<GInStream> stream(static_cast<GOICCSpace*>(space)->GetProfileStream());
            GBuffer chunk;
            while (stream && stream->Read(chunk, 65536) > 0) profile.Append(chunk);
            return 0;
        }
        default:
            return -1;
    }
}

}  // namespace

const GOTypeSet& GOImage::ClassTypeSet() {
    // An image is both an XObject and an image view, so both parents' kinds go in.
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObject::ClassTypeSet(), &GOImageInterface::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOImage::GetTypeSet() const { return ClassTypeSet(); }

void GOImage::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitImage(this); });
}

void GOImage::PrepareFilters(GTable<GAFilter>& filters, int32_t width, int32_t height, int32_t components,
                             int32_t bits, GOColorSpaceResource* space) {
    for (int32_t i = 0; i < filters.Count(); ++i) {
        GAFilterImp* imp = filters[i].GetImp();
        if (!imp) continue;
        switch (imp->GetType()) {
            case kGAFilterCCITTFax:
                if (components == 1 && bits == 1) {
                    imp->AsCCITTFilter()->SetColumns(width);
                    imp->AsCCITTFilter()->SetRows(height);
                } else {
                    // Assigning replaces the filter `imp` was taken from, so `imp` must not be
                    // used after this. The new filter is not visited again and keeps these
                    // constructor arguments.
                    filters[i] = GAFlateFilter(1, 1, 1, 8);
                }
                break;
            case kGAFilterDCT:
                // Five components at 8 bits, or three at 16, fail this test and go to Flate.
                if (bits == 8 && components <= 4) {
                    imp->AsDCTFilter()->SetSize(width, height);
                    imp->AsDCTFilter()->SetColors(components);
                } else {
                    filters[i] = GAFlateFilter(1, 1, 1, 8);
                }
                break;
            case kGAFilterFlate:
                imp->AsFlateFilter()->SetColors(components);
                imp->AsFlateFilter()->SetBitsPerComponent(bits);
                imp->AsFlateFilter()->SetColumns(width);
                break;
            case kGAFilterJPX: {
                GAJPXFilterImp* jpx = imp->AsJPXFilter();
                jpx->SetSize(width, height);
                jpx->SetColors(components);
                jpx->SetBitsPerComponent(bits);
                // Made anew for each JPEG 2000 filter, and filled only for an ICC space.
                GBuffer profile;
                const int32_t method = ImageJPXColorMethod(space, profile);
                jpx->SetColorSpace(method, profile);
                break;
            }
            default:
                break;
        }
    }
}
