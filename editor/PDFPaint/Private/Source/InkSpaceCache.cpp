/*
 * Writes PDF colour spaces for sets of inks and hands the same object out again for the same set.
 * SpaceFor reduces a value vector to a bit set, looks that up, and on a miss builds a Separation
 * or DeviceN space whose tint transform is a sampled function filled by TintSamples. The bit order
 * of the set fixes the order of both the ink names and the function's inputs, so the two must stay
 * in step.
 */
#include "InkSpaceCache.h"

#include <cmath>

#include "CodedError.h"
#include "GAArray.h"
#include "GAName.h"
#include "GADict.h"
#include "GAFilter.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GName.h"
#include "GTable.h"
#include "PDFColorManager.h"

namespace {

constexpr uint32_t kSpaceFailure = 0x60;

int32_t CountOf(uint64_t used) {
    int32_t n = 0;
    // Each round clears the lowest set bit, so binary 1011 takes three rounds.
    for (; used != 0; used &= used - 1) ++n;
    return n;
}

GAName Name(const GADoc& document, const GBuffer& bytes) { return GAName(document, bytes, kGADirect); }

GAArray Numbers(const GADoc& document, std::initializer_list<double> pattern, int32_t times) {
    GAArray array(document, kGADirect);
    for (int32_t i = 0; i < times; ++i)
        for (double v : pattern) array.Append(GANumber(document, v, kGADirect));
    return array;
}

}  // namespace

bool InkSpaceCache::IsOverprint(const double* values, int32_t inkCount) {
    for (int32_t i = 0; i < inkCount; ++i)
        if (values[i] == -1) return true;
    return false;
}

// The values 0.5, 0, 0 give bit 0 alone, while 0.5, 0, -1 give bits 0 and 1. The 64-bit set limits
// inkCount to 64.
uint64_t InkSpaceCache::UsedInks(const double* values, int32_t inkCount) {
    const bool overprint = IsOverprint(values, inkCount);
    uint64_t used = 0;
    for (int32_t i = 0; i < inkCount; ++i)
        if (values[i] > 0 || (overprint && values[i] == 0)) used |= uint64_t(1) << i;
    return used;
}

std::vector<uint8_t> InkSpaceCache::TintSamples(const PDFColorManager& inks, uint64_t used) {
    const int32_t n = CountOf(used);
    // Checked before the reserve, since the table doubles with each ink.
    if (n > PDFColorManager::kMaxSpaceInks) throw PDFPaintError(kSpaceFailure);
    std::vector<uint8_t> samples(4, 0);
    samples.reserve(size_t(4) << n);
    for (int32_t ink = 0; ink < PDFColorManager::kMaxInks; ++ink) {
        if (!(used & (uint64_t(1) << ink))) continue;
        double cmyk[4];
        inks.GetCMYK(ink, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
        // The size is fixed before the loop because the loop appends. Each ink doubles the table:
        // the new half repeats the old samples with this ink laid over them. A sample of 0 under
        // an ink component of 0.5 becomes 255 - 128 = 127.
        const size_t made = samples.size();
        for (size_t i = 0; i < made; ++i) {
            const double v = samples[i];
            const double e = cmyk[i % 4];
            samples.push_back(static_cast<uint8_t>(255 - std::floor((1 - e) * (255 - v) + 0.5)));
        }
    }
    return samples;
}

GAObject InkSpaceCache::SpaceFor(const PDFColorManager& inks, const GADoc& document, const double* values,
                                 int32_t& family) {
    const uint64_t used = UsedInks(values, inks.GetInkCount());
    // Only the ink bits are compared, not the names, CMYK values or document, so Clear must be
    // called before any of these change.
    for (const Cached& cached : fSpaces) {
        if (cached.used == used) {
            family = cached.family;
            return cached.space;
        }
    }
    const int32_t n = CountOf(used);
    if (n > PDFColorManager::kMaxSpaceInks) throw PDFPaintError(kSpaceFailure);
    if (n == 0) {
        family = PDFColorManager::kFamilyDeviceCMYK;
        return Name(document, GBuffer("DeviceCMYK"));
    }
    GADict dict(document, kGADirect);
    dict.Put(GName("FunctionType"), GANumber(document, 0, kGADirect));
    dict.Put(GName("Domain"), Numbers(document, {0, 1}, n));
    dict.Put(GName("Range"), Numbers(document, {0, 1}, 4));
    // Two samples per input, no ink and full ink, match the corners from TintSamples: 3 inks need
    // 8 samples of 4 bytes.
    dict.Put(GName("Size"), Numbers(document, {2}, n));
    dict.Put(GName("BitsPerSample"), GANumber(document, 8, kGADirect));
    dict.Put(GName("Order"), GANumber(document, 1, kGADirect));
    const std::vector<uint8_t> samples = TintSamples(inks, used);
    const GTable<GAFilter> unfiltered;
    // A PDF stream has to be an indirect object.
    const GAStream tint(document, dict, GBuffer(samples.data(), static_cast<int32_t>(samples.size())), unfiltered,
                        kGAIndirect);

    GAArray space(document, kGAIndirect);
    if (n == 1) {
        int32_t ink = 0;
        while (!(used & (uint64_t(1) << ink))) ++ink;
        space.Append(Name(document, GBuffer("Separation")));
        space.Append(Name(document, inks.GetName(ink)));
        family = PDFColorManager::kFamilySeparation;
    } else {
        GAArray names(document, kGADirect);
        // Names go in ascending ink order, the order in which TintSamples adds its inputs.
        for (int32_t ink = 0; ink < inks.GetInkCount(); ++ink)
            if (used & (uint64_t(1) << ink)) names.Append(Name(document, inks.GetName(ink)));
        space.Append(Name(document, GBuffer("DeviceN")));
        space.Append(names);
        family = PDFColorManager::kFamilyDeviceN;
    }
    space.Append(Name(document, GBuffer("DeviceCMYK")));
    space.Append(tint);
    fSpaces.push_back({used, space, family});
    return space;
}
