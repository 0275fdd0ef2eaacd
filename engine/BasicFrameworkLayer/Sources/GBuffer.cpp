/*
 * A byte buffer that either owns a block from the allocator or borrows memory someone else keeps
 * alive, with searching and number formatting on top. The owned bit in fCapacity tells the two
 * states apart and the other bits hold the size, which Free is given back, so pointer and capacity
 * word must change together. An owned block has at least two bytes beyond fLength, where CString
 * and TerminatedData put their terminator. Methods that need a larger block fill the new one
 * before they free the old, so the source may lie in the old block and a failed allocation leaves
 * the contents alone.
 */
#include "GBuffer.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GAllocator.h"
#include "GException.h"

// ---------------------------------------------------------------------------
// Module globals

const char gGBufferTwoDigits[201] =
    "00010203040506070809"
    "10111213141516171819"
    "20212223242526272829"
    "30313233343536373839"
    "40414243444546474849"
    "50515253545556575859"
    "60616263646566676869"
    "70717273747576777879"
    "80818283848586878889"
    "90919293949596979899";

const char gGBufferDigits[11] = "0123456789";

// FormatReal uses entries 1 to 5, by the number of digits still missing from a group of six.
const double gGBufferPowersOfTen[7] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};

namespace {

// Returned by CString for a buffer that never held anything; two bytes so
// that it also reads as an empty 16-bit string.
const char gEmptyString[2] = {0, 0};

// The platform's line end: LF on this platform. The engine's own text files
// keep their CR LF format; their writers add the CR themselves.
bool gWriteCR = false;
bool gWriteLF = true;

// SetDouble clamps to this, which turns an infinity into the largest finite value.
constexpr double kMaxDouble = 1.7976931348623157e308;

GAllocator* Allocator() { return GAllocator::Instance(); }

// A block of `size` bytes; sizes are computed in 64 bits by the callers so
// that growth arithmetic cannot wrap, and anything past the largest capacity
// the capacity word can hold fails as out-of-memory.
uint8_t* NewBlock(int64_t size) {
    if (size > GBuffer::kMaxCapacity || size <= 0) throw GMemoryException();
    return static_cast<uint8_t*>(Allocator()->Allocate(static_cast<size_t>(size)));
}

// needed + needed / 3, at least 8, clamped to the largest capacity.
int64_t GrownSize(int64_t needed) {
    // A need of 32 bytes gets a block of 42, so a run of appends copies only now and then. Sizes
    // here include the two spare bytes.
    if (needed > GBuffer::kMaxCapacity) throw GMemoryException();
    int64_t size = needed + needed / 3;
    if (size < 8) size = 8;
    if (size > GBuffer::kMaxCapacity) size = GBuffer::kMaxCapacity;
    return size;
}

// Clamps a reserve request so that request + 2 stays a valid capacity, and
// fails when even the needed length does not fit.
int32_t ClampedReserve(int64_t wanted, int64_t needed) {
    const int64_t limit = GBuffer::kMaxCapacity - 2;
    if (needed > limit) throw GMemoryException();
    if (wanted < 8) wanted = 8;
    if (wanted > limit) wanted = limit;
    return static_cast<int32_t>(wanted);
}

// Removes trailing '0' characters and then a trailing '.', when the text holds
// a '.'. Text with an exponent is left alone: its trailing zeros are digits
// of the exponent.
int32_t TrimFraction(const char* text, int32_t n) {
    // Without the test for a point, 100 would shrink to 1. With it, 12.500 becomes 12.5 and 12.000
    // becomes 12.
    if (!std::memchr(text, '.', static_cast<size_t>(n))) return n;
    if (std::memchr(text, 'e', static_cast<size_t>(n)) || std::memchr(text, 'E', static_cast<size_t>(n))) return n;
    while (n > 0 && text[n - 1] == '0') --n;
    if (n > 0 && text[n - 1] == '.') --n;
    return n;
}

int32_t ClampedPrintLength(int written, int32_t scratchSize) {
    // snprintf returns the length the full text would have had; when that does not fit, only
    // scratchSize - 1 characters are really there.
    if (written < 0) return 0;
    if (written >= scratchSize) return scratchSize - 1;
    return written;
}

}  // namespace

// The setting is shared by the whole process; GBin2TextStream reads it when it expands the escape
// for a line end.
void GBufferSetLineEnds(bool writeCR, bool writeLF) {
    gWriteCR = writeCR;
    gWriteLF = writeLF;
}

bool GBufferWritesCR() { return gWriteCR; }
bool GBufferWritesLF() { return gWriteLF; }

