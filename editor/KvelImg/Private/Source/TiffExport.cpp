/*
 * Exports a picture as an uncompressed TIFF through libtiff. A source whose colour space has no
 * direct form here is first converted through profiles into a buffered copy. The tags are then set
 * from the source and the pixels streamed strip by strip into a temporary file next to the target,
 * which takes the target's name only once everything is written. Helpers report trouble by
 * throwing; the public function turns that into false after closing and removing the temporary
 * file.
 */
#include "TiffExport.h"

#include <fcntl.h>
#include <sys/random.h>
#include <tiffio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChannelRoutines.h"
#include "CopyBufferedPictureSource.h"
#include "ICCProfile.h"
#include "PhotoshopResources.h"
#include "PictureData.h"
#include "Separation.h"
#include "StreamConverters.h"
#include "Uni16Conversions.h"

namespace KvelImg {

namespace {

constexpr int64_t kStripBytes = 0x3FFFF;

// The first four channels must carry exactly these names in this order. Write then tags the
// picture as separated CMYK; otherwise it treats the channels as separate inks.
bool IsProcessCmyk(const PictureSource& source) {
    static const char16_t* const kNames[] = {u"Cyan", u"Magenta", u"Yellow", u"Black"};
    if (source.GetColorChannelCount() < 4)
        return false;
    for (int32_t i = 0; i < 4; ++i)
        if (source.GetChannelName(i) != kNames[i])
            return false;
    return true;
}

// a* and b* of every pixel from the streams' offset form to TIFF's signed
// form; other channels pass.
class SignedLabStream : public PictureStream {
public:
    explicit SignedLabStream(std::shared_ptr<PictureStream> stream) : fStream(std::move(stream)) {}
    int32_t GetWidth() const override { return fStream->GetWidth(); }
    int32_t GetHeight() const override { return fStream->GetHeight(); }
    int32_t GetChannelCount() const override { return fStream->GetChannelCount(); }
    int32_t GetBitsPerComponent() const override { return fStream->GetBitsPerComponent(); }
    // Works on one byte per sample, so the wrapped stream must deliver 8 bits; Write puts a depth
    // converter underneath for this.
    bool ReadLine(uint8_t* first, uint8_t* last) override {
        if (!fStream->ReadLine(first, last))
            return false;
        const size_t channels = static_cast<size_t>(GetChannelCount());
        const size_t end = static_cast<size_t>(GetWidth()) * channels;
        // Pixels with fewer than three channels are left alone. Testing the count here also stops
        // a zero step from looping forever.
        for (size_t i = 0; channels >= 3 && i < end; i += channels) {
            // The subtraction wraps modulo 256: 128, meaning 0, becomes 0; 0 becomes 0x80, which
            // is -128 as a signed byte; 255 becomes 127.
            first[i + 1] = static_cast<uint8_t>(first[i + 1] - 128);
            first[i + 2] = static_cast<uint8_t>(first[i + 2] - 128);
        }
        return true;
    }

private:
    std::shared_ptr<PictureStream> fStream;
};

// libtiff's reports of one file, counted and never shown. Some are notes
// on what the file holds (ink counts that differ from the samples with
// alpha); the results of libtiff's calls decide success.
struct Reports {
    int errors = 0;
    static int OnError(TIFF*, void* self, const char*, const char*, va_list) {
        ++static_cast<Reports*>(self)->errors;
        // A nonzero result tells libtiff that the report is dealt with, so its global handlers do
        // not print it.
        return 1;
    }
    static int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }
};

// A new file beside the target, made exclusively; -1 when the folder takes
// none.
int CreateBeside(const std::string& target, std::string& name) {
    // Only a name that is already taken is worth another try; any other error ends the search at
    // once. The name is set even when opening fails, so the caller must not treat it as a file of
    // its own then.
    for (int attempt = 0; attempt < 16; ++attempt) {
        uint8_t random[6];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2], random[3],
                      random[4], random[5]);
        // Keeping the file in the target's folder keeps both on one file system, which the final
        // rename needs.
        name = target + "." + suffix + ".part";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Takes the result of TIFFSetField, which is 0 on refusal. Throwing here ends the export through
// the cleanup in WritePictureAsTiff.
void Set(TIFF*, int ok) {
    if (!ok)
        throw std::runtime_error("<KvelImg::WritePictureAsTiff> a tag was refused");
}

// Line samples wider than a byte from the streams' big-endian order to the
// order libtiff writes from.
void ToHostOrder(uint8_t* data, size_t bytes, int32_t bits) {
    const uint16_t probe = 1;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    // A zero first byte means a big-endian host, where the samples are already in order. Samples
    // below 16 bits have no byte order to change.
    if (first == 0 || bits < 16)
        return;
    const size_t width = static_cast<size_t>(bits) / 8;
    // Reverses the bytes of each sample in place: 0x12 0x34 becomes 0x34 0x12, which a
    // little-endian host reads as 0x1234.
    for (size_t i = 0; i + width <= bytes; i += width)
        for (size_t a = i, b = i + width - 1; a < b; ++a, --b) std::swap(data[a], data[b]);
}

std::shared_ptr<PictureSource> ExportedSource(const std::shared_ptr<PictureSource>& source,
                                              const std::shared_ptr<KvelColor::ICCProfile>& target) {
    // These spaces are written as they are, and the target profile is not used for them. Any other
    // space is converted to the target, or to the default CMYK profile when none is given.
    switch (source->GetColorSpace()) {
        case kPictureCmyk:
        case kPictureInks:
        case kPictureGray:
        case kPictureRgb:
        case kPictureLab:
            return source;
        default:
            break;
    }
    KvelColor::DefaultProfiles& defaults = KvelColor::DefaultProfiles::Instance();
    // The picture's own profile comes first, and the default for its colour space is the fallback.
    std::shared_ptr<KvelColor::ICCProfile> from = source->GetIccProfile();
    if (!from)
        from = defaults.GetDefaultProfile(MapToKvelColorColorSpace(source->GetColorSpace()), KvelColor::kSourceSide);
    std::shared_ptr<KvelColor::ICCProfile> to = target;
    if (!to)
        to = defaults.GetDefaultProfile(KvelColor::Cmyk, KvelColor::kDestinationSide);
    if (!from || !to)
        throw std::runtime_error("<KvelImg::WritePictureAsTiff> no profile to convert with");
    auto converter = std::make_shared<ColorSpaceConverter>(source->CreateStream(), from, to, 4);
    // The copy takes its colour space and channel counts from the converter, so the tags written
    // later describe the converted pixels. Extra channels are counted separately and the depth
    // stays that of the source.
    auto copy = std::make_shared<CopyBufferedPictureSource>(
        *source, source->GetBitsPerComponent(), converter->GetTargetColorSpace(),
        converter->GetTargetColorChannelCount(), converter->GetExtraChannelCount(), converter, source->GetColorTable(),
        to);
    if (copy->IsUnreadable())
        throw std::runtime_error("<KvelImg::WritePictureAsTiff> the conversion failed");
    return copy;
}

void Write(TIFF* tiff, PictureSource& source) {
    const PictureColorSpace kind = source.GetColorSpace();
    const int64_t width = source.GetWidth(), height = source.GetHeight();
    const int32_t colorChannels = source.GetColorChannelCount();
    const int32_t channels = source.GetChannelCount();
    // Width and height go into 32-bit tags, and the channel counts below into 16-bit ones, so
    // larger values are refused before the casts could cut them.
    if (width <= 0 || height <= 0 || width > UINT32_MAX || height > UINT32_MAX)
        throw std::range_error("<KvelImg::WritePictureAsTiff> no picture to write");
    if (colorChannels < 0 || colorChannels > 65535 || channels <= 0 || channels > 65535)
        throw std::range_error("<KvelImg::WritePictureAsTiff> bad channel count");
    // Lab is written at 8 bits whatever the source depth, because SignedLabStream shifts single
    // bytes.
    const int32_t bits = kind == kPictureLab ? 8 : source.GetBitsPerComponent();

    uint16_t photometric;
    // Number of leading channels that the photometric tag accounts for. Colour channels from this
    // index on are described as spot channels below.
    int32_t process;
    bool inkSet = false;
    switch (kind) {
        case kPictureCmyk:
        case kPictureInks:
            // Without the four process names only channel 0 is covered by the photometric tag, so
            // in a picture with inks A and B, ink B is handled as a spot channel.
            inkSet = IsProcessCmyk(source);
            photometric = inkSet ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_MINISWHITE;
            process = inkSet ? 4 : 1;
            break;
        case kPictureGray: photometric = PHOTOMETRIC_MINISBLACK, process = 1; break;
        case kPictureRgb: photometric = PHOTOMETRIC_RGB, process = 3; break;
        case kPictureLab: photometric = PHOTOMETRIC_CIELAB, process = 3; break;
        default: throw std::logic_error("<KvelImg::WritePictureAsTiff> no TIFF form");
    }

    Set(tiff, TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, uint32_t(0)));
    Set(tiff, TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width)));
    Set(tiff, TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height)));
    Set(tiff, TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(bits)));
    Set(tiff, TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels)));
    Set(tiff, TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE)));
    Set(tiff, TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH)));
    Set(tiff, TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(source.GetHorizontalResolution())));
    Set(tiff, TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(source.GetVerticalResolution())));
    if (inkSet)
        Set(tiff, TIFFSetField(tiff, TIFFTAG_INKSET, uint16_t(INKSET_CMYK)));
    Set(tiff, TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric));
    // Readers built on libtiff refuse ink counts other than the samples per
    // pixel, so pictures with alpha name their channels in the Photoshop
    // block only.
    const bool inks = colorChannels == channels;
    if (inks)
        Set(tiff, TIFFSetField(tiff, TIFFTAG_NUMBEROFINKS, uint16_t(colorChannels)));
    const int32_t alpha = source.GetAlphaChannelCount();
    if (alpha > 0) {
        const std::vector<uint16_t> kinds(static_cast<size_t>(alpha), uint16_t(EXTRASAMPLE_UNASSALPHA));
        Set(tiff, TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(alpha), kinds.data()));
    }
    Set(tiff, TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT)));
    std::string inkNames;
    // Each name ends in a zero byte, so Cyan, Magenta, Yellow and Black take 5 + 8 + 7 + 6 = 26
    // bytes. The length has to be passed along because of the zeros inside.
    for (int32_t i = 0; inks && i < colorChannels; ++i) {
        inkNames += ::Uni16ToAnsi(source.GetChannelName(i));
        inkNames.push_back('\0');
    }
    if (!inkNames.empty()) {
        if (inkNames.size() > 65535)
            throw std::range_error("<KvelImg::WritePictureAsTiff> ink names too long");
        Set(tiff, TIFFSetField(tiff, TIFFTAG_INKNAMES, uint16_t(inkNames.size()), inkNames.data()));
    }
    Set(tiff, TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG)));

    // Spot and alpha channels, with their names and display colours.
    std::vector<uni16string> names;
    std::vector<ChannelInfo> infos;
    // One flag per channel, in channel order, handed to the inverting stream below. Only spot
    // channels get set.
    std::vector<uint8_t> inverted(static_cast<size_t>(channels), 0);
    const KvelColor::SeparationManager& manager = KvelColor::SeparationManager::Instance();
    for (int32_t j = 0; j < channels; ++j) {
        ChannelInfo info = source.GetChannelInfo(j);
        const auto type = info.GetType();
        if (type == ChannelInfo::kExtraAlpha1 || type == ChannelInfo::kAlpha) {
            KvelColor::Representation black;
            black.SetRgb({0.0f, 0.0f, 0.0f});
            info.SetDisplayColor(black);
        } else if (type == ChannelInfo::kColor && j >= process) {
            const auto found = manager.Find(info.GetName());
            if (found != manager.end()) {
                KvelColor::Representation color;
                color.SetRgb(found->second->GetRepresentation().GetRgb());
                info.SetDisplayColor(color);
            }
            inverted[static_cast<size_t>(j)] = 1;
        } else {
            continue;
        }
        // Process channels have been skipped, so both lists hold just the extra channels, and they
        // must stay in step because each is written as its own resource.
        names.push_back(info.GetName());
        infos.push_back(info);
    }
    if (!infos.empty()) {
        std::vector<uint8_t> block;
        WriteUnicodeAlphaNames(names, block);
        WriteDisplayInfo(infos, block);
        Set(tiff, TIFFSetField(tiff, TIFFTAG_PHOTOSHOP, uint32_t(block.size()), block.data()));
    }

    const int64_t line = PackedLineSize(bits, channels, width);
    if (line <= 0 || line > std::numeric_limits<int32_t>::max())
        throw std::range_error("<KvelImg::WritePictureAsTiff> line too long");
    // One line more than fits in kStripBytes: a line of 100000 bytes gives 362143 / 100000 = 3
    // rows. A line longer than that limit gets a strip to itself.
    const int64_t rows = std::max<int64_t>(1, (line + kStripBytes) / line);
    // Rounded up, so 10 lines at 3 per strip make 4 strips, the last with one line.
    const int64_t strips = (height + rows - 1) / rows;
    Set(tiff, TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(rows)));

    if (std::shared_ptr<KvelColor::ICCProfile> profile = source.GetIccProfile()) {
        const std::vector<uint8_t> bytes = profile->GetData();
        if (!bytes.empty())
            Set(tiff, TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(bytes.size()), bytes.data()));
    }

    // The identity order: channels stay where they are and the wrapper serves only to invert the
    // flagged ones.
    std::vector<int32_t> order(static_cast<size_t>(channels));
    for (int32_t j = 0; j < channels; ++j) order[static_cast<size_t>(j)] = j;
    std::shared_ptr<PictureStream> stream =
        std::make_shared<InvertChannelStreamWrapper>(source.CreateStream(), order, inverted);
    // The order of wrapping matters: inversion comes first at the source depth, then the reduction
    // to 8 bits, and the shift to signed form last, on single bytes.
    if (kind == kPictureLab)
        stream = std::make_shared<SignedLabStream>(std::make_shared<BitToBitStreamConverter>(stream, 8));
    // The tags and the strip size were worked out from the source, so a stream of another shape
    // would contradict them.
    if (stream->GetWidth() != width || stream->GetChannelCount() != channels || stream->GetBitsPerComponent() != bits)
        throw std::logic_error("<KvelImg::WritePictureAsTiff> the stream does not match the picture");
    const int64_t bytesPerLine = stream->GetBytesPerLine();
    // Lines are packed at a step of line, but each read covers bytesPerLine. If that is longer,
    // the next line overwrites the surplus, and the extra room at the end takes the surplus of the
    // last one.
    std::vector<uint8_t> strip(static_cast<size_t>(rows * line + bytesPerLine), 0);
    for (int64_t k = 0; k < strips; ++k) {
        // The last strip holds the lines that are left, each of them whole.
        const int64_t lines = std::min(rows, height - k * rows);
        for (int64_t i = 0; i < lines; ++i) {
            uint8_t* at = strip.data() + i * line;
            if (!stream->ReadLine(at, at + bytesPerLine))
                throw std::runtime_error("<KvelImg::WritePictureAsTiff> the picture ended early");
        }
        const tmsize_t count = static_cast<tmsize_t>(lines * line);
        // Done once the strip is full, since the buffer is refilled with big-endian data for the
        // next one.
        ToHostOrder(strip.data(), static_cast<size_t>(count), bits);
        // libtiff returns the number of bytes written or -1, so anything but the full count is a
        // failure.
        if (TIFFWriteEncodedStrip(tiff, static_cast<uint32_t>(k), strip.data(), count) != count)
            throw std::runtime_error("<KvelImg::WritePictureAsTiff> a strip was not written");
    }
}

}  // namespace

