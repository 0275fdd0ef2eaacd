/*
 * Keeps decoded image pixels so that several renderings can share them. Find maps an image
 * resource and its colour key to one entry, or returns null, on which the caller reads the image
 * through a source of its own. An entry starts empty: DecodeThrough must run before its pixels are
 * read, and each call goes on from where the last one stopped. A scope sets the store that Current
 * returns.
 */
#include "GprImageSampleStore.h"

#include <algorithm>
#include <typeinfo>

#include "GOImage.h"
#include "GOImageFilterSource.h"
#include "GOImageResource.h"

namespace {

thread_local GprImageSampleStore* gGprCurrentImageSampleStore = nullptr;

}  // namespace

GprStoredImageSamples::GprStoredImageSamples(GOImageResource* resource, const GTable<int32_t>* colorKey)
    : fResource(resource), fImage(new GOImage(resource)) {
    fSource.reset(new GOImageFilterSource(*fImage, false));
    if (colorKey) fSource->SetColorKeyMask(*colorKey);
    int32_t height = 0;
    fSource->GetSize(fWidth, height);
    fDelivered = fSource->GetNumberOfComponents();
    // Ending here keeps DecodeThrough from dividing by a zero width or component count.
    if (fWidth <= 0 || fDelivered <= 0) fEnded = true;
}

GprStoredImageSamples::~GprStoredImageSamples() = default;

void GprStoredImageSamples::Reserve(int64_t pixels) { fValues.reserve(static_cast<size_t>(pixels * fDelivered)); }

void GprStoredImageSamples::DecodeThrough(int64_t lastRow) {
    const int64_t wanted = (lastRow + 1) * fWidth;
    try {
        // With a width of 100 and lastRow 4, this runs until 500 pixels are there; if they already
        // are, nothing is read.
        while (!fEnded && fPixels < wanted) {
            // Runs as the splat reads them: the rest of the current row.
            const int32_t column = static_cast<int32_t>(fPixels % fWidth);
            if (!fSource->ReadPixels(fRun, fWidth - column)) {
                fEnded = true;
                break;
            }
            const int32_t got = fRun.Count() / fDelivered;
            // Less than one whole pixel counts as the end of the data, or the loop would never
            // advance.
            if (got <= 0) {
                fEnded = true;
                break;
            }
            fValues.insert(fValues.end(), fRun.Data(), fRun.Data() + static_cast<int64_t>(got) * fDelivered);
            fPixels += got;
        }
    } catch (...) {
        // A later band decodes afresh and meets the same error where this
        // one did.
        fBroken = true;
        fEnded = true;
        throw;
    }
}

GprImageSampleStore::~GprImageSampleStore() = default;

GprStoredImageSamples* GprImageSampleStore::Find(GOImageInterface& image, const GTable<int32_t>* colorKey) {
    if (typeid(image) != typeid(GOImage)) return nullptr;
    GOImageResource* resource = static_cast<GOImage&>(image).GetImageResource();
    if (!resource || image.IsImageMask()) return nullptr;
    Key key(resource, std::vector<int32_t>());
    if (colorKey) {
        // The leading 1 keeps an empty colour key apart from no key at all.
        key.second.push_back(1);
        key.second.insert(key.second.end(), colorKey->Data(), colorKey->Data() + colorKey->Count());
    }
    auto found = fImages.find(key);
    if (found != fImages.end())
        return found->second && found->second->Usable() ? found->second.get() : nullptr;
    int32_t width = 0, height = 0;
    image.GetSize(width, height);
    const int64_t pixels = static_cast<int64_t>(std::max(width, 0)) * std::max(height, 0);
    std::unique_ptr<GprStoredImageSamples> made;
    // The source says how many values a pixel brings (an indexed image's
    // base components, a colour key's opacity).
    if (pixels > 0 && pixels <= fLeft) made.reset(new GprStoredImageSamples(resource, colorKey));
    // Dividing avoids overflow in the product: with 5000000 left and 3 values a pixel, up to
    // 1666666 pixels fit.
    if (made && (made->Delivered() <= 0 || pixels > fLeft / made->Delivered())) made.reset();
    // A refused image stays refused for the store's life.
    GprStoredImageSamples* samples = made.get();
    if (samples) {
        // The whole image is charged before anything is decoded, and the charge stays even if
        // decoding fails later.
        fLeft -= pixels * samples->Delivered();
        samples->Reserve(pixels);
    }
    fImages.emplace(std::move(key), std::move(made));
    return samples;
}

GprImageSampleStore* GprImageSampleStore::Current() { return gGprCurrentImageSampleStore; }

// Saving the previous store lets scopes nest, provided they end in reverse order on the same
// thread.
GprImageSampleScope::GprImageSampleScope(GprImageSampleStore* store) : fPrevious(gGprCurrentImageSampleStore) {
    gGprCurrentImageSampleStore = store;
}

GprImageSampleScope::~GprImageSampleScope() { gGprCurrentImageSampleStore = fPrevious; }