// ---------------------------------------------------------------------------
// Storage helpers (file-local access through the class's private fields)

namespace {

inline int64_t CapacityOf(uint32_t word) { return static_cast<int64_t>(word & ~GBuffer::kOwnedBit); }

}  // namespace

// ---------------------------------------------------------------------------
// Construction and assignment

GBuffer::GBuffer(const char* text) : fData(nullptr), fLength(0), fCapacity(0) {
    if (text) {
        const size_t n = std::strlen(text);
        if (n > static_cast<size_t>(kMaxCapacity - 2)) throw GMemoryException();
        // One byte more than the length is offered as readable, so that Assign takes the
        // terminator along.
        Assign(text, static_cast<int32_t>(n), static_cast<int32_t>(n) + 1);
    }
}

GBuffer::GBuffer(const void* bytes, int32_t length) : fData(nullptr), fLength(0), fCapacity(0) {
    Assign(bytes, length, length);
}

GBuffer::GBuffer(const GBuffer& other) : fData(nullptr), fLength(0), fCapacity(0) {
    // Only an owned block is duplicated. A borrowed one is shared by pointer, so the copy too
    // depends on the memory staying alive.
    if (other.IsOwned()) {
        Assign(other.fData, other.fLength, static_cast<int32_t>(CapacityOf(other.fCapacity)));
    } else {
        fData = other.fData;
        fLength = other.fLength;
        fCapacity = other.fCapacity;
    }
}

// Ownership travels inside fCapacity; clearing the source's word keeps its destructor from freeing
// the block now held here.
GBuffer::GBuffer(GBuffer&& other) noexcept
    : fData(other.fData), fLength(other.fLength), fCapacity(other.fCapacity) {
    other.fData = nullptr;
    other.fLength = 0;
    other.fCapacity = 0;
}

GBuffer::GBuffer(int32_t value) : fData(nullptr), fLength(0), fCapacity(0) { SetInt(value); }

GBuffer::GBuffer(uint32_t value) : fData(nullptr), fLength(0), fCapacity(0) { SetUnsigned(value); }

GBuffer::GBuffer(int64_t value) : fData(nullptr), fLength(0), fCapacity(0) {
    char scratch[128];
    const int32_t n = ClampedPrintLength(std::snprintf(scratch, sizeof scratch, "%" PRId64, value), 128);
    Assign(scratch, n, n + 1);
}

GBuffer::GBuffer(double value, const char* format) : fData(nullptr), fLength(0), fCapacity(0) {
    SetDouble(value, format);
}

GBuffer::~GBuffer() {
    // The size passed is the one the block was allocated with, so fCapacity must keep it exactly.
    // Borrowed memory is left to its owner.
    if (IsOwned()) Allocator()->Free(fData, static_cast<size_t>(CapacityOf(fCapacity)));
}

GBuffer& GBuffer::operator=(const GBuffer& other) {
    if (this == &other) return *this;
    if (other.IsOwned()) {
        Assign(other.fData, other.fLength, static_cast<int32_t>(CapacityOf(other.fCapacity)));
    } else {
        if (IsOwned()) Allocator()->Free(fData, static_cast<size_t>(CapacityOf(fCapacity)));
        fData = other.fData;
        fLength = other.fLength;
        fCapacity = other.fCapacity;
    }
    return *this;
}

GBuffer& GBuffer::operator=(GBuffer&& other) noexcept {
    if (this == &other) return *this;
    if (IsOwned()) Allocator()->Free(fData, static_cast<size_t>(CapacityOf(fCapacity)));
    fData = other.fData;
    fLength = other.fLength;
    fCapacity = other.fCapacity;
    other.fData = nullptr;
    other.fLength = 0;
    other.fCapacity = 0;
    return *this;
}

GBuffer& GBuffer::operator=(const char* text) {
    // Null empties the buffer but keeps its storage for later use.
    if (!text) {
        fLength = 0;
        return *this;
    }
    const size_t n = std::strlen(text);
    if (n > static_cast<size_t>(kMaxCapacity - 2)) throw GMemoryException();
    Assign(text, static_cast<int32_t>(n), static_cast<int32_t>(n) + 1);
    return *this;
}

