#include "GJPXDecode.h"

#include <openjpeg.h>

#include <algorithm>
#include <vector>

#include "GBuffer.h"
#include "GBufferedOutStreamDecorator.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GInterleavedInStream.h"
#include "GJPXCodestreamCodec.h"
#include "GJPXParser.h"

namespace {

constexpr int32_t kJPXInvalidData = 2452;
constexpr int32_t kCannotWriteFile = 2460;
constexpr int32_t kWriteCapacity = 1 << 20;
constexpr int32_t kReadChunk = 1 << 16;

}  // namespace

GJPXDecode::GJPXDecode(GInStream& source) : GJPXFilter(source), fParsed(false), fParseFailed(false) {}

GJPXDecode::GJPXDecode(GInStream* source) : GJPXFilter(source), fParsed(false), fParseFailed(false) {}

void GJPXDecode::Parse() {
    if (fParseFailed) throw GSimpleException(kJPXInvalidData);
    if (fParsed) return;
    try {
        GJPXParser parser(Source());
        if (parser.IsValid()) {
            fInfo = parser.GetInfo();
            fCodestream = parser.GetCodestream();
        } else {
            ParseBareCodestream();
        }
    } catch (...) {
        // The source has moved on: a second parse would read other bytes.
        fParseFailed = true;
        throw;
    }
    fParsed = true;
}

void GJPXDecode::ParseBareCodestream() {
    // Data without the signature box may still be a codestream by itself.
    GInStream& source = Source();
    source.Rewind();
    GBuffer* data = new GBuffer();
    GSmartPtr<GMemoryInStream> codestream(new GMemoryInStream(data));
    GBuffer chunk;
    while (source.Read(chunk, kReadChunk) > 0) {
        if (chunk.Length() > GBuffer::kMaxCapacity - data->Length()) throw GSimpleException(kJPXInvalidData);
        data->Append(chunk.Data(), chunk.Length());
        // The signature alone decides: anything else is refused at once.
        if (data->Length() >= 4 && data->Length() - chunk.Length() < 4) {
            const uint8_t* p = data->Data();
            if (p[0] != 0xFF || p[1] != 0x4F || p[2] != 0xFF || p[3] != 0x51) throw GSimpleException(kJPXInvalidData);
        }
    }
    GJPXImageInfoRef info(new GJPXImageInfo());
    if (!GJPXParser::ReadBareCodestreamHeader(*data, *info)) throw GSimpleException(kJPXInvalidData);
    fInfo = info;
    fCodestream = codestream;
}

GJPXImageInfoRef GJPXDecode::GetImageInfo() {
    Parse();
    return fInfo;
}

