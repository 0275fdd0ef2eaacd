#pragma once
// Time-based universally unique identifiers in the layout of RFC 4122
// version 1: 16 bytes, or those bytes as 32 lowercase hexadecimal digits.
//
// The node is the machine's first Ethernet address, or six random bytes on a
// machine without one; the clock sequence starts at a random value. A
// generator keeps no lock: one thread at a time uses it.
#include <cstdint>

#include "GBuffer.h"

class GUUIDGenerator {
public:
    // The system time as a count of 100-nanosecond intervals since
    // 1 January 1601 UTC.
    using Clock = uint64_t (*)();

    GUUIDGenerator();
    // Reads the given clock instead of the system's (null: the system's).
    explicit GUUIDGenerator(Clock clock);

    // Replaces the contents of `out` with the 16 bytes of a new identifier.
    void Generate(GBuffer& out);
    // Replaces the contents of `out` with a new identifier as 32 lowercase
    // hexadecimal digits, high digit first, without separators.
    void GenerateText(GBuffer& out);

private:
    GBuffer fNode;              // 6 bytes
    uint16_t fClockSequence;
    uint64_t fLastTimestamp;    // 0 until the first identifier
    Clock fClock;
};
