#include "GAObjectScanner.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

#include "GAException.h"

namespace {

constexpr int32_t kScannerParserError = 1000110;

// Byte classes, indexed directly by the byte.
enum : uint8_t { kWhite = 1, kDelimiter = 2, kDigit = 4, kHex = 8, kOctal = 16 };

struct ByteClasses {
    uint8_t flags[256];
    int8_t hexValue[256];

    ByteClasses() : flags(), hexValue() {
        for (int c = 0; c < 256; ++c) hexValue[c] = -1;
        for (const int c : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20}) flags[c] |= kWhite | kDelimiter;
        for (const char c : {'%', '(', ')', '/', '<', '>', '[', ']', '{', '}'})
            flags[static_cast<uint8_t>(c)] |= kDelimiter;
        for (int c = '0'; c <= '9'; ++c) {
            flags[c] |= kDigit | kHex;
            hexValue[c] = static_cast<int8_t>(c - '0');
        }
        for (int c = '0'; c <= '7'; ++c) flags[c] |= kOctal;
        for (int c = 0; c < 6; ++c) {
            flags['A' + c] |= kHex;
            flags['a' + c] |= kHex;
            hexValue['A' + c] = static_cast<int8_t>(10 + c);
            hexValue['a' + c] = static_cast<int8_t>(10 + c);
        }
    }
};

const ByteClasses gClasses;

inline bool Is(int32_t c, uint8_t what) { return c >= 0 && (gClasses.flags[c] & what) != 0; }
inline int32_t HexValue(int32_t c) { return c >= 0 ? gClasses.hexValue[c] : -1; }

// Numbers in PDF always use a point, whatever the process locale says.
double ToDouble(const char* text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text, nullptr, cLocale);
}

// Decimal digits to a 64-bit integer, so that offsets and lengths of files
// beyond 2 GiB keep their values; values beyond the range become its
// nearest end.
int64_t ToInteger(const uint8_t* text, int32_t length) {
    bool negative = false;
    int32_t i = 0;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const uint64_t limit = negative ? static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1
                                    : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t value = 0;
    for (; i < length; ++i) {
        const uint64_t d = static_cast<uint64_t>(text[i] - '0');
        if (value > (limit - d) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + d;
    }
    if (!negative) return static_cast<int64_t>(value);
    // -2^63 has no positive counterpart to negate.
    return value == limit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(value);
}

}  // namespace

void GAObjectToken::Clear() {
    kind = NONE;
    integer = 0;
    real = 0.0;
    offset = 0;
    bytes.Clear();
}

GAObjectScanner::GAObjectScanner(GAObjectScannerInput& source) : fSource(source) {}

GAObjectScanner::~GAObjectScanner() = default;

void GAObjectScanner::Prepare() {
    if (!fBuffer) {
        fBuffer.reset(new uint8_t[kBufferSize + 2]);
        fPos = fEnd = 0;
        fAtEnd = false;
        fState = kInitial;
    }
}

void GAObjectScanner::Flush() {
    fPos = fEnd = 0;
    fReadSize = kFirstReadSize;
    fAtEnd = false;
    fCounter = 0;
    fState = kInitial;
    fDepth = 0;
    fHalf = false;
    fString = GBuffer();
    fNumber = GBuffer();
}

void GAObjectScanner::Release() {
    Flush();
    fBuffer.reset();
}

bool GAObjectScanner::Refill(int32_t n) {
    while (fEnd - fPos <= n) {
        if (fAtEnd) return false;
        if (fPos > 0) {
            // Only the few bytes of a lookahead are ever kept.
            std::memmove(fBuffer.get(), fBuffer.get() + fPos, static_cast<size_t>(fEnd - fPos));
            fEnd -= fPos;
            fPos = 0;
        }
        int32_t room = kBufferSize - fEnd;
        if (room > fReadSize) room = fReadSize;
        if (fReadSize < kReadSize) fReadSize *= 2;
        const int32_t count = fSource.ReadInput(fBuffer.get() + fEnd, room);
        if (count <= 0) {
            fAtEnd = true;
            return false;
        }
        fEnd += count;
        fBuffer[fEnd] = 0;
        fBuffer[fEnd + 1] = 0;
    }
    return true;
}

