/*
 * Checks an sfnt table directory once, on construction, then answers lookups by tag from the raw
 * bytes. Each lookup scans the records without bounds checks, relying on the constructor having
 * thrown for a bad directory. The caller's buffer is referenced, not copied, so it must outlive
 * the object unchanged.
 */
#include "GFSfntTables.h"

#include <cstring>

#include "GFException.h"

namespace {

constexpr uint32_t kGFDirectoryStart = 12;
constexpr uint32_t kGFRecordSize = 16;

uint32_t GFRead32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

bool GFSfntTables::IsSfnt(const GBuffer& data) {
    // Requiring the whole 12-byte header lets the constructor read the table count at bytes 4 and
    // 5.
    if (data.Length() < static_cast<int32_t>(kGFDirectoryStart)) return false;
    const uint32_t version = GFRead32(data.Data());
    return version == 0x00010000u || version == 0x4F54544Fu /* OTTO */ || version == 0x74727565u /* true */;
}

GFSfntTables::GFSfntTables(const GBuffer& data) : fData(data) {
    if (!IsSfnt(data)) throw GFException(kGFErrFontUnreadable, GFReport("damaged sfnt table directory"));
    const uint8_t* p = data.Data();
    fCFF = GFRead32(p) == 0x4F54544Fu;
    fCount = static_cast<uint16_t>((p[4] << 8) | p[5]);
    // Ten tables, for example, need 12 + 10 * 16 = 172 bytes.
    const uint64_t end = kGFDirectoryStart + uint64_t(fCount) * kGFRecordSize;
    if (end > static_cast<uint64_t>(data.Length())) throw GFException(kGFErrFontUnreadable, GFReport("damaged sfnt table directory"));
    for (uint16_t i = 0; i < fCount; ++i) {
        const uint8_t* record = p + kGFDirectoryStart + i * kGFRecordSize;
        const uint64_t offset = GFRead32(record + 8);
        const uint64_t length = GFRead32(record + 12);
        // Summed in 64 bits, because offset 0xFFFFFFFF plus length 1 would wrap to 0 in 32 bits
        // and pass.
        if (offset + length > static_cast<uint64_t>(data.Length())) throw GFException(kGFErrFontUnreadable, GFReport("damaged sfnt table directory"));
    }
}

bool GFSfntTables::Find(const char* tag, uint32_t& offset, uint32_t& length) const {
    const uint8_t* p = fData.Data();
    for (uint16_t i = 0; i < fCount; ++i) {
        const uint8_t* record = p + kGFDirectoryStart + i * kGFRecordSize;
        // Compares exactly four bytes, so short tags need padding, as in "CFF "; the first of
        // duplicate records wins.
        if (std::memcmp(record, tag, 4) != 0) continue;
        offset = GFRead32(record + 8);
        length = GFRead32(record + 12);
        return true;
    }
    return false;
}

bool GFSfntTables::Has(const char* tag) const {
    uint32_t offset = 0, length = 0;
    return Find(tag, offset, length);
}

bool GFSfntTables::Get(const char* tag, GBuffer& out) const {
    uint32_t offset = 0, length = 0;
    if (!Find(tag, offset, length)) return false;
    out.Assign(fData.Data() + offset, static_cast<int32_t>(length));
    return true;
}
