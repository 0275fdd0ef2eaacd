#pragma once
// The two interfaces every picture of the editor is read through: a source
// describes the picture and hands out streams, which deliver its packed
// lines top to bottom.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Error.h"
#include "Separation.h"
#include "Uni16String.h"

class GOImage;
class GOInlineImage;

namespace KvelColor {
class ICCProfile;
}
namespace KvelObj {
class Compound;
}

namespace KvelImg {

class ColorTable;

using KvelSys::Core::uni16string;

// Picture colour-space kinds shared by every source, stream and converter.
enum PictureColorSpace : int32_t {
    kPictureNone = 0,
    kPictureCmyk = 1,
    kPictureInks = 2,
    kPictureGray = 3,
    kPictureRgb = 4,
    kPictureHsb = 5,
    kPictureLab = 6,
};

// Packed size of a line in 64 bits, so that no product of its factors wraps.
int64_t PackedLineSize(int64_t bitsPerComponent, int64_t channels, int64_t width);
// The packed size rounded up to a multiple of 16; a std::logic_error when a
// factor is negative or the result does not fit in 32 bits.
int32_t CheckedBytesPerLine(int64_t bitsPerComponent, int64_t channels, int64_t width);

class ChannelInfo {
public:
    enum ChannelType : int32_t { kColor = 0, kExtraAlpha1 = 1, kAlpha = 2, kExtraAlpha3 = 3 };

    ChannelInfo(const uni16string& name, ChannelType type) : fName(name), fType(type) {}

    const uni16string& GetName() const { return fName; }
    ChannelType GetType() const { return fType; }
    int32_t HasDisplayColor() const { return fHasDisplayColor; }
    void SetHasDisplayColor(int32_t has) { fHasDisplayColor = has; }
    const KvelColor::Representation& GetDisplayColor() const { return fDisplayColor; }
    void SetDisplayColor(const KvelColor::Representation& color) { fDisplayColor = color; }

private:
    int32_t fHasDisplayColor = 0;
    uni16string fName;
    ChannelType fType;
    KvelColor::Representation fDisplayColor;
};

class UnreadableDataError : public KvelSys::Core::Error {
public:
    UnreadableDataError() : Error(3) {}
    UnreadableDataError(const UnreadableDataError& other) = default;
    ~UnreadableDataError() override;

    uni16string GetMessageText() const override;
    KvelSys::Core::Error* Clone() const override;
};

class PictureStream {
public:
    PictureStream() = default;
    PictureStream(const PictureStream&) = delete;
    PictureStream& operator=(const PictureStream&) = delete;
    virtual ~PictureStream();

    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetChannelCount() const = 0;
    virtual int32_t GetBitsPerComponent() const = 0;
    virtual int32_t GetBytesPerLine() const;
    // Writes the next line at `first`; false once every line has been read.
    virtual bool ReadLine(uint8_t* first, uint8_t* last) = 0;

protected:
    // Refuses a range shorter than GetBytesPerLine with a std::logic_error.
    void CheckLineRange(const uint8_t* first, const uint8_t* last) const;
};

class RandomAccessPictureStream : public PictureStream {
public:
    // `count` pixels of line `y` from pixel `x`, one byte per sample.
    virtual bool ReadRun(int32_t x, int32_t y, uint8_t* destination, int32_t count) = 0;
};

class PictureSource {
public:
    using ErrorCallback = std::function<void(const KvelSys::Core::Error&)>;

    explicit PictureSource(bool unreadable) : fUnreadable(unreadable) {}
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;
    virtual ~PictureSource();

    virtual bool IsUnreadable() const { return fUnreadable; }
    // Calls `callback` once with an UnreadableDataError when the data is
    // damaged; never touches it otherwise.
    virtual void ReportErrors(const ErrorCallback& callback) const;
    virtual std::shared_ptr<PictureStream> CreateStream() = 0;
    // 0 PDF content, 1 decoded files and clones, 2 random-access sources.
    virtual int32_t GetSourceKind() const = 0;
    virtual bool IsSameAs(const PictureSource& other) const = 0;
    virtual PictureColorSpace GetColorSpace() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual double GetHorizontalResolution() const { return fDefaultResolution; }
    virtual double GetVerticalResolution() const { return fDefaultResolution; }
    virtual int32_t GetBitsPerComponent() const = 0;
    virtual int32_t GetChannelCount() const { return GetColorChannelCount() + GetAlphaChannelCount(); }
    virtual int32_t GetColorChannelCount() const = 0;
    virtual int32_t GetAlphaChannelCount() const = 0;
    virtual uni16string GetChannelName(int32_t index) const;
    virtual ChannelInfo GetChannelInfo(int32_t index) const;
    // 0 none, 1 JPEG, 2 JPEG 2000.
    virtual int32_t GetCompression() const = 0;
    // A new copy owned by the caller, or null.
    virtual KvelObj::Compound* GetClipPath() const = 0;
    virtual std::shared_ptr<ColorTable> GetColorTable() const = 0;
    virtual std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const = 0;

    void SetUnreadable(bool unreadable) { fUnreadable = unreadable; }

    // Whether a source made over the image (with alpha), or over the inline
    // image, would be the same as this one.
    bool IsSameImage(GOImage& image) const;
    bool IsSameInlineImage(GOInlineImage& image) const;

private:
    double fDefaultResolution = 300.0;
    bool fUnreadable;
    mutable std::vector<uni16string> fChannelNames;
};

class RandomAccessPictureSource : public PictureSource {
public:
    using PictureSource::PictureSource;
    std::shared_ptr<PictureStream> CreateStream() override { return CreateRandomAccessStream(); }
    int32_t GetSourceKind() const override { return 2; }
    virtual std::shared_ptr<RandomAccessPictureStream> CreateRandomAccessStream() = 0;
};

// The kind's own names, or "ColorChannel#" and the index for kinds without
// names, then "AlphaChannel#" names up to `count`; never cut to `count`.
std::vector<uni16string> DefaultChannelNames(PictureColorSpace kind, int32_t count);
uni16string ColorChannelName(int32_t index);
uni16string AlphaChannelName(int32_t index);
uni16string DefaultChannelName(PictureColorSpace kind, int32_t index);

}  // namespace KvelImg
