#pragma once
// The reader of Photoshop document files: the header, the colour-mode data,
// the image resources (resolution, extra channels, paths, ICC profile) and
// the merged image, row by row with every channel of a row interleaved.
// Layers are not read.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileIO.h"
#include "FileSpec.h"
#include "PhotoshopPaths.h"
#include "Uni16String.h"

namespace KvelColor {
class ICCProfile;
}

namespace KvelSys {

// The description of a picture that the image-file readers give: its
// resolution, its channels and its clipping path.
class KvelImageInfo {
public:
    enum ChannelKind : int32_t { ProtectedAlpha = 0, SelectedAlpha = 1, Spot = 2, Transparency = 3, Process = 4 };

    struct Channel {
        uni16string name;
        double rgb[3] = {0, 0, 0};
        double cmyk[4] = {0, 0, 0, 0};
        double solidity = 1.0;
        ChannelKind kind = Process;

        static Channel FromCmyk(const uni16string& name, double c, double m, double y, double k, double solidity,
                                ChannelKind kind);
        static Channel FromRgb(const uni16string& name, double r, double g, double b, double solidity,
                               ChannelKind kind);
    };

    double GetResolution() const { return fResolution; }
    void SetResolution(double resolution) { fResolution = resolution; }
    const std::vector<Channel>& GetChannels() const { return fChannels; }
    // Appends the channel unless one of its name (case aside) exists; the
    // new index, else -1.
    int32_t AddChannel(const Channel& channel);
    static bool IsAlpha(ChannelKind kind) { return kind == ProtectedAlpha || kind == SelectedAlpha || kind == Transparency; }
    int32_t FirstAlphaChannel() const;
    void SetChannelKind(size_t index, ChannelKind kind);
    const KvelImg::ImagePath& GetClipPath() const { return fClipPath; }
    void SetClipPath(const KvelImg::ImagePath& path) { fClipPath = path; }

private:
    double fResolution = 300.0;
    std::vector<Channel> fChannels;
    KvelImg::ImagePath fClipPath;
};

class KvelImageStreamBase {
public:
    virtual ~KvelImageStreamBase();
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    virtual uint32_t GetChannelCount() const = 0;
    virtual int32_t GetColorModel() const = 0;
    virtual int32_t GetReserved() const = 0;
    virtual int32_t GetRowBytes() const = 0;
    virtual uint32_t GetRowCount() const = 0;
    virtual bool AdvanceRows(uint32_t count) = 0;
    virtual const std::vector<uint8_t>* ReadRowToBuffer() = 0;
    virtual bool ReadRow(uint8_t* destination) = 0;
    virtual void Close() = 0;
};

class KvelImageFileStreamFactory {
public:
    // Thrown by value by the readers.
    enum Error : int32_t {
        kGeneralError = 1,
        kIncorrectHeader = 2,
        kWrongVersion = 3,
        kUnsupportedBitDepth = 4,
        kUnsupportedColorMode = 5,
        kRgbWithSpots = 6,
        kLabWithAlpha = 7,
        kLabWithSpots = 8,
        kUnsupportedCompression = 9,
        kUnableToOpen = 10,
        kUnexpectedEndOfFile = 11,
        kUnsupportedPsd = 12,
        kMissingImageParameter = 13,
    };
};

}  // namespace KvelSys

namespace KvelImg {

class ChannelInformant;
class ColorTable;

enum PhotoshopColorModel : int32_t {
    Rgb = 0,
    Separations = 1,
    RgbWithExtraChannels = 2,
    Gray = 4,
    Lab = 6,
    Indexed = 7,
};

class PhotoshopImageStream : public KvelSys::KvelImageStreamBase {
public:
    // The format's limits: more channels or a larger side is refused as an
    // unsupported file.
    static constexpr uint32_t kMaxChannels = 56;
    static constexpr uint32_t kMaxSide = 30000;

    // Throws a KvelImageFileStreamFactory::Error: 10 when the file cannot be
    // opened, 11 when it ends before what its header and counts announce.
    explicit PhotoshopImageStream(const KvelSys::FileSpec& file);
    ~PhotoshopImageStream() override;
    PhotoshopImageStream(const PhotoshopImageStream&) = delete;
    PhotoshopImageStream& operator=(const PhotoshopImageStream&) = delete;

    uint32_t GetWidth() const override { return fWidth; }
    uint32_t GetHeight() const override { return fHeight; }
    uint32_t GetChannelCount() const override { return fChannels; }
    int32_t GetColorModel() const override { return fModel; }
    int32_t GetReserved() const override { return 0; }
    int32_t GetRowBytes() const override;
    uint32_t GetRowCount() const override { return fHeight; }
    bool AdvanceRows(uint32_t count) override;
    const std::vector<uint8_t>* ReadRowToBuffer() override;
    // The current row into `destination` (GetRowBytes bytes; 3 per pixel
    // for an indexed file) and on to the next; false at the end, for a
    // row whose data is damaged or cut short.
    bool ReadRow(uint8_t* destination) override;
    void Close() override;

    uint16_t GetDepth() const { return fDepth; }
    bool SetRow(uint32_t row);
    uint32_t GetCurrentRow() const { return fRow; }
    const KvelSys::KvelImageInfo& GetInfo() const { return fInfo; }
    const std::shared_ptr<ColorTable>& GetColorTable() const { return fColorTable; }
    const std::shared_ptr<KvelColor::ICCProfile>& GetIccProfile() const { return fIccProfile; }

private:
    void ReadHeader();
    void ReadResources();
    // A channel for each name with a display record.
    void ReadDisplayInfo(const ChannelInformant& names);
    void ReadImageDataHead();
    // Exactly `length` bytes at the reader's position, else error 11.
    void ReadExact(void* data, size_t length);
    uint16_t Read16();
    uint32_t Read32();
    void Skip(uint64_t length);
    // The current row of the channel, decoded, into `out` (`bytes` long).
    bool ReadChannelRow(uint32_t channel, uint8_t* out, size_t bytes);
    bool SetRow64(uint64_t row);
    void Release();

    KvelSys::FileIO fMain;
    std::vector<std::unique_ptr<KvelSys::FileIO>> fChannelReaders;
    uint64_t fFileSize = 0;
    uint32_t fWidth = 0;
    uint32_t fHeight = 0;
    uint16_t fChannels = 0;
    uint16_t fDepth = 0;
    PhotoshopColorModel fModel = Separations;
    int64_t fRowBytes = 0;
    uint64_t fDataOffset = 0;
    KvelSys::KvelImageInfo fInfo;
    std::shared_ptr<ColorTable> fColorTable;
    uint16_t fCompression = 0;
    std::vector<uint64_t> fRowOffsets;
    uint32_t fRow = 0;
    std::vector<uint8_t> fRowBuffer;
    std::vector<uint8_t> fPacked;
    std::vector<uint8_t> fPlanar;
    std::vector<uint8_t> fOwnRow;
    std::shared_ptr<KvelColor::ICCProfile> fIccProfile;
};

}  // namespace KvelImg