void GAObjectScanner::Next(GAObjectToken& token) {
    Prepare();
    token.Clear();
    bool done = false;
    while (!done) {
        switch (fState) {
        case kInitial: ScanInitial(token, done); break;
        case kComment: ScanComment(token, done); break;
        case kLiteralString: ScanLiteralString(token, done); break;
        case kHexString: ScanHexString(token, done); break;
        case kName: ScanName(token, done); break;
        }
    }
}

void GAObjectScanner::SkipWhitespace() {
    while (Has(0)) {
        int32_t n = 0;
        while (fPos + n < fEnd && Is(fBuffer[fPos + n], kWhite)) ++n;
        Advance(n);
        if (fPos < fEnd) return;
    }
}

void GAObjectScanner::ScanInitial(GAObjectToken& token, bool& done) {
    done = true;
    if (!Has(0)) {
        token.kind = GAObjectToken::LEXEOF;
        return;
    }
    const uint8_t c = fBuffer[fPos];
    if (Is(c, kWhite)) {
        SkipWhitespace();
        done = false;
        return;
    }
    switch (c) {
    case '%':
        Advance(1);
        fState = kComment;
        done = false;
        return;
    case '(':
        Advance(1);
        fString = GBuffer();
        fDepth = 1;
        fState = kLiteralString;
        done = false;
        return;
    case '<':
        if (Peek(1) == '<') {
            Advance(2);
            token.kind = GAObjectToken::BEGINDICT;
            return;
        }
        Advance(1);
        fString = GBuffer();
        fHalf = false;
        fState = kHexString;
        done = false;
        return;
    case '>':
        if (Peek(1) == '>') {
            Advance(2);
            token.kind = GAObjectToken::ENDDICT;
        } else {
            token.kind = GAObjectToken::LEXERROR;
        }
        return;
    case '[':
        Advance(1);
        token.kind = GAObjectToken::BEGINARRAY;
        return;
    case ']':
        Advance(1);
        token.kind = GAObjectToken::ENDARRAY;
        return;
    case '/':
        Advance(1);
        fString = GBuffer();
        fState = kName;
        done = false;
        return;
    case 't': ScanKeyword("true", GAObjectToken::TRUEOBJ, token); return;
    case 'f': ScanKeyword("false", GAObjectToken::FALSEOBJ, token); return;
    case 'n': ScanKeyword("null", GAObjectToken::NULLOBJ, token); return;
    case 'e': ScanEnd(token); return;
    case 's': ScanStream(token); return;
    case '+':
    case '-':
    case '.':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
        ScanNumber(token);
        return;
    default:
        // Nothing is consumed: the grammar fails on the token, or drops it
        // as the lookahead behind a complete object.
        token.kind = GAObjectToken::LEXERROR;
        return;
    }
}

int32_t GAObjectScanner::SkipKeyword() {
    int32_t count = 0;
    while (Has(0) && !Is(fBuffer[fPos], kDelimiter)) {
        Advance(1);
        ++count;
    }
    return count;
}

void GAObjectScanner::ScanKeyword(const char* word, int32_t kind, GAObjectToken& token) {
    const int32_t length = static_cast<int32_t>(std::strlen(word));
    for (int32_t i = 0; i < length; ++i) {
        if (Peek(i) != static_cast<uint8_t>(word[i])) {
            token.kind = GAObjectToken::LEXERROR;
            return;
        }
    }
    Advance(length);
    token.kind = kind;
}

void GAObjectScanner::ScanEnd(GAObjectToken& token) {
    if (Peek(1) == 'n' && Peek(2) == 'd') {
        if (Peek(3) == 'o') {
            ScanKeyword("endobj", GAObjectToken::ENDOBJLIT, token);
            return;
        }
        if (Peek(3) == 's') {
            ScanKeyword("endstream", GAObjectToken::ENDSTREAMLIT, token);
            return;
        }
    }
    token.kind = GAObjectToken::LEXERROR;
}

