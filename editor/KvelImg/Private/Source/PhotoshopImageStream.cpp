/*
 * Decodes the merged image of a Photoshop document into interleaved rows, along with its channel
 * list, clipping path, palette and ICC profile. The constructor parses the header, resources and
 * image-data head strictly in file order, because they share the position of fMain, and throws an
 * Error value on failure. The file stores the picture plane by plane, so ReadRow has
 * ReadChannelRow fetch the current row of the planes it needs, then inverts ink planes and
 * interleaves the samples. After construction, read failures show as false or a null pointer, and
 * the row calls share fRow.
 */
#include "PhotoshopImageStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "ColorConverter.h"
#include "ColorTable.h"
#include "DebugPrintf.h"
#include "ICCProfile.h"
#include "PhotoshopResources.h"
#include "SampleConverters.h"

namespace KvelSys {

namespace {

// Inks and results are fractions from 0 to 1. Each ink dims the three colours by its own factors,
// and black does not reach zero: k = 1 alone gives 0.12, 0.12, 0.13, while c = 1 alone gives 0,
// 0.56, 0.86.
void CmykToRgbApproximation(const double* cmyk, double* rgb) {
    const double c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    rgb[0] = (1 - 0.88 * k) * (1 - 0.24 * m) * (1 - c) * (1 - 0.04 * y);
    rgb[1] = (1 - 0.88 * k) * (1 - 0.44 * c) * (1 - m) * (1 - 0.11 * y);
    rgb[2] = (1 - 0.14 * c) * (1 - 0.65 * m) * (1 - y) * (1 - 0.87 * k);
}

// Black takes the distance of the brightest component from 1 and the other inks get the rest,
// without scaling by 1 - k: (0.8, 0.5, 0.2) gives k = 0.2 and inks 0, 0.3, 0.6. This does not undo
// CmykToRgbApproximation.
void RgbToCmykApproximation(const double* rgb, double* cmyk) {
    const double k = 1 - std::max({rgb[0], rgb[1], rgb[2]});
    for (int i = 0; i < 3; ++i) cmyk[i] = std::max(0.0, 1 - (rgb[i] + k));
    cmyk[3] = k;
}

}  // namespace

KvelImageInfo::Channel KvelImageInfo::Channel::FromCmyk(const uni16string& name, double c, double m, double y,
                                                       double k, double solidity, ChannelKind kind) {
    Channel channel;
    channel.name = name;
    channel.cmyk[0] = c;
    channel.cmyk[1] = m;
    channel.cmyk[2] = y;
    channel.cmyk[3] = k;
    CmykToRgbApproximation(channel.cmyk, channel.rgb);
    channel.solidity = solidity;
    channel.kind = kind;
    return channel;
}

KvelImageInfo::Channel KvelImageInfo::Channel::FromRgb(const uni16string& name, double r, double g, double b,
                                                      double solidity, ChannelKind kind) {
    Channel channel;
    channel.name = name;
    channel.rgb[0] = r;
    channel.rgb[1] = g;
    channel.rgb[2] = b;
    RgbToCmykApproximation(channel.rgb, channel.cmyk);
    channel.solidity = solidity;
    channel.kind = kind;
    return channel;
}

// Position in the list matters: ReadRow takes entry c as the description of plane c, so channels
// have to be added in plane order.
int32_t KvelImageInfo::AddChannel(const Channel& channel) {
    for (const Channel& existing : fChannels)
        if (Core::CompareUni16(existing.name.c_str(), channel.name.c_str(), 1) == 0) return -1;
    fChannels.push_back(channel);
    return static_cast<int32_t>(fChannels.size() - 1);
}

int32_t KvelImageInfo::FirstAlphaChannel() const {
    for (size_t i = 0; i < fChannels.size(); ++i)
        if (IsAlpha(fChannels[i].kind)) return static_cast<int32_t>(i);
    return -1;
}

void KvelImageInfo::SetChannelKind(size_t index, ChannelKind kind) {
    if (index < fChannels.size()) fChannels[index].kind = kind;
}

KvelImageStreamBase::~KvelImageStreamBase() = default;

}  // namespace KvelSys