// Copies `length` bytes into an owned block, sized exactly and without room to grow. `available`
// says how many bytes may be read at `source`; up to two past the data are copied along, to bring
// a terminator with them. For "abc" with 4 available, needed is 5 and 4 bytes are copied; with 3
// available, just the 3. Empty or null input only sets the length to 0.
void GBuffer::Assign(const void* source, int32_t length, int32_t available) {
    if (length <= 0 || !source) {
        fLength = 0;
        return;
    }
    const int64_t needed = static_cast<int64_t>(length) + 2;
    int64_t copy = available < needed ? available : needed;
    if (copy < length) copy = length;
    if (!IsOwned() || CapacityOf(fCapacity) < needed) {
        // The new block is filled before the old one goes, so a source inside
        // this buffer stays readable.
        uint8_t* block = NewBlock(needed);
        std::memcpy(block, source, static_cast<size_t>(copy));
        if (IsOwned()) Allocator()->Free(fData, static_cast<size_t>(CapacityOf(fCapacity)));
        fData = block;
        fCapacity = static_cast<uint32_t>(needed) | kOwnedBit;
    } else {
        // The ranges may overlap, as when Mid writes into the buffer it reads from.
        std::memmove(fData, source, static_cast<size_t>(copy));
    }
    fLength = length;
}

// Points the buffer at foreign memory without copying. `capacity` says how many bytes may be used
// there; a negative one claims one byte after the data, which CString then inspects for a
// terminator, so that byte must be readable. The owned bit stays clear, so the memory is not freed
// here later.
void GBuffer::Attach(const void* data, int32_t length, int32_t capacity) {
    if (length <= 0 || !data) {
        fLength = 0;
        return;
    }
    int64_t cap = capacity;
    if (cap < 0) cap = static_cast<int64_t>(length) + 1;
    if (cap < length) cap = length;  // the owner lets us use at least the data itself
    if (cap > kMaxCapacity) cap = kMaxCapacity;
    if (IsOwned()) Allocator()->Free(fData, static_cast<size_t>(CapacityOf(fCapacity)));
    fData = static_cast<uint8_t*>(const_cast<void*>(data));
    fLength = length;
    fCapacity = static_cast<uint32_t>(cap);
}

void GBuffer::AttachCString(const char* text) {
    if (!text) {
        fLength = 0;
        return;
    }
    const size_t n = std::strlen(text);
    if (n > static_cast<size_t>(kMaxCapacity - 1)) throw GMemoryException();
    // The capacity counts the terminator, so CString can hand back this same pointer without a
    // copy.
    Attach(text, static_cast<int32_t>(n), static_cast<int32_t>(n) + 1);
}

// ---------------------------------------------------------------------------
// Core operations

void GBuffer::Reserve(int32_t n) {
    // n counts content bytes and the block is two larger: 100 asks for 102. The request is met
    // exactly, and a block that is already large enough is kept.
    if (n < 0) return;
    if (n < fLength) n = fLength;  // an owned block always holds the data and two more bytes
    const int64_t size = static_cast<int64_t>(n) + 2;
    if (CapacityOf(fCapacity) >= size) return;
    uint8_t* block = NewBlock(size);
    if (fLength > 0) std::memcpy(block, fData, static_cast<size_t>(fLength));
    if (IsOwned()) Allocator()->Free(fData, static_cast<size_t>(CapacityOf(fCapacity)));
    fData = block;
    fCapacity = static_cast<uint32_t>(size) | kOwnedBit;
}

// Bytes gained by a larger length are not written here; the caller has to fill them.
void GBuffer::SetLength(int32_t n) {
    if (n < 0) n = 0;
    Reserve(n);
    fLength = n;
}

int32_t GBuffer::Capacity() const {
    const int64_t cap = CapacityOf(fCapacity);
    // The two spare bytes are not counted: a block of 66 reports 64.
    return cap == 0 ? 0 : static_cast<int32_t>(cap - 2);
}

void GBuffer::AppendByte(uint8_t b) {
    const int64_t length = fLength;
    // Asks for the new byte and the two spare ones. With 30 bytes in a block of 32, it reserves 30
    // + 31 / 3 + 1 = 41, a block of 43, so appending byte by byte does not copy each time.
    if (CapacityOf(fCapacity) < length + 3)
        Reserve(ClampedReserve(length + (length + 1) / 3 + 1, length + 1));
    fData[fLength] = b;
    ++fLength;
}

void GBuffer::AppendUnit(char16_t unit) {
    const int64_t length = fLength;
    if (CapacityOf(fCapacity) < length + 4)
        Reserve(ClampedReserve(length + (length + 2) / 3 + 2, length + 2));
    // memcpy, because an odd fLength would make a direct 16-bit store unaligned.
    std::memcpy(fData + fLength, &unit, 2);
    fLength += 2;
}

