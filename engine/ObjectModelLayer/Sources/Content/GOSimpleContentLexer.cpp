/*
 * Turns the bytes of content streams into tokens: numbers, strings, names, brackets and operators.
 * NextToken picks a branch from the first byte, and the readers leave their values in the number,
 * string and name members, which the next token of the same sort overwrites, so a caller takes a
 * value before asking for more. Words end at a delimiter, which is pushed back for the next call;
 * Delimited enforces this. The end of the data arrives as byte 0, told from a real 0 byte by
 * IsAtEnd.
 */
#include "GOSimpleContentLexer.h"

#include <cfloat>
#include <cstdint>

#include "GSignal.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

// Character classes, one table look-up per byte.
enum : uint8_t {
    kGOSCLWhite = 1,      // 0, 9, 10, 12, 13, 32
    kGOSCLDelimiter = 2,  // white space and % ( ) / < > [ ] { }
    kGOSCLDigit = 4,
    kGOSCLOctal = 8,
};

// Built at compile time. Byte 0 counts as white space and so as a delimiter, which is what stops
// the loops that run to the next delimiter when the data ends.
struct GOSCLClassTable {
    uint8_t bits[256];
    // The value of a hexadecimal digit, or -1.
    int8_t hex[256];
    constexpr GOSCLClassTable() : bits(), hex() {
        for (int i = 0; i < 256; ++i) hex[i] = -1;
        for (int c : {0, 9, 10, 12, 13, 32}) bits[c] |= kGOSCLWhite | kGOSCLDelimiter;
        for (int c : {'%', '(', ')', '/', '<', '>', '[', ']', '{', '}'}) bits[c] |= kGOSCLDelimiter;
        for (int c = '0'; c <= '9'; ++c) {
            bits[c] |= kGOSCLDigit;
            hex[c] = static_cast<int8_t>(c - '0');
        }
        for (int c = '0'; c <= '7'; ++c) bits[c] |= kGOSCLOctal;
        for (int c = 'a'; c <= 'f'; ++c) hex[c] = static_cast<int8_t>(c - 'a' + 10);
        for (int c = 'A'; c <= 'F'; ++c) hex[c] = static_cast<int8_t>(c - 'A' + 10);
    }
};

constexpr GOSCLClassTable kGOSCLClasses;

inline bool GOSCLIsWhite(uint8_t c) { return (kGOSCLClasses.bits[c] & kGOSCLWhite) != 0; }
inline bool GOSCLIsDelimiter(uint8_t c) { return (kGOSCLClasses.bits[c] & kGOSCLDelimiter) != 0; }
inline bool GOSCLIsDigit(uint8_t c) { return (kGOSCLClasses.bits[c] & kGOSCLDigit) != 0; }
inline bool GOSCLIsOctal(uint8_t c) { return (kGOSCLClasses.bits[c] & kGOSCLOctal) != 0; }

// The largest magnitude returned as an integer token; from 2147483648 on, a number without a point
// becomes a real.
constexpr double kGOSCLIntegerLimit = 2147483647.0;
// Lengths and magnitudes above this and the following limits only raise warnings; the token is
// still returned.
constexpr int32_t kGOSCLLongString = 32767;
constexpr int32_t kGOSCLVeryLongString = 65535;
constexpr double kGOSCLLargeReal = 32767;
constexpr double kGOSCLHugeReal = 3.403e38;
constexpr int32_t kGOSCLLongName = 128;

const GStringTableItem kGOSCLStrings[] = {
    {GOSimpleContentLexer::kUnterminatedStringMessage, "Unterminated string"},
};

}  // namespace

// The number members start as a valid zero, so GetInteger and GetReal are defined before the first
// token.
GOSimpleContentLexer::GOSimpleContentLexer(const GTable<GAStream>& streams)
    : GOContentLexer(streams),
      fIntegerPart(0),
      fFractionPart(0),
      fSign(1),
      fNameLength(0),
      fHexString(false) {
    fName.Reserve(kGOSCLLongName);
}

GOSimpleContentLexer::~GOSimpleContentLexer() = default;

void GOSimpleContentLexer::RegisterStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kGOSCLStrings,
                             static_cast<int32_t>(sizeof(kGOSCLStrings) / sizeof(kGOSCLStrings[0])));
}

