#pragma once
// A picture source over bytes held by the test, with every description
// settable, and counters of its streams.
#include <memory>
#include <stdexcept>
#include <vector>

#include "ColorTable.h"
#include "PictureSource.h"
#include "RawPictureStream.h"
#include "ResourceLocations.h"

namespace kvelimgtest {

// Reports `height` lines and delivers the first `delivered` of them.
class StoppingStream : public KvelImg::PictureStream {
public:
    StoppingStream(const uint8_t* pixels, int32_t width, int32_t height, int32_t channels, int32_t bits,
                   int32_t delivered)
        : fLines(pixels, width, delivered, channels, bits), fHeight(height) {}
    int32_t GetWidth() const override { return fLines.GetWidth(); }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetChannelCount() const override { return fLines.GetChannelCount(); }
    int32_t GetBitsPerComponent() const override { return fLines.GetBitsPerComponent(); }
    bool ReadLine(uint8_t* first, uint8_t* last) override { return fLines.ReadLine(first, last); }

private:
    KvelImg::RawPictureStream fLines;
    int32_t fHeight;
};

class TestSource : public KvelImg::PictureSource {
public:
    TestSource(KvelImg::PictureColorSpace kind, int32_t width, int32_t height, int32_t colorChannels,
               int32_t alphaChannels, int32_t bits, std::vector<uint8_t> pixels)
        : PictureSource(false),
          kind(kind),
          width(width),
          height(height),
          colorChannels(colorChannels),
          alphaChannels(alphaChannels),
          bits(bits),
          pixels(std::make_shared<std::vector<uint8_t>>(std::move(pixels))) {}

    std::shared_ptr<KvelImg::PictureStream> CreateStream() override {
        ++streams;
        if (throwOnStream)
            throw std::runtime_error("the source cannot be read");
        const int32_t lines = linesDelivered < 0 ? height : linesDelivered;
        return std::make_shared<StoppingStream>(pixels->data(), width, height, colorChannels + alphaChannels, bits,
                                                lines);
    }
    int32_t GetSourceKind() const override { return sourceKind; }
    bool IsSameAs(const PictureSource& other) const override { return &other == this; }
    KvelImg::PictureColorSpace GetColorSpace() const override { return kind; }
    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }
    double GetHorizontalResolution() const override { return resolution; }
    double GetVerticalResolution() const override { return resolution; }
    int32_t GetBitsPerComponent() const override { return bits; }
    int32_t GetColorChannelCount() const override { return colorChannels; }
    int32_t GetAlphaChannelCount() const override { return alphaChannels; }
    KvelImg::uni16string GetChannelName(int32_t index) const override {
        if (index >= 0 && static_cast<size_t>(index) < names.size())
            return names[static_cast<size_t>(index)];
        return PictureSource::GetChannelName(index);
    }
    int32_t GetCompression() const override { return compression; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<KvelImg::ColorTable> GetColorTable() const override { return colorTable; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return profile; }

    KvelImg::PictureColorSpace kind;
    int32_t width, height, colorChannels, alphaChannels, bits;
    std::shared_ptr<std::vector<uint8_t>> pixels;
    std::vector<KvelImg::uni16string> names;
    std::shared_ptr<KvelImg::ColorTable> colorTable;
    std::shared_ptr<KvelColor::ICCProfile> profile;
    int32_t sourceKind = 1;
    int32_t compression = 0;
    double resolution = 300.0;
    int32_t linesDelivered = -1;
    bool throwOnStream = false;
    int streams = 0;
};

// The assembled resources (default profiles) as a resource location, once
// for the test program.
inline void PushResources() {
    static struct Provider : KvelSys::ResourceProvider {
        bool GetFolder(KvelSys::FileSpec& folder, bool) override {
            folder = KvelSys::FileSpec(std::string(OV_RESOURCES_DIR));
            folder.SetToFolder();
            return true;
        }
    } provider;
    static bool pushed = false;
    if (!pushed) {
        KvelSys::ResourceLocations::Push(&provider);
        pushed = true;
    }
}

// Bytes of a seeded pattern.
inline std::vector<uint8_t> PatternBytes(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

}  // namespace kvelimgtest
