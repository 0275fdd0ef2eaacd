/*
 * Walks the boxes of a JP2 file once, from the constructor, and turns them into an image info and
 * a stream over the codestream. Parse handles the top level and hands the header box to
 * ReadHeader, which picks a reader for each sub-box. A reader that returns false stops both loops,
 * so boxes after the refused one, the codestream included, are not read. The readers consume the
 * current box in sequence, so the order of their read calls is the order of the fields in the
 * file. ReadBareCodestreamHeader is separate: it works on a buffer in memory and uses none of the
 * parser's state.
 */
#include "GJPXParser.h"

#include "GBuffer.h"
#include "GInStream.h"

namespace {

constexpr uint32_t kSignatureBox = GJPXBoxReader::MakeType('j', 'P', ' ', ' ');
constexpr uint32_t kSignature = 0x0D0A870Au;
constexpr uint32_t kHeaderBox = GJPXBoxReader::MakeType('j', 'p', '2', 'h');
constexpr uint32_t kCodestreamBox = GJPXBoxReader::MakeType('j', 'p', '2', 'c');
constexpr uint32_t kImageHeaderBox = GJPXBoxReader::MakeType('i', 'h', 'd', 'r');
constexpr uint32_t kColorBox = GJPXBoxReader::MakeType('c', 'o', 'l', 'r');
constexpr uint32_t kPaletteBox = GJPXBoxReader::MakeType('p', 'c', 'l', 'r');
constexpr uint32_t kComponentMappingBox = GJPXBoxReader::MakeType('c', 'm', 'a', 'p');
constexpr uint32_t kChannelDefinitionBox = GJPXBoxReader::MakeType('c', 'd', 'e', 'f');
constexpr uint32_t kResolutionBox = GJPXBoxReader::MakeType('r', 'e', 's', ' ');
constexpr uint32_t kBitsPerComponentBox = GJPXBoxReader::MakeType('b', 'p', 'c', 'c');

constexpr uint8_t kCompressionJPEG2000 = 7;
constexpr uint16_t kMaxPaletteEntries = 256;

}  // namespace

GJPXParser::GJPXParser(GInStream& source) : GJPXBoxReader(source), fValid(true), fInfo(new GJPXImageInfo()) {
    Parse();
}

GJPXParser::~GJPXParser() {}

void GJPXParser::Parse() {
    // The conditions run from left to right: the four bytes are read only once the box is known to
    // have the right type and length.
    if (NextBox(kSignatureBox) != kSignatureBox || ContentsLength() != 4 || ReadUInt32() != kSignature) {
        fValid = false;
        return;
    }
    for (;;) {
        const uint32_t type = NextBox();
        if (type == 0) break;
        bool handled = true;
        switch (type) {
            case kHeaderBox:
                handled = ReadHeader();
                break;
            case kCodestreamBox: {
                // Until the stream is given the buffer, this block owns it and has to free it if
                // TakeContents throws.
                GBuffer* contents = new GBuffer();
                try {
                    TakeContents(*contents);
                } catch (...) {
                    delete contents;
                    throw;
                }
                // A further codestream box replaces the stream of an earlier one, so the last one
                // read is kept.
                fCodestream = GSmartPtr<GMemoryInStream>(new GMemoryInStream(contents));
                break;
            }
            default:
                // The file type, reader requirements and everything else:
                // nothing to take. The brands say which readers the writer
                // had in mind; the boxes decide what can be read (the codec
                // reads a JP2 header and codestream whatever the brand).
                break;
        }
        if (!handled) break;
    }
    // Also runs after a refused header box, so the specifications gathered up to then are in
    // deciding order. The colour queries of the info depend on this, as they look at the first
    // entry only.
    fInfo->SortColorSpecifications();
}

bool GJPXParser::ReadHeader() {
    for (;;) {
        const uint32_t type = NextSubBox();
        if (type == 0) return true;
        bool handled = true;
        switch (type) {
            case kImageHeaderBox:
                handled = ReadImageHeader();
                break;
            case kColorBox:
                handled = ReadColorSpecification();
                break;
            case kPaletteBox:
                handled = ReadPalette();
                break;
            case kComponentMappingBox:
                handled = ReadComponentMapping();
                break;
            case kChannelDefinitionBox:
                handled = ReadChannelDefinition();
                break;
            case kResolutionBox:
                handled = ReadResolution();
                break;
            case kBitsPerComponentBox:
                // Components of differing bit depth are not supported.
                handled = false;
                break;
            default:
                // Labels and unknown boxes.
                break;
        }
        if (!handled) return false;
    }
}

bool GJPXParser::ReadImageHeader() {
    // Height 4, width 4, component count 2, then one byte each for depth, compression, colour
    // space flag and intellectual property flag: 14 in all.
    if (ContentsLength() != 14) return false;
    GJPXImageInfo& info = *fInfo;
    info.SetHeight(ReadUInt32());
    info.SetWidth(ReadUInt32());
    info.SetComponentCount(ReadUInt16());
    // The top bit of BPC flags signed samples, which are read as unsigned;
    // 255 says that the components differ.
    const uint8_t depth = static_cast<uint8_t>(ReadByte() + 1);
    info.SetBitDepth(depth == 255 ? 0 : static_cast<uint8_t>(depth & 0x7F));
    // Size, component count and depth are already in the info at this point and stay there when
    // the compression is refused.
    if (ReadByte() != kCompressionJPEG2000) return false;
    Skip(2);  // unknown colour space, intellectual property
    return true;
}