int32_t GOSimpleContentLexer::GetInteger() const {
    // Meaningful after an integer token only; the clamp keeps a call after
    // another token defined.
    const double magnitude = fIntegerPart < kGOSCLIntegerLimit ? fIntegerPart : kGOSCLIntegerLimit;
    // The sign is applied after the conversion: for "-12" the members hold 12 and -1.
    return static_cast<int32_t>(magnitude) * fSign;
}

double GOSimpleContentLexer::GetReal() const { return (fFractionPart + fIntegerPart) * fSign; }

int32_t GOSimpleContentLexer::NextToken() {
    // Comes round again after a comment and after a broken "nu" or "nul"; the other branches
    // return a token.
    for (;;) {
        uint8_t c = NextByte();
        while (GOSCLIsWhite(c)) {
            // A 0 byte inside the data is skipped as white space; only at the end of the data does
            // it finish the token stream.
            if (c == 0 && IsAtEnd()) return kGOTokEnd;
            c = NextByte();
        }
        switch (c) {
            case '%':
                do {
                    c = NextByte();
                    if (c == 0 && IsAtEnd()) return kGOTokEnd;
                } while (c != 10 && c != 13);
                continue;
            // Brackets and strings end themselves, so the next token may touch them, as in
            // "[(a)(b)]", and Delimited is not called.
            case '[':
                return kGOTokArrayBegin;
            case ']':
                return kGOTokArrayEnd;
            case '<':
                if (Match('<')) return kGOTokDictBegin;
                fHexString = true;
                ReadHexString();
                return kGOTokString;
            case '>':
                if (Match('>')) return kGOTokDictEnd;
                return Delimited(kGOTokUnknown);
            case '(':
                fHexString = false;
                ReadLiteralString();
                return kGOTokString;
            case '/':
                ReadName();
                return kGOTokName;
            case ')':
            case '{':
            case '}':
                // Consumed, so that a caller looping on NextToken moves on.
                return kGOTokUnknown;
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
            case '+': case '-': case '.':
                // A number that runs into a regular character is unknown as a whole: "1e5" and
                // "1.2.3" give one unknown token each.
                return Delimited(ReadNumber(c));

            case 'b':
                return Delimited(Match('*') ? kGOTokbStar : kGOTokb);
            case 'B':
                c = NextByte();
                switch (c) {
                    case '*': return Delimited(kGOTokBStar);
                    case 'D': return Delimited(Match('C') ? kGOTokBDC : kGOTokUnknown);
                    case 'I': return Delimited(kGOTokBI);
                    case 'M': return Delimited(Match('C') ? kGOTokBMC : kGOTokUnknown);
                    case 'T': return Delimited(kGOTokBT);
                    case 'X': return Delimited(kGOTokBX);
                    // The byte is given back so that Delimited can judge it: "B" before a space is
                    // the operator, "Bq" is unknown.
                    default: PushBack(c); return Delimited(kGOTokB);
                }
            case 'c':
                c = NextByte();
                if (c == 'm') return Delimited(kGOTokcm);
                if (c == 's') return Delimited(kGOTokcs);
                PushBack(c);
                return Delimited(kGOTokc);
            case 'C':
                return Delimited(Match('S') ? kGOTokCS : kGOTokUnknown);
            case 'd':
                c = NextByte();
                if (c == '0') return Delimited(kGOTokd0);
                if (c == '1') return Delimited(kGOTokd1);
                PushBack(c);
                return Delimited(kGOTokd);
            case 'D':
                c = NextByte();
                if (c == 'P') return Delimited(kGOTokDP);
                if (c == 'o') return Delimited(kGOTokDo);
                PushBack(c);
                return Delimited(kGOTokUnknown);
            case 'E':
                c = NextByte();
                switch (c) {
                    case 'I': return Delimited(kGOTokEI);
                    case 'M': return Delimited(Match('C') ? kGOTokEMC : kGOTokUnknown);
                    case 'T': return Delimited(kGOTokET);
                    case 'X': return Delimited(kGOTokEX);
                    default: PushBack(c); return Delimited(kGOTokUnknown);
                }
            case 'f':
                c = NextByte();
                if (c == '*') return Delimited(kGOTokfStar);
                if (c == 'a') {
                    const bool isFalse = Match('l') && Match('s') && Match('e');
                    return Delimited(isFalse ? kGOTokFalse : kGOTokUnknown);
                }
                PushBack(c);
                return Delimited(kGOTokf);
            case 'F':
                return Delimited(kGOTokf);
            case 'g':
                return Delimited(Match('s') ? kGOTokgs : kGOTokg);
            case 'I':
                // The delimiter after "ID" is still unread when the token is returned, so whoever
                // reads the data behind it starts at that byte.
                return Delimited(Match('D') ? kGOTokID : kGOTokUnknown);
            case 'M':
                return Delimited(Match('P') ? kGOTokMP : kGOTokM);
            case 'n':
                if (!Match('u')) return Delimited(kGOTokn);
                if (Match('l') && Match('l')) return Delimited(kGOTokNull);
                // "nu" or "nul" and something else: no token for the letters
                // read; the byte that did not match starts the next token.
                continue;
            case 'P':
                return Delimited(Match('S') ? kGOTokPS : kGOTokUnknown);
            case 'r':
                c = NextByte();
                if (c == 'e') return Delimited(kGOTokre);
                if (c == 'g') return Delimited(kGOTokrg);
                if (c == 'i') return Delimited(kGOTokri);
                PushBack(c);
                return Delimited(kGOTokUnknown);
            case 'R':
                return Delimited(Match('G') ? kGOTokRG : kGOTokUnknown);
            case 's':
                c = NextByte();
                if (c == 'c') return Delimited(Match('n') ? kGOTokscn : kGOToksc);
                if (c == 'h') return Delimited(kGOToksh);
                PushBack(c);
                return Delimited(kGOToks);
            case 'S':
                if (Match('C')) return Delimited(Match('N') ? kGOTokSCN : kGOTokSC);
                return Delimited(kGOTokS);
            case 'T':
                return Delimited(ReadTextOperator());
            case 't':
                // "true"; at the first byte that does not continue it, that
                // byte is read as the second letter of a text operator.
                if (Match('r') && Match('u') && Match('e')) return Delimited(kGOTokTrue);
                return Delimited(ReadTextOperator());
            case 'W':
                return Delimited(Match('*') ? kGOTokWStar : kGOTokW);
            case 'h': return Delimited(kGOTokh);
            case 'i': return Delimited(kGOToki);
            case 'j': return Delimited(kGOTokj);
            case 'J': return Delimited(kGOTokJ);
            case 'k': return Delimited(kGOTokk);
            case 'K': return Delimited(kGOTokK);
            case 'l': return Delimited(kGOTokl);
            case 'm': return Delimited(kGOTokm);
            case 'q': return Delimited(kGOTokq);
            case 'Q': return Delimited(kGOTokQ);
            case 'v': return Delimited(kGOTokv);
            case 'w': return Delimited(kGOTokw);
            case 'y': return Delimited(kGOToky);
            case 'G': return Delimited(kGOTokG);
            case '\'': return Delimited(kGOTokQuote);
            case '"': return Delimited(kGOTokDoubleQuote);
            default:
                // A regular character that starts no token: it and the
                // regular characters after it are one unknown token.
                PushBack(c);
                return Delimited(kGOTokUnknown);
        }
    }
}

