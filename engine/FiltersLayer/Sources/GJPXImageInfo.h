#pragma once
// What the boxes of a JP2/JPX image say about it, read without decoding the
// image: size, components, bit depth, colour specifications, palette,
// component mapping, channel definitions and resolution. The decoder fills
// one from the file; the encoder writes its boxes from one that its maker
// supplies. Shared by counted references (GJPXImageInfoRef).
#include <cstdint>

#include "GBuffer.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GTable.h"

// One colour specification box.
struct GJPXColorSpecification {
    // 1: enumerated colour space; 2 or 3: ICC profile.
    uint8_t method = 0;
    int8_t precedence = 0;
    uint8_t approximation = 0;
    // For method 1.
    uint32_t enumeratedColorSpace = 0;
    // For the other methods.
    GBuffer iccProfile;
};

// One entry of the channel definition box.
struct GJPXChannelDefinition {
    uint16_t channel = 0;
    uint16_t type = 0;
    uint16_t association = 0;
};

class GJPXImageInfo : public GRefCount {
public:
    // Colour space types of EnumeratedColorSpace and SetColorSpecification.
    static constexpr int32_t kColorSpaceNone = -1;
    static constexpr int32_t kColorSpaceICC = 0;
    static constexpr int32_t kColorSpaceCMYK = 12;
    static constexpr int32_t kColorSpaceCIELab = 14;
    static constexpr int32_t kColorSpaceSRGB = 16;
    static constexpr int32_t kColorSpaceGreyscale = 17;
    // Luma and colour differences over sRGB primaries: the decoder delivers
    // it as the RGB it stands for.
    static constexpr int32_t kColorSpaceSYCC = 18;

    GJPXImageInfo();
    ~GJPXImageInfo() override;

    uint16_t GetComponentCount() const { return fComponentCount; }
    void SetComponentCount(uint16_t count) { fComponentCount = count; }
    uint32_t GetHeight() const { return fHeight; }
    void SetHeight(uint32_t height) { fHeight = height; }
    uint32_t GetWidth() const { return fWidth; }
    void SetWidth(uint32_t width) { fWidth = width; }
    // Bits per component; 0 when the components differ.
    uint8_t GetBitDepth() const { return fBitDepth; }
    void SetBitDepth(uint8_t depth) { fBitDepth = depth; }

    // In the order that decides: after reading, higher precedence first and,
    // at equal precedence, lower approximation first.
    GTable<GJPXColorSpecification>& GetColorSpecifications() { return fColorSpecifications; }
    const GTable<GJPXColorSpecification>& GetColorSpecifications() const { return fColorSpecifications; }

    uint16_t GetPaletteEntryCount() const { return fPaletteEntryCount; }
    void SetPaletteEntryCount(uint16_t count) { fPaletteEntryCount = count; }
    uint8_t GetPaletteColumnCount() const { return fPaletteColumnCount; }
    void SetPaletteColumnCount(uint8_t count) { fPaletteColumnCount = count; }
    // Bits of every palette column; 0 when not read (the image's depth).
    uint8_t GetPaletteBitDepth() const { return fPaletteBitDepth; }
    void SetPaletteBitDepth(uint8_t depth) { fPaletteBitDepth = depth; }
    // The raw entry bytes of the palette box.
    GBuffer& GetPaletteEntries() { return fPaletteEntries; }
    const GBuffer& GetPaletteEntries() const { return fPaletteEntries; }

    // Component index in bits 0-15, mapping type in bits 16-23, palette
    // column in bits 24-31.
    GTable<uint32_t>& GetComponentMappings() { return fComponentMappings; }
    const GTable<uint32_t>& GetComponentMappings() const { return fComponentMappings; }

    GTable<GJPXChannelDefinition>& GetChannelDefinitions() { return fChannelDefinitions; }
    const GTable<GJPXChannelDefinition>& GetChannelDefinitions() const { return fChannelDefinitions; }

    // The raw contents of the resolution box.
    GBuffer& GetResolution() { return fResolution; }
    const GBuffer& GetResolution() const { return fResolution; }

    // The channels of the image: with a palette and a component mapping,
    // one per mapping (a codestream component as it is, or a palette column
    // looked up by it); otherwise the codestream components.
    int32_t ChannelCount() const;
    // The channels that the decoder delivers, by their index: all of them,
    // but for those the channel definitions name opacity (plain or
    // premultiplied), which are no colour of the image; colour channels come
    // in the order of the colours they are associated with (those without
    // an association after them, in channel order). Every channel when all
    // are opacity.
    GTable<uint16_t> ColorComponents() const;
    // The channels the channel definitions name opacity (plain or
    // premultiplied), in channel order; none without.
    GTable<uint16_t> OpacityComponents() const;
    // The bits of the delivered samples: the palette's when every delivered
    // channel is looked up in it, the image's when none is; 0 when they mix
    // depths.
    uint8_t DeliveredBitDepth() const;
    // Whether channel `channel` is looked up in the palette.
    bool IsPaletteChannel(int32_t channel) const;
    // The colour space that the first colour specification names: -1 when
    // there is none or it is not one of CMYK, CIELab, sRGB and greyscale;
    // 0 for an ICC profile.
    int32_t EnumeratedColorSpace() const;
    // The first colour specification's profile when it has one, else empty.
    GBuffer ICCProfile() const;
    // -1 removes every colour specification. Otherwise the first one (made
    // when there is none) becomes: for 0 the ICC profile (method 3), for any
    // other type that enumerated colour space (method 1); precedence 0,
    // approximation 1.
    void SetColorSpecification(int32_t type, const GBuffer& profile);
    // The stable order that decides between colour specifications.
    void SortColorSpecifications();

private:
    uint16_t fComponentCount;
    uint32_t fHeight;
    uint32_t fWidth;
    uint8_t fBitDepth;
    GTable<GJPXColorSpecification> fColorSpecifications;
    uint16_t fPaletteEntryCount;
    uint8_t fPaletteColumnCount;
    uint8_t fPaletteBitDepth;
    GBuffer fPaletteEntries;
    GTable<uint32_t> fComponentMappings;
    GTable<GJPXChannelDefinition> fChannelDefinitions;
    GBuffer fResolution;
};

using GJPXImageInfoRef = GSharedObject<GJPXImageInfo>;
