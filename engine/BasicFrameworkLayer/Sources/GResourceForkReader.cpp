/*
 * Decodes a Macintosh resource fork on demand and judges whether a stream holds a well-formed one.
 * The header gives the place of the map, the map that of the type list, and a type entry that of
 * its references, so each accessor first calls the ones it depends on. Header and map are kept
 * after the first read, while type and reference entries are read again on each call. The
 * accessors share one stream but seek before reading, so no position carries over between calls.
 * GIsResourceFork walks the same path and checks positions as it goes.
 */
#include "GResourceForkReader.h"

#include "GException.h"
#include "GInStream.h"

namespace {

constexpr int32_t kEndOfData = 2453;

[[noreturn]] void ThrowEndOfData() { throw GSimpleException(kEndOfData); }

uint32_t Big16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Big24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }
uint32_t Big32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | Big24(p + 1); }

// Size of a reference list entry.
constexpr int64_t kReferenceSize = 12;

}  // namespace

// A null clone is accepted here and raises the end-of-data exception at the first Seek.
GResourceForkReader::GResourceForkReader(GInStream& source) : fStream(source.Clone()) {}

GResourceForkReader::~GResourceForkReader() { delete fStream; }

// Positions are reached by rewinding and skipping forward, so a seek starts over from the
// beginning of the stream. A skip that comes up short counts as the end of the data.
void GResourceForkReader::Seek(int64_t position) {
    if (!fStream || position < 0) ThrowEndOfData();
    fStream->Rewind();
    if (position > 0 && fStream->Skip(position) != position) ThrowEndOfData();
}

void GResourceForkReader::ReadExactly(uint8_t* out, int32_t n) {
    // A stream may deliver fewer bytes than asked without being at its end.
    int32_t done = 0;
    GBuffer piece;
    while (done < n) {
        const int32_t got = fStream->Read(piece, n - done);
        // A count above the request would write past the end of out, and one that differs from the
        // buffer's length would index outside piece, so both end the read like a short stream.
        if (got <= 0 || got > n - done || piece.Length() != got) ThrowEndOfData();
        for (int32_t i = 0; i < got; ++i) out[done + i] = piece[i];
        done += got;
    }
}

const GResourceForkHeader& GResourceForkReader::Header() {
    if (fHeader.state == kResourceForkNotRead) {
        // Marked failed before reading: if Seek or ReadExactly throws, the state stays failed and
        // later calls throw below without touching the stream.
        fHeader.state = kResourceForkFailed;
        uint8_t bytes[16];
        Seek(0);
        ReadExactly(bytes, 16);
        fHeader.dataOffset = Big32(bytes);
        fHeader.mapOffset = Big32(bytes + 4);
        fHeader.dataLength = Big32(bytes + 8);
        fHeader.mapLength = Big32(bytes + 12);
        fHeader.state = kResourceForkRead;
    }
    if (fHeader.state != kResourceForkRead) ThrowEndOfData();
    return fHeader;
}

const GResourceForkMap& GResourceForkReader::MapHeader() {
    const GResourceForkHeader& header = Header();
    if (fMap.state == kResourceForkNotRead) {
        fMap.state = kResourceForkFailed;
        uint8_t bytes[6];
        Seek(int64_t(header.mapOffset) + 24);
        ReadExactly(bytes, 6);
        // Both list offsets count from the start of the map: with the map at 256, a stored 28
        // gives position 284.
        fMap.typeListPosition = int64_t(header.mapOffset) + Big16(bytes);
        fMap.nameListPosition = int64_t(header.mapOffset) + Big16(bytes + 2);
        fMap.typeCount = static_cast<uint16_t>(Big16(bytes + 4) + 1);
        fMap.state = kResourceForkRead;
    }
    if (fMap.state != kResourceForkRead) ThrowEndOfData();
    return fMap;
}

GResourceTypeEntry GResourceForkReader::TypeEntry(int32_t index) {
    const GResourceForkMap& map = MapHeader();
    uint8_t bytes[8];
    Seek(map.typeListPosition);
    // Reading the count word again only moves the stream to the first entry, so entry 3 starts 2 +
    // 24 = 26 bytes into the type list.
    ReadExactly(bytes, 2);
    if (index < 0 || index >= int32_t(map.typeCount)) ThrowEndOfData();
    const int64_t skip = 8 * int64_t(index);
    if (skip > 0 && fStream->Skip(skip) != skip) ThrowEndOfData();
    ReadExactly(bytes, 8);
    GResourceTypeEntry entry;
    entry.type = Big32(bytes);
    entry.count = int32_t(Big16(bytes + 4)) + 1;
    entry.referenceListPosition = map.typeListPosition + Big16(bytes + 6);
    return entry;
}