// Accepts the token only if a delimiter follows. Otherwise the rest of the word is skipped and the
// whole becomes one unknown token: for "BTx 1" the "x" is read after "BT", the loop stops at the
// space, and the next call returns the integer 1.
int32_t GOSimpleContentLexer::Delimited(int32_t token) {
    uint8_t c = NextByte();
    if (!GOSCLIsDelimiter(c)) {
        token = kGOTokUnknown;
        do {
            c = NextByte();
        } while (!GOSCLIsDelimiter(c));
    }
    // The delimiter may itself open a token, as "[" does in "BT[", so it must not be lost.
    PushBack(c);
    return token;
}

// Reads the letter after "T" or "t" and leaves the check for a delimiter to the caller. An
// unmatched byte is pushed back, so in "T[" the bracket still starts the next token.
int32_t GOSimpleContentLexer::ReadTextOperator() {
    const uint8_t c = NextByte();
    switch (c) {
        case '*': return kGOTokTStar;
        case 'c': return kGOTokTc;
        case 'd': return kGOTokTd;
        case 'D': return kGOTokTD;
        case 'f': return kGOTokTf;
        case 'j': return kGOTokTj;
        case 'J': return kGOTokTJ;
        case 'L': return kGOTokTL;
        case 'm': return kGOTokTm;
        case 'r': return kGOTokTr;
        case 's': return kGOTokTs;
        case 'w': return kGOTokTw;
        case 'z': return kGOTokTz;
        default: PushBack(c); return kGOTokUnknown;
    }
}