namespace KvelImg {

using KvelSys::KvelImageInfo;
using Error = KvelSys::KvelImageFileStreamFactory::Error;

namespace {


// PackBits: a header byte h copies the next h + 1 bytes when h >= 0,
// repeats the next byte 1 - h times when h < 0; -128 does nothing. False
// when the input ends inside a run or the output would pass `capacity`.
bool UnpackPackBits(const uint8_t* in, size_t length, uint8_t* out, size_t capacity, size_t& written) {
    size_t at = 0;
    while (at < length) {
        // The header is signed: 0x02 copies the next 3 bytes, 0xFE is -2 and repeats the next byte
        // 3 times.
        const int8_t h = static_cast<int8_t>(in[at++]);
        if (h >= 0) {
            const size_t n = static_cast<size_t>(h) + 1;
            // Comparing with what is left, not with a sum, keeps the test free of wrap-around,
            // since `at` does not pass `length` and `written` does not pass `capacity`.
            if (n > length - at) return false;
            if (n > capacity - written) {
                KvelSys::DebugPrintf("Do not write outside of buffer!");
                return false;
            }
            std::memcpy(out + written, in + at, n);
            at += n;
            written += n;
        } else if (h != -128) {
            const size_t n = static_cast<size_t>(1 - h);
            if (at >= length) return false;
            if (n > capacity - written) {
                KvelSys::DebugPrintf("Do not write outside of buffer!");
                return false;
            }
            std::memset(out + written, in[at++], n);
            written += n;
        }
    }
    // Input that decodes to fewer than `capacity` bytes is still a success. ReadRow and
    // ReadChannelRow zero their buffers first, so the rest of such a row is 0 before any
    // inversion.
    return true;
}

// One byte per pixel, 255 for a set bit.
void UnpackBits(const uint8_t* packed, uint8_t* out, uint32_t width) {
    // The highest bit is the leftmost pixel: pixel 10 is bit 5 of byte 1.
    for (uint32_t i = 0; i < width; ++i) out[i] = (packed[i / 8] >> (7 - i % 8)) & 1 ? 255 : 0;
}

// Big-endian IEEE floats to the 32-bit samples of the picture code (a
// fraction of 2^32), clamped to 0 to 1.
void FloatsToSamples(uint8_t* data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = data + 4 * i;
        const uint32_t bits = Be32(p);
        float f;
        std::memcpy(&f, &bits, 4);
        // NaN fails both comparisons below and so ends as 0, like negative values; 0.5 becomes
        // 0x80000000. The scaling runs in double because 4294967295 has no exact float.
        uint32_t v = 0;
        if (f >= 1.0f)
            v = 0xFFFFFFFFu;
        else if (f > 0.0f)
            v = static_cast<uint32_t>(std::min(4294967295.0, std::floor(static_cast<double>(f) * 4294967296.0 + 0.5)));
        p[0] = static_cast<uint8_t>(v >> 24);
        p[1] = static_cast<uint8_t>(v >> 16);
        p[2] = static_cast<uint8_t>(v >> 8);
        p[3] = static_cast<uint8_t>(v);
    }
}

}  // namespace

PhotoshopImageStream::PhotoshopImageStream(const KvelSys::FileSpec& file) : fMain(file) {
    try {
        if (!fMain.Open(KvelSys::FileIOBase::ModeRead)) throw Error::kUnableToOpen;
        fMain.SetFileByteOrder(KvelSys::FileIOBase::BigEndian);
        fFileSize = fMain.GetSize();
        ReadHeader();
        ReadResources();
        ReadImageDataHead();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handles are
        // closed here before the error goes on.
        Release();
        throw;
    }
}

PhotoshopImageStream::~PhotoshopImageStream() { Release(); }

// May run more than once, from Close and then the destructor, because it tests IsOpen and empties
// the reader list. With fMain closed, ReadRow returns false from then on.
void PhotoshopImageStream::Release() {
    if (fMain.IsOpen()) fMain.Close();
    while (!fChannelReaders.empty()) {
        if (fChannelReaders.back()->IsOpen()) fChannelReaders.back()->Close();
        fChannelReaders.pop_back();
    }
}

void PhotoshopImageStream::Close() { Release(); }

void PhotoshopImageStream::ReadExact(void* data, size_t length) {
    if (length != 0 && fMain.Read(data, length) != length) throw Error::kUnexpectedEndOfFile;
}

