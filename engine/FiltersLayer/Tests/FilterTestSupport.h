#pragma once
// Helpers shared by the tests of the filters layer: bytes in and out of
// buffers and memory streams, reading a stream to its end (watching the Read
// contract on the way when asked), the engine exception an action raises, a
// source that delivers short pieces, scratch files, and running the
// independent tools of the system (never through a shell).
//
// The bytes may be held as a vector or as a std::string: every helper takes
// either.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "OvTestSupport.h"

extern char** environ;

namespace filtertest {

using Bytes = std::vector<uint8_t>;

// ---------------------------------------------------------------------------
// Bytes, buffers and memory streams

inline GBuffer ToBuffer(const Bytes& bytes) { return GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())); }
inline GBuffer ToBuffer(const std::string& bytes) {
    return GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

inline Bytes ToBytes(const GBuffer& buffer) { return Bytes(buffer.Data(), buffer.Data() + buffer.Length()); }
inline std::string ToString(const GBuffer& buffer) {
    return buffer.IsEmpty() ? std::string()
                            : std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Length());
}

// A memory stream that owns a copy of the bytes.
inline GMemoryInStream* MemorySource(const Bytes& bytes) { return new GMemoryInStream(new GBuffer(ToBuffer(bytes))); }
inline GMemoryInStream* MemorySource(const std::string& bytes) {
    return new GMemoryInStream(new GBuffer(ToBuffer(bytes)));
}
inline GMemoryInStream* MemorySource(std::initializer_list<uint8_t> bytes) { return MemorySource(Bytes(bytes)); }

// n deterministic random bytes.
inline std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// ---------------------------------------------------------------------------
// Reading streams

// What ReadToEnd checks of every Read on the way.
enum class ReadCheck {
    // Nothing: the bytes are gathered until a Read returns 0 or less.
    kNone,
    // The Read contract: 1 to max bytes, as many as out holds, or -1 with out
    // empty.
    kContract,
    // The contract, and -1 again at the Read after the end.
    kContractAndFinalEnd,
};

// Everything the stream yields, read with `max` at a time, into a vector or
// a std::string. A failed check fails the test; so does a stream that goes
// on beyond `limit` bytes.
template <class Container = Bytes>
Container ReadToEnd(GInStream& stream, int32_t max, ReadCheck check = ReadCheck::kNone,
                    size_t limit = std::numeric_limits<size_t>::max()) {
    Container all;
    GBuffer out;
    for (;;) {
        const int32_t n = stream.Read(out, max);
        if (check == ReadCheck::kNone) {
            if (n <= 0) return all;
        } else if (n < 0) {
            EXPECT_EQ(n, -1);
            EXPECT_EQ(out.Length(), 0);
            if (check == ReadCheck::kContractAndFinalEnd) {
                EXPECT_EQ(stream.Read(out, max), -1) << "the end is not final";
            }
            return all;
        } else {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, max);
            EXPECT_EQ(out.Length(), n);
            if (n <= 0) return all;  // would loop forever
        }
        all.insert(all.end(), out.Data(), out.Data() + n);
        if (all.size() > limit) {
            ADD_FAILURE() << "stream does not end";
            return all;
        }
    }
}

// Everything the stream yields, checking the Read contract on the way and
// that the end, once reached, stays.
inline Bytes ReadToFinalEnd(GInStream& stream, int32_t max = 4096) {
    return ReadToEnd(stream, max, ReadCheck::kContractAndFinalEnd);
}

// What one Read yields: nothing at the end.
inline Bytes ReadOnce(GInStream& stream, int32_t max) {
    GBuffer out;
    const int32_t n = stream.Read(out, max);
    return n > 0 ? ToBytes(out) : Bytes();
}

// ---------------------------------------------------------------------------
// Engine exceptions

// The id of the engine exception that action raises, or 0 when it raises none.
template <class Action>
int32_t RaisedID(Action&& action) {
    try {
        action();
    } catch (const GException& e) {
        return e.GetID();
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Sources

// Delivers its bytes at most `piece` at a time however many are asked for,
// as a filter returning one decoding step does; cannot be cloned when asked.
class TricklingStream : public GInStream {
public:
    TricklingStream(Bytes bytes, int32_t piece, bool cloneable = true)
        : fBytes(std::move(bytes)), fPiece(piece), fCloneable(cloneable) {}
    GInStream* Clone() override {
        if (!fCloneable) return nullptr;
        auto* clone = new TricklingStream(fBytes, fPiece);
        clone->fPosition = fPosition;
        return clone;
    }
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        const int64_t left = static_cast<int64_t>(fBytes.size()) - fPosition;
        const int64_t n = std::min<int64_t>({left, max, fPiece});
        if (n <= 0) return -1;
        out.Assign(fBytes.data() + fPosition, static_cast<int32_t>(n));
        fPosition += n;
        ++fReads;
        return static_cast<int32_t>(n);
    }
    void Rewind() override { fPosition = 0; }
    int32_t Reads() const { return fReads; }

private:
    Bytes fBytes;
    int32_t fPiece;
    bool fCloneable;
    int64_t fPosition = 0;
    int32_t fReads = 0;
};

// ---------------------------------------------------------------------------
// Files

// The bytes of a file, as a vector or a std::string; empty when it cannot be
// read.
template <class Container = Bytes>
Container ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    if (f) s << f.rdbuf();
    const std::string bytes = s.str();
    return Container(bytes.begin(), bytes.end());
}

// Writes the bytes to a file (created or emptied); a failure fails the test.
template <class Container>
void WriteFile(const std::string& path, const Container& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) ADD_FAILURE() << "cannot write " << path;
}

// ---------------------------------------------------------------------------
// Little-endian TIFF pieces, for the minimal TIFF writers of the tests

// 16 and 32 bits, least significant byte first, appended to a vector or a
// std::string.
template <class Container>
void PutLE16(Container& t, uint32_t v) {
    t.push_back(static_cast<typename Container::value_type>(v & 0xFF));
    t.push_back(static_cast<typename Container::value_type>((v >> 8) & 0xFF));
}
template <class Container>
void PutLE32(Container& t, uint32_t v) {
    PutLE16(t, v & 0xFFFF);
    PutLE16(t, v >> 16);
}

// A directory entry of one value: type 3 (SHORT) holds it in place, the
// other types as a 32-bit value (a LONG, or the offset of a RATIONAL).
struct TiffTag {
    uint16_t id, type;
    uint32_t value;
};

// Appends an image file directory: the entry count, the entries and 0 for
// no next directory.
template <class Container>
void PutTiffDirectory(Container& t, const std::vector<TiffTag>& tags) {
    PutLE16(t, static_cast<uint32_t>(tags.size()));
    for (const TiffTag& tag : tags) {
        PutLE16(t, tag.id);
        PutLE16(t, tag.type);
        PutLE32(t, 1);
        if (tag.type == 3) {
            PutLE16(t, tag.value);
            PutLE16(t, 0);
        } else {
            PutLE32(t, tag.value);
        }
    }
    PutLE32(t, 0);
}

// ---------------------------------------------------------------------------
// Tools

// Debian's interpreter, which sees the Debian packages whatever else comes
// first on the search path.
const char* const kPython = "/usr/bin/python3";
const char* const kTiffcp = "/usr/bin/tiffcp";

using ovtest::FindTool;
using ovtest::HaveTool;
using ovtest::RunTool;
using ovtest::ToolStreams;

}  // namespace filtertest
