/*
 * Answers questions about an image's colour and channels from the raw box values stored in the
 * info. The colour space and profile queries look at the first colour specification alone, so
 * after a parse SortColorSpecifications has to run before them. The channel queries build on each
 * other: ChannelCount sets the range, the channel definitions split it into opacity and colour,
 * and DeliveredBitDepth combines ColorComponents with IsPaletteChannel. Nothing is cached, so each
 * query reflects the fields as they are at the call.
 */
#include "GJPXImageInfo.h"

#include <algorithm>
#include <utility>
#include <vector>

GJPXImageInfo::GJPXImageInfo()
    : fComponentCount(0), fHeight(0), fWidth(0), fBitDepth(0), fPaletteEntryCount(0), fPaletteColumnCount(0), fPaletteBitDepth(0) {}

GJPXImageInfo::~GJPXImageInfo() {}

int32_t GJPXImageInfo::EnumeratedColorSpace() const {
    if (fColorSpecifications.IsEmpty()) return kColorSpaceNone;
    const GJPXColorSpecification& first = fColorSpecifications[0];
    switch (first.method) {
        case 1:
            switch (first.enumeratedColorSpace) {
                case kColorSpaceCMYK:
                case kColorSpaceCIELab:
                case kColorSpaceSRGB:
                case kColorSpaceGreyscale:
                    return static_cast<int32_t>(first.enumeratedColorSpace);
                // kColorSpaceSYCC lands here too: it has a constant but is reported as none.
                default:
                    return kColorSpaceNone;
            }
        case 2:
        case 3:
            return kColorSpaceICC;
        default:
            return kColorSpaceNone;
    }
}

GBuffer GJPXImageInfo::ICCProfile() const {
    if (fColorSpecifications.IsEmpty()) return GBuffer();
    const GJPXColorSpecification& first = fColorSpecifications[0];
    if (first.method == 2 || first.method == 3) return first.iccProfile;
    return GBuffer();
}

void GJPXImageInfo::SetColorSpecification(int32_t type, const GBuffer& profile) {
    if (type == kColorSpaceNone) {
        fColorSpecifications.RemoveAll();
        return;
    }
    if (fColorSpecifications.IsEmpty()) fColorSpecifications.Append(GJPXColorSpecification());
    // Just the first entry is rewritten; later ones stay in the list but no longer decide
    // anything.
    GJPXColorSpecification& first = fColorSpecifications[0];
    first.precedence = 0;
    first.approximation = 1;
    if (type == kColorSpaceICC) {
        first.method = 3;
        first.enumeratedColorSpace = 0;
        first.iccProfile = profile;
    } else {
        first.method = 1;
        first.enumeratedColorSpace = static_cast<uint32_t>(type);
        first.iccProfile = GBuffer();
    }
}

void GJPXImageInfo::SortColorSpecifications() {
    // Insertion sort: stable, and the lists are a handful of entries long.
    GTable<GJPXColorSpecification>& list = fColorSpecifications;
    for (int32_t i = 1; i < list.Count(); ++i) {
        int32_t j = i;
        while (j > 0) {
            const GJPXColorSpecification& before = list[j - 1];
            const GJPXColorSpecification& current = list[j];
            // Precedences 0, 2, 2 with approximations 1, 3, 1 end up as (2, 1), (2, 3), (0, 1).
            // Full ties do not swap, which keeps the order of the file.
            const bool goesFirst = current.precedence > before.precedence ||
                                   (current.precedence == before.precedence &&
                                    current.approximation < before.approximation);
            if (!goesFirst) break;
            GJPXColorSpecification moved = list[j];
            list[j] = list[j - 1];
            list[j - 1] = moved;
            --j;
        }
    }
}

int32_t GJPXImageInfo::ChannelCount() const {
    if (fPaletteEntryCount > 0 && !fComponentMappings.IsEmpty()) return fComponentMappings.Count();
    return fComponentCount;
}

bool GJPXImageInfo::IsPaletteChannel(int32_t channel) const {
    constexpr uint32_t kPaletteMapping = 1;
    // The mapping type sits in bits 16-23: 0x02010000 is component 0, type 1, palette column 2,
    // hence a palette channel. Without palette entries no channel counts as one, whatever its
    // mapping says.
    return fPaletteEntryCount > 0 && channel >= 0 && channel < fComponentMappings.Count() &&
           ((fComponentMappings[channel] >> 16) & 0xFF) == kPaletteMapping;
}

uint8_t GJPXImageInfo::DeliveredBitDepth() const {
    // A palette depth of 0 means it was not read, so the image's own depth stands in. For 4-bit
    // indices into an 8-bit palette the result is 8 when every delivered channel is looked up, and
    // 0 when one of them is delivered directly.
    const uint8_t palette = fPaletteBitDepth != 0 ? fPaletteBitDepth : fBitDepth;
    const GTable<uint16_t> channels = ColorComponents();
    bool looked = false, direct = false;
    for (int32_t i = 0; i < channels.Count(); ++i) (IsPaletteChannel(channels[i]) ? looked : direct) = true;
    if (looked && direct && palette != fBitDepth) return 0;
    return looked ? palette : fBitDepth;
}

GTable<uint16_t> GJPXImageInfo::OpacityComponents() const {
    constexpr uint16_t kOpacity = 1, kPremultipliedOpacity = 2;
    GTable<uint16_t> components;
    const uint32_t count = static_cast<uint32_t>(ChannelCount());
    for (uint32_t c = 0; c < count; ++c)
        for (int32_t i = 0; i < fChannelDefinitions.Count(); ++i) {
            const GJPXChannelDefinition& d = fChannelDefinitions[i];
            if (d.channel != c) continue;
            if (d.type == kOpacity || d.type == kPremultipliedOpacity) components.Append(static_cast<uint16_t>(c));
            // The first definition of a channel decides; later duplicates are ignored.
            // ColorComponents follows the same rule, so the two methods agree on what is opacity.
            break;
        }
    return components;
}

GTable<uint16_t> GJPXImageInfo::ColorComponents() const {
    constexpr uint16_t kOpacity = 1, kPremultipliedOpacity = 2;
    // One above the largest 16-bit association, so channels without a colour sort behind all those
    // with one. Channels associated with colours 3, 2, 1 get the keys 3, 2, 1 and are delivered as
    // 2, 1, 0.
    constexpr uint32_t kUnassociated = 0x10000;
    // (order key, component), the key being the associated colour.
    std::vector<std::pair<uint32_t, uint16_t>> kept;
    const uint32_t count = static_cast<uint32_t>(ChannelCount());
    for (uint32_t c = 0; c < count; ++c) {
        uint32_t key = kUnassociated + c;
        bool opacity = false;
        for (int32_t i = 0; i < fChannelDefinitions.Count(); ++i) {
            const GJPXChannelDefinition& d = fChannelDefinitions[i];
            if (d.channel != c) continue;
            opacity = d.type == kOpacity || d.type == kPremultipliedOpacity;
            // 0 is the whole image and 0xFFFF no colour: neither orders.
            if (d.association != 0 && d.association != 0xFFFF) key = d.association;
            break;
        }
        if (!opacity) kept.emplace_back(key, static_cast<uint16_t>(c));
    }
    GTable<uint16_t> components;
    // Reached when every channel is opacity, or when there are no channels, in which case the
    // table stays empty.
    if (kept.empty()) {
        for (uint32_t c = 0; c < count; ++c) components.Append(static_cast<uint16_t>(c));
        return components;
    }
    // Stability keeps channels that share an associated colour in channel order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& k : kept) components.Append(k.second);
    return components;
}