uint16_t PhotoshopImageStream::Read16() {
    uint8_t b[2];
    ReadExact(b, 2);
    return Be16(b);
}

uint32_t PhotoshopImageStream::Read32() {
    uint8_t b[4];
    ReadExact(b, 4);
    return Be32(b);
}

void PhotoshopImageStream::Skip(uint64_t length) {
    const uint64_t here = fMain.GetPosition();
    // The bound is the file size taken at opening, and the test subtracts so that a large length
    // cannot wrap. Landing exactly on the end is allowed.
    if (here > fFileSize || length > fFileSize - here) throw Error::kUnexpectedEndOfFile;
    if (!fMain.Seek(static_cast<int64_t>(here + length), KvelSys::FileIOBase::SeekFromStart))
        throw Error::kUnexpectedEndOfFile;
}

void PhotoshopImageStream::ReadHeader() {
    uint8_t signature[4];
    ReadExact(signature, 4);
    if (std::memcmp(signature, "8BPS", 4) != 0) throw Error::kIncorrectHeader;
    if (Read16() != 1) throw Error::kWrongVersion;
    Skip(6);
    fChannels = Read16();
    fHeight = Read32();
    fWidth = Read32();
    // Every plane is read through a file of its own: the channel count
    // bounds the open files as the sides bound the buffers.
    if (fChannels == 0 || fChannels > kMaxChannels || fWidth == 0 || fHeight == 0 || fWidth > kMaxSide ||
        fHeight > kMaxSide)
        throw Error::kUnsupportedPsd;
    fDepth = Read16();
    if (fDepth != 1 && fDepth != 8 && fDepth != 16 && fDepth != 32) throw Error::kUnsupportedBitDepth;
    using Channel = KvelImageInfo::Channel;
    const auto process = [&](const char16_t* name, double c, double m, double y, double k) {
        fInfo.AddChannel(Channel::FromCmyk(name, c, m, y, k, 1.0, KvelImageInfo::Process));
    };
    switch (Read16()) {
        case 1:
            if (fDepth == 1 && fChannels != 1) throw Error::kUnsupportedColorMode;
            // Grayscale with further channels is handled as separations, so ReadRow inverts its
            // ink planes into amounts; a single gray plane of 8 bits or more keeps its stored
            // values.
            fModel = fChannels == 1 ? Gray : Separations;
            process(fChannels == 1 ? u"Gray" : u"Black", 0, 0, 0, 1);
            break;
        case 2:
            // Indices are bytes.
            if (fDepth != 8) throw Error::kUnsupportedBitDepth;
            fModel = Indexed;
            break;
        case 3:
            fModel = fChannels == 3 ? Rgb : RgbWithExtraChannels;
            process(u"Red", 0, 1, 1, 0);
            process(u"Green", 1, 0, 1, 0);
            process(u"Blue", 1, 1, 0, 0);
            break;
        case 4:
            fModel = Separations;
            process(u"Cyan", 1, 0, 0, 0);
            process(u"Magenta", 0, 1, 0, 0);
            process(u"Yellow", 0, 0, 1, 0);
            process(u"Black", 0, 0, 0, 1);
            break;
        case 7:
            fModel = Separations;
            break;
        case 9:
            fModel = Lab;
            break;
        default:
            throw Error::kUnsupportedColorMode;
    }
    for (uint32_t i = 0; i < fChannels; ++i) {
        auto reader = std::make_unique<KvelSys::FileIO>(fMain.Spec());
        // A handle that cannot be opened ends the loop instead of failing the file: the readers
        // then cover the first planes, and ReadChannelRow uses fMain for the others.
        if (!reader->Open(KvelSys::FileIOBase::ModeRead)) break;
        fChannelReaders.push_back(std::move(reader));
    }

    // Colour-mode data: a palette of 256 RGB entries, stored plane by plane,
    // for an indexed file; skipped in every other mode.
    const uint32_t length = Read32();
    if (fModel == Indexed) {
        if (length != 768) throw Error::kUnsupportedPsd;
        uint8_t planes[768], entries[768];
        ReadExact(planes, 768);
        // Turns planes into triples: the green of entry 5 moves from byte 256 + 5 = 261 to byte 5
        // * 3 + 1 = 16.
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c) entries[i * 3 + c] = planes[c * 256 + i];
        fColorTable = std::make_shared<ColorTable>(entries, 256, 3, 8);
    } else {
        Skip(length);
    }
}