void GAObjectScanner::ScanStream(GAObjectToken& token) {
    ScanKeyword("stream", GAObjectToken::STREAMLIT, token);
    if (token.kind != GAObjectToken::STREAMLIT) return;
    // Spaces and a comment may stand between the keyword and its line end
    // (writers leave both, and readers take the data all the same). What a
    // failed match consumed does not matter: a LEXERROR ends the parse.
    token.kind = GAObjectToken::LEXERROR;
    while (Peek(0) == ' ') Advance(1);
    if (Peek(0) == '%')
        while (Peek(0) >= 0 && Peek(0) != '\r' && Peek(0) != '\n') Advance(1);
    const int32_t c = Peek(0);
    if (c == '\r') {
        Advance(1);
        if (Peek(0) == '\n') Advance(1);
    } else if (c == '\n') {
        Advance(1);
    } else {
        return;
    }
    // The data begin here; the scanner stops without looking at them.
    token.kind = GAObjectToken::STREAMLIT;
    token.offset = fCounter;
}

void GAObjectScanner::AppendNumberByte(uint8_t b) {
    if (fNumber.Length() >= kMaxNumberLength) throw GASimpleException(kScannerParserError);
    fNumber.AppendByte(b);
}

int32_t GAObjectScanner::TakeDigits() {
    int32_t count = 0;
    while (Has(0)) {
        int32_t n = 0;
        while (fPos + n < fEnd && Is(fBuffer[fPos + n], kDigit)) ++n;
        if (fNumber.Length() + n > kMaxNumberLength) throw GASimpleException(kScannerParserError);
        fNumber.Append(fBuffer.get() + fPos, n);
        Advance(n);
        count += n;
        if (fPos < fEnd) break;
    }
    return count;
}

void GAObjectScanner::ScanNumber(GAObjectToken& token) {
    fNumber.Clear();
    bool sign = false;
    int32_t c = Peek(0);
    if (c == '+' || c == '-') {
        AppendNumberByte(static_cast<uint8_t>(c));
        Advance(1);
        sign = true;
    }
    const int32_t digits = TakeDigits();
    if (Peek(0) == '.') {
        AppendNumberByte('.');
        Advance(1);
        const int32_t fraction = TakeDigits();
        if (digits == 0 && fraction == 0) {
            token.kind = GAObjectToken::LEXERROR;
            return;
        }
        token.kind = GAObjectToken::REALOBJ;
        token.real = ToDouble(fNumber.CString());
        return;
    }
    if (digits == 0) {
        token.kind = GAObjectToken::LEXERROR;
        return;
    }
    token.integer = ToInteger(fNumber.Data(), fNumber.Length());
    token.kind = GAObjectToken::INTEGEROBJ;
    if (sign || !Is(Peek(0), kWhite)) return;
    // Unsigned digits, whitespace and "R" or "obj" make the second half of a
    // reference or an object header. Otherwise the digits are an integer and
    // the whitespace would only be skipped before the next token anyway.
    SkipWhitespace();
    c = Peek(0);
    if (c == 'R') {
        Advance(1);
        token.kind = GAObjectToken::INDIRECT_REFERENCE_OBJECT;
    } else if (c == 'o' && Peek(1) == 'b' && Peek(2) == 'j') {
        Advance(3);
        token.kind = GAObjectToken::INDIRECT_OBJECT;
    }
}

void GAObjectScanner::ScanComment(GAObjectToken& token, bool& done) {
    while (Has(0)) {
        int32_t n = 0;
        while (fPos + n < fEnd && fBuffer[fPos + n] != '\r' && fBuffer[fPos + n] != '\n') ++n;
        Advance(n);
        if (fPos < fEnd) {
            const uint8_t c = fBuffer[fPos];
            Advance(1);
            if (c == '\r' && Peek(0) == '\n') Advance(1);
            fState = kInitial;
            done = false;
            return;
        }
    }
    fState = kInitial;
    token.kind = GAObjectToken::LEXEOF;
    done = true;
}

