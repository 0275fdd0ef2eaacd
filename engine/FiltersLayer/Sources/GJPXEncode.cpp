/*
 * Turns rows of interleaved samples into a complete JP2 file. MakeResult first builds the header
 * boxes in memory, then spreads the source's samples over the component planes of an OpenJPEG
 * image, and finally writes the boxes and the encoded codestream to a temporary file, whose stream
 * it returns. The boxes end with an open codestream box header, so the codestream must follow them
 * without a gap. The Put helpers write every number most significant byte first, as JP2 boxes
 * require.
 */
#include "GJPXEncode.h"

#include <openjpeg.h>

#include "GBuffer.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GJPXCodestreamCodec.h"

namespace {

constexpr int32_t kJPXEncodeCannotWriteFile = 2460;
constexpr int32_t kJPXEncodeFailed = 2462;

void Put8(GBuffer& out, uint32_t v) { out.AppendByte(static_cast<uint8_t>(v)); }
// Higher bits are dropped silently by the cast in Put8, so callers check any value that might not
// fit.
void Put16(GBuffer& out, uint32_t v) {
    Put8(out, v >> 8);
    Put8(out, v);
}
void Put32(GBuffer& out, uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v);
}
void PutType(GBuffer& out, const char* type) { out.Append(type, 4); }

// Callers add up in 64 bits, so a sum too large for the 32-bit length field is refused here
// instead of wrapping.
uint32_t BoxLength(uint64_t length) {
    if (length > UINT32_MAX) throw GSimpleException(kJPXEncodeFailed);
    return static_cast<uint32_t>(length);
}

}  // namespace

// The options are copied, so later changes by the caller have no effect; the info is first looked
// at in MakeResult, which refuses a null one.
GJPXEncode::GJPXEncode(GInStream& source, const GJPXImageInfoRef& info, const GJPXEncodeOptions& options)
    : GJPXFilter(source), fInfo(info), fOptions(options) {}

GJPXEncode::GJPXEncode(GInStream* source, const GJPXImageInfoRef& info, const GJPXEncodeOptions& options)
    : GJPXFilter(source), fInfo(info), fOptions(options) {}

// Needs a non-null info with a bit depth above zero; MakeResult checks both before calling.
void GJPXEncode::WriteHeaderBoxes(GBuffer& out) const {
    const GJPXImageInfo& info = *fInfo;
    static const uint8_t kSignature[] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const uint8_t kFileType[] = {0,   0,   0,   28,  'f', 't', 'y', 'p', 'j', 'p', '2', ' ', 0, 0,
                                        0,   0,   'j', 'p', '2', ' ', 'j', 'p', 'x', 'b', 'j', 'p', 'x', ' '};
    // Mask length 1; fully-understand and display masks F8; the standard
    // features 1, 5, 12, 18 and 44; no vendor features.
    static const uint8_t kRequirements[] = {0,    0,    0,    30,   'r',  'r',  'e',  'q',  0x01, 0xF8,
                                            0xF8, 0x00, 0x05, 0x00, 0x01, 0x80, 0x00, 0x05, 0x40, 0x00,
                                            0x0C, 0x20, 0x00, 0x12, 0x10, 0x00, 0x2C, 0x08, 0x00, 0x00};
    out.Append(kSignature, sizeof kSignature);
    out.Append(kFileType, sizeof kFileType);
    out.Append(kRequirements, sizeof kRequirements);

    // The inner boxes are gathered apart because the enclosing box states its length ahead of its
    // contents.
    GBuffer header;
    Put32(header, 22);
    PutType(header, "ihdr");
    Put32(header, info.GetHeight());
    Put32(header, info.GetWidth());
    Put16(header, info.GetComponentCount());
    // Depth is stored less one: 8 bits become 7. A depth of 0 would wrap to 255, which JP2 reads
    // as depths that vary by component.
    Put8(header, info.GetBitDepth() - 1u);
    Put8(header, 7);
    Put8(header, 0);
    Put8(header, 0);

    const GTable<GJPXColorSpecification>& specifications = info.GetColorSpecifications();
    for (int32_t i = 0; i < specifications.Count(); ++i) {
        const GJPXColorSpecification& entry = specifications[i];
        const bool enumerated = entry.method == 1;
        // 8 bytes of length and type plus 3 single-byte fields make 11; the enumerated colour
        // space adds 4. A 500-byte profile gives 511.
        Put32(header, BoxLength(enumerated ? 15 : 11 + static_cast<uint64_t>(entry.iccProfile.Length())));
        PutType(header, "colr");
        Put8(header, entry.method);
        Put8(header, static_cast<uint8_t>(entry.precedence));
        Put8(header, entry.approximation);
        if (enumerated) {
            Put32(header, entry.enumeratedColorSpace);
        } else {
            header.Append(entry.iccProfile);
        }
    }

    if (info.GetPaletteEntryCount() > 0) {
        const GBuffer& entries = info.GetPaletteEntries();
        const uint32_t columns = info.GetPaletteColumnCount();
        // 256 entries of three one-byte columns take 11 + 3 + 768 = 782 bytes.
        Put32(header, BoxLength(11 + static_cast<uint64_t>(columns) + static_cast<uint64_t>(entries.Length())));
        PutType(header, "pclr");
        Put16(header, info.GetPaletteEntryCount());
        Put8(header, columns);
        // A palette without a depth of its own takes the image's, the same fallback that
        // GJPXDecode uses when it looks entries up.
        const uint32_t depth = info.GetPaletteBitDepth() != 0 ? info.GetPaletteBitDepth() : info.GetBitDepth();
        for (uint32_t i = 0; i < columns; ++i) Put8(header, depth - 1u);
        header.Append(entries);
    }

    const GTable<uint32_t>& mappings = info.GetComponentMappings();
    if (!mappings.IsEmpty()) {
        Put32(header, BoxLength(8 + 4 * static_cast<uint64_t>(mappings.Count())));
        PutType(header, "cmap");
        for (int32_t i = 0; i < mappings.Count(); ++i) {
            // Each mapping packs component, mapping type and palette column from the low bits up:
            // 0x02010000 is written as component 0, type 1, column 2.
            Put16(header, mappings[i] & 0xFFFF);
            Put8(header, (mappings[i] >> 16) & 0xFF);
            Put8(header, mappings[i] >> 24);
        }
    }

    const GTable<GJPXChannelDefinition>& definitions = info.GetChannelDefinitions();
    if (!definitions.IsEmpty()) {
        // The count field has 16 bits; 65,536 definitions would be written as 0.
        if (definitions.Count() > 0xFFFF) throw GSimpleException(kJPXEncodeFailed);
        Put32(header, BoxLength(10 + 6 * static_cast<uint64_t>(definitions.Count())));
        PutType(header, "cdef");
        Put16(header, static_cast<uint32_t>(definitions.Count()));
        for (int32_t i = 0; i < definitions.Count(); ++i) {
            Put16(header, definitions[i].channel);
            Put16(header, definitions[i].type);
            Put16(header, definitions[i].association);
        }
    }

    Put32(out, BoxLength(8 + static_cast<uint64_t>(header.Length())));
    PutType(out, "jp2h");
    out.Append(header);

    // The codestream runs to the end of the file.
    Put32(out, 0);
    PutType(out, "jp2c");
}