void PhotoshopImageStream::ReadResources() {
    const uint64_t length = Read32();
    const uint64_t here = fMain.GetPosition();
    // Checked before the allocation, so a damaged length cannot ask for more memory than the file
    // has bytes.
    if (here > fFileSize || length > fFileSize - here) throw Error::kUnexpectedEndOfFile;
    std::vector<uint8_t> block(static_cast<size_t>(length));
    ReadExact(block.data(), block.size());
    ClipInformant clip;
    ChannelInformant names;
    size_t at = 0;
    while (at < block.size()) {
        const size_t left = block.size() - at;
        const uint8_t* p = block.data() + at;
        if (left < 4 || std::memcmp(p, "8BIM", 4) != 0) {
            KvelSys::DebugPrintf("incorrect image resource ostype");
            throw Error::kIncorrectHeader;
        }
        // The name's length byte and the name fill an even number of bytes.
        const size_t nameLength = left >= 7 ? p[6] : 0;
        const size_t nameBytes = nameLength % 2 ? nameLength : nameLength + 1;
        // 11 is the signature (4), the id (2), the name's length byte (1) and the size (4);
        // passing this test keeps the reads of the id, name and size below inside the block.
        if (left < 11 + nameBytes) {
            KvelSys::DebugPrintf("Now you've gone too far!");
            throw Error::kGeneralError;
        }
        const uint16_t id = Be16(p + 4);
        const std::string name(reinterpret_cast<const char*>(p + 7), nameLength);
        const uint64_t size = Be32(p + 7 + nameBytes);
        const uint64_t rounded = (size + 1) & ~uint64_t(1);
        // Sizes are compared in 64 bits, so that none wraps; a last odd-sized
        // resource may go without its pad byte.
        if (size > left - 11 - nameBytes) {
            KvelSys::DebugPrintf("Now you've gone too far!");
            throw Error::kGeneralError;
        }
        const uint8_t* data = p + 11 + nameBytes;
        const uint32_t size32 = static_cast<uint32_t>(size);
        switch (id) {
            case 1005:
                if (size < 16) {
                    KvelSys::DebugPrintf("not enough bytes to read resolution info");
                    throw Error::kIncorrectHeader;
                }
                // Two 16.16 fixed-point numbers, at bytes 0 and 8, are averaged into one
                // resolution; 0x012C0000 stands for 300.
                fInfo.SetResolution((Be32(data) / 65536.0 + Be32(data + 8) / 65536.0) / 2);
                break;
            case 1006:
            case 1045:
                names.Visit(id, name, data, size32);
                break;
            case 1007:
                // Records pair with names by position, so a names resource has to come earlier in
                // the block; otherwise the file is refused.
                if (names.GetNames().empty()) {
                    KvelSys::DebugPrintf("Channel display info but no names?");
                    throw Error::kGeneralError;
                }
                names.Visit(id, name, data, size32);
                ReadDisplayInfo(names);
                break;
            case 1039:
                try {
                    fIccProfile = KvelColor::ICCProfile::LoadFromMemory(data, size32);
                } catch (const std::exception&) {
                    fIccProfile.reset();
                }
                break;
            default:
                if (id >= 2000 && id <= 2999) clip.Visit(id, name, data, size32);
                break;
        }
        // The minimum covers a last resource without its pad byte: with size 5 and no name the
        // step is 11 + 1 + 6 = 18, but 17 bytes are left, so `at` lands on the end of the block.
        at += static_cast<size_t>(std::min<uint64_t>(11 + nameBytes + rounded, left));
    }
    if (const ImagePath* path = clip.GetClipImagePath()) fInfo.SetClipPath(*path);

    // Layers: only the sign of the layer count, which tells that the first
    // alpha channel holds the merged image's transparency.
    const uint64_t layers = Read32();
    const uint64_t start = fMain.GetPosition();
    // 6 bytes hold the inner length (4) and the layer count (2) read below; a shorter section is
    // skipped unread.
    if (layers >= 6) {
        Read32();
        if (static_cast<int16_t>(Read16()) < 0) {
            const int32_t alpha = fInfo.FirstAlphaChannel();
            const size_t described = fInfo.GetChannels().size();
            if (alpha >= 0) {
                fInfo.SetChannelKind(static_cast<size_t>(alpha), KvelImageInfo::Transparency);
            } else if (fModel != Indexed && described < fChannels) {
                // Files that describe no extra channel still hold the merged
                // image's transparency in the first one: it is not an ink.
                KvelImageInfo::Channel channel;
                // Added at the end of the list, the entry describes the first plane that had no
                // description: in an RGB file of 4 planes, index 3.
                channel.name = u"Alpha";
                channel.rgb[0] = channel.rgb[1] = channel.rgb[2] = 1.0;
                channel.kind = KvelImageInfo::Transparency;
                fInfo.AddChannel(channel);
            }
        }
    }
    if (start > fFileSize || layers > fFileSize - start) throw Error::kUnexpectedEndOfFile;
    // Seeks from the section's start, because 0 or 6 bytes of it have been read by now; this puts
    // fMain on the compression code.
    fMain.Seek(static_cast<int64_t>(start + layers), KvelSys::FileIOBase::SeekFromStart);
}