GResourceReferenceEntry GResourceForkReader::ReferenceEntry(const GResourceTypeEntry& type, int32_t index) {
    const GResourceForkHeader& header = Header();
    const GResourceForkMap& map = MapHeader();
    uint8_t bytes[12];
    // The index is not checked here; the caller keeps it between 0 and type.count - 1.
    Seek(type.referenceListPosition + kReferenceSize * index);
    ReadExactly(bytes, 12);
    GResourceReferenceEntry entry;
    entry.id = static_cast<int16_t>(Big16(bytes));
    const uint32_t nameOffset = Big16(bytes + 2);
    // The 24-bit offset leads to the length word, and 4 more bytes to the data: with dataOffset
    // 256 and a stored 100, the length is at 356 and the data at 360.
    entry.dataPosition = int64_t(header.dataOffset) + Big24(bytes + 5) + 4;
    // A stored 0xFFFF means the resource has no name; a name of length 0 leaves the entry's name
    // empty too.
    if (static_cast<int16_t>(nameOffset) != -1) {
        uint8_t length;
        Seek(map.nameListPosition + nameOffset);
        ReadExactly(&length, 1);
        if (length > 0) {
            uint8_t name[255];
            ReadExactly(name, length);
            entry.name.Assign(name, length);
        }
    }
    Seek(entry.dataPosition - 4);
    ReadExactly(bytes, 4);
    entry.dataLength = Big32(bytes);
    return entry;
}

bool GIsResourceFork(GInStream& stream, int64_t size) {
    if (size < 1) return false;
    // All sums below are of 32- and 16-bit values in 64 bits: none wraps.
    const int64_t fileSize = size;
    try {
        GResourceForkReader reader(stream);
        const GResourceForkHeader& header = reader.Header();
        const int64_t dataOffset = header.dataOffset;
        const int64_t dataEnd = dataOffset + header.dataLength;
        const int64_t mapOffset = header.mapOffset;
        const int64_t mapEnd = mapOffset + header.mapLength;
        if (dataEnd > fileSize || mapEnd > fileSize) return false;
        // Data and map may touch but not overlap, in either order.
        if (!(dataEnd <= mapOffset || mapEnd <= dataOffset)) return false;

        const GResourceForkMap& map = reader.MapHeader();
        const int64_t typeList = map.typeListPosition;
        const int64_t typeListEnd = typeList + 8 * int64_t(map.typeCount);
        const int64_t nameList = map.nameListPosition;
        if (typeListEnd > fileSize || nameList > fileSize) return false;
        if (!(mapOffset < typeList && typeList < mapEnd)) return false;
        if (!(mapOffset < nameList && nameList <= mapEnd)) return false;
        if (typeList <= nameList && nameList < typeListEnd) return false;

        // Reference lists of a real fork are distinct and inside the map, so
        // all of them together fit the map; without that bound, types that
        // share one long list would make the walk run for hours.
        int64_t references = 0;
        for (int32_t i = 0; i < int32_t(map.typeCount); ++i) {
            const GResourceTypeEntry type = reader.TypeEntry(i);
            const int64_t list = type.referenceListPosition;
            if (list > fileSize || int64_t(type.count) >= fileSize) return false;
            if (!(mapOffset < list && list < mapEnd)) return false;
            if (typeList <= list && list < typeListEnd) return false;
            if (list == nameList) return false;
            if (list + kReferenceSize * type.count > mapEnd) return false;
            references += type.count;
            // Tested before the inner loop, so an oversized total is refused without reading its
            // entries: a map of 1200 bytes allows at most 100 references over all types.
            if (kReferenceSize * references > int64_t(header.mapLength)) return false;
            for (int32_t j = 0; j < type.count; ++j) {
                const GResourceReferenceEntry reference = reader.ReferenceEntry(type, j);
                if (dataEnd >= fileSize) return false;
                if (reference.dataPosition < dataOffset) return false;
                if (reference.dataPosition + int64_t(reference.dataLength) > dataEnd) return false;
            }
        }
        return true;
    } catch (const GMemoryException&) {
        // Memory and abort exceptions say nothing about the data, so they go on to the caller
        // instead of becoming the answer false.
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        return false;
    }
}
