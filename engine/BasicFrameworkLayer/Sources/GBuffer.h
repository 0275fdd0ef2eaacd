#pragma once
// The engine's byte string: a length-counted run of bytes that either owns
// its storage (a GAllocator block) or references bytes owned elsewhere.
// Owned storage always keeps room for two bytes after the data, so that 8-bit
// and 16-bit text can be terminated on demand.
#include <cstdint>

class GCharCode;

class GBuffer {
public:
    static constexpr uint32_t kOwnedBit = 0x80000000u;
    static constexpr int32_t kMaxCapacity = 0x7FFFFFFF;

    GBuffer() : fData(nullptr), fLength(0), fCapacity(0) {}
    GBuffer(const char* text);
    GBuffer(const void* bytes, int32_t length);
    GBuffer(const GBuffer& other);
    GBuffer(GBuffer&& other) noexcept;
    explicit GBuffer(int32_t value);
    explicit GBuffer(uint32_t value);
    explicit GBuffer(int64_t value);
    explicit GBuffer(double value, const char* format = "%f");
    ~GBuffer();

    GBuffer& operator=(const GBuffer& other);
    GBuffer& operator=(GBuffer&& other) noexcept;
    GBuffer& operator=(const char* text);

    // Owned copy of `length` bytes, taking min(length + 2, available) bytes from
    // the source so that a terminator that follows them comes along.
    void Assign(const void* source, int32_t length, int32_t available);
    void Assign(const void* source, int32_t length) { Assign(source, length, length); }
    // References bytes owned elsewhere; capacity -1 means length + 1.
    void Attach(const void* data, int32_t length, int32_t capacity = -1);
    void AttachCString(const char* text);

    void Reserve(int32_t n);
    void SetLength(int32_t n);
    void Clear() { fLength = 0; }
    int32_t Capacity() const;
    int32_t Length() const { return fLength; }
    bool IsEmpty() const { return fLength == 0; }
    bool IsOwned() const { return (fCapacity & kOwnedBit) != 0; }
    uint8_t* Data() { return fData; }
    const uint8_t* Data() const { return fData; }
    uint8_t operator[](int32_t index) const { return fData[index]; }

    void AppendByte(uint8_t b);
    void AppendUnit(char16_t unit);
    void Append(const void* bytes, int32_t n);
    void Append(const GBuffer& other);
    void Append(const char* text);
    void Append(const GCharCode& code);

    void Replace(int32_t position, int32_t count, const void* bytes, int32_t n);
    void Replace(int32_t position, int32_t count, const GBuffer& other);
    void Delete(int32_t position, int32_t count) { Replace(position, count, nullptr, 0); }

    GBuffer Mid(int32_t position, int32_t n = -1) const;
    void Mid(int32_t position, int32_t n, GBuffer& out) const;

    // A NUL-terminated view; may turn a referencing buffer into an owned copy.
    const char* CString() const;
    // Writable data followed by two zero bytes; null for a null buffer.
    char* TerminatedData();
    void Swap(GBuffer& other);

    int32_t Find(const GBuffer& pattern, int32_t start = 0, bool units = false) const;
    int32_t FindByte(uint8_t b, int32_t start = 0) const;
    int32_t FindUnit(char16_t u, int32_t start = 0) const;
    int32_t FindLastByte(uint8_t b, int32_t end) const;
    int32_t FindLastUnit(char16_t u, int32_t end) const;
    int32_t FindFirstOf(const uint8_t* set, int32_t count, int32_t start = 0) const;
    int32_t FindFirstOfUnits(const char16_t* set, int32_t count, int32_t start = 0) const;
    int32_t FindFirstNotOf(const uint8_t* set, int32_t count, int32_t start = 0) const;
    int32_t FindFirstNotOfUnits(const char16_t* set, int32_t count, int32_t start = 0) const;

    bool operator==(const GBuffer& other) const;
    bool operator!=(const GBuffer& other) const { return !(*this == other); }
    bool operator<(const GBuffer& other) const { return Compare(other) < 0; }
    bool operator>(const GBuffer& other) const { return Compare(other) > 0; }
    bool operator<=(const GBuffer& other) const { return Compare(other) <= 0; }
    bool operator>=(const GBuffer& other) const { return Compare(other) >= 0; }
    // Unsigned byte order; a prefix sorts first.
    int Compare(const GBuffer& other) const;
    uint32_t Hash() const;

    void SetInt(int32_t value);
    void SetUnsigned(uint32_t value);
    void SetIntPadded(int32_t value, int32_t digits);
    void SetDouble(double value, const char* format = "%f");
    int32_t ToInt() const;
    int64_t ToInt64() const;
    double ToDouble() const;
    // Sets the buffer to the format text "%1.<n>f".
    void MakeFixedFormat(int32_t n);
    // Replaces the contents of `buffer` with the PDF number text of x: no
    // exponent, at most 5 decimals from 0.1 up, 6 truncated significant
    // digits below 0.1; a space follows with trailingSpace.
    static void FormatReal(double x, GBuffer& buffer, bool trailingSpace);

private:
    mutable uint8_t* fData;
    mutable int32_t fLength;
    mutable uint32_t fCapacity;  // bit 31: owned; bits 0-30: capacity in bytes
};

GBuffer operator+(const GBuffer& a, const GBuffer& b);

// The platform line-end convention used by the line-end utilities: a line end
// is written as CR (when writeCR) followed by LF (when writeLF).
void GBufferSetLineEnds(bool writeCR, bool writeLF);
bool GBufferWritesCR();
bool GBufferWritesLF();

// Digit tables shared by the engine's number writers.
extern const char gGBufferTwoDigits[201];     // "00" "01" ... "99"
extern const char gGBufferDigits[11];         // "0123456789"
extern const double gGBufferPowersOfTen[7];   // 1, 10, ..., 1000000