void PhotoshopImageStream::ReadDisplayInfo(const ChannelInformant& names) {
    using Channel = KvelImageInfo::Channel;
    const std::vector<uni16string>& list = names.GetNames();
    const std::vector<ChannelDisplayInfo>& records = names.GetDisplay();
    for (size_t i = 0; i < list.size() && i < records.size(); ++i) {
        const ChannelDisplayInfo& record = records[i];
        const double solidity = record.opacity / 100.0;
        Channel channel;
        // Kinds 0 and 1 are alpha channels; higher kinds are stored as spot inks, though just kind
        // 2 is refused for RGB and Lab images.
        if (record.kind <= 1) {
            if (fModel == Lab) throw Error::kLabWithAlpha;
            channel.name = list[i];
            channel.rgb[0] = channel.rgb[1] = channel.rgb[2] = 1.0;
            channel.solidity = solidity;
            channel.kind = record.kind == 0 ? KvelImageInfo::SelectedAlpha : KvelImageInfo::ProtectedAlpha;
        } else {
            if (record.kind == 2 && (fModel == Rgb || fModel == RgbWithExtraChannels)) throw Error::kRgbWithSpots;
            if (record.kind == 2 && fModel == Lab) throw Error::kLabWithSpots;
            const uint16_t* v = record.components;
            switch (record.colorSpace) {
                case 0:
                    channel = Channel::FromRgb(list[i], v[0] / 65535.0, v[1] / 65535.0, v[2] / 65535.0, solidity,
                                               KvelImageInfo::Spot);
                    break;
                case 2:
                    // The file stores the inks inverted.
                    channel = Channel::FromCmyk(list[i], (65535 - v[0]) / 65535.0, (65535 - v[1]) / 65535.0,
                                                (65535 - v[2]) / 65535.0, (65535 - v[3]) / 65535.0, solidity,
                                                KvelImageInfo::Spot);
                    break;
                case 7: {
                    // The converters get Lab scaled to 0 to 1: lightness is stored as 0 to 10000,
                    // a and b as signed hundredths, so -12800 gives 0, 0 gives about 0.502 and
                    // 12700 gives 1. The cast restores the sign of the unsigned components.
                    const float lab[3] = {v[0] / 10000.0f, (static_cast<int16_t>(v[1]) + 12800) / 25500.0f,
                                          (static_cast<int16_t>(v[2]) + 12800) / 25500.0f};
                    float rgb[8] = {}, cmyk[8] = {};
                    try {
                        KvelColor::CreateLabConverter(KvelColor::Rgb, 4)->Convert(lab, rgb, 3, 1);
                        KvelColor::CreateLabConverter(KvelColor::Cmyk, 4)->Convert(lab, cmyk, 3, 1);
                    } catch (const std::logic_error&) {
                        // Without the default profiles the ink's display
                        // colour is unknown; the picture still opens.
                        channel = Channel::FromCmyk(list[i], 0, 0, 0, 0, solidity, KvelImageInfo::Spot);
                        // Leaves the whole switch, past the copying of results that were not
                        // computed, so the channel is still added below.
                        break;
                    }
                    channel.name = list[i];
                    for (int c = 0; c < 3; ++c) channel.rgb[c] = std::clamp(static_cast<double>(rgb[c]), 0.0, 1.0);
                    for (int c = 0; c < 4; ++c) channel.cmyk[c] = std::clamp(static_cast<double>(cmyk[c]), 0.0, 1.0);
                    channel.solidity = solidity;
                    channel.kind = KvelImageInfo::Spot;
                    break;
                }
                default:
                    channel = Channel::FromCmyk(list[i], 0, 0, 0, 0, solidity, KvelImageInfo::Spot);
                    break;
            }
        }
        fInfo.AddChannel(channel);
    }
}