GInStream* GJPXDecode::MakeResult() {
    Parse();
    if (!fCodestream) throw GSimpleException(kJPXInvalidData);
    // Without an image header there is no image to deliver.
    const auto [declared, width, height, headerSampleBytes, headerRunBytes, headerRowBytes] =
        CheckedLayout(*fInfo, kJPXInvalidData);
    // Opacity channels are no colour: the delivered channels are the colour
    // channels alone, in the order of their colours; a palette's channels
    // are its columns looked up by their component.
    GTable<uint16_t> delivered = fInfo->ColorComponents();
    uint8_t depth = fInfo->DeliveredBitDepth();
    if (fOpacity) {
        const GTable<uint16_t> opacity = fInfo->OpacityComponents();
        delivered = GTable<uint16_t>();
        if (opacity.Count() > 0) delivered.Append(opacity[0]);
        depth = fInfo->GetBitDepth();
        if (opacity.Count() > 0 && fInfo->IsPaletteChannel(opacity[0]) && fInfo->GetPaletteBitDepth() != 0)
            depth = fInfo->GetPaletteBitDepth();
    }
    const int32_t components = delivered.Count();
    if (components == 0 || depth == 0 || depth > 16) throw GSimpleException(kJPXInvalidData);
    const int32_t sampleBytes = depth > 8 ? 2 : 1;
    const uint64_t runBytes = static_cast<uint64_t>(width) * sampleBytes;
    const uint64_t rowBytes = runBytes * static_cast<uint64_t>(components);
    if (rowBytes > static_cast<uint64_t>(GBuffer::kMaxCapacity - 2)) throw GSimpleException(kJPXInvalidData);
    // Per delivered channel: its codestream component and palette column
    // (-1 for the component as it is).
    std::vector<uint32_t> sources(static_cast<size_t>(components));
    std::vector<int32_t> columns(static_cast<size_t>(components), -1);
    const GTable<uint32_t>& mappings = fInfo->GetComponentMappings();
    for (int32_t c = 0; c < components; ++c) {
        const int32_t channel = delivered[c];
        const bool mapped = fInfo->GetPaletteEntryCount() > 0 && channel < mappings.Count();
        sources[c] = mapped ? (mappings[channel] & 0xFFFF) : static_cast<uint32_t>(channel);
        if (fInfo->IsPaletteChannel(channel)) {
            columns[c] = static_cast<int32_t>(mappings[channel] >> 24);
            if (columns[c] >= fInfo->GetPaletteColumnCount()) throw GSimpleException(kJPXInvalidData);
        }
    }
    const GBuffer& palette = fInfo->GetPaletteEntries();
    const int32_t entryBytes = ((fInfo->GetPaletteBitDepth() != 0 ? fInfo->GetPaletteBitDepth() : depth) + 7) / 8;
    const int32_t paletteColumns = fInfo->GetPaletteColumnCount();
    const int32_t lastEntry = fInfo->GetPaletteEntryCount() - 1;

    GSmartPtr<File> file;
    {
        GJPXCodestreamCodec::Image decoded;
        GJPXCodestreamCodec::Decode(*fCodestream, fCodestream->Length(), decoded);
        const opj_image_t* image = decoded.Get();
        // The header's image must lie within what the codestream holds.
        if (image->numcomps < static_cast<OPJ_UINT32>(declared)) throw GSimpleException(kJPXInvalidData);
        for (int32_t c = 0; c < components; ++c) {
            if (sources[c] >= image->numcomps) throw GSimpleException(kJPXInvalidData);
            const opj_image_comp_t& comp = image->comps[sources[c]];
            if (comp.w < width || comp.h < height || !comp.data) throw GSimpleException(kJPXInvalidData);
        }
        // One row of looked-up values, only when a palette is looked up.
        const bool looksUp = std::any_of(columns.begin(), columns.end(), [](int32_t column) { return column >= 0; });
        std::vector<OPJ_INT32> looked(looksUp ? width : 0);

        file = MakeTemporaryFile("jpxDecode_XXX");
        // Row after row, one run of `width` samples per component. With
        // several components the interleaving stream puts the two bytes of a
        // sample in order, so the runs hold them least significant first;
        // a single run is delivered as it is, most significant first.
        const bool leastFirst = components > 1;
        GFileOutStream fileOut(*file);
        GBufferedOutStreamDecorator out(fileOut, kWriteCapacity);
        GBuffer row;
        row.SetLength(static_cast<int32_t>(rowBytes));
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* p = row.Data();
            for (int32_t c = 0; c < components; ++c) {
                const opj_image_comp_t& comp = image->comps[sources[c]];
                const OPJ_INT32* samples = comp.data + static_cast<size_t>(y) * comp.w;
                if (columns[c] >= 0) {
                    // An index beyond the palette takes its last entry.
                    for (uint32_t x = 0; x < width; ++x) {
                        const int32_t entry = std::clamp<int32_t>(samples[x], 0, lastEntry);
                        const uint8_t* at =
                            palette.Data() + (static_cast<size_t>(entry) * paletteColumns + columns[c]) * entryBytes;
                        looked[x] = entryBytes == 1 ? at[0] : (at[0] << 8 | at[1]);
                    }
                    samples = looked.data();
                }
                if (sampleBytes == 1) {
                    for (uint32_t x = 0; x < width; ++x) *p++ = static_cast<uint8_t>(samples[x]);
                } else if (leastFirst) {
                    for (uint32_t x = 0; x < width; ++x) {
                        *p++ = static_cast<uint8_t>(samples[x]);
                        *p++ = static_cast<uint8_t>(samples[x] >> 8);
                    }
                } else {
                    for (uint32_t x = 0; x < width; ++x) {
                        *p++ = static_cast<uint8_t>(samples[x] >> 8);
                        *p++ = static_cast<uint8_t>(samples[x]);
                    }
                }
            }
            if (out.Write(row) != row.Length()) throw GSimpleException(kCannotWriteFile);
        }
        out.Flush();
    }
    RefreshSize(*file);

    // The interleaving stream adopts the file stream, also when it fails.
    if (components > 1)
        return new GInterleavedInStream(new GFileInStream(file), components, static_cast<int32_t>(runBytes),
                                        sampleBytes);
    return new GFileInStream(file);
}