bool WritePictureAsTiff(const PictureData& picture, const KvelSys::FileSpec& file,
                        const std::shared_ptr<KvelColor::ICCProfile>& target) {
    return WritePictureAsTiff(picture.GetSource(), file, target);
}

bool WritePictureAsTiff(const std::shared_ptr<PictureSource>& picture, const KvelSys::FileSpec& file,
                        const std::shared_ptr<KvelColor::ICCProfile>& target) {
    std::string partial;
    TIFF* tiff = nullptr;
    try {
        if (!picture || !file.IsSet())
            return false;
        // Any conversion happens before a file exists, so a failure here has nothing to remove.
        const std::shared_ptr<PictureSource> source = ExportedSource(picture, target);
        const std::string path = file.GetFullPathUtf8();
        const int fd = CreateBeside(path, partial);
        if (fd < 0) {
            // The name may belong to a file that this call did not create, so it is forgotten.
            partial.clear();
            return false;
        }
        Reports reports;
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (options) {
            TIFFOpenOptionsSetErrorHandlerExtR(options, Reports::OnError, &reports);
            TIFFOpenOptionsSetWarningHandlerExtR(options, Reports::OnWarning, &reports);
            tiff = TIFFFdOpenExt(fd, partial.c_str(), "w", options);
            TIFFOpenOptionsFree(options);
        }
        // Also reached when the options could not be allocated. libtiff has not taken over the
        // descriptor, so it must be closed here; after a successful open TIFFClose does that.
        if (!tiff) {
            close(fd);
            throw std::runtime_error("<KvelImg::WritePictureAsTiff> libtiff cannot write the file");
        }
        Write(tiff, *source);
        // TIFFClose returns nothing, so flushing first is the way to learn whether the remaining
        // data and the directory were written.
        const bool flushed = TIFFFlush(tiff) == 1;
        TIFFClose(tiff);
        // Keeps the handler below from closing the same handle twice if the rename fails.
        tiff = nullptr;
        // A file already at the target path stays untouched until this rename replaces it with the
        // finished one.
        if (!flushed || std::rename(partial.c_str(), path.c_str()) != 0)
            throw std::runtime_error("<KvelImg::WritePictureAsTiff> the file was not completed");
        return true;
    } catch (...) {
        // Whatever failed, nothing half-written stays behind.
        if (tiff)
            TIFFClose(tiff);
        if (!partial.empty())
            std::remove(partial.c_str());
        return false;
    }
}

}  // namespace KvelImg