void PhotoshopImageStream::ReadImageDataHead() {
    fCompression = Read16();
    if (fCompression > 1) {
        KvelSys::DebugPrintf("Unknown compression mode %d in PhotoShop image file", fCompression);
        throw Error::kUnsupportedCompression;
    }
    const uint64_t planeRow = fDepth == 1 ? (uint64_t(fWidth) + 7) / 8 : uint64_t(fWidth) * fDepth / 8;
    const uint64_t rows = uint64_t(fChannels) * fHeight;
    uint64_t here = fMain.GetPosition();
    if (fCompression == 1) {
        // The counts, then the rows they count, must lie inside the file.
        if (here > fFileSize || rows * 2 > fFileSize - here) throw Error::kUnexpectedEndOfFile;
        std::vector<uint8_t> counts(static_cast<size_t>(rows * 2));
        ReadExact(counts.data(), counts.size());
        // One extra entry lets row i span offsets i to i + 1, the last row included: counts 5, 3,
        // 7 give 0, 5, 8, 15.
        fRowOffsets.resize(static_cast<size_t>(rows) + 1);
        fRowOffsets[0] = 0;
        for (size_t i = 0; i < rows; ++i) fRowOffsets[i + 1] = fRowOffsets[i] + Be16(&counts[2 * i]);
        here = fMain.GetPosition();
        if (fRowOffsets.back() > fFileSize - here) throw Error::kUnexpectedEndOfFile;
    } else {
        // ReadRow takes just plane 0 of an indexed file, so raw data needs to hold no more than
        // that plane.
        const uint64_t planes = fModel == Indexed ? fHeight : rows;
        if (here > fFileSize || planes * planeRow > fFileSize - here) throw Error::kUnexpectedEndOfFile;
    }
    fDataOffset = here;
    // Output row size, which differs from the stored one: 100 pixels of 4 channels at 16 bits give
    // 800 bytes, and an indexed row gives 3 bytes for each 1-byte index.
    if (fDepth == 1)
        fRowBytes = static_cast<int64_t>(planeRow);
    else if (fModel == Indexed)
        fRowBytes = int64_t(fWidth) * 3;
    else
        fRowBytes = static_cast<int64_t>(uint64_t(fChannels) * planeRow);
}

int32_t PhotoshopImageStream::GetRowBytes() const { return static_cast<int32_t>(fRowBytes); }

bool PhotoshopImageStream::SetRow(uint32_t row) {
    // The row just past the last is accepted as the end position, where ReadRow returns false. A
    // refused row leaves fRow as it was.
    if (row > fHeight) return false;
    fRow = row;
    return true;
}

// Added in 64 bits, so a huge count is refused instead of wrapping round to an early row.
bool PhotoshopImageStream::AdvanceRows(uint32_t count) { return SetRow64(uint64_t(fRow) + count); }

bool PhotoshopImageStream::SetRow64(uint64_t row) { return row <= fHeight && SetRow(static_cast<uint32_t>(row)); }

// The result points at a member buffer that the next call overwrites; the stream keeps ownership.
const std::vector<uint8_t>* PhotoshopImageStream::ReadRowToBuffer() {
    fOwnRow.resize(static_cast<size_t>(fRowBytes));
    return ReadRow(fOwnRow.data()) ? &fOwnRow : nullptr;
}

