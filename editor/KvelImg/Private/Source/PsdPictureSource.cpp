/*
 * Describes a Photoshop document once and hands out streams over its pixel rows. Building the
 * source opens a reader and copies the description into Impl, which also works out the order in
 * which channels are delivered. The getters then answer from that copy, while CreateStream opens a
 * new reader for each stream. The same order serves the channel lookups and the samples moved in
 * ReadLine, so at depths above 1 bit a channel index and a sample position agree; change one only
 * together with the other.
 */
#include "PsdPictureSource.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Compound.h"
#include "ImageFileLimits.h"
#include "PhotoshopImageStream.h"
#include "Separation.h"
#include "Uni16Conversions.h"

namespace KvelImg {

using KvelSys::KvelImageInfo;
using Error = KvelSys::KvelImageFileStreamFactory::Error;

// The code is the position in the table, so the table has to stay in step with the reader's error
// numbers: code 10 gives "UNABLE TO OPEN". A code outside 0 to 13 throws an exception with empty
// text instead of reading past the table.
void RefusePhotoshopFile(int32_t code) {
    static const char* const keys[] = {"UNKOWN ERROR",
                                       "UNKOWN ERROR",
                                       "PSD INCORRECT HEADER",
                                       "PSD UNKNOWN VERSION",
                                       "UNSUPPORTED BIT DEPTH",
                                       "UNSUPPORTED COLOR MODE",
                                       "UNSUPPORTED RGB WITH SPOTS",
                                       "UNSUPPORTED LAB WITH ALPHA",
                                       "UNSUPPORTED LAB WITH SPOTS",
                                       "UNSUPPORTED COMPRESSION",
                                       "UNABLE TO OPEN",
                                       "UNEXPECTED END OF FILE",
                                       "UNSUPPORTED PSD",
                                       "MISSING IMAGE PARAMETER"};
    if (code < 0 || code > 13) throw ImageException(uni16string());
    RefuseImage(keys[code]);
}

namespace {

// A reader of the file, its error codes as image exceptions.
std::shared_ptr<PhotoshopImageStream> OpenReader(const KvelSys::FileSpec& file) {
    try {
        return std::make_shared<PhotoshopImageStream>(file);
    } catch (Error code) {
        RefusePhotoshopFile(code);
    }
}

bool IsAlphaKind(KvelImageInfo::ChannelKind kind) { return KvelImageInfo::IsAlpha(kind); }

}  // namespace

// Being a FileSpec itself, this record keeps the file's location next to the description, so
// CreateStream can pass it straight to OpenReader.
class PsdPictureSource::Impl : public KvelSys::FileSpec {
public:
    explicit Impl(const KvelSys::FileSpec& file) : KvelSys::FileSpec(file) {
        std::shared_ptr<PhotoshopImageStream> reader = OpenReader(*this);
        width = static_cast<int32_t>(reader->GetWidth());
        height = static_cast<int32_t>(reader->GetHeight());
        bits = reader->GetDepth();
        channelCount = static_cast<int32_t>(reader->GetChannelCount());
        resolution = reader->GetInfo().GetResolution();
        channels = reader->GetInfo().GetChannels();
        colorTable = reader->GetColorTable();
        clipPath = reader->GetInfo().GetClipPath();
        profile = reader->GetIccProfile();
        const int32_t model = reader->GetColorModel();
        indexed = model == Indexed;
        // All that is needed has been copied into the members, so the reader is let go here;
        // streams open their own.
        reader.reset();
        switch (model) {
            case Rgb:
            case RgbWithExtraChannels:
            case Indexed:
                kind = kPictureRgb;
                break;
            case Separations:
                kind = kPictureInks;
                break;
            case Gray:
                kind = kPictureGray;
                break;
            case Lab:
                kind = kPictureLab;
                break;
            default:
                kind = kPictureNone;
                break;
        }
        // Four inks count as CMYK only when their names equal the first four separations, in that
        // order. A file with a fifth channel, or with the same four inks in another order, stays a
        // plain ink picture.
        if (kind == kPictureInks && channelCount == 4 && channels.size() == 4) {
            const auto& manager = KvelColor::SeparationManager::Instance();
            bool process = true;
            for (int32_t i = 0; i < 4; ++i)
                process = process && channels[static_cast<size_t>(i)].name == manager.FindByIndex(i)->second->GetName();
            if (process) kind = kPictureCmyk;
        }
        // Process channels, then spots, then the alpha channels, each group
        // in file order; a record past the pixel's samples has no place.
        const int32_t n = indexed ? 3 : channelCount;
        for (size_t i = 0; i < channels.size() && static_cast<int32_t>(i) < n; ++i)
            order.push_back(static_cast<int32_t>(i));
        // Each pass moves one group up to `next` and returns the end of that group, where the next
        // pass starts. For the kinds Process, Transparency, Spot, Process the order goes from
        // 0,1,2,3 to 0,3,1,2 and then to 0,3,2,1. The partition must be stable, or channels of one
        // kind would lose their file order.
        auto next = order.begin();
        for (const KvelImageInfo::ChannelKind group :
             {KvelImageInfo::Process, KvelImageInfo::Spot, KvelImageInfo::Transparency, KvelImageInfo::ProtectedAlpha,
              KvelImageInfo::SelectedAlpha})
            next = std::stable_partition(next, order.end(), [&](int32_t e) {
                return channels[static_cast<size_t>(e)].kind == group;
            });
        // True when delivery order equals file order, which lets ReadLine skip the shuffling; an
        // empty order counts as identity too.
        identity = true;
        for (size_t i = 0; i < order.size(); ++i) identity = identity && order[i] == static_cast<int32_t>(i);
    }

