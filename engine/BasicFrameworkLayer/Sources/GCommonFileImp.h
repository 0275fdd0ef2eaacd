#pragma once
// What every platform's open-file implementation shares: the open flags
// that callers pass, whatever the platform makes of them.
#include <cstdint>

class GCommonFileImp {
public:
    // Open flags, combined as bits.
    static constexpr uint32_t kOpenRead = 1;
    static constexpr uint32_t kOpenWrite = 2;
    // Open, or create when missing; missing parent folders are created first.
    static constexpr uint32_t kOpenAlways = 4;
    // Create, or truncate an existing file; wins over kOpenAlways.
    static constexpr uint32_t kCreateAlways = 8;
    // With kShareByFlags: others may read as well as write.
    static constexpr uint32_t kShareRead = 16;
    // Others may write (and read with kShareRead); without it others may only read.
    static constexpr uint32_t kShareByFlags = 32;
    static constexpr uint32_t kWriteThrough = 64;

    GCommonFileImp() {}
    GCommonFileImp(const GCommonFileImp&) = delete;
    GCommonFileImp& operator=(const GCommonFileImp&) = delete;
    virtual ~GCommonFileImp();
};