void GAObjectScanner::ScanLiteralString(GAObjectToken& token, bool& done) {
    done = false;
    if (!Has(0)) {
        fString = GBuffer();
        fDepth = 0;
        fState = kInitial;
        token.kind = GAObjectToken::LEXERROR;
        done = true;
        return;
    }
    const uint8_t c = fBuffer[fPos];
    switch (c) {
    case '(':
        Advance(1);
        ++fDepth;
        fString.AppendByte(c);
        return;
    case ')':
        Advance(1);
        if (--fDepth == 0) {
            fState = kInitial;
            token.kind = GAObjectToken::STRINGLIT;
            token.bytes.Swap(fString);
            fString = GBuffer();
            done = true;
        } else {
            fString.AppendByte(c);
        }
        return;
    case '\r':
        Advance(1);
        if (Peek(0) == '\n') Advance(1);
        fString.AppendByte('\n');
        return;
    case '\n':
        Advance(1);
        fString.AppendByte('\n');
        return;
    case '\\': {
        const int32_t e = Peek(1);
        if (e < 0) {
            Advance(1);
            fString.AppendByte('\\');
            return;
        }
        switch (e) {
        case 'n': Advance(2); fString.AppendByte('\n'); return;
        case 'r': Advance(2); fString.AppendByte('\r'); return;
        case 't': Advance(2); fString.AppendByte('\t'); return;
        case 'b': Advance(2); fString.AppendByte('\b'); return;
        case 'f': Advance(2); fString.AppendByte('\f'); return;
        case '\r':
            Advance(2);
            if (Peek(0) == '\n') Advance(1);
            return;
        case '\n': Advance(2); return;
        default: break;
        }
        if (Is(e, kOctal)) {
            int32_t value = 0;
            int32_t n = 1;
            while (n <= 3 && Is(Peek(n), kOctal)) value = value * 8 + (Peek(n++) - '0');
            Advance(n);
            fString.AppendByte(static_cast<uint8_t>(value & 0xFF));
            return;
        }
        // "\(", "\)", "\\" and every other escaped byte stand for themselves.
        Advance(2);
        fString.AppendByte(static_cast<uint8_t>(e));
        return;
    }
    default: {
        int32_t n = 0;
        while (fPos + n < fEnd) {
            const uint8_t b = fBuffer[fPos + n];
            if (b == '(' || b == ')' || b == '\\' || b == '\r' || b == '\n') break;
            ++n;
        }
        fString.Append(fBuffer.get() + fPos, n);
        Advance(n);
        return;
    }
    }
}

void GAObjectScanner::ScanHexString(GAObjectToken& token, bool& done) {
    done = false;
    if (!Has(0)) {
        fString = GBuffer();
        fHalf = false;
        fState = kInitial;
        token.kind = GAObjectToken::LEXERROR;
        done = true;
        return;
    }
    const uint8_t c = fBuffer[fPos];
    if (Is(c, kWhite)) {
        SkipWhitespace();
        return;
    }
    const int32_t value = HexValue(c);
    if (value >= 0) {
        Advance(1);
        if (fHalf) {
            fString.AppendByte(static_cast<uint8_t>(fHigh * 16 + value));
            fHalf = false;
        } else {
            fHigh = static_cast<uint8_t>(value);
            fHalf = true;
        }
        return;
    }
    fState = kInitial;
    done = true;
    if (c == '>') {
        Advance(1);
        if (fHalf) fString.AppendByte(static_cast<uint8_t>(fHigh * 16));
        fHalf = false;
        token.kind = GAObjectToken::HEXSTRINGLIT;
        token.bytes.Swap(fString);
        fString = GBuffer();
        return;
    }
    // Not consumed.
    fString = GBuffer();
    fHalf = false;
    token.kind = GAObjectToken::LEXERROR;
}

void GAObjectScanner::ScanName(GAObjectToken& token, bool& done) {
    done = false;
    const int32_t c = Peek(0);
    if (c < 0 || Is(c, kDelimiter)) {
        // The byte that ends the name is left for the next token.
        fState = kInitial;
        token.kind = GAObjectToken::NAME;
        token.bytes.Swap(fString);
        fString = GBuffer();
        done = true;
        return;
    }
    if (c == '#') {
        const int32_t high = HexValue(Peek(1));
        const int32_t low = high >= 0 ? HexValue(Peek(2)) : -1;
        if (low >= 0) {
            Advance(3);
            fString.AppendByte(static_cast<uint8_t>(high * 16 + low));
        } else {
            Advance(1);
            fString.AppendByte('#');
        }
        return;
    }
    int32_t n = 0;
    while (fPos + n < fEnd) {
        const uint8_t b = fBuffer[fPos + n];
        if (b == '#' || Is(b, kDelimiter)) break;
        ++n;
    }
    fString.Append(fBuffer.get() + fPos, n);
    Advance(n);
}