    PictureColorSpace kind = kPictureNone;
    int32_t width = 0;
    int32_t height = 0;
    double resolution = 300.0;
    int32_t bits = 0;
    bool indexed = false;
    int32_t channelCount = 0;
    std::vector<KvelImageInfo::Channel> channels;
    std::shared_ptr<ColorTable> colorTable;
    // order[j] is the file position of the channel delivered at position j. The entries index
    // `channels`, so both must keep their sizes after construction.
    std::vector<int32_t> order;
    bool identity = true;
    ImagePath clipPath;
    std::shared_ptr<KvelColor::ICCProfile> profile;
};

namespace {

// Delivers rows from top to bottom out of a reader of its own. It holds a copy of the order, so it
// does not depend on the source staying alive.
class PsdPictureStream : public PictureStream {
public:
    PsdPictureStream(std::shared_ptr<PhotoshopImageStream> reader, const std::vector<int32_t>& order, bool identity,
                     bool indexed)
        : fReader(std::move(reader)), fOrder(order), fIdentity(identity), fIndexed(indexed) {}

    int32_t GetWidth() const override { return static_cast<int32_t>(fReader->GetWidth()); }
    int32_t GetHeight() const override { return static_cast<int32_t>(fReader->GetHeight()); }
    int32_t GetChannelCount() const override {
        return fIndexed ? 3 : static_cast<int32_t>(fReader->GetChannelCount());
    }
    int32_t GetBitsPerComponent() const override { return fReader->GetDepth(); }