// Appends in place when an owned block has room and otherwise moves everything to a larger block;
// borrowed memory is always exchanged for an own block. `bytes` may point into this buffer, since
// the old block is freed only after both copies.
void GBuffer::Append(const void* bytes, int32_t n) {
    if (n <= 0 || !bytes) return;
    const int64_t needed = static_cast<int64_t>(fLength) + n + 2;
    if (!IsOwned() || CapacityOf(fCapacity) < needed) {
        const int64_t size = GrownSize(needed);
        uint8_t* block = NewBlock(size);
        if (fLength > 0) std::memcpy(block, fData, static_cast<size_t>(fLength));
        std::memcpy(block + fLength, bytes, static_cast<size_t>(n));
        if (IsOwned()) Allocator()->Free(fData, static_cast<size_t>(CapacityOf(fCapacity)));
        fData = block;
        fCapacity = static_cast<uint32_t>(size) | kOwnedBit;
    } else {
        std::memmove(fData + fLength, bytes, static_cast<size_t>(n));
    }
    fLength += n;
}

void GBuffer::Append(const GBuffer& other) { Append(other.fData, other.fLength); }

void GBuffer::Append(const char* text) {
    if (!text) return;
    const size_t n = std::strlen(text);
    if (n > static_cast<size_t>(kMaxCapacity)) throw GMemoryException();
    Append(text, static_cast<int32_t>(n));
}

void GBuffer::Replace(int32_t position, int32_t count, const void* bytes, int32_t n) {
    // Out-of-range positions are clipped rather than trusted.
    if (position < 0) position = 0;
    // A count of 0 inserts, an n of 0 deletes and a position past the end appends. Replacing 3
    // bytes at position 2 of "abcdef" by one new byte gives a length of 4 and a tail of 1: the f
    // moves from index 5 to index 3.
    if (position > fLength) position = fLength;
    if (count < 0) count = 0;
    if (count > fLength - position) count = fLength - position;
    if (n < 0 || !bytes) n = 0;

    const int64_t newLength = static_cast<int64_t>(fLength) - count + n;
    const int64_t needed = newLength + 2;
    const int32_t tail = fLength - position - count;
    if (!IsOwned() || CapacityOf(fCapacity) < needed) {
        const int64_t size = GrownSize(needed);
        uint8_t* block = NewBlock(size);
        // All three parts are read while the old block is still untouched, so new bytes taken from
        // this buffer need no copy aside.
        if (position > 0) std::memcpy(block, fData, static_cast<size_t>(position));
        if (n > 0) std::memcpy(block + position, bytes, static_cast<size_t>(n));
        if (tail > 0) std::memcpy(block + position + n, fData + position + count, static_cast<size_t>(tail));
        if (IsOwned()) Allocator()->Free(fData, static_cast<size_t>(CapacityOf(fCapacity)));
        fData = block;
        fCapacity = static_cast<uint32_t>(size) | kOwnedBit;
    } else {
        // New bytes taken from this very buffer would be overwritten by the
        // tail move; copy them aside first.
        const uint8_t* src = static_cast<const uint8_t*>(bytes);
        uint8_t* aside = nullptr;
        if (n > 0 && src < fData + CapacityOf(fCapacity) && src + n > fData) {
            aside = NewBlock(n);
            std::memcpy(aside, src, static_cast<size_t>(n));
            src = aside;
        }
        // The tail moves before the new bytes go in, which would overwrite its start whenever n is
        // larger than count.
        if (tail > 0) std::memmove(fData + position + n, fData + position + count, static_cast<size_t>(tail));
        if (n > 0) std::memcpy(fData + position, src, static_cast<size_t>(n));
        if (aside) Allocator()->Free(aside, static_cast<size_t>(n));
    }
    fLength = static_cast<int32_t>(newLength);
}

void GBuffer::Replace(int32_t position, int32_t count, const GBuffer& other) {
    if (&other == this) {
        GBuffer copy(other.fData, other.fLength);
        Replace(position, count, copy.fData, copy.fLength);
    } else {
        Replace(position, count, other.fData, other.fLength);
    }
}

GBuffer operator+(const GBuffer& a, const GBuffer& b) {
    // A borrowed `a` is shared at first and moves to an own block with the append; when `b` is
    // empty, the result stays borrowed.
    GBuffer result(a);
    result.Append(b);
    return result;
}

GBuffer GBuffer::Mid(int32_t position, int32_t n) const {
    GBuffer result;
    Mid(position, n, result);
    return result;
}

