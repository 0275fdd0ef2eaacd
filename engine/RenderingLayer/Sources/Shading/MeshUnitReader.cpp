/*
 * Steps through mesh data unit by unit, keeping the current unit's offset and length and a bit
 * reader placed at its start. Once a request does not fit, the end is latched and later calls fail
 * too.
 */
#include "MeshUnitReader.h"

namespace VOZOrivu {
namespace Private {

MeshUnitReader::MeshUnitReader(const uint8_t* begin, const uint8_t* end)
    : fBegin(begin), fEnd(end < begin ? begin : end), fUnitStart(0), fUnitBytes(0), fBits(begin, begin), fEnded(false) {}

bool MeshUnitReader::Fits(int64_t bytes) {
    if (fEnded) return false;
    // Comparing with the bytes left, instead of adding to the offset, cannot overflow for a huge
    // `bytes`.
    if (bytes < 0 || bytes > (fEnd - fBegin) - fUnitStart) {
        fEnded = true;
        fUnitBytes = 0;
        return false;
    }
    return true;
}

bool MeshUnitReader::Begin(int64_t bytes) {
    if (fEnded) return false;
    // The step uses the length after any Extend.
    fUnitStart += fUnitBytes;
    fUnitBytes = 0;
    if (!Fits(bytes)) return false;
    fUnitBytes = bytes;
    // The fields never reach past the unit, whose bytes are all there.
    fBits = BitReader(fBegin + fUnitStart, fEnd);
    return true;
}

bool MeshUnitReader::Extend(int64_t bytes) {
    if (!Fits(bytes)) return false;
    if (bytes > fUnitBytes) fUnitBytes = bytes;
    return true;
}

}  // namespace Private
}  // namespace VOZOrivu