// Reads a number whose first byte is already taken. Sign, whole part and fraction are kept apart
// until GetInteger or GetReal joins them; "-.5" gives sign -1, whole part 0 and fraction 5/10, so
// GetReal returns -0.5. A sign alone reads as integer 0.
int32_t GOSimpleContentLexer::ReadNumber(uint8_t first) {
    fSign = first == '-' ? -1 : 1;
    fIntegerPart = GOSCLIsDigit(first) ? first - '0' : 0;
    uint8_t c = first;
    if (first != '.') {
        for (;;) {
            c = NextByte();
            if (!GOSCLIsDigit(c)) break;
            // However many digits, the value stays finite.
            fIntegerPart = fIntegerPart * 10 + (c - '0');
            if (fIntegerPart > DBL_MAX) fIntegerPart = DBL_MAX;
        }
        if (c != '.') {
            PushBack(c);
            if (fIntegerPart <= kGOSCLIntegerLimit) return kGOTokInteger;
            // Held apart from the sign, so -2147483648 is a real too.
            RecordWarning(kGOLexWarnIntegerOverflow);
            // GetReal adds the fraction, and one from an earlier real may still be there.
            fFractionPart = 0;
            return kGOTokReal;
        }
    }
    // Nine digits exactly, in integer arithmetic with one division; the
    // digits beyond add their share one by one (down to nothing, never to
    // infinity or NaN).
    uint32_t numerator = 0;
    // Nine digits take it to 1000000000, which still fits 32 bits; a tenth digit would overflow
    // it.
    uint32_t denominator = 1;
    int32_t digits = 0;
    double tail = 0;
    double scale = 1e9;
    for (;;) {
        c = NextByte();
        if (!GOSCLIsDigit(c)) break;
        if (digits < 9) {
            numerator = numerator * 10 + (c - '0');
            denominator *= 10;
            ++digits;
        } else {
            // The tenth digit counts 1e-10: in 0.1234567891 the last 1 adds 1/1e10 to
            // 123456789/1e9.
            scale *= 10;
            tail += (c - '0') / scale;
        }
    }
    PushBack(c);
    fFractionPart = static_cast<double>(numerator) / denominator + tail;
    const double magnitude = fIntegerPart + fFractionPart;
    if (magnitude > kGOSCLLargeReal) RecordWarning(kGOLexWarnLargeReal);
    if (magnitude > kGOSCLHugeReal) RecordWarning(kGOLexWarnHugeReal);
    return kGOTokReal;
}

// Called on every way out of both string readers, once fString is complete. The length counts
// stored bytes, after escapes and hexadecimal pairs are resolved; one above 65535 raises both
// warnings.
void GOSimpleContentLexer::NoteStringLength() {
    if (fString.Length() > kGOSCLLongString) RecordWarning(kGOLexWarnLongString);
    if (fString.Length() > kGOSCLVeryLongString) RecordWarning(kGOLexWarnVeryLongString);
}

// Looks up the text that RegisterStrings adds to the string table and sends it through the signal;
// what was read so far stays in fString.
void GOSimpleContentLexer::ReportUnterminatedString() {
    GString text;
    GStringTable::GetString(kUnterminatedStringMessage, text);
    GSignal<GString>::Get(kUnterminatedSignal)->Send(text);
}

