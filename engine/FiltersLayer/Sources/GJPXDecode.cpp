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
        // A component sampled more sparsely than the grid (dx, dy above 1,
        // as in 4:2:0 colour) gives each image pixel the sample whose area
        // holds it: per component, the sample column of every image column.
        std::vector<std::vector<uint32_t>> sampleColumns(static_cast<size_t>(components));
        bool subsampled = false;
        for (int32_t c = 0; c < components; ++c) {
            if (sources[c] >= image->numcomps) throw GSimpleException(kJPXInvalidData);
            const opj_image_comp_t& comp = image->comps[sources[c]];
            if (!comp.data || comp.dx == 0 || comp.dy == 0) throw GSimpleException(kJPXInvalidData);
            if (comp.dx == 1 && comp.dy == 1) {
                if (comp.w < width || comp.h < height) throw GSimpleException(kJPXInvalidData);
                continue;
            }
            subsampled = true;
            // Every pixel's sample must lie within what the codestream holds.
            const uint64_t firstColumn = image->x0 / comp.dx, firstRow = image->y0 / comp.dy;
            const uint64_t lastColumn = (uint64_t{image->x0} + width - 1) / comp.dx;
            const uint64_t lastRow = (uint64_t{image->y0} + height - 1) / comp.dy;
            if (firstColumn < comp.x0 || firstRow < comp.y0 || lastColumn - comp.x0 >= comp.w ||
                lastRow - comp.y0 >= comp.h)
                throw GSimpleException(kJPXInvalidData);
            std::vector<uint32_t>& at = sampleColumns[static_cast<size_t>(c)];
            at.resize(width);
            for (uint32_t x = 0; x < width; ++x)
                at[x] = static_cast<uint32_t>((uint64_t{image->x0} + x) / comp.dx - comp.x0);
        }
        // sYCC colour (the enumerated colour space 18) is delivered as the
        // RGB it stands for.
        const GTable<GJPXColorSpecification>& specifications = fInfo->GetColorSpecifications();
        const bool ycc = components == 3 && !fOpacity && !specifications.IsEmpty() &&
                         specifications[0].method == 1 && specifications[0].enumeratedColorSpace == GJPXImageInfo::kColorSpaceSYCC &&
                         std::all_of(columns.begin(), columns.end(), [](int32_t column) { return column < 0; });
        // One row of looked-up values, only when a palette is looked up.
        const bool looksUp = std::any_of(columns.begin(), columns.end(), [](int32_t column) { return column >= 0; });
        std::vector<OPJ_INT32> looked(looksUp ? width : 0);
        // Rows of samples gathered from sparser components, or to convert.
        std::vector<std::vector<OPJ_INT32>> gathered(subsampled || ycc ? static_cast<size_t>(components) : 0);
        for (std::vector<OPJ_INT32>& one : gathered) one.resize(width);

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
            std::vector<const OPJ_INT32*> rows(static_cast<size_t>(components));
            for (int32_t c = 0; c < components; ++c) {
                const opj_image_comp_t& comp = image->comps[sources[c]];
                const std::vector<uint32_t>& at = sampleColumns[static_cast<size_t>(c)];
                if (at.empty()) {
                    rows[c] = comp.data + static_cast<size_t>(y) * comp.w;
                } else {
                    const OPJ_INT32* sampleRow =
                        comp.data + static_cast<size_t>((uint64_t{image->y0} + y) / comp.dy - comp.y0) * comp.w;
                    OPJ_INT32* out = gathered[static_cast<size_t>(c)].data();
                    for (uint32_t x = 0; x < width; ++x) out[x] = sampleRow[at[x]];
                    rows[c] = out;
                }
            }
            if (ycc) {
                for (int32_t c = 0; c < components; ++c)
                    if (rows[c] != gathered[static_cast<size_t>(c)].data())
                        std::copy(rows[c], rows[c] + width, gathered[static_cast<size_t>(c)].begin());
                const OPJ_INT32 top = static_cast<OPJ_INT32>((1u << depth) - 1), middle = 1 << (depth - 1);
                OPJ_INT32* yy = gathered[0].data();
                OPJ_INT32* cb = gathered[1].data();
                OPJ_INT32* cr = gathered[2].data();
                // In single precision, as the system's decoder converts.
                for (uint32_t x = 0; x < width; ++x) {
                    const float b = static_cast<float>(cb[x] - middle), r = static_cast<float>(cr[x] - middle);
                    const OPJ_INT32 luma = yy[x];
                    yy[x] = std::clamp<OPJ_INT32>(luma + static_cast<OPJ_INT32>(1.402f * r), 0, top);
                    cb[x] = std::clamp<OPJ_INT32>(luma - static_cast<OPJ_INT32>(0.344f * b + 0.714f * r), 0, top);
                    cr[x] = std::clamp<OPJ_INT32>(luma + static_cast<OPJ_INT32>(1.772f * b), 0, top);
                }
                for (int32_t c = 0; c < components; ++c) rows[c] = gathered[static_cast<size_t>(c)].data();
            }
            for (int32_t c = 0; c < components; ++c) {
                const OPJ_INT32* samples = rows[c];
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
