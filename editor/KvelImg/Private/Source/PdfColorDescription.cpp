/*
 * Reduces an engine colour space to what a picture needs by peeling off its layers in a fixed
 * order. A device space may first be replaced by the default from the resources, then an Indexed
 * space yields its palette and gives way to its base, then an ICCBased space yields its profile
 * and gives way to its alternate. What remains decides the kind, the channel count and the names.
 * Each early return keeps what was gathered so far and leaves the other fields at their defaults.
 */
#include "PdfColorDescription.h"

#include <algorithm>
#include <memory>
#include <string>

#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GOContainer.h"
#include "GOICCProfileReader.h"
#include "GOICCSpace.h"
#include "GOIndexedSpace.h"
#include "GOSpecialColorSpace.h"
#include "GOUniformColorSpace.h"
#include "ICCProfile.h"

namespace KvelImg {

namespace {

// Up to `limit` decoded bytes of a stream.
GBuffer ReadAtMost(GInStream* stream, int32_t limit) {
    // Takes ownership of the raw stream, so it is freed on every way out; a null stream gives an
    // empty buffer.
    std::unique_ptr<GInStream> in(stream);
    GBuffer out;
    GBuffer chunk;
    while (in && out.Length() < limit) {
        // A read may return fewer bytes than asked, so the loop goes on until the limit, the end
        // or an error. With a limit of 70000, a full first read of 65536 leaves at most 4464 for
        // the next, so the result never exceeds the limit, however much the stream would decode
        // to.
        const int32_t got = in->Read(chunk, std::min(limit - out.Length(), 65536));
        if (got <= 0)
            break;
        out.Append(chunk);
    }
    return out;
}

uni16string FromSystemCodePage(const GBuffer& name) {
    const std::string text(reinterpret_cast<const char*>(name.Data()), static_cast<size_t>(name.Length()));
    // Two units per byte plus two leave room for the conversion and keep the buffer non-empty for
    // an empty name.
    std::vector<char16_t> units(text.size() * 2 + 2);
    const int32_t written =
        ::AnsiStringToUni16Buffer(text, units.data(), static_cast<int32_t>(units.size()));
    // A negative result counts as an empty name instead of turning into a huge length.
    return uni16string(units.data(), static_cast<size_t>(std::max(written, 0)));
}

// Gives 0 for a null space or one that is not uniform, which callers take as an unknown count.
int32_t ComponentsOf(GOColorSpaceResource* space) {
    auto* uniform = dynamic_cast<GOUniformColorSpace*>(space);
    return uniform ? uniform->GetComponentCount() : 0;
}

}  // namespace

std::shared_ptr<ColorTable> ColorTableFromIndexedLookup(const GAObject& lookup, int32_t entries, int32_t components) {
    const int32_t wanted = entries * components;
    GBuffer bytes;
    if (lookup.GetType() == kGAString)
        GAString(lookup).GetBytes(bytes);
    else if (lookup.GetType() == kGAStream)
        bytes = ReadAtMost(GAStream(lookup).GetInStream(true), wanted);
    std::vector<uint8_t> palette(static_cast<size_t>(wanted), 0);
    // Copies no more than both sides hold: for 256 entries of 3 components, 768 bytes are wanted;
    // a lookup of 700 leaves the last 68 at 0, and a longer one is cut.
    const int32_t present = std::min(bytes.Length(), wanted);
    if (present > 0)
        std::copy_n(reinterpret_cast<const uint8_t*>(bytes.Data()), present, palette.begin());
    return std::make_shared<ColorTable>(palette.data(), entries, components, 8);
}

// For example, an Indexed space over an ICCBased one with a DeviceRGB alternate ends with a
// palette, a profile and the kind kPictureRgb.
PdfColorDescription::PdfColorDescription(GOColorSpaceResource* space, const GOContainer* resources) {
    if (space == nullptr || space->GetColorSpaceType() == GOColorSpaceResource::kUnknownType)
        return;
    GOColorSpaceResource* current = space;
    int32_t family = current->GetColorSpaceType();
    if (resources != nullptr) {
        // Only the three device families have a replacement; from here on the default space is
        // described in place of the one passed in.
        GOColorSpaceResource* fallback = nullptr;
        if (family == GOColorSpaceResource::kDeviceGray)
            fallback = resources->GetDefaultGray();
        else if (family == GOColorSpaceResource::kDeviceRGB)
            fallback = resources->GetDefaultRGB();
        else if (family == GOColorSpaceResource::kDeviceCMYK)
            fallback = resources->GetDefaultCMYK();
        if (fallback != nullptr) {
            current = fallback;
            family = current->GetColorSpaceType();
        }
    }
    if (family == GOColorSpaceResource::kIndexed) {
        auto* indexed = dynamic_cast<GOIndexedSpace*>(current);
        GOColorSpaceResource* base = indexed ? indexed->GetBaseSpace() : nullptr;
        if (base == nullptr)
            return;
        // PDF allows hival 0 to 255.
        const int32_t hival = std::max(0, std::min(indexed->GetHival(), GOIndexedSpace::kMaxEntries - 1));
        // The palette has hival + 1 entries, as hival is the highest index: 300 is clamped to 255
        // and gives 256 entries, -1 becomes 0 and gives one. A base with an unknown component
        // count gets no palette, but its kind is still determined below.
        const int32_t components = ComponentsOf(base);
        if (components > 0)
            fColorTable = ColorTableFromIndexedLookup(indexed->GetLookup(), hival + 1, components);
        current = base;
        family = current->GetColorSpaceType();
    }
    if (family == GOColorSpaceResource::kICCBased) {
        auto* icc = dynamic_cast<GOICCSpace*>(current);
        if (icc == nullptr)
            return;
        const GBuffer data = ReadAtMost(icc->GetProfileStream(), GOICCProfileReader::kMaxProfileSize);
        if (data.Length() > 0)
            fProfile = KvelColor::ICCProfile::LoadFromMemory(data.Data(), static_cast<size_t>(data.Length()));
        // The kind and channels come from the alternate space. Without one they stay unset, though
        // the profile loaded above is kept.
        current = icc->GetAlternateSpace();
        if (current == nullptr)
            return;
        family = current->GetColorSpaceType();
    }
    fChannels = ComponentsOf(current);
    switch (family) {
    case GOColorSpaceResource::kSeparation:
    case GOColorSpaceResource::kDeviceN: {
        fKind = kPictureInks;
        // Inks are named by their colorants, in the order the space lists them.
        if (auto* special = dynamic_cast<GOSpecialColorSpace*>(current)) {
            GTable<GBuffer> names;
            special->GetColorantNames(names);
            for (int32_t i = 0; i < names.Count(); ++i)
                fNames.push_back(FromSystemCodePage(names[i]));
        }
        break;
    }
    case GOColorSpaceResource::kDeviceRGB:
    case GOColorSpaceResource::kCalRGB: fKind = kPictureRgb; break;
    case GOColorSpaceResource::kDeviceCMYK: fKind = kPictureCmyk; break;
    case GOColorSpaceResource::kDeviceGray:
    case GOColorSpaceResource::kCalGray: fKind = kPictureGray; break;
    case GOColorSpaceResource::kLab: fKind = kPictureLab; break;
    default: fKind = kPictureNone; break;
    }
    // Covers the kinds that have no colorants as well as ink spaces that supplied no names.
    if (fNames.empty())
        fNames = DefaultChannelNames(fKind, fChannels);
}

}  // namespace KvelImg
