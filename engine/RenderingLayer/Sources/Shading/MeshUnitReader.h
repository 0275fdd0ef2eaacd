#pragma once
// Reads the packed data of a mesh shading (free-form and lattice triangle
// meshes, Coons and tensor patch meshes) one unit at a time: a vertex or a
// patch takes a whole number of bytes, its fields packed most significant
// bit first across byte boundaries. A unit whose bytes are not all there
// ends the data; whatever it holds is never used.
//
// The rasteriser's mesh reading and the colour conversion of mesh shadings
// read their units through this one reader, each with its own checks of the
// packing.
#include <cstdint>

#include "NumericUtilities.h"

namespace VOZOrivu {
namespace Private {

class MeshUnitReader {
public:
    // Borrows the bytes, which must outlive the reader.
    MeshUnitReader(const uint8_t* begin, const uint8_t* end);

    // Bytes of a unit of so many bits.
    static int64_t UnitBytes(int64_t bits) { return bits <= 0 ? 0 : (bits + 7) / 8; }

    // Starts the unit after the current one with `bytes` bytes; false, and
    // the data at its end, when fewer are left.
    bool Begin(int64_t bytes);
    // Grows the current unit to `bytes` bytes (a unit whose first fields
    // say how long it is); false, and the data at its end, when fewer are
    // left.
    bool Extend(int64_t bytes);
    // The next field of the unit.
    uint32_t Read(int32_t bits) { return fBits.ReadBits(bits); }

    // Whether the data has ended.
    bool AtEnd() const { return fEnded; }

private:
    bool Fits(int64_t bytes);

    const uint8_t* fBegin;
    const uint8_t* fEnd;
    int64_t fUnitStart;  // offset of the current unit
    int64_t fUnitBytes;
    BitReader fBits;
    bool fEnded;
};

}  // namespace Private
}  // namespace VOZOrivu
