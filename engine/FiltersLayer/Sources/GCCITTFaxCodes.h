#pragma once
// The code words of fax coding: the white and black run-length codes
// (terminating codes for 0 to 63, make-up codes for multiples of 64 up to
// 1728, and the extended make-up codes 1792 to 2560 that both colours share),
// the two-dimensional mode codes and the end-of-line code.
//
// Decoding looks a code up by the next bits of the data, most significant
// first; encoding looks a code up by run length or mode.
#include <cstdint>

class GCCITTFaxCodes {
public:
    // Bits a run-length lookup needs (the longest run code is 13 bits).
    static constexpr int32_t kRunLookupBits = 13;
    // Bits a mode lookup needs (the longest mode code is 7 bits).
    static constexpr int32_t kModeLookupBits = 7;
    // The end-of-line code 000000000001.
    static constexpr uint32_t kEOLCode = 1;
    static constexpr int32_t kEOLLength = 12;
    // Longest run one code can carry.
    static constexpr int32_t kMaxMakeup = 2560;

    enum ModeKind : uint8_t {
        kModeNone = 0,   // no mode code starts here (also the end-of-line code)
        kModePass,
        kModeHorizontal,
        kModeVertical,
        kModeExtension,  // uncompressed mode and other extensions
    };

    struct RunEntry {
        uint16_t run;     // pixels the code stands for
        uint8_t length;   // bits of the code; 0 when no code starts here
        uint8_t makeup;   // 1 for a make-up code (a terminating code follows)
    };

    struct ModeEntry {
        uint8_t kind;     // ModeKind
        int8_t offset;    // vertical modes: a1 - b1, from -3 to 3
        uint8_t length;   // bits of the code; 0 when no code starts here
    };

    struct Code {
        uint16_t bits;
        uint8_t length;
    };

    // The run code at the front of `next`, the next kRunLookupBits bits of the
    // data (zero bits past the end of the data).
    static const RunEntry& LookupRun(bool black, uint32_t next);
    // The mode code at the front of `next`, the next kModeLookupBits bits.
    static const ModeEntry& LookupMode(uint32_t next);

    // The terminating code of a run of 0 to 63 pixels.
    static Code Terminating(bool black, int32_t run);
    // The make-up code of a multiple of 64 from 64 to 2560.
    static Code Makeup(bool black, int32_t run);
    static Code Pass();
    static Code Horizontal();
    // The vertical mode code of a1 - b1, from -3 to 3.
    static Code Vertical(int32_t offset);
};