void GBuffer::Mid(int32_t position, int32_t n, GBuffer& out) const {
    // A length of -1 means up to the end, and one that reaches too far is cut. Other negative
    // lengths come out empty through Assign.
    if (position < 0) position = 0;
    if (position > fLength) {
        out.fLength = 0;
        return;
    }
    if (n == -1 || n > fLength - position) n = fLength - position;
    out.Assign(fData ? fData + position : nullptr, n, n);
}

// May change the storage although the content stays the same: borrowed memory is returned as it is
// when the byte after the data may be read and is 0, and is otherwise copied to an own block. The
// pointer holds only until the buffer is changed.
const char* GBuffer::CString() const {
    if (!fData) return gEmptyString;
    const int64_t cap = CapacityOf(fCapacity);
    if (!IsOwned()) {
        // Only look at the byte after the data when the owner lets us.
        if (cap > fLength && fData[fLength] == 0) return reinterpret_cast<const char*>(fData);
        const int64_t size = static_cast<int64_t>(fLength) + 2;
        uint8_t* block = NewBlock(size);
        if (fLength > 0) std::memcpy(block, fData, static_cast<size_t>(fLength));
        fData = block;
        fCapacity = static_cast<uint32_t>(size) | kOwnedBit;
    }
    // Two zeros, so that the text also ends as a 16-bit string. They lie in the spare bytes and
    // fLength does not count them.
    fData[fLength] = 0;
    fData[fLength + 1] = 0;
    return reinterpret_cast<const char*>(fData);
}

// Ends with an own block the caller may write to, so borrowed memory is copied even when it is
// already terminated. A buffer without storage gives null here, not the shared empty string of
// CString.
char* GBuffer::TerminatedData() {
    if (!fData) return nullptr;
    if (!IsOwned()) {
        const int64_t size = static_cast<int64_t>(fLength) + 2;
        uint8_t* block = NewBlock(size);
        if (fLength > 0) std::memcpy(block, fData, static_cast<size_t>(fLength));
        fData = block;
        fCapacity = static_cast<uint32_t>(size) | kOwnedBit;
    }
    fData[fLength] = 0;
    fData[fLength + 1] = 0;
    return reinterpret_cast<char*>(fData);
}

// Trades storage and ownership without allocating; pointers into either block stay valid but now
// belong to the other buffer.
void GBuffer::Swap(GBuffer& other) {
    uint8_t* data = fData;
    const int32_t length = fLength;
    const uint32_t capacity = fCapacity;
    fData = other.fData;
    fLength = other.fLength;
    fCapacity = other.fCapacity;
    other.fData = data;
    other.fLength = length;
    other.fCapacity = capacity;
}

// ---------------------------------------------------------------------------
// Searching

namespace {

inline char16_t UnitAt(const uint8_t* data, int32_t index) {
    char16_t u;
    std::memcpy(&u, data + 2 * static_cast<int64_t>(index), 2);
    return u;
}

inline bool InByteSet(uint8_t b, const uint8_t* set, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (set[i] == b) return true;
    return false;
}

inline bool InUnitSet(char16_t u, const char16_t* set, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (set[i] == u) return true;
    return false;
}

}  // namespace

// The result and `start` are byte indexes or, with `units`, 16-bit indexes, while the pattern
// length is in bytes either way. An empty pattern gives 0 whatever the start.
int32_t GBuffer::Find(const GBuffer& pattern, int32_t start, bool units) const {
    const int32_t plen = pattern.fLength;
    if (plen <= 0) return 0;
    if (fLength <= 0) return -1;
    if (start < 0) start = 0;
    const int64_t last = static_cast<int64_t>(fLength) - plen;  // last byte position where it fits
    if (last < 0) return -1;
    if (units) {
        // Only even byte offsets are tried, so a match that straddles two units is passed over: 41
        // 00 in 10 41 00 41 41 00 is found at unit 2, while the byte search finds it at byte 1.
        for (int64_t p = start; 2 * p <= last; ++p)
            if (std::memcmp(fData + 2 * p, pattern.fData, static_cast<size_t>(plen)) == 0)
                return static_cast<int32_t>(p);
        return -1;
    }
    const uint8_t first = pattern.fData[0];
    for (int64_t p = start; p <= last;) {
        // memchr jumps to the next place where the first byte fits; its range ends at `last`, so
        // the compare below stays inside the data.
        const void* hit = std::memchr(fData + p, first, static_cast<size_t>(last - p + 1));
        if (!hit) return -1;
        p = static_cast<const uint8_t*>(hit) - fData;
        if (std::memcmp(fData + p, pattern.fData, static_cast<size_t>(plen)) == 0)
            return static_cast<int32_t>(p);
        ++p;
    }
    return -1;
}