GInStream* GJPXEncode::MakeResult() {
    if (!fInfo) throw GSimpleException(kJPXEncodeFailed);
    const int32_t depth = fInfo->GetBitDepth();
    if (depth == 0) throw GSimpleException(kJPXEncodeFailed);
    const auto [components, width, height, sampleBytes, runBytes, rowBytes] = CheckedLayout(*fInfo, kJPXEncodeFailed);

    // Built before the source is read, so a box that cannot be expressed fails without consuming
    // any samples.
    GBuffer boxes;
    WriteHeaderBoxes(boxes);

    GJPXCodestreamCodec::Image image;
    GJPXCodestreamCodec::CreateImage(components, width, height, depth, fOptions, image);
    opj_image_t* picture = image.Get();

    // One row of interleaved samples at a time, spread over the components.
    GBuffer row;
    GBuffer piece;
    row.Reserve(static_cast<int32_t>(rowBytes));
    for (uint32_t y = 0; y < height; ++y) {
        row.SetLength(0);
        while (row.Length() < static_cast<int32_t>(rowBytes)) {
            // A read may deliver less than asked for. Asking only for the rest of the row keeps
            // the next row's bytes in the source.
            const int32_t got = Source().Read(piece, static_cast<int32_t>(rowBytes) - row.Length());
            if (got <= 0) break;
            row.Append(piece.Data(), got);
        }
        if (row.Length() < static_cast<int32_t>(rowBytes)) throw GSimpleException(kJPXEncodeFailed);
        const uint8_t* p = row.Data();
        const size_t offset = static_cast<size_t>(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            for (int32_t c = 0; c < components; ++c) {
                OPJ_INT32 value = *p++;
                // Two-byte samples arrive most significant first: 0x12, 0x34 becomes 0x1234.
                if (sampleBytes == 2) value = (value << 8) | *p++;
                picture->comps[c].data[offset + x] = value;
            }
        }
    }

    GSmartPtr<File> file = MakeTemporaryFile("jpxEncode_XXX");
    {
        // The inner scope ends the output stream before the file's size is refreshed and the file
        // is opened for reading.
        GFileOutStream out(*file);
        if (out.Write(boxes) != boxes.Length()) throw GSimpleException(kJPXEncodeCannotWriteFile);
        // The boxes' length tells the codec where offset 0 of the codestream lies in the file, so
        // that its seeks do not land in the header.
        GJPXCodestreamCodec::Encode(image, fOptions, out, boxes.Length());
    }
    RefreshSize(*file);
    return new GFileInStream(file);
}
