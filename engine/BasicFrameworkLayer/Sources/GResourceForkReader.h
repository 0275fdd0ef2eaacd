#pragma once
// Reads the layout of a Macintosh resource fork (the form in which fonts
// of classic Mac systems are kept): the header, the map, the type list and
// the reference list of each type. All numbers are big-endian. Every read
// that finds the data short raises GSimpleException 2453 ("Unexpected end
// of data").
#include <cstdint>

#include "GBuffer.h"
#include "GNonCopyable.h"

class GInStream;

// Read state of the header and of the map.
enum GResourceForkState : int32_t {
    kResourceForkFailed = 0,
    kResourceForkNotRead = 1,
    kResourceForkRead = 2,
};

struct GResourceForkHeader {
    int32_t state = kResourceForkNotRead;
    uint32_t dataOffset = 0;
    uint32_t mapOffset = 0;
    uint32_t dataLength = 0;
    uint32_t mapLength = 0;
};

struct GResourceForkMap {
    int32_t state = kResourceForkNotRead;
    int64_t typeListPosition = 0;  // absolute
    int64_t nameListPosition = 0;  // absolute
    // Kept in 16 bits: a stored count-minus-one of 0xFFFF is no type at all.
    uint16_t typeCount = 0;
};

struct GResourceTypeEntry {
    uint32_t type = 0;  // the four characters as stored, first one highest
    int32_t count = 0;  // 1 to 65,536
    int64_t referenceListPosition = 0;  // absolute
};

struct GResourceReferenceEntry {
    int16_t id = 0;
    GBuffer name;  // empty when the resource has none
    int64_t dataPosition = 0;  // absolute, of the first byte after the length word
    uint32_t dataLength = 0;
};

class GResourceForkReader : private GNonCopyable {
public:
    // Reads from its own clone of `source`; nothing is read yet.
    explicit GResourceForkReader(GInStream& source);
    ~GResourceForkReader();

    // Read on first use; a failed read fails every later request too.
    const GResourceForkHeader& Header();
    const GResourceForkMap& MapHeader();
    // The entry of type `index` (0 to the type count - 1).
    GResourceTypeEntry TypeEntry(int32_t index);
    // The reference `index` of the type's reference list, with its name and
    // the length of its data.
    GResourceReferenceEntry ReferenceEntry(const GResourceTypeEntry& type, int32_t index);

private:
    void Seek(int64_t position);
    void ReadExactly(uint8_t* out, int32_t n);

    GInStream* fStream;
    GResourceForkHeader fHeader;
    GResourceForkMap fMap;
};

// Whether the first `size` bytes of the stream are a well-formed resource
// fork: every section, list and resource lies inside the file where the
// layout puts it. A read failure answers false.
bool GIsResourceFork(GInStream& stream, int64_t size);