// Reads up to the parenthesis that matches the one already taken. Inner pairs are counted and
// stored, so "(a(b)c)" yields a(b)c; escaped parentheses are stored without being counted. At the
// end of the data the string read so far is kept and NextToken still returns it as a string.
void GOSimpleContentLexer::ReadLiteralString() {
    fString.Clear();
    int32_t depth = 1;
    for (;;) {
        uint8_t c = NextByte();
        switch (c) {
            case 0:
                if (IsAtEnd()) {
                    ReportUnterminatedString();
                    RecordWarning(kGOLexWarnUnterminatedString);
                    NoteStringLength();
                    return;
                }
                fString.AppendByte(0);
                break;
            case '(':
                ++depth;
                fString.AppendByte(c);
                break;
            case ')':
                if (--depth == 0) {
                    NoteStringLength();
                    return;
                }
                fString.AppendByte(c);
                break;
            case 13:
                // CR, LF and CR LF are one line end, stored as LF.
                Match(10);
                fString.AppendByte(10);
                break;
            case '\\':
                c = NextByte();
                switch (c) {
                    case 'n': fString.AppendByte(10); break;
                    case 'r': fString.AppendByte(13); break;
                    case 't': fString.AppendByte(9); break;
                    case 'b': fString.AppendByte(8); break;
                    case 'f': fString.AppendByte(12); break;
                    case 13: Match(10); break;  // a line end after a backslash joins the lines
                    case 10: break;
                    case 0: break;              // dropped; at the end, the next read finds the end
                    default:
                        if (GOSCLIsOctal(c)) {
                            // One to three octal digits make a byte: "\53" is 5 * 8 + 3 = 43, and
                            // in "\0053" the 3 is an ordinary character.
                            uint32_t value = c - '0';
                            for (int32_t i = 0; i < 2; ++i) {
                                c = NextByte();
                                if (!GOSCLIsOctal(c)) {
                                    // It may be the closing parenthesis or another backslash, so
                                    // the main loop has to see it.
                                    PushBack(c);
                                    break;
                                }
                                value = value * 8 + (c - '0');
                            }
                            // Three digits reach 511, so the ninth bit is dropped: "\777" stores
                            // 255.
                            fString.AppendByte(static_cast<uint8_t>(value & 0xFF));
                        } else {
                            // "(", ")", "\" and any other byte stand for themselves.
                            fString.AppendByte(c);
                        }
                        break;
                }
                break;
            default:
                fString.AppendByte(c);
                break;
        }
    }
}

// Pairs digits into bytes, ignoring white space between them. `high` holds the first digit of a
// pair, or -1 when none waits. A character that is no digit counts as 15 in first place and makes
// the whole byte FF in second: "<G4>" gives F4 and "<4G>" gives FF.
void GOSimpleContentLexer::ReadHexString() {
    fString.Clear();
    int32_t high = -1;
    for (;;) {
        const uint8_t c = NextByte();
        if (GOSCLIsWhite(c)) {
            if (c == 0 && IsAtEnd()) {
                ReportUnterminatedString();
                // Leaves the loop as ">" does, so a waiting digit is still stored.
                break;
            }
            continue;
        }
        if (c == '>') break;
        const int32_t value = kGOSCLClasses.hex[c];
        if (high < 0) {
            high = value < 0 ? 15 : value;
        } else {
            fString.AppendByte(value < 0 ? 0xFF : static_cast<uint8_t>(high * 16 + value));
            high = -1;
        }
    }
    // An odd last digit is taken as followed by 0: "<901FA>" ends with the byte A0.
    if (high >= 0) fString.AppendByte(static_cast<uint8_t>(high * 16));
    NoteStringLength();
}

// Reads the name behind the slash, which is not stored; a delimiter right after the slash gives an
// empty name. "#" and two hexadecimal digits become one byte: "A#20B" has 2 * 16 + 0 = 32, a
// space, in the middle.
void GOSimpleContentLexer::ReadName() {
    fName.Clear();
    for (;;) {
        uint8_t c = NextByte();
        if (GOSCLIsDelimiter(c)) {
            PushBack(c);
            break;
        }
        if (c != '#') {
            fName.AppendByte(c);
            continue;
        }
        // An escape "#xx"; anything else after "#" is kept as written.
        const uint8_t first = NextByte();
        const int32_t high = kGOSCLClasses.hex[first];
        if (GOSCLIsDelimiter(first) || first == '#') {
            fName.AppendByte('#');
            // A delimiter ends the name and a second "#" may open an escape of its own, so the
            // main loop must read either again: "##41" becomes "#A".
            PushBack(first);
            continue;
        }
        if (high < 0) {
            fName.AppendByte('#');
            fName.AppendByte(first);
            continue;
        }
        const uint8_t second = NextByte();
        const int32_t low = kGOSCLClasses.hex[second];
        if (low >= 0) {
            fName.AppendByte(static_cast<uint8_t>(high * 16 + low));
        } else if (GOSCLIsDelimiter(second) || second == '#') {
            fName.AppendByte('#');
            fName.AppendByte(first);
            PushBack(second);
        } else {
            fName.AppendByte('#');
            fName.AppendByte(first);
            fName.AppendByte(second);
        }
    }
    fNameLength = fName.Length();
    if (fNameLength > kGOSCLLongName) RecordWarning(kGOLexWarnLongName);
}