int32_t GBuffer::FindByte(uint8_t b, int32_t start) const {
    if (start < 0) start = 0;
    if (start >= fLength) return -1;
    const void* hit = std::memchr(fData + start, b, static_cast<size_t>(fLength - start));
    return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - fData) : -1;
}

int32_t GBuffer::FindUnit(char16_t u, int32_t start) const {
    if (start < 0) start = 0;
    // An odd last byte is no whole unit and is not looked at.
    const int32_t units = fLength / 2;
    for (int32_t i = start; i < units; ++i)
        if (UnitAt(fData, i) == u) return i;
    return -1;
}

// `end` is the last index examined, not one past it; a negative one finds nothing.
int32_t GBuffer::FindLastByte(uint8_t b, int32_t end) const {
    if (end >= fLength) end = fLength - 1;
    for (int32_t i = end; i >= 0; --i)
        if (fData[i] == b) return i;
    return -1;
}

int32_t GBuffer::FindLastUnit(char16_t u, int32_t end) const {
    const int32_t units = fLength / 2;
    if (end >= units) end = units - 1;
    for (int32_t i = end; i >= 0; --i)
        if (UnitAt(fData, i) == u) return i;
    return -1;
}

int32_t GBuffer::FindFirstOf(const uint8_t* set, int32_t count, int32_t start) const {
    if (count <= 0 || !set) return -1;
    if (start < 0) start = 0;
    for (int32_t i = start; i < fLength; ++i)
        if (InByteSet(fData[i], set, count)) return i;
    return -1;
}

int32_t GBuffer::FindFirstOfUnits(const char16_t* set, int32_t count, int32_t start) const {
    if (count <= 0 || !set) return -1;
    if (start < 0) start = 0;
    const int32_t units = fLength / 2;
    for (int32_t i = start; i < units; ++i)
        if (InUnitSet(UnitAt(fData, i), set, count)) return i;
    return -1;
}

int32_t GBuffer::FindFirstNotOf(const uint8_t* set, int32_t count, int32_t start) const {
    // An empty set is allowed: no byte belongs to it, so the result is `start` itself when that
    // lies within the data.
    if (count < 0 || !set) count = 0;
    if (start < 0) start = 0;
    for (int32_t i = start; i < fLength; ++i)
        if (!InByteSet(fData[i], set, count)) return i;
    return -1;
}

