#include "THashTable.h"

namespace ADT {

namespace {

// Four bits of each operand spread into one byte, the first on the even
// bits: index (second nibble << 4) | first nibble.
struct THTInterleave {
    uint8_t bytes[256];
    THTInterleave() {
        for (uint32_t index = 0; index < 256; ++index) {
            uint32_t out = 0;
            for (uint32_t bit = 0; bit < 4; ++bit) {
                out |= ((index >> bit) & 1u) << (2 * bit);
                out |= ((index >> (4 + bit)) & 1u) << (2 * bit + 1);
            }
            bytes[index] = static_cast<uint8_t>(out);
        }
    }
};

const THTInterleave kTHTInterleave;

}  // namespace

uint32_t InterleaveLow16(uint32_t first, uint32_t second) {
    uint32_t out = 0;
    for (uint32_t nibble = 0; nibble < 4; ++nibble) {
        const uint32_t a = (first >> (4 * nibble)) & 0xfu;
        const uint32_t b = (second >> (4 * nibble)) & 0xfu;
        out |= uint32_t(kTHTInterleave.bytes[(b << 4) | a]) << (8 * nibble);
    }
    return out;
}

}  // namespace ADT
