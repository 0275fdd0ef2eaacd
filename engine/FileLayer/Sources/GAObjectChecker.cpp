#include "GAObjectChecker.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "GAException.h"
#include "GAPDFFile.h"
#include "GException.h"

namespace {

constexpr int32_t kCheckerParserError = 1000110;

// The checks of one repair may tokenize this many bytes per byte of the
// file, plus a fixed allowance for small files. A repair of an ordinary
// damaged file reads each byte about once.
constexpr int64_t kWorkPerFileByte = 16;
constexpr int64_t kWorkAllowance = 16 * 1048576;

// Reads grow from kReadSize up to this while one check keeps reading.
constexpr int64_t kLargestRead = 1048576;

// A Skip refills with at least this many bytes.
constexpr int32_t kSkipMinimum = 64;

constexpr int64_t kCheckerMaxWindow = GBuffer::kMaxCapacity - 2;

inline bool IsCheckerDigit(int c) { return c >= '0' && c <= '9'; }

inline bool IsHexDigit(int c) { return IsCheckerDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

inline bool IsCheckerWhite(int c) { return c == 0x20 || c == 0x0A || c == 0x0D || c == 0x09 || c == 0x0C || c == 0x00; }

inline bool IsDelimiter(int c) {
    switch (c) {
        case '%': case '(': case ')': case '/': case '<': case '>': case '[': case ']': case '{': case '}':
            return true;
        default:
            return IsCheckerWhite(c);
    }
}

inline bool IsValue(int32_t kind) {
    return (kind & GAObjectChecker::kSimpleValueBit) != 0 || kind == GAObjectChecker::kReference;
}

inline bool IsContainer(int32_t kind) {
    return kind == GAObjectChecker::kDictBegin || kind == GAObjectChecker::kArrayBegin;
}

// Appends up to `count` bytes of the file from `position`; an
// implementation may deliver them in pieces, and only the end of the file
// stops the loop. The number of bytes appended.
int64_t CheckerAppendFromFile(GAPDFFile& file, int64_t position, int64_t count, GBuffer& out, GBuffer& piece) {
    if (count <= 0 || position < 0) return 0;
    file.Seek(position);
    int64_t got = 0;
    while (got < count) {
        const int32_t n = file.Read(piece, static_cast<int32_t>(std::min<int64_t>(count - got, INT32_MAX)));
        if (n <= 0) break;
        out.Append(piece.Data(), n);
        got += n;
    }
    return got;
}

// Text of a real as a decimal extraction reads it: a value too large
// becomes the largest double of its sign.
double RealFromText(const uint8_t* text, const uint8_t* end) {
    bool negative = false;
    if (text < end && (*text == '+' || *text == '-')) {
        negative = *text == '-';
        ++text;
    }
    double value = 0.0;
    const auto result = std::from_chars(reinterpret_cast<const char*>(text), reinterpret_cast<const char*>(end),
                                        value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Without an exponent, a value out of range is either too large
        // (a nonzero digit before the point) or too small.
        bool large = false;
        for (const uint8_t* t = text; t < end && *t != '.'; ++t) large = large || *t != '0';
        value = large ? std::numeric_limits<double>::max() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace

GAObjectChecker::GAObjectChecker(GAPDFFile& file) : fFile(file), fLengthKey("Length") {
    fKeys.Append(fLengthKey);
    fFileLength = fFile.GetLength();
    const int64_t length = std::max<int64_t>(fFileLength, 0);
    fWorkLimit = length > (std::numeric_limits<int64_t>::max() - kWorkAllowance) / kWorkPerFileByte
                     ? std::numeric_limits<int64_t>::max()
                     : length * kWorkPerFileByte + kWorkAllowance;
}

void GAObjectChecker::AddKey(const GName& key) {
    for (int32_t i = 0; i < fKeys.Count(); ++i) {
        if (fKeys[i] == key) return;
    }
    fKeys.Append(key);
}

// ---------------------------------------------------------------------------
// The window

void GAObjectChecker::FillWindow(int64_t position, int64_t count) {
    count = std::min(count, kCheckerMaxWindow);
    fOwn.Clear();
    fPiece.Clear();
    CheckerAppendFromFile(fFile, position, count, fOwn, fPiece);
    fData = fOwn.Data();
    fDataLength = fOwn.Length();
    fDataPosition = position;
    fOnOwnWindow = true;
}

bool GAObjectChecker::Fill(int64_t position, int32_t minimum) {
    fFileLength = fFile.GetLength();
    if (position < 0) position = 0;
    if (minimum < 0) minimum = 0;
    fPosition = position;
    fKeep = position;
    if (position >= fFileLength) {
        fData = nullptr;
        fDataLength = 0;
        fDataPosition = position;
        fOnOwnWindow = false;
        return false;
    }
    const int64_t count = minimum >= kReadSize ? static_cast<int64_t>(minimum) + kReadSize : kReadSize;
    FillWindow(position, count);
    return fDataLength >= minimum;
}

inline int GAObjectChecker::At(int64_t position) {
    const uint64_t index = static_cast<uint64_t>(position - fDataPosition);
    if (index < static_cast<uint64_t>(fDataLength)) return fData[index];
    if (!Load(position)) return -1;
    return fData[position - fDataPosition];
}

// Brings `position` into the window, keeping the bytes from fKeep on
// (those of a name or number in progress). Kept bytes are copied, not read
// again, and a long token makes the reads grow with it, so any token costs
// a linear amount of work. False when the file has no byte there.
bool GAObjectChecker::Load(int64_t position) {
    if (position < 0 || position >= fFileLength) return false;
    for (;;) {
        const int64_t windowEnd = fDataPosition + fDataLength;
        if (position >= fDataPosition && position < windowEnd) return true;
        const int64_t keep = std::min(fKeep, position);
        if (keep < fDataPosition || keep > windowEnd) {
            // Back before the window (a token given back) or past it (a
            // skip): read afresh.
            const int64_t need = position - keep + 1;
            if (need > kCheckerMaxWindow) throw GMemoryException();
            FillWindow(keep, std::max(fChunk, need >= kReadSize ? need + kReadSize : need));
            return position < fDataPosition + fDataLength;
        }
        const int64_t kept = windowEnd - keep;
        int64_t want = std::max({fChunk, kept, position - windowEnd + 1});
        if (kept + want > kCheckerMaxWindow) {
            want = kCheckerMaxWindow - kept;
            if (want < position - windowEnd + 1) throw GMemoryException();
        }
        fFresh.Clear();
        const int64_t got = CheckerAppendFromFile(fFile, windowEnd, want, fFresh, fPiece);
        if (got <= 0) return false;
        if (fOnOwnWindow) {
            const int32_t drop = static_cast<int32_t>(keep - fDataPosition);
            if (drop > 0) fOwn.Delete(0, drop);
        } else {
            // Leaving the caller's window: take over what is still wanted.
            fOwn.Clear();
            if (kept > 0) fOwn.Append(fData + (keep - fDataPosition), static_cast<int32_t>(kept));
            fOnOwnWindow = true;
        }
        fOwn.Reserve(static_cast<int32_t>(kept + got));
        fOwn.Append(fFresh);
        fData = fOwn.Data();
        fDataLength = fOwn.Length();
        fDataPosition = keep;
        fChunk = std::min(fChunk * 2, kLargestRead);
    }
}

void GAObjectChecker::Skip(int64_t count) {
    if (count <= 0) return;
    const int64_t end = std::max(fFileLength, fPosition);
    const int64_t target = count >= end - fPosition ? end : fPosition + count;
    fPosition = target;
    fKeep = target;
    if (target >= fDataPosition && target < fDataPosition + fDataLength) return;
    if (target < fFileLength) FillWindow(target, std::max<int64_t>(kSkipMinimum, kReadSize));
}

// ---------------------------------------------------------------------------
// Tokens

int32_t GAObjectChecker::NextToken() {
    const int64_t start = fPosition;
    fKeep = start;
    const int32_t kind = ReadToken();
    fWork += fPosition > start ? fPosition - start : 1;
    if (fWork > fWorkLimit) throw GASimpleException(kCheckerParserError);
    return kind;
}

int32_t GAObjectChecker::NextSignificantToken() {
    int32_t kind;
    do {
        kind = NextToken();
    } while ((kind & kSkippedBit) != 0);
    return kind;
}

int32_t GAObjectChecker::ReadToken() {
    const int c = At(fPosition);
    if (c < 0) return kEndOfData;
    switch (c) {
        case '\r':
            fPosition += At(fPosition + 1) == '\n' ? 2 : 1;
            return kLineEnd;
        case '\n':
            ++fPosition;
            return kLineEnd;
        case 0x00: case 0x09: case 0x0C: case 0x20: {
            int d;
            do {
                fKeep = ++fPosition;
                d = At(fPosition);
            } while (d == 0x20 || d == 0x09 || d == 0x00 || d == 0x0C);
            return kWhiteSpace;
        }
        case '%': {
            int d;
            do {
                fKeep = ++fPosition;
                d = At(fPosition);
            } while (d >= 0 && d != '\r' && d != '\n');
            return kComment;
        }
        case '(':
            return ReadLiteralString();
        case '<':
            if (At(fPosition + 1) == '<') {
                fPosition += 2;
                return kDictBegin;
            }
            return ReadHexString();
        case '>':
            if (At(fPosition + 1) == '>') {
                fPosition += 2;
                return kDictEnd;
            }
            ++fPosition;
            return kOther;
        case '[':
            ++fPosition;
            return kArrayBegin;
        case ']':
            ++fPosition;
            return kArrayEnd;
        case '/':
            return ReadName();
        case '+': case '-': case '.':
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
            return ReadNumber();
        case 'n':
            return ReadKeyword("null", 4, kNull);
        case 't':
            return ReadKeyword("true", 4, kBoolean);
        case 'f':
            return ReadKeyword("false", 5, kBoolean);
        case 's': {
            const int32_t kind = ReadKeyword("stream", 6, kStream);
            if (kind != kStream) return kind;
            // Only LF or CR LF may end the keyword's line; the data begin
            // after it.
            const int d = At(fPosition);
            if (d == '\n') {
                fPosition += 1;
                return kStream;
            }
            if (d == '\r' && At(fPosition + 1) == '\n') {
                fPosition += 2;
                return kStream;
            }
            return kOther;
        }
        case 'e': {
            static const char kEndStreamText[] = "endstream";
            static const char kEndObjText[] = "endobj";
            int32_t a = 0;
            while (a < 9 && At(fPosition + a) == static_cast<uint8_t>(kEndStreamText[a])) ++a;
            if (a == 9) {
                fPosition += 9;
                return kEndStream;
            }
            int32_t b = 0;
            while (b < 6 && At(fPosition + b) == static_cast<uint8_t>(kEndObjText[b])) ++b;
            if (b == 6) {
                fPosition += 6;
                return kEndObj;
            }
            fPosition += std::max({a, b, 1});
            return kOther;
        }
        default:
            ++fPosition;
            return kOther;
    }
}

// A keyword, or kOther for the bytes that matched its beginning.
int32_t GAObjectChecker::ReadKeyword(const char* keyword, int32_t length, int32_t kind) {
    int32_t n = 0;
    while (n < length && At(fPosition + n) == static_cast<uint8_t>(keyword[n])) ++n;
    if (n == length) {
        fPosition += length;
        return kind;
    }
    fPosition += std::max(n, 1);
    return kOther;
}

int32_t GAObjectChecker::ReadNumber() {
    const int64_t start = fPosition;
    int64_t p = start;
    int c = At(p);
    const bool hasSign = c == '+' || c == '-';
    const bool negative = c == '-';
    if (hasSign) c = At(++p);
    const int64_t digits = p;
    // The integer as a decimal extraction reads it: beyond the range the
    // value stays at the end of the range.
    const uint64_t cap = negative ? static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1
                                  : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    while (IsCheckerDigit(c)) {
        const unsigned d = static_cast<unsigned>(c - '0');
        magnitude = magnitude > (cap - d) / 10 ? cap : magnitude * 10 + d;
        c = At(++p);
    }
    const int64_t digitsEnd = p;
    if (c == '.') {
        int64_t q = p + 1;
        while (IsCheckerDigit(At(q))) ++q;
        if (digitsEnd == digits && q == p + 1) {
            // A point (and sign) without any digit.
            fPosition = start + 1;
            return kOther;
        }
        fPosition = q;
        fRealValue = RealFromText(fData + (start - fDataPosition), fData + (q - fDataPosition));
        return kReal;
    }
    if (digitsEnd == digits) {
        fPosition = start + 1;
        return kOther;
    }
    if (!negative) {
        fIntegerValue = static_cast<int64_t>(magnitude);
    } else if (magnitude == cap) {
        fIntegerValue = std::numeric_limits<int64_t>::min();
    } else {
        fIntegerValue = -static_cast<int64_t>(magnitude);
    }
    fPosition = digitsEnd;
    if (hasSign) return kInteger;

    // Number, generation and "R" or "obj" make one token. Only the
    // integer's value is needed when they do not, so the bytes looked at
    // ahead need not stay in the window.
    p = digitsEnd;
    fKeep = p;
    if (IsCheckerWhite(At(p))) {
        while (IsCheckerWhite(At(p))) fKeep = ++p;
        if (IsCheckerDigit(At(p))) {
            while (IsCheckerDigit(At(p))) fKeep = ++p;
            if (IsCheckerWhite(At(p))) {
                while (IsCheckerWhite(At(p))) fKeep = ++p;
                c = At(p);
                if (c == 'R') {
                    fPosition = p + 1;
                    return kReference;
                }
                if (c == 'o' && At(p + 1) == 'b' && At(p + 2) == 'j') {
                    fPosition = p + 3;
                    return kObjectHeader;
                }
            }
        }
    }
    // Given back: the bytes looked at count as read.
    fWork += p - digitsEnd;
    return kInteger;
}

int32_t GAObjectChecker::ReadLiteralString() {
    // Only the balance of parentheses matters; a backslash takes the next
    // byte with it, which covers every escape.
    int64_t p = fPosition + 1;
    int64_t depth = 1;
    for (;;) {
        fKeep = p;
        const int c = At(p);
        if (c < 0) {
            fPosition = std::min(p, std::max(fFileLength, fPosition));
            return kEndOfData;
        }
        if (c == '\\') {
            p += 2;
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            fPosition = p + 1;
            return kString;
        }
        ++p;
    }
}

int32_t GAObjectChecker::ReadHexString() {
    int64_t p = fPosition + 1;
    for (;;) {
        fKeep = p;
        const int c = At(p);
        if (c < 0) {
            fPosition = p;
            return kEndOfData;
        }
        if (c == '>') {
            fPosition = p + 1;
            return kHexString;
        }
        if (!IsHexDigit(c) && !IsCheckerWhite(c)) {
            fPosition = p;
            return kBadHexByte;
        }
        ++p;
    }
}

int32_t GAObjectChecker::ReadName() {
    const int64_t start = fPosition + 1;
    int64_t p = start;
    int c;
    while ((c = At(p)) >= 0 && !IsDelimiter(c)) ++p;
    // The raw text: a key spelled with "#" escapes is not the same key.
    if (p > start) {
        fNameText.Assign(fData + (start - fDataPosition), static_cast<int32_t>(p - start));
    } else {
        fNameText.Clear();
    }
    fPosition = p;
    return kName;
}

// ---------------------------------------------------------------------------
// Checking

int32_t GAObjectChecker::FindKey() const {
    for (int32_t i = 0; i < fKeys.Count(); ++i) {
        if (fKeys[i].GetText() == fNameText) return i;
    }
    return -1;
}

// The value of a key of interest. False when the token is no value.
bool GAObjectChecker::ReadValue(Value& value) {
    value = Value();
    value.kind = NextSignificantToken();
    switch (value.kind) {
        case kInteger:
            value.value = fIntegerValue;
            break;
        case kReal:
            static_assert(sizeof(double) == sizeof(int64_t), "a real's bits fill the 64-bit value");
            std::memcpy(&value.value, &fRealValue, sizeof(value.value));
            break;
        case kName:
            value.name = GName(fNameText).GetID();
            break;
        default:
            break;
    }
    return IsValue(value.kind) || IsContainer(value.kind);
}

// The container opened by `first`, to its end; nesting is counted, not
// recursed, so any depth the file holds is checked.
bool GAObjectChecker::CheckContainer(int32_t first) {
    fOpen.Append(first == kDictBegin ? 1 : 0);
    fDepth = 1;
    while (fDepth > 0) {
        int32_t kind;
        if (fOpen[fDepth - 1] != 0) {
            kind = NextSignificantToken();
            if (kind == kDictEnd) {
                fOpen.RemoveAt(--fDepth);
                continue;
            }
            if (kind != kName) return false;
            const int32_t key = fDepth == 1 ? FindKey() : -1;
            if (key >= 0) {
                Value value;
                if (!ReadValue(value)) return false;
                // A later equal key replaces the earlier value.
                fResult.values.Set(fKeys[key], value);
                kind = value.kind;
            } else {
                kind = NextSignificantToken();
            }
        } else {
            kind = NextSignificantToken();
            if (kind == kArrayEnd) {
                fOpen.RemoveAt(--fDepth);
                continue;
            }
        }
        if (IsContainer(kind)) {
            fOpen.Append(kind == kDictBegin ? 1 : 0);
            ++fDepth;
        } else if (!IsValue(kind)) {
            return false;
        }
    }
    return true;
}

void GAObjectChecker::CheckStream() {
    fResult.firstKind = kStream;
    const Value* length = fResult.values.Lookup(fLengthKey);
    if (length == nullptr || (length->kind != kInteger && length->kind != kReference)) {
        fResult.flags |= kInvalid;
        return;
    }
    // A length held elsewhere cannot be checked here.
    if (length->kind == kReference) return;
    if (length->value < 0) {
        // No data can end before they begin.
        fResult.flags |= kLengthMismatch;
        return;
    }
    Skip(length->value);
    int32_t kind = NextToken();
    if (kind == kLineEnd) kind = NextToken();
    if (kind != kEndStream) fResult.flags |= kLengthMismatch;
    if (kind == kEndOfData) return;
    if (NextSignificantToken() != kEndObj) fResult.flags |= kEndObjMissing;
}

void GAObjectChecker::CheckBody() {
    const int32_t first = NextSignificantToken();
    fResult.firstKind = first;
    if (IsContainer(first) ? !CheckContainer(first) : !IsValue(first)) {
        fResult.flags |= kInvalid;
        return;
    }
    const int32_t tail = NextSignificantToken();
    if (tail == kStream) {
        CheckStream();
    } else if (tail != kEndObj) {
        fResult.flags |= kEndObjMissing;
    }
}

const GAObjectChecker::Result& GAObjectChecker::Check(const uint8_t* cursor, const uint8_t* end, int64_t position) {
    fFileLength = fFile.GetLength();
    fData = cursor;
    fDataLength = cursor != nullptr && end > cursor ? end - cursor : 0;
    fOnOwnWindow = false;
    fDataPosition = position;
    fPosition = position;
    fKeep = position;
    fChunk = kReadSize;
    fOpen.RemoveAll();
    fDepth = 0;
    fResult.firstKind = 0;
    fResult.flags = 0;
    fResult.values.RemoveAll();
    try {
        CheckBody();
    } catch (...) {
        if (!fOnOwnWindow) {
            fData = nullptr;
            fDataLength = 0;
        }
        throw;
    }
    fResult.endPosition = fPosition;
    if (!fOnOwnWindow) {
        // Hold nothing of the caller's window past the check.
        fData = nullptr;
        fDataLength = 0;
    }
    return fResult;
}