int32_t GBuffer::FindFirstNotOfUnits(const char16_t* set, int32_t count, int32_t start) const {
    if (count < 0 || !set) count = 0;
    if (start < 0) start = 0;
    const int32_t units = fLength / 2;
    for (int32_t i = start; i < units; ++i)
        if (!InUnitSet(UnitAt(fData, i), set, count)) return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Comparison and hashing

bool GBuffer::operator==(const GBuffer& other) const {
    if (fLength != other.fLength) return false;
    if (fLength <= 0 || fData == other.fData) return true;
    return std::memcmp(fData, other.fData, static_cast<size_t>(fLength)) == 0;
}

// Orders by unsigned byte value and puts a prefix before the longer text. For 16-bit text on a
// little-endian machine this is not the order of the character values, since the low byte is
// compared first.
int GBuffer::Compare(const GBuffer& other) const {
    const int32_t n = fLength < other.fLength ? fLength : other.fLength;
    if (n > 0 && fData != other.fData) {
        const int c = std::memcmp(fData, other.fData, static_cast<size_t>(n));
        if (c != 0) return c < 0 ? -1 : 1;
    }
    if (fLength == other.fLength) return 0;
    return fLength < other.fLength ? -1 : 1;
}

// Starts from the length, then rotates left by four bits and mixes in each byte. For "ab", in
// hexadecimal: 2, then 20 ^ 61 = 41, then 410 ^ 62 = 472. Only length and bytes take part, so
// buffers that compare equal hash alike.
uint32_t GBuffer::Hash() const {
    uint32_t h = static_cast<uint32_t>(fLength);
    for (int32_t i = 0; i < fLength; ++i) h = (h >> 28) ^ (h << 4) ^ fData[i];
    return h;
}

// ---------------------------------------------------------------------------
// Numbers

void GBuffer::SetInt(int32_t value) {
    char scratch[128];
    const int32_t n = ClampedPrintLength(std::snprintf(scratch, sizeof scratch, "%" PRId32, value), 128);
    Assign(scratch, n, n + 1);
}

void GBuffer::SetUnsigned(uint32_t value) {
    char scratch[128];
    const int32_t n = ClampedPrintLength(std::snprintf(scratch, sizeof scratch, "%" PRIu32, value), 128);
    Assign(scratch, n, n + 1);
}

// The digit count is a precision, so the sign comes on top: -7 with 3 digits gives -007. Zero with
// 0 digits gives an empty buffer.
void GBuffer::SetIntPadded(int32_t value, int32_t digits) {
    char scratch[1024];
    const int32_t n =
        ClampedPrintLength(std::snprintf(scratch, sizeof scratch, "%.*" PRId32, static_cast<int>(digits), value), 1024);
    Assign(scratch, n, n + 1);
}

// `format` must ask snprintf for exactly one double. Trailing zeros of the fraction are dropped
// afterwards: 2.5 is printed as 2.500000 and stored as 2.5.
void GBuffer::SetDouble(double value, const char* format) {
    if (!format) format = "%f";
    if (value > kMaxDouble) value = kMaxDouble;
    if (value < -kMaxDouble) value = -kMaxDouble;
    char scratch[1024];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int written = std::snprintf(scratch, sizeof scratch, format, value);
#pragma GCC diagnostic pop
    int32_t n = ClampedPrintLength(written, 1024);
    n = TrimFraction(scratch, n);
    // The shortened text needs a new terminator, because Assign is told that n + 1 bytes are
    // readable and takes it along.
    scratch[n] = 0;
    Assign(scratch, n, n + 1);
}

int32_t GBuffer::ToInt() const {
    // atol of a 32-bit long: saturating at the 32-bit range.
    const long long v = std::strtoll(CString(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int64_t GBuffer::ToInt64() const {
    // Stays within fLength and needs no terminator, so borrowed data is not copied. One sign may
    // follow the blanks and the first character that is no digit ends the number: -12x gives -12,
    // and no digits give 0.
    int32_t i = 0;
    while (i < fLength) {
        const uint8_t c = fData[i];
        if (c == 8 || c == 9 || c == 10 || c == 11 || c == 13 || c == 32)
            ++i;
        else
            break;
    }
    bool negative = false;
    if (i < fLength && (fData[i] == '+' || fData[i] == '-')) {
        negative = fData[i] == '-';
        ++i;
    }
    uint64_t v = 0;  // unsigned, so that overflow wraps
    for (; i < fLength && fData[i] >= '0' && fData[i] <= '9'; ++i) v = v * 10 + (fData[i] - '0');
    // Negating modulo 2^64 also yields the smallest value, whose magnitude does not fit a positive
    // int64_t.
    if (negative) v = 0 - v;
    return static_cast<int64_t>(v);
}

// atof expects the decimal point of the current C locale and gives 0 when it finds no number.
double GBuffer::ToDouble() const { return std::atof(CString()); }

// Makes a format that SetDouble can take: 2 gives %1.2f and 12 gives %1.12f. The limit of 99 keeps
// the precision to two digits, within the pair table and the 8 bytes of `text`.
void GBuffer::MakeFixedFormat(int32_t n) {
    if (n < 0) n = 0;
    if (n > 99) n = 99;
    char text[8] = {'%', '1', '.'};
    int32_t len = 3;
    if (n >= 10) {
        text[len++] = gGBufferTwoDigits[2 * n];
        text[len++] = gGBufferTwoDigits[2 * n + 1];
    } else {
        text[len++] = gGBufferDigits[n];
    }
    text[len++] = 'f';
    text[len] = 0;
    Assign(text, len, len + 1);
}

namespace {

// Writes v (< 10^count) as exactly `count` digits with leading zeros.
inline void PutDigits(char* out, uint32_t v, int count) {
    // Fills from the right, two digits at a time from the pair table: 1234 with a count of 6
    // writes 34, 12 and 00, which reads 001234. An odd count leaves one leading digit for the end.
    char* p = out + count;
    while (count >= 2) {
        const uint32_t pair = v % 100;
        v /= 100;
        p -= 2;
        p[0] = gGBufferTwoDigits[2 * pair];
        p[1] = gGBufferTwoDigits[2 * pair + 1];
        count -= 2;
    }
    if (count == 1) *--p = gGBufferDigits[v % 10];
}

inline int DigitCount(uint32_t v) {
    int k = 1;
    while (v >= 10) {
        v /= 10;
        ++k;
    }
    return k;
}

}  // namespace

// Replaces the buffer's content with x as a plain decimal without exponent. The magnitude picks
// the path: above 9999.99999, snprintf with five decimals; between 1e-16 and 0.1, six significant
// digits, cut off and not rounded; otherwise five decimals, rounded. So 0.0123456789 gives
// 0.0123456 and 12.3456789 gives 12.34568.
void GBuffer::FormatReal(double x, GBuffer& buffer, bool trailingSpace) {
    // Reserved once up front, so the raw pointers below stay valid. The longest text is -1e50 with
    // five decimals, 58 characters, plus the space.
    buffer.Reserve(64);
    char* const start = reinterpret_cast<char*>(buffer.fData);
    char* p = start;
    const double ax = std::fabs(x);

    if (x == 0 || std::isnan(x)) {
        // NaN has no PDF form; it is written as 0.
        *p++ = '0';
    } else if (ax > 9999.99999) {
        // The limit keeps the text within the reserved 64 bytes; an infinity ends there too.
        double v = x;
        if (v > 1e50) v = 1e50;
        if (v < -1e50) v = -1e50;
        const int written = std::snprintf(p, 64, "%1.5lf", v);
        p += TrimFraction(p, ClampedPrintLength(written, 64));
    } else if (ax > 1e-16 && ax < 0.1) {
        if (x < 0) *p++ = '-';
        *p++ = '0';
        *p++ = '.';
        *p++ = '0';
        // The leading 0.0 is already written, so scaling by 10^7 puts the next six decimals before
        // the point: 0.00012345678 gives v = 1234.5678 and writes 001234.
        double v = ax * 10000000.0;
        uint32_t d = static_cast<uint32_t>(v);
        // Just below 0.1 the product may round up to 1000000, one digit too many for the group.
        if (d > 999999) d = 999999;
        PutDigits(p, d, 6);
        p += 6;
        int groups = 1;
        // Six zeros hold nothing significant, so the next six decimals follow. Three groups are
        // enough: just above 1e-16, v goes from 1e-9 over 0.001 to about 1000.
        while (d == 0 && groups < 3) {
            v = (v - std::floor(v)) * 1000000.0;
            d = static_cast<uint32_t>(v);
            if (d > 999999) d = 999999;
            PutDigits(p, d, 6);
            p += 6;
            ++groups;
        }
        if (d != 0) {
            // Leading zeros in the group leave fewer than six significant digits; the missing ones
            // come from the remainder. For 1234.5678, k is 4, `more` is 2 and 56 is added, which
            // gives 0.000123456.
            const int k = DigitCount(d);
            if (k < 6) {
                const int more = 6 - k;
                const double rest = (v - std::floor(v)) * gGBufferPowersOfTen[more];
                const uint32_t e = static_cast<uint32_t>(rest) % static_cast<uint32_t>(gGBufferPowersOfTen[more]);
                PutDigits(p, e, more);
                p += more;
            }
        }
        // The whole text is passed, not just the last group, because TrimFraction acts only when
        // it sees the point.
        p = start + TrimFraction(start, static_cast<int32_t>(p - start));
    } else {
        // Here ax is at most 9999.99999, so n stays within 999999999 and fits 32 bits. Adding 0.5
        // rounds: 12.3456789 becomes 1234568, split into 12 and 34568.
        const uint32_t n = static_cast<uint32_t>(ax * 100000.0 + 0.5);
        // Magnitudes up to 1e-16 end here and get no sign, so that -0 is not written.
        if (n == 0) {
            *p++ = '0';
        } else {
            if (x < 0) *p++ = '-';
            const uint32_t ip = n / 100000;
            const uint32_t frac = n % 100000;
            if (ip >= 1000) {
                PutDigits(p, ip, 4);
                p += 4;
            } else if (ip >= 100) {
                PutDigits(p, ip, 3);
                p += 3;
            } else if (ip >= 10) {
                PutDigits(p, ip, 2);
                p += 2;
            } else {
                *p++ = gGBufferDigits[ip];
            }
            if (frac != 0) {
                *p++ = '.';
                // Leading zeros keep the place value: 3.00012 has a fraction of 12 and writes
                // 00012. As the fraction is not 0, the loop that removes zeros stops before the
                // point.
                PutDigits(p, frac, 5);
                p += 5;
                while (p[-1] == '0') --p;
            }
        }
    }
    if (trailingSpace) *p++ = ' ';
    // The characters went in through a raw pointer, so the length is set by hand; a terminator is
    // left to CString.
    buffer.fLength = static_cast<int32_t>(p - start);
}
