#pragma once
// Recompresses the selected image XObjects whose filters include one of
// the source filters (by type): colour, grayscale and 1-bit images, each
// when its flag is on and its target filter is not empty, get their class's
// target filter, with the extra encoding filter (an ASCII filter) outermost
// when there is one. Every image gets a filter of its own made from the
// target's parameters, since filter handles share their settings and the
// image's size is written into them. Where the target cannot carry the
// samples (JPEG for Indexed images or depths other than 8, CCITT fax for
// more than 1 bit) the image is compressed with Flate instead. An image
// placed several times is recompressed once and the result shared; an
// image that cannot be decoded is left as it is. Inline images are
// recompressed in place, with Flate for a JPEG 2000 target, which inline
// images may not use.
#include <cstdint>
#include <string>
#include <vector>

#include "GAFilter.h"
#include "GTable.h"
#include "GOVChange.h"
#include "GOVImageFacts.h"

class GOImageInterface;

class GOVChangeImageCompression : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2092;

    GOVChangeImageCompression(const GAFilter& colorFilter = GAFilter(), const GAFilter& grayFilter = GAFilter(),
                              const GAFilter& singleBitFilter = GAFilter(), const GAFilter& asciiFilter = GAFilter(),
                              int32_t colorCheckOn = 0, int32_t grayCheckOn = 0, int32_t singleBitCheckOn = 0);
    GOVChangeImageCompression(const GOVChangeImageCompression& other);
    // One prototype, under its identity.
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // The three flags under stored keys 0 to 2; the filters are not stored.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    // Each changed placement is one hit: the change family reports an image
    // through this operation, which by default records nothing.
    void LogImageInterface(GOImageInterface*) override { LogHit(); }
    int32_t ChangeImage(GOImage* object) override;
    int32_t ChangeInlineImage(GOInlineImage* object) override;

    void SetSourceFilters(const std::vector<GAFilter>& filters) { fSourceFilters = filters; }
    const std::vector<GAFilter>& GetSourceFilters() const { return fSourceFilters; }
    const GAFilter& GetColorFilter() const { return fColorFilter; }
    const GAFilter& GetGrayFilter() const { return fGrayFilter; }
    const GAFilter& GetSingleBitFilter() const { return fSingleBitFilter; }
    const GAFilter& GetASCIIFilter() const { return fASCIIFilter; }
    int32_t GetColorCheckOn() const { return fColorCheckOn; }
    int32_t GetGrayCheckOn() const { return fGrayCheckOn; }
    int32_t GetSingleBitCheckOn() const { return fSingleBitCheckOn; }

    // (colour, gray, 1-bit, extra, flags...) from [sources]; each filter by
    // its name and the parameters it was made with, "none" when empty.
    std::string DescribeArguments() const;
    // One filter as DescribeArguments shows it.
    static std::string DescribeFilter(const GAFilter& filter);
    // A new filter of the same type and parameters; empty for an empty
    // handle, Flate for a type the engine does not encode.
    static GAFilter FreshFilter(const GAFilter& filter);

private:
    // The filters (in encoding order) that `image` gets; empty when it is
    // left alone.
    GTable<GAFilter> TargetFilters(GOImageInterface& image) const;
    // Encodes the samples again with `filters`; false when the image has no
    // samples to give, the engine's exception when they cannot be decoded.
    static bool Recompress(GOImageInterface& image, const GTable<GAFilter>& filters);

    GAFilter fColorFilter;
    GAFilter fGrayFilter;
    GAFilter fSingleBitFilter;
    GAFilter fASCIIFilter;
    int32_t fColorCheckOn;
    int32_t fGrayCheckOn;
    int32_t fSingleBitCheckOn;
    std::vector<GAFilter> fSourceFilters;
    GOVSharedImageResults fResults;
};
