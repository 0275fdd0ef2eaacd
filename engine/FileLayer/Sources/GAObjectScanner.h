#pragma once
// The byte level of the object parser: turns the bytes of one PDF object
// into tokens. It is a switch-based automaton with five states (initial,
// comment, literal string, hex string, name) that builds the bytes of
// strings and names itself, so the grammar above it only ever sees whole
// tokens.
//
// The scanner pulls its bytes from its input (the object parser's
// ReadInput) in blocks of at most 8192 bytes into a 16384-byte buffer. It
// never needs to hold a whole token in that buffer: runs of string, name,
// comment and whitespace bytes are consumed as they arrive, and it looks
// ahead by at most nine bytes. Only the text of a number is kept until the
// number ends, and a number longer than kMaxNumberLength bytes fails the
// parse.
#include <cstdint>
#include <memory>

#include "GAObjectScannerInput.h"
#include "GBuffer.h"

// One token: its kind and the value that goes with it.
struct GAObjectToken {
    enum Kind : int32_t {
        NONE = 0,  // no token (an empty lookahead)
        INDIRECT_OBJECT = 258,
        INDIRECT_REFERENCE_OBJECT = 259,
        ENDOBJLIT = 260,
        LEXERROR = 261,
        LEXEOF = 262,
        STREAMLIT = 263,
        ENDSTREAMLIT = 264,
        BEGINARRAY = 265,
        ENDARRAY = 266,
        BEGINDICT = 267,
        ENDDICT = 268,
        TRUEOBJ = 269,
        FALSEOBJ = 270,
        NULLOBJ = 271,
        STRINGLIT = 272,
        NAME = 273,
        HEXSTRINGLIT = 274,
        REALOBJ = 275,
        INTEGEROBJ = 276
    };

    int32_t kind = NONE;
    // INTEGEROBJ: the value, limited to the 64-bit range; INDIRECT_OBJECT
    // and INDIRECT_REFERENCE_OBJECT: the generation digits read as a number.
    int64_t integer = 0;
    // REALOBJ.
    double real = 0.0;
    // STREAMLIT: the position counter after the line end that follows
    // "stream", i.e. where the stream's data begin in the input.
    int64_t offset = 0;
    // STRINGLIT, HEXSTRINGLIT: the decoded bytes; NAME: the decoded name
    // bytes without the solidus.
    GBuffer bytes;

    void Clear();
};

class GAObjectScanner {
public:
    enum State : int32_t { kInitial, kComment, kLiteralString, kHexString, kName };

    static constexpr int32_t kBufferSize = 16384;
    static constexpr int32_t kReadSize = 8192;
    // The first read after a flush: most objects are a few dozen bytes, and
    // a read of kReadSize for each of a million of them copies gigabytes.
    // Each further read doubles, up to kReadSize.
    static constexpr int32_t kFirstReadSize = 512;
    // Longer numbers (sign, digits and point) fail the parse with
    // GASimpleException 1000110 instead of growing without end.
    static constexpr int32_t kMaxNumberLength = 1 << 20;

    explicit GAObjectScanner(GAObjectScannerInput& source);
    ~GAObjectScanner();
    GAObjectScanner(const GAObjectScanner&) = delete;
    GAObjectScanner& operator=(const GAObjectScanner&) = delete;

    // The next token. Every token is returned in the initial state or on
    // the way back to it.
    void Next(GAObjectToken& token);

    // Forgets everything read ahead: position counter 0, buffer emptied,
    // initial state (a parse that ended in an exception may have left the
    // scanner inside a string).
    void Flush();
    // Frees the buffer; the next use makes it again.
    void Release();

    // Consumes the run of regular bytes (neither white space nor
    // delimiters) at the position: a bare keyword that is no token, such as
    // "NaN". Returns how many bytes it consumed.
    int32_t SkipKeyword();

    // Bytes consumed since the start of the current parse.
    int64_t Position() const { return fCounter; }
    State GetState() const { return fState; }

private:
    // Makes the buffer at the first use after Release.
    void Prepare();
    // Whether at least n + 1 bytes lie ahead, reading more when needed.
    bool Has(int32_t n) { return fEnd - fPos > n || Refill(n); }
    // Reads more input until the byte at n is there; false at the end.
    bool Refill(int32_t n);
    // The byte n places ahead, or -1 when the input ends before it.
    int32_t Peek(int32_t n) { return Has(n) ? fBuffer[fPos + n] : -1; }
    void Advance(int32_t n) {
        fPos += n;
        fCounter += n;
    }

    void ScanInitial(GAObjectToken& token, bool& done);
    void ScanComment(GAObjectToken& token, bool& done);
    void ScanLiteralString(GAObjectToken& token, bool& done);
    void ScanHexString(GAObjectToken& token, bool& done);
    void ScanName(GAObjectToken& token, bool& done);

    void SkipWhitespace();
    // A keyword that must match completely; anything short of it is LEXERROR.
    void ScanKeyword(const char* word, int32_t kind, GAObjectToken& token);
    void ScanEnd(GAObjectToken& token);
    void ScanStream(GAObjectToken& token);
    void ScanNumber(GAObjectToken& token);
    // Consumes a run of decimal digits into the number text.
    int32_t TakeDigits();
    void AppendNumberByte(uint8_t b);

    GAObjectScannerInput& fSource;
    std::unique_ptr<uint8_t[]> fBuffer;  // kBufferSize bytes and two end bytes
    int32_t fPos = 0;
    int32_t fEnd = 0;
    int32_t fReadSize = kFirstReadSize;
    bool fAtEnd = false;
    int64_t fCounter = 0;
    State fState = kInitial;

    GBuffer fString;       // literal string, hex string or name being scanned
    int32_t fDepth = 0;    // parentheses open in a literal string
    bool fHalf = false;    // a hex digit is waiting for its partner
    uint8_t fHigh = 0;     // that digit's value
    GBuffer fNumber;       // the text of the number being scanned
};
