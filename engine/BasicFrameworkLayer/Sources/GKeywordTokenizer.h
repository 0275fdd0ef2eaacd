#pragma once
// Splits the bytes of an input stream into tokens for simple line- and
// keyword-based formats. Three kinds of bytes exist: delimiters (a set the
// caller gives), the bytes of words, and the end of the data. Words are
// looked up in the caller's keyword table first; words that read as decimal
// numbers are converted.
//
// Token codes of NextToken:
//   0 or more  a keyword: its value in the keyword table
//   -1         one delimiter byte
//   -2         end of data (again at every later call)
//   -3         a word that is neither a keyword nor a number
//   -4         an integer: optional sign and digits ("+" or "-" alone is 0)
//   -5         a real: as an integer, with one "." and digits after it
//              ("." alone is 0); exponents are not read ("1e5" is a word)
// A number's value is Sign() * (IntegerPart() + Fraction()). Digits past the
// range of 64 bits wrap around, as the unsigned arithmetic does.
#include <cstdint>

#include "GBuffer.h"
#include "GDict.h"
#include "GTable.h"

class GInStream;

class GKeywordTokenizer {
public:
    static constexpr int32_t kDelimiter = -1;
    static constexpr int32_t kEnd = -2;
    static constexpr int32_t kWord = -3;
    static constexpr int32_t kInteger = -4;
    static constexpr int32_t kReal = -5;

    // Bytes read from the source at a time.
    static constexpr int32_t kPieceSize = 1024;

    // Takes ownership of `source` (also when the first read fails) and copies
    // the keyword table and the delimiter set.
    GKeywordTokenizer(GInStream* source, const GDict<GBuffer, int32_t>& keywords, const GBuffer& delimiters);
    ~GKeywordTokenizer();
    GKeywordTokenizer(const GKeywordTokenizer&) = delete;
    GKeywordTokenizer& operator=(const GKeywordTokenizer&) = delete;

    // The code of the next token, whose text is then in Token().
    int32_t NextToken();

    const GBuffer& Token() const { return fToken; }
    int32_t CurrentCode() const { return fCode; }
    // Sign * integer part, in 32-bit and 64-bit two's complement.
    int32_t IntValue() const;
    int64_t Int64Value() const;
    int32_t Sign() const { return fSign; }
    uint64_t IntegerPart() const { return fIntegerPart; }
    // The digits after the point as a value below 1.
    double Fraction() const { return fFraction; }
    // Bytes of all token texts returned so far.
    int64_t Consumed() const { return fConsumed; }

    // The standard delimiter set: tab, backspace, vertical tab, carriage
    // return, line feed, NUL and space, in that order (form feed is not one).
    // Made on first use; callers copy it to add bytes of their own.
    static const GBuffer& DefaultDelimiters();
    // Empties the standard set at shut-down; a later use makes it again.
    static void ReleaseDefaultDelimiters();

private:
    // Reads the next piece; false at the end of the source.
    bool ReadPiece();
    bool IsDelimiter(uint8_t ch) const;
    // Reads the word in fToken as a number: kInteger, kReal or kWord.
    int32_t ClassifyWord();

    GInStream* fSource;
    GBuffer fInput;
    int32_t fPosition;
    bool fAtEnd;
    GDict<GBuffer, int32_t> fKeywords;
    GTable<uint8_t> fDelimiters;
    GBuffer fToken;
    int32_t fCode;
    int32_t fHeldCode;
    GBuffer fHeld;
    int64_t fConsumed;
    int32_t fSign;
    uint64_t fIntegerPart;
    double fFraction;
};