    bool ReadLine(uint8_t* first, uint8_t* last) override {
        // A range too short for a whole row is refused before the reader is touched, and the row
        // number stays as it was.
        if (first == nullptr || last < first || last - first < fReader->GetRowBytes()) return false;
        fReader->SetRow(fRow);
        if (!fReader->ReadRow(first)) return false;
        // The row advances only after a successful read, so a call after a failure asks for the
        // same row again.
        ++fRow;
        const int32_t depth = fReader->GetDepth();
        // Samples of 1 bit share bytes and cannot be moved by the byte copies below, so such rows
        // go out in file order.
        if (fIdentity || depth == 1) return true;
        const size_t sample = static_cast<size_t>(depth) / 8;
        const size_t pixel = sample * static_cast<size_t>(GetChannelCount());
        fPixel.resize(pixel);
        // The pixel is copied aside first because samples are rewritten in place and a later one
        // may need a value already overwritten. With 16-bit samples and order 0,3,2,1, bytes 6 and
        // 7 of the pixel move to bytes 2 and 3. Samples beyond the end of the order keep their
        // place.
        for (uint8_t* p = first; p + pixel <= first + fReader->GetRowBytes(); p += pixel) {
            std::memcpy(fPixel.data(), p, pixel);
            for (size_t j = 0; j < fOrder.size(); ++j)
                std::memcpy(p + j * sample, fPixel.data() + static_cast<size_t>(fOrder[j]) * sample, sample);
        }
        return true;
    }

private:
    std::shared_ptr<PhotoshopImageStream> fReader;
    std::vector<int32_t> fOrder;
    bool fIdentity;
    bool fIndexed;
    uint32_t fRow = 0;
    std::vector<uint8_t> fPixel;
};

}  // namespace

PsdPictureSource::PsdPictureSource(const KvelSys::FileSpec& spec)
    : FilePictureSource(spec), fImpl(std::make_shared<Impl>(spec)) {}

PsdPictureSource::~PsdPictureSource() = default;

std::shared_ptr<PictureStream> PsdPictureSource::CreateStream() {
    // A fresh reader gives each stream its own row position. The file is opened again here, so
    // this call can fail with the reader's error even though the source was built.
    return std::make_shared<PsdPictureStream>(OpenReader(*fImpl), fImpl->order, fImpl->identity, fImpl->indexed);
}

PictureColorSpace PsdPictureSource::GetColorSpace() const { return fImpl->kind; }
int32_t PsdPictureSource::GetWidth() const { return fImpl->width; }
int32_t PsdPictureSource::GetHeight() const { return fImpl->height; }
double PsdPictureSource::GetHorizontalResolution() const { return fImpl->resolution; }
double PsdPictureSource::GetVerticalResolution() const { return fImpl->resolution; }
int32_t PsdPictureSource::GetBitsPerComponent() const { return fImpl->bits; }
int32_t PsdPictureSource::GetChannelCount() const { return fImpl->indexed ? 3 : fImpl->channelCount; }

int32_t PsdPictureSource::GetAlphaChannelCount() const {
    return static_cast<int32_t>(std::count_if(fImpl->channels.begin(), fImpl->channels.end(),
                                              [](const KvelImageInfo::Channel& c) { return IsAlphaKind(c.kind); }));
}

// Spot channels count as colour, since only alpha kinds are subtracted: four process channels, one
// spot and one alpha give 5.
int32_t PsdPictureSource::GetColorChannelCount() const { return fImpl->channelCount - GetAlphaChannelCount(); }

uni16string PsdPictureSource::GetChannelName(int32_t index) const {
    const std::vector<int32_t>& order = fImpl->order;
    if (index >= 0 && static_cast<size_t>(index) < order.size())
        return fImpl->channels[static_cast<size_t>(order[static_cast<size_t>(index)])].name;
    // The fallback number is one-based, so index 4 becomes "Channel 5". Widening to 64 bits first
    // keeps the addition from overflowing at the largest index.
    return u"Channel " + AnsiStringToUni16(std::to_string(static_cast<int64_t>(index) + 1));
}

ChannelInfo PsdPictureSource::GetChannelInfo(int32_t index) const {
    const std::vector<int32_t>& order = fImpl->order;
    if (index < 0 || static_cast<size_t>(index) >= order.size()) return PictureSource::GetChannelInfo(index);
    const KvelImageInfo::Channel& record = fImpl->channels[static_cast<size_t>(order[static_cast<size_t>(index)])];
    uni16string name = record.name;
    // Here a channel called "Gray" takes the name of the fourth separation, while GetChannelName
    // returns the recorded name unchanged.
    if (name == u"Gray") name = KvelColor::SeparationManager::Instance().FindByIndex(3)->second->GetName();
    // Process and spot channels both keep this default; only the three alpha kinds below replace
    // it.
    ChannelInfo::ChannelType type = ChannelInfo::kColor;
    if (record.kind == KvelImageInfo::ProtectedAlpha)
        type = ChannelInfo::kAlpha;
    else if (record.kind == KvelImageInfo::SelectedAlpha)
        type = ChannelInfo::kExtraAlpha3;
    else if (record.kind == KvelImageInfo::Transparency)
        type = ChannelInfo::kExtraAlpha1;
    ChannelInfo info(name, type);
    KvelColor::Representation color;
    color.SetCmyk({static_cast<float>(record.cmyk[0]), static_cast<float>(record.cmyk[1]),
                   static_cast<float>(record.cmyk[2]), static_cast<float>(record.cmyk[3])});
    color.SetRgb({static_cast<float>(record.rgb[0]), static_cast<float>(record.rgb[1]),
                  static_cast<float>(record.rgb[2])});
    info.SetDisplayColor(color);
    info.SetHasDisplayColor(1);
    return info;
}

KvelObj::Compound* PsdPictureSource::GetClipPath() const {
    // A null result means the file has no clip path. Otherwise the stored segments are converted
    // anew at each call.
    return fImpl->clipPath.IsEmpty() ? nullptr : ClipPathToCompound(fImpl->clipPath.GetSegments());
}

std::shared_ptr<ColorTable> PsdPictureSource::GetColorTable() const { return fImpl->colorTable; }
std::shared_ptr<KvelColor::ICCProfile> PsdPictureSource::GetIccProfile() const { return fImpl->profile; }

}  // namespace KvelImg