bool PhotoshopImageStream::ReadChannelRow(uint32_t channel, uint8_t* out, size_t bytes) {
    // The reads below seek first, so planes that share fMain do not disturb one another.
    KvelSys::FileIO& reader = channel < fChannelReaders.size() ? *fChannelReaders[channel] : fMain;
    if (!reader.IsOpen()) return false;
    const size_t planeRow = fDepth == 1 ? (size_t(fWidth) + 7) / 8 : size_t(fWidth) * fDepth / 8;
    // Rows are stored plane after plane: channel 2, row 5 of a 100-row image is stored row 205.
    const uint64_t index = uint64_t(channel) * fHeight + fRow;
    uint8_t* target = out;
    if (fDepth == 1) {
        fPacked.assign(planeRow, 0);
        target = fPacked.data();
    }
    if (fCompression == 0) {
        if (!reader.Seek(static_cast<int64_t>(fDataOffset + index * planeRow), KvelSys::FileIOBase::SeekFromStart) ||
            reader.Read(target, planeRow) != planeRow)
            return false;
    } else {
        const uint64_t start = fRowOffsets[static_cast<size_t>(index)];
        const size_t length = static_cast<size_t>(fRowOffsets[static_cast<size_t>(index) + 1] - start);
        std::vector<uint8_t>& encoded = fRowBuffer;
        encoded.resize(length);
        if (!reader.Seek(static_cast<int64_t>(fDataOffset + start), KvelSys::FileIOBase::SeekFromStart) ||
            reader.Read(encoded.data(), length) != length)
            return false;
        size_t written = 0;
        if (!UnpackPackBits(encoded.data(), length, target, planeRow, written)) return false;
    }
    if (fDepth == 1) UnpackBits(fPacked.data(), out, fWidth);
    (void)bytes;
    return true;
}

// Writes to `destination` after the planes have been read, so a failed call leaves both it and
// fRow untouched; the caller must use SetRow or AdvanceRows to get past a damaged row.
bool PhotoshopImageStream::ReadRow(uint8_t* destination) {
    if (fRow >= fHeight || !fMain.IsOpen()) return false;
    const uint32_t channels = fModel == Indexed ? 1 : fChannels;
    // Raw 1-bit data holds one channel only.
    if (fDepth == 1 && fCompression == 0 && fChannels > 1) return false;
    const size_t plane = fDepth == 1 ? size_t(fWidth) : size_t(fWidth) * fDepth / 8;
    fPlanar.assign(plane * channels, 0);
    for (uint32_t c = 0; c < channels; ++c)
        if (!ReadChannelRow(c, fPlanar.data() + c * plane, plane)) return false;
    // Has to come before the inversion, which would turn raw float bits into unrelated numbers.
    if (fDepth == 32) FloatsToSamples(fPlanar.data(), fPlanar.size() / 4);
    // Ink planes become amounts; alpha planes stay as they are.
    if (fModel == Separations || fDepth == 1) {
        const int32_t firstAlpha = fInfo.FirstAlphaChannel();
        const auto& list = fInfo.GetChannels();
        for (uint32_t c = 0; c < channels; ++c) {
            // Planes beyond the channel list count as inks and are inverted.
            const bool alpha = firstAlpha >= 0 && static_cast<int32_t>(c) >= firstAlpha && c < list.size() &&
                               KvelImageInfo::IsAlpha(list[c].kind);
            if (alpha) continue;
            // Inverting byte by byte suits every sample size: the 16-bit value 0x1234 becomes
            // 0xEDCB, which is 65535 minus it.
            for (size_t i = 0; i < plane; ++i) fPlanar[c * plane + i] = static_cast<uint8_t>(~fPlanar[c * plane + i]);
        }
    }
    if (fDepth == 1) {
        OneByteToBitConverter(1).Convert(destination, fPlanar.data(), fWidth);
    } else if (fModel == Indexed) {
        if (fColorTable) fColorTable->Expand(destination, fPlanar.data(), 8, fWidth, 0);
    } else {
        const size_t sample = fDepth / 8;
        // Gathers the samples pixel by pixel: with 4 channels at 16 bits, channel 1 of pixel 2
        // goes to byte (2 * 4 + 1) * 2 = 18.
        for (size_t j = 0; j < fWidth; ++j)
            for (size_t c = 0; c < channels; ++c)
                std::memcpy(destination + (j * channels + c) * sample, fPlanar.data() + c * plane + j * sample, sample);
    }
    ++fRow;
    return true;
}

}  // namespace KvelImg