bool GJPXParser::ReadColorSpecification() {
    GJPXColorSpecification entry;
    entry.method = ReadByte();
    // Precedence is signed, so a byte of 0xFF means -1 and sorts behind the default 0.
    entry.precedence = static_cast<int8_t>(ReadByte());
    entry.approximation = ReadByte();
    if (entry.method == 1) {
        entry.enumeratedColorSpace = ReadUInt32();
    } else {
        // Any method but 1 has the rest of the box taken as its profile, unknown methods included.
        // The info's queries later ignore methods other than 1, 2 and 3.
        ReadBytes(entry.iccProfile, Remaining());
    }
    fInfo->GetColorSpecifications().Append(entry);
    return true;
}

bool GJPXParser::ReadPalette() {
    GJPXImageInfo& info = *fInfo;
    const uint16_t entries = ReadUInt16();
    // Checked before the rest is read; together with the depth limit below it keeps the byte count
    // small enough for 32 bits.
    if (entries > kMaxPaletteEntries) return false;
    const uint8_t columns = ReadByte();
    // The columns may be deeper than the indices (4-bit indices into 8-bit
    // colours, say), but all of one depth; signed columns are refused.
    uint8_t depth = 0;
    for (int32_t i = 0; i < columns; ++i) {
        const uint8_t b = ReadByte();
        if ((b & 0x80) != 0) return false;
        const uint8_t d = static_cast<uint8_t>(b + 1);
        if (i > 0 && d != depth) return false;
        depth = d;
    }
    if (columns > 0 && (depth > 16 || depth == 0)) return false;
    // Each value takes whole bytes: 8 bits need one, 10 bits need two. 16 entries of 3 columns at
    // 8 bits make 48 bytes, so the box must hold 3 + 3 + 48 = 54.
    const int32_t entryBytes = static_cast<int32_t>(entries) * columns * ((depth + 7) / 8);
    if (ContentsLength() != 3 + columns + entryBytes) return false;
    // The info is touched only after every check, so a refused palette leaves no half-set fields.
    info.SetPaletteEntryCount(entries);
    info.SetPaletteColumnCount(columns);
    info.SetPaletteBitDepth(depth);
    ReadBytes(info.GetPaletteEntries(), entryBytes);
    return true;
}

bool GJPXParser::ReadComponentMapping() {
    GTable<uint32_t>& mappings = fInfo->GetComponentMappings();
    while (Remaining() > 0) {
        const uint32_t component = ReadUInt16();
        const uint32_t type = ReadByte();
        const uint32_t column = ReadByte();
        // Component 0, type 1, column 2 becomes 0x02010000. The parts are held as uint32_t so that
        // a column of 128 or more can be shifted into the top byte without signed overflow.
        mappings.Append(component | (type << 16) | (column << 24));
    }
    return true;
}

bool GJPXParser::ReadChannelDefinition() {
    GTable<GJPXChannelDefinition>& definitions = fInfo->GetChannelDefinitions();
    const uint16_t count = ReadUInt16();
    // The count comes from the box itself; entries are kept in file order, which matters because
    // the first definition of a channel wins.
    for (int32_t i = 0; i < count; ++i) {
        GJPXChannelDefinition definition;
        definition.channel = ReadUInt16();
        definition.type = ReadUInt16();
        definition.association = ReadUInt16();
        definitions.Append(definition);
    }
    return true;
}

bool GJPXParser::ReadResolution() {
    ReadBytes(fInfo->GetResolution(), Remaining());
    return true;
}

bool GJPXParser::ReadBareCodestreamHeader(const GBuffer& data, GJPXImageInfo& info) {
    const uint8_t* p = data.Data();
    const int32_t n = data.Length();
    // SOC, SIZ, Lsiz, Rsiz, then eight 32-bit sizes and Csiz.
    constexpr int32_t kFixed = 4 + 2 + 2 + 32 + 2;
    if (n < kFixed || p[0] != 0xFF || p[1] != 0x4F || p[2] != 0xFF || p[3] != 0x51) return false;
    auto u16 = [p](int32_t at) { return static_cast<uint32_t>(p[at] << 8 | p[at + 1]); };
    auto u32 = [&](int32_t at) { return u16(at) << 16 | u16(at + 2); };
    const uint32_t segment = u16(4);
    const uint32_t components = u16(kFixed - 2);
    // Three components call for a segment length of 38 + 9 = 47. The length check against n also
    // keeps the component loop inside the data.
    if (components == 0 || segment != 38 + 3 * components || n < 4 + 2 + static_cast<int32_t>(segment)) return false;
    const uint32_t xs = u32(8), ys = u32(12), xo = u32(16), yo = u32(20);
    // The image is the grid extent less its offset, 1040 less 16 being 1024. An extent not beyond
    // the offset would wrap round in the unsigned subtraction below.
    if (xs <= xo || ys <= yo) return false;
    uint8_t depth = 0;
    for (uint32_t c = 0; c < components; ++c) {
        // The top bit flags signed samples, which are read as unsigned.
        const uint8_t d = static_cast<uint8_t>((p[kFixed + 3 * c] & 0x7F) + 1);
        // Depths 8, 8, 12 end as 0, the mark for differing components, and the loop stops at the
        // first mismatch.
        depth = c == 0 || d == depth ? d : 0;
        if (depth == 0) break;
    }
    info.SetWidth(xs - xo);
    info.SetHeight(ys - yo);
    info.SetComponentCount(static_cast<uint16_t>(components));
    info.SetBitDepth(depth);
    return true;
}
