#include "GUUIDGenerator.h"

#include <chrono>

#include "GTable.h"
#include "PWin32System.h"
#include "PWin32SystemException.h"
#include "platform/PlatformRandom.h"

namespace {

// 100-nanosecond intervals from 1 January 1601 to 1 January 1970.
constexpr uint64_t kUnixEpochIn1601Ticks = 116444736000000000ull;
// The 6,653 days from 15 October 1582, where the identifiers count from, to
// 1 January 1601, in 100-nanosecond intervals.
constexpr uint64_t kGregorianTo1601Ticks = 0x146BF33E42C000ull;

uint64_t SystemTime() {
    const auto sinceUnixEpoch = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceUnixEpoch).count() / 100;
    return kUnixEpochIn1601Ticks + static_cast<uint64_t>(ticks);
}

void FillRandom(void* out, size_t length) {
    const uint32_t error = ovplatform::RandomBytes(out, length);
    if (error != 0) throw PWin32SystemException(static_cast<int32_t>(error));
}

}  // namespace

GUUIDGenerator::GUUIDGenerator() : GUUIDGenerator(nullptr) {}

GUUIDGenerator::GUUIDGenerator(Clock clock)
    : fClockSequence(0), fLastTimestamp(0), fClock(clock ? clock : &SystemTime) {
    GTable<GBuffer> addresses;
    if (PWin32GetEthernetAddresses(addresses) && addresses.Count() > 0 && addresses[0].Length() == 6) {
        fNode.Assign(addresses[0].Data(), 6);
    } else {
        uint8_t random[6];
        FillRandom(random, sizeof random);
        fNode.Assign(random, 6);
    }
    fNode.Data()[0] |= 0x80;
    // Drawn from the system's generator: generators started at the same
    // moment in different processes (forked ones included) must not share it.
    FillRandom(&fClockSequence, sizeof fClockSequence);
}

void GUUIDGenerator::Generate(GBuffer& out) {
    const uint64_t t = fClock() + kGregorianTo1601Ticks;
    // A clock that was set back may repeat a time already used: a new clock
    // sequence keeps those identifiers apart as well.
    if (t <= fLastTimestamp) ++fClockSequence;
    fLastTimestamp = t;

    uint8_t id[16];
    for (int i = 0; i < 4; ++i) id[i] = static_cast<uint8_t>(t >> (24 - 8 * i));
    id[4] = static_cast<uint8_t>(t >> 40);
    id[5] = static_cast<uint8_t>(t >> 32);
    id[6] = static_cast<uint8_t>(((t >> 56) & 0x0F) | 0x10);
    id[7] = static_cast<uint8_t>(t >> 48);
    id[8] = static_cast<uint8_t>((fClockSequence >> 8) | 0x80);
    id[9] = static_cast<uint8_t>(fClockSequence);
    for (int i = 0; i < 6; ++i) id[10 + i] = fNode[i];
    out.Assign(id, 16);
}

void GUUIDGenerator::GenerateText(GBuffer& out) {
    static const char kDigits[] = "0123456789abcdef";
    GBuffer id;
    Generate(id);
    char text[32];
    for (int i = 0; i < 16; ++i) {
        text[2 * i] = kDigits[id[i] >> 4];
        text[2 * i + 1] = kDigits[id[i] & 0x0F];
    }
    out.Assign(text, 32);
}
