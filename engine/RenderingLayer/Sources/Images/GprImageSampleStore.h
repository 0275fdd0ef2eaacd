#pragma once
// The decoded samples of the images met while a rendered image renders its
// bands. Every band walks the whole page, and an image's samples can only be
// decoded from their start, so without a store each band would decode each
// image again up to its last row in the band. The store keeps, for each
// image resource under its budget, the pixels decoded so far and the live
// source that continues them: every row is decoded once per page.
//
// The pixels are the ones the source delivers, in the order and the runs
// the splat asks for them, so that a band made from the store gets the very
// values a band decoded afresh would get. An image too large for what is
// left of the budget is decoded per band as before; stencil images and
// images other than image resources (inline images) are never kept.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "GSharedObject.h"
#include "GTable.h"

class GOImage;
class GOImageFilterSource;
class GOImageInterface;
class GOImageResource;

// One image's decoded pixels, `delivered` values each, row after row.
class GprStoredImageSamples {
public:
    GprStoredImageSamples(GOImageResource* resource, const GTable<int32_t>* colorKey);
    ~GprStoredImageSamples();
    GprStoredImageSamples(const GprStoredImageSamples&) = delete;
    GprStoredImageSamples& operator=(const GprStoredImageSamples&) = delete;

    // Room for this many pixels, so that growing never takes more.
    void Reserve(int64_t pixels);
    // Decodes on until the rows [0, lastRow] are all there or the data end.
    // A decoding exception passes on and leaves the samples unusable.
    void DecodeThrough(int64_t lastRow);
    // The pixels decoded so far (the data may end before the header's size).
    int64_t PixelCount() const { return fPixels; }
    const double* Pixel(int64_t n) const { return fValues.data() + n * fDelivered; }
    bool Usable() const { return !fBroken; }
    int32_t Delivered() const { return fDelivered; }

private:
    // Holds the resource so that its address names it while the store lives.
    GSharedObject<GOImageResource> fResource;
    std::unique_ptr<GOImage> fImage;
    std::unique_ptr<GOImageFilterSource> fSource;
    int32_t fWidth = 0;
    int32_t fDelivered = 0;
    int64_t fPixels = 0;
    bool fEnded = false;
    bool fBroken = false;
    std::vector<double> fValues;
    GTable<double> fRun;
};

class GprImageSampleStore {
public:
    // Decoded values (doubles) a store keeps at most over all its images:
    // as much as one band of a rendered image.
    static constexpr int64_t kValueBudget = 5000000;

    explicit GprImageSampleStore(int64_t budget = kValueBudget) : fLeft(budget) {}
    ~GprImageSampleStore();
    GprImageSampleStore(const GprImageSampleStore&) = delete;
    GprImageSampleStore& operator=(const GprImageSampleStore&) = delete;

    // The stored samples of `image` with `colorKey`, made on first use; null
    // when the image is not kept (not an image resource, a stencil, too
    // large for what is left of the budget, or broken by a decoding error
    // before).
    GprStoredImageSamples* Find(GOImageInterface& image, const GTable<int32_t>* colorKey);

    // The store that renderings on this thread use, or null.
    static GprImageSampleStore* Current();

private:
    friend class GprImageSampleScope;
    // The resource and the colour key (1 and its ranges, empty for none). A
    // refused image is kept as null and its resource is not held: at worst
    // a later image at the same address is decoded per band, as before.
    using Key = std::pair<const GOImageResource*, std::vector<int32_t>>;
    std::map<Key, std::unique_ptr<GprStoredImageSamples>> fImages;
    int64_t fLeft;
};

// Makes `store` the current store of this thread until the scope ends.
class GprImageSampleScope {
public:
    explicit GprImageSampleScope(GprImageSampleStore* store);
    ~GprImageSampleScope();
    GprImageSampleScope(const GprImageSampleScope&) = delete;
    GprImageSampleScope& operator=(const GprImageSampleScope&) = delete;

private:
    GprImageSampleStore* fPrevious;
};
