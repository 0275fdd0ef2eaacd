/*
 * Reads one indirect object token by token from its byte offset and gathers the deviations it
 * meets, each with its place in the object. The entry points all end in Run, which resets the
 * state and takes the stages in file order: line end before the object, header, one value, stream
 * data when asked for, "endobj". Values are read by recursive descent; ParseValue returns only a
 * kind, while the last name and the last array count travel in members that the next name or array
 * overwrites. A deviation need not stop the reading, so a nonzero result means that "endobj" was
 * reached, not that Errors is empty.
 */
#include "ObjectSyntaxChecker.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GAEscapeName.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GException.h"
#include "GName.h"
#include "GAPDFFile.h"
#include "GEncoding.h"
#include "GASCIIEncoding.h"
#include "GInStream.h"
#include "GKeywordTokenizer.h"

namespace {

// These codes come back through fCode beside the tokenizer's own token classes, and ParseValue
// switches over both sets at once, so a new keyword needs a value that none of the classes uses.
enum {
    kKeywordObj = 1,
    kKeywordR = 2,
    kKeywordStream = 3,
    kKeywordEndstream = 4,
    kKeywordEndobj = 5,
    kKeywordNull = 6,
    kKeywordTrue = 7,
    kKeywordFalse = 8
};

constexpr int32_t kDelimiter = GKeywordTokenizer::kDelimiter;
constexpr int32_t kEnd = GKeywordTokenizer::kEnd;
constexpr int32_t kWord = GKeywordTokenizer::kWord;
constexpr int32_t kIntegerToken = GKeywordTokenizer::kInteger;
constexpr int32_t kRealToken = GKeywordTokenizer::kReal;

bool IsWhite(uint8_t b) { return b == 0 || b == '\t' || b == '\n' || b == '\f' || b == '\r' || b == ' '; }

bool IsHexDigit(uint8_t b) { return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f'); }

// The tokenizer's standard separators and the PDF delimiters that matter
// here. Form feed is PDF white space too: as a separator it comes as a token
// of its own instead of joining the word beside it.
GBuffer BreakCharacters() {
    GBuffer set = GKeywordTokenizer::DefaultDelimiters();
    // A break character comes as a token of its own, so "<<" and ">>" arrive as two tokens each
    // and ParseValue has to put them together.
    set.Append("<>[]/\\()\f");
    return set;
}

}  // namespace

// The nodes link from the innermost entry out to the root, so they are gathered first and written
// in reverse. An error made by the default constructor has no path and gives an empty text.
GString ObjectSyntaxError::PathText() const {
    GTable<const PathNode*> nodes;
    for (const PathNode* node = fPath.get(); node; node = node->parent.get()) nodes.Append(node);
    GBuffer text;
    for (int32_t i = nodes.Count() - 1; i >= 0; --i) {
        text.Append(nodes[i]->text);
        if (i > 0) text.AppendByte(' ');
    }
    return GString(text, GASCIIEncoding::Instance());
}

ObjectSyntaxChecker::ObjectSyntaxChecker(GAPDFFile& file, int64_t offset, LimitTable limits)
    : fFile(file),
      fOffset(offset),
      fLimits(limits),
      fExpectedLength(-1),
      fCode(kEnd),
      fHasPushBack(false),
      fPushCode(kEnd),
      fIntegerRun(0),
      fEOLBefore(false),
      fSawWhite(false),
      fLastWhite(0) {
    // The tokenizer reports these words by their codes. CheckStreamData looks in the same table
    // for the tail of a token it has split, so a keyword is known by the same code either way.
    fKeywords.Set(GBuffer("obj"), kKeywordObj);
    fKeywords.Set(GBuffer("R"), kKeywordR);
    fKeywords.Set(GBuffer("stream"), kKeywordStream);
    fKeywords.Set(GBuffer("endstream"), kKeywordEndstream);
    fKeywords.Set(GBuffer("endobj"), kKeywordEndobj);
    fKeywords.Set(GBuffer("null"), kKeywordNull);
    fKeywords.Set(GBuffer("true"), kKeywordTrue);
    fKeywords.Set(GBuffer("false"), kKeywordFalse);
}

ObjectSyntaxChecker::~ObjectSyntaxChecker() = default;

int32_t ObjectSyntaxChecker::Check() { return Run(false); }

int32_t ObjectSyntaxChecker::CheckStream(int64_t length) {
    fExpectedLength = length;
    // Run knows one success value only; it is translated here so that the caller can tell a
    // checked stream from a checked plain object.
    return Run(true) == kObjectChecked ? kStreamChecked : 0;
}

// Uses the document's parser only to learn whether the object is a stream and what its "Length"
// says; the syntax check then reads the bytes afresh. If the parser throws at any step, even after
// the object proved to be a stream, the object is checked as a plain one. A "Length" that is no
// number stays -1, which CheckStreamData reports as a mismatch.
int32_t ObjectSyntaxChecker::CheckAsRead(const GADoc& doc, uint32_t number) {
    int64_t length = -1;
    bool stream = false;
    try {
        GAObject object;
        doc.GetObject(object, static_cast<int32_t>(number));
        if (object.GetType() == kGAStream) {
            stream = true;
            GADict dict;
            GAStream(object).GetDict(dict);
            GAObject value;
            dict.Get(value, GName("Length"));
            if (value.GetType() == kGANumber) length = GANumber(value).GetInt64();
        }
    } catch (const GException&) {
        stream = false;
    }
    return stream ? CheckStream(length) : Check();
}

int32_t ObjectSyntaxChecker::Run(bool stream) {
    // All that an earlier run left is dropped, including a path that a failed ParseDict did not
    // pop, so errors of two runs never mix.
    fErrors.RemoveAll();
    fTokenizer.reset();
    fHasPushBack = false;
    fIntegerRun = 0;
    auto root = std::make_shared<ObjectSyntaxError::PathNode>();
    root->text = GBuffer(fOffset);
    fPath = root;

    // An offset outside the file is reported as a missing object number, and no tokenizer is made
    // for it.
    if (fOffset < 0 || fOffset >= fFile.GetLength()) {
        Record(kNoObjectNumber);
        return 0;
    }
    CheckEOLBefore();
    if (!fEOLBefore) Record(kNoEOLBeforeObject);
    fTokenizer.reset(new GKeywordTokenizer(fFile.OpenInputStream(fOffset), fKeywords, BreakCharacters()));
    if (!CheckHeader()) return 0;
    fIntegerRun = 0;
    if (ParseValue(0) == kKindFailed) return 0;
    if (stream && !CheckStreamData()) return 0;
    return CheckEndObj() ? kObjectChecked : 0;
}

void ObjectSyntaxChecker::CheckEOLBefore() {
    // The byte at the offset, then the one before it: a line end in either
    // place counts, white space that is not a line end does not.
    fEOLBefore = false;
    GBuffer byte;
    // Looks at two bytes at most. With the offset on the first digit, that digit is passed over
    // and the byte before it decides. At offset 0 there is no byte before, so an object there gets
    // kNoEOLBeforeObject unless the byte at 0 is itself a line end.
    for (int64_t position = fOffset; position >= 0 && position >= fOffset - 1; --position) {
        fFile.Seek(position);
        if (fFile.Read(byte, 1) != 1) return;
        const uint8_t b = byte[0];
        if (b == '\r' || b == '\n') {
            fEOLBefore = true;
            return;
        }
        if (IsWhite(b)) return;
    }
}

bool ObjectSyntaxChecker::CheckHeader() {
    for (;;) {
        Next();
        if (fCode != kDelimiter) break;
        if (TakeEOL()) continue;
        // Run has already recorded the error when no line end was found, so it is added here only
        // if one was found and something other than a line end follows it. Clearing the flag keeps
        // it to one record however many such tokens come before the number.
        if (fEOLBefore) {
            Record(kNoEOLBeforeObject);
            fEOLBefore = false;
        }
    }
    if (fCode != kIntegerToken) {
        Record(kNoObjectNumber);
        return false;
    }

    // Number, one white-space character, generation, one white-space
    // character, "obj".
    struct Gap {
        int32_t badToken;
        int32_t nonSpace;
        int32_t extraSpace;
        int32_t missing;
        int32_t expected;
    };
    static const Gap kGaps[] = {
        {kBadTokenAfterNumber, kNonSpaceAfterNumber, kExtraSpaceAfterNumber, kNoGeneration, kIntegerToken},
        {kBadTokenAfterGeneration, kNonSpaceAfterGeneration, kExtraSpaceAfterGeneration, kNoObjKeyword, kKeywordObj},
    };
    // Both gaps follow one pattern. Surplus white space is recorded once and passed over, while a
    // wrong or missing token ends the check. For "12  0 obj" the second space gives
    // kExtraSpaceAfterNumber, "0" is accepted as the generation, and the second row goes on with
    // "obj". A line end counts as white space here.
    for (const Gap& gap : kGaps) {
        Next();
        if (fCode != kDelimiter) {
            Record(gap.badToken);
            return false;
        }
        if (!IsWhiteToken()) {
            Record(gap.nonSpace);
            return false;
        }
        bool extra = false;
        for (;;) {
            Next();
            if (!IsWhiteToken()) break;
            if (!extra) Record(gap.extraSpace);
            extra = true;
        }
        if (fCode == kDelimiter) {
            Record(gap.badToken);
            return false;
        }
        if (fCode != gap.expected) {
            Record(gap.missing);
            return false;
        }
    }
    Next();
    if (!TakeEOL()) {
        Record(kNoEOLAfterObj);
        // In "obj<<" the token just read already belongs to the value, so it goes back for
        // ParseValue.
        PushBack();
    }
    return true;
}

bool ObjectSyntaxChecker::CheckStreamData() {
    if (NextSignificant() != kKeywordStream) {
        Record(kNoStreamKeyword);
        return false;
    }
    Next();
    if (IsChar('\r')) {
        Next();
        if (!IsChar('\n')) {
            Record(kCRWithoutLFAfterStream);
            PushBack();  // the data begins with it
        }
    } else if (!IsChar('\n')) {
        Record(kNoEOLAfterStream);
        return false;
    }

    // Exactly "Length" bytes: a token reaching past them is split, and its
    // rest is read again as what follows the data.
    int64_t count = 0;
    // Data is counted by the length of its tokens, whatever their kind. Say "Length" is 10, 8
    // bytes are counted and the next token is "ABendstream": 2 bytes are left, so "endstream" is
    // pushed back with its keyword code and the count becomes 10. Without the lookup it would come
    // back as a plain word and not be recognized.
    while (count < fExpectedLength) {
        Next();
        if (fCode == kEnd) {
            Record(kUnexpectedEnd);
            return false;
        }
        const int64_t left = fExpectedLength - count;
        if (fText.Length() > left) {
            const GBuffer rest = fText.Mid(static_cast<int32_t>(left));
            const int32_t* keyword = fKeywords.Lookup(rest);
            PushBack(keyword ? *keyword : kWord, rest);
            count = fExpectedLength;
        } else {
            count += fText.Length();
        }
    }

    bool reportedEOL = false;
    Next();
    if (!TakeEOL()) {
        Record(kNoEOLBeforeEndstream);
        reportedEOL = true;
        PushBack();
    }
    bool reportedLength = false;
    // The loop above stops exactly at the expected length, so the two differ only when that length
    // is negative, as with the -1 of CheckAsRead; the loop then never ran.
    if (count != fExpectedLength) {
        Record(kLengthMismatch);
        reportedLength = true;
    }
    Next();
    if (fCode == kKeywordEndstream) return true;
    // Something other than "endstream" follows, so the data goes on past its "Length". This one
    // token is forgiven: if the next significant token is the keyword, the check continues with
    // the mismatch on record; otherwise it stops. The last white space before the keyword then
    // decides about the line end, and only a line feed satisfies it.
    if (!reportedLength) Record(kLengthMismatch);
    uint8_t lastWhite = IsWhiteToken() ? fText[0] : 0;
    if (NextSignificant() != kKeywordEndstream) {
        Record(kNoEndstream);
        return false;
    }
    if (fSawWhite) lastWhite = fLastWhite;
    if (!reportedEOL && lastWhite != '\n') Record(kNoEOLBeforeEndstream);
    return true;
}

bool ObjectSyntaxChecker::CheckEndObj() {
    // A comment is passed over like the line end that closes it: the
    // keyword after a comment line is still found.
    NextSignificant();
    if (fCode == kDelimiter) {
        Record(kJunkBeforeEndobj);
        return false;
    }
    // The flags describe what NextSignificant skipped just before this token. The line end that
    // closes a comment counts too, so "endobj" on the line after a comment is accepted. A missing
    // line end is recorded before the keyword is tested, so both errors can appear for one token.
    if (!fSawWhite || (fLastWhite != '\n' && fLastWhite != '\r')) Record(kNoEOLBeforeEndobj);
    if (fCode != kKeywordEndobj) {
        Record(kNoEndobj);
        return false;
    }
    Next();
    if (!TakeEOL()) Record(kNoEOLAfterEndobj);
    return true;
}

// Reads one value, or the closing mark of the container around it, and returns its kind. A
// reference has no kind until its "R": for "1 0 R" three calls return integer, integer and
// reference, and the callers combine them. Any token other than an integer resets the run, so an
// "R" counts only right after two integers.
int32_t ObjectSyntaxChecker::ParseValue(int32_t depth) {
    const int32_t code = NextSignificant();
    if (code == kIntegerToken) {
        ++fIntegerRun;
        CheckIntegerRange();
        return kKindInteger;
    }
    // Two integers in a row and "R" make a reference; anything else breaks
    // the run.
    const int32_t run = fIntegerRun;
    fIntegerRun = 0;
    switch (code) {
        case kEnd:
            Record(kUnexpectedEnd);
            return kKindFailed;
        case kKeywordR:
            if (run >= 2) return kKindReference;
            Record(kBadReference);
            return kKindFailed;
        case kKeywordNull:
            return kKindNull;
        case kKeywordTrue:
        case kKeywordFalse:
            return kKindBool;
        case kRealToken:
            CheckRealRange();
            return kKindReal;
        case kDelimiter:
            break;
        default:
            // A word that is no value ends the check without an error of its own; the caller
            // learns of it from the result 0.
            return kKindFailed;
    }
    switch (fText[0]) {
        case '(':
            return ParseLiteralString();
        case '/':
            ParseName();
            return kKindName;
        case '<':
            Next();
            if (IsChar('<')) return ParseDict(depth);
            PushBack();
            return ParseHexString();
        case '>':
            Next();
            if (IsChar('>')) return kKindDictEnd;
            if (fCode == kEnd) Record(kUnexpectedEnd);
            return kKindFailed;
        case '[':
            return ParseArray(depth);
        case ']':
            return kKindArrayEnd;
        default:
            return kKindFailed;
    }
}

int32_t ObjectSyntaxChecker::ParseDict(int32_t depth) {
    // The outermost container has depth 0, so 256 levels are read and the 257th is refused.
    if (depth >= kMaxNesting) {
        Record(kNestedTooDeep);
        return kKindFailed;
    }
    int32_t entries = 0;
    // A value read ahead after an integer, standing in the key position.
    int32_t pending = -1;
    for (;;) {
        // A name read ahead as the possible rest of a reference serves as the next key. In "/A 1
        // /B 2" the name "/B" is met while looking for a second integer; fName still holds its
        // text, since nothing has been parsed after it.
        const int32_t key = pending >= 0 ? pending : ParseValue(depth + 1);
        pending = -1;
        if (key == kKindFailed) return kKindFailed;
        if (key == kKindDictEnd) return kKindDict;
        if (key != kKindName) continue;

        GBuffer keyText("/");
        keyText.Append(fName);
        PushPath(keyText);
        const int32_t value = ParseValue(depth + 1);
        if (value == kKindFailed) return kKindFailed;
        bool ends = value == kKindDictEnd;
        if (value == kKindInteger) {
            // "1 0 R", or an integer followed by the end or the next key.
            const int32_t next = ParseValue(depth + 1);
            if (next == kKindFailed) return kKindFailed;
            if (next == kKindDictEnd) {
                ends = true;
            } else if (next == kKindInteger) {
                const int32_t third = ParseValue(depth + 1);
                if (third != kKindReference) {
                    if (third != kKindFailed) Record(kBadReference);
                    return kKindFailed;
                }
            } else {
                pending = next;
            }
        }
        PopPath();
        // The equality records the error once, at entry 4096, rather than again for each entry
        // after it. A key directly followed by the end of the dictionary is not counted.
        if (value != kKindDictEnd && ++entries == kMaxDictLength + 1 && fLimits == kPDF14Limits) Record(kDictTooLong);
        if (ends) return kKindDict;
    }
}

int32_t ObjectSyntaxChecker::ParseArray(int32_t depth) {
    if (depth >= kMaxNesting) {
        Record(kNestedTooDeep);
        return kKindFailed;
    }
    // A reference counts once: its two integers were counted as they came,
    // and its "R" takes one of them back.
    int32_t count = 0;
    // A DeviceN space: the name, then the array of its colorants.
    bool deviceN = false;
    for (;;) {
        GBuffer index("[");
        index.Append(GBuffer(count));
        index.AppendByte(']');
        PushPath(index);
        const int32_t kind = ParseValue(depth + 1);
        PopPath();
        if (kind == kKindFailed) return kKindFailed;
        if (kind == kKindArrayEnd) break;
        if (count == 0) deviceN = kind == kKindName && fName == GBuffer("DeviceN");
        // fArrayCount still holds the count of the array just read, so it must be tested before
        // the next element can overwrite it. In "[/DeviceN [/C /M] ...]" it is 2 at this point.
        if (count == 1 && deviceN && kind == kKindArray) {
            const bool iso = fLimits == kISO32000Limits;
            if (fArrayCount > (iso ? kMaxColorantsISO32000 : kMaxColorants))
                Record(iso ? kTooManyColorantsForISO32000 : kTooManyColorants);
        }
        // For "[5 1 0 R]" the count goes 1, 2, 3 and then back to 2: the integer and the
        // reference.
        if (kind == kKindReference)
            --count;
        else
            ++count;
    }
    if (count > kMaxArrayLength && fLimits == kPDF14Limits) Record(kArrayTooLong);
    fArrayCount = count;
    return kKindArray;
}

// Called with the opening parenthesis already taken. It reads with Next, not NextSignificant,
// because white space and "%" are content inside a string. Unescaped parentheses nest, and all but
// the outermost pair count as bytes.
int32_t ObjectSyntaxChecker::ParseLiteralString() {
    int64_t open = 1;
    // The bytes the string stands for: an escape is one byte (a line end
    // after the backslash none), a line end of any kind one.
    int64_t bytes = 0;
    for (;;) {
        Next();
        if (fCode == kEnd) {
            Record(kUnexpectedEnd);
            return kKindFailed;
        }
        if (fCode != kDelimiter) {
            bytes += fText.Length();
            continue;
        }
        switch (fText[0]) {
            case '\\':
                // The escaped token never opens or closes.
                Next();
                if (fCode == kEnd) {
                    Record(kUnexpectedEnd);
                    return kKindFailed;
                }
                if (fCode != kDelimiter) {
                    // Up to three octal digits make one byte.
                    int32_t octal = 0;
                    while (octal < 3 && octal < fText.Length() && fText[octal] >= '0' && fText[octal] <= '7') ++octal;
                    // After a backslash, "053abc" has three octal digits that make one byte, so it
                    // adds 1 + 6 - 3 = 4. For "new" the escape takes one letter and the sum is 1 +
                    // 3 - 1 = 3.
                    bytes += 1 + fText.Length() - (octal > 0 ? octal : 1);
                } else if (IsChar('\r')) {
                    Next();
                    if (!IsChar('\n')) PushBack();
                } else if (!IsChar('\n')) {
                    // An escaped delimiter that is no line end, such as a parenthesis or a second
                    // backslash, stands for itself.
                    ++bytes;
                }
                break;
            case '(':
                ++open;
                ++bytes;
                break;
            case ')':
                if (--open == 0) {
                    CheckStringLength(bytes);
                    return kKindLiteralString;
                }
                ++bytes;
                break;
            case '\r':
                ++bytes;
                Next();
                if (!IsChar('\n')) PushBack();
                break;
            default:
                ++bytes;
                break;
        }
    }
}

// Two kinds of bad character are treated differently: a delimiter other than ">" or white space
// stops the check at once, while a wrong letter inside a word is noted and the reading goes on to
// the closing bracket. "<901FA>" gathers 5 digits, so it gets kOddHexString and counts as 3 bytes.
int32_t ObjectSyntaxChecker::ParseHexString() {
    // Gathered bytes: those of the words between the brackets (white space
    // is not gathered).
    int64_t gathered = 0;
    bool illegal = false;
    for (;;) {
        Next();
        if (fCode == kEnd) {
            Record(kUnexpectedEnd);
            return kKindFailed;
        }
        if (fCode == kDelimiter) {
            if (IsChar('>')) break;
            if (IsWhiteToken()) continue;
            Record(kBadHexCharacter);
            return kKindFailed;
        }
        for (int32_t i = 0; i < fText.Length(); ++i) {
            const uint8_t b = fText[i];
            if (IsWhite(b)) continue;
            ++gathered;
            if (!IsHexDigit(b)) illegal = true;
        }
    }
    if (gathered % 2 != 0) Record(kOddHexString);
    if (illegal) Record(kBadHexCharacter);
    // A last odd digit stands for a byte of its own.
    CheckStringLength((gathered + 1) / 2);
    return kKindHexString;
}

void ObjectSyntaxChecker::ParseName() {
    // The name is the word after the slash; a break character right after
    // it (or the end) makes the empty name.
    Next();
    GBuffer bytes;
    if (fCode == kDelimiter || fCode == kEnd)
        PushBack();
    else
        UnescapeName(fText, bytes);
    // The limit applies to the unescaped bytes, so an escape like "#20" counts as one.
    if (bytes.Length() > kMaxNameLength) Record(kNameTooLong);
    // Escaped again, so that a key in a path is plain printable text.
    EscapeName(bytes, fName);
}

void ObjectSyntaxChecker::CheckIntegerRange() {
    // From the text: the tokenizer's own value wraps past 64 bits.
    int32_t i = 0;
    bool negative = false;
    if (fText.Length() > 0 && (fText[0] == '-' || fText[0] == '+')) {
        negative = fText[0] == '-';
        i = 1;
    }
    while (i < fText.Length() && fText[i] == '0') ++i;
    const int32_t digits = fText.Length() - i;
    // Leading zeros are already skipped, so more than 10 digits is surely out of range, and up to
    // 10 digits fit the 64-bit sum below. 2147483648 is too large, but with a minus sign it is
    // just allowed.
    bool outside = digits > 10;
    if (!outside) {
        int64_t value = 0;
        for (; i < fText.Length(); ++i) value = value * 10 + (fText[i] - '0');
        if (negative) value = -value;
        outside = value < kMinInteger || value > kMaxInteger;
    }
    if (outside) Record(negative ? kIntegerTooSmall : kIntegerTooLarge);
}

void ObjectSyntaxChecker::CheckRealRange() {
    if (fText.IsEmpty()) return;
    const std::string text(reinterpret_cast<const char*>(fText.Data()), static_cast<size_t>(fText.Length()));
    const double value = std::fabs(std::strtod(text.c_str(), nullptr));
    if (fLimits == kISO32000Limits) {
        // Written as a negated comparison so that a value that is not a number fails too; a number
        // too big for a double becomes infinity and also fails.
        if (!(value <= kMaxRealISO32000)) Record(kRealTooLargeForISO32000);
    } else if (!(value <= kMaxReal)) {
        Record(kRealTooLarge);
    }
}

void ObjectSyntaxChecker::CheckStringLength(int64_t bytes) {
    if (fLimits == kISO32000Limits) {
        if (bytes > kMaxStringLengthISO32000) Record(kStringTooLongForISO32000);
    } else if (bytes > kMaxStringLength) {
        Record(kStringTooLong);
    }
}

// The only way tokens come in. fCode and fText describe the current token until the next call, so
// anything needed from them later must be copied first.
int32_t ObjectSyntaxChecker::Next() {
    if (fHasPushBack) {
        fHasPushBack = false;
        fCode = fPushCode;
        fText.Swap(fPushText);
        return fCode;
    }
    fCode = fTokenizer->NextToken();
    fText = fTokenizer->Token();
    return fCode;
}

void ObjectSyntaxChecker::PushBack() { PushBack(fCode, fText); }

// There is one slot only, and a second call before Next would overwrite the first token. The
// callers keep to this by giving back only a token, or the rest of one, that Next has just
// delivered.
void ObjectSyntaxChecker::PushBack(int32_t code, const GBuffer& text) {
    fHasPushBack = true;
    fPushCode = code;
    fPushText = text;
}

int32_t ObjectSyntaxChecker::NextSignificant() {
    fSawWhite = false;
    fLastWhite = 0;
    for (;;) {
        Next();
        if (IsWhiteToken()) {
            fSawWhite = true;
            fLastWhite = fText[0];
            continue;
        }
        if (fCode != kWord || fText.IsEmpty() || fText[0] != '%') return fCode;
        // A comment runs to the end of its line.
        for (;;) {
            Next();
            // A comment cut off by the end of the data returns the end itself, so callers need no
            // case for it.
            if (fCode == kEnd) return fCode;
            if (IsChar('\n') || IsChar('\r')) break;
        }
        fSawWhite = true;
        fLastWhite = fText[0];
    }
}

bool ObjectSyntaxChecker::IsWhiteToken() const { return fCode == kDelimiter && IsWhite(fText[0]); }

bool ObjectSyntaxChecker::IsChar(uint8_t ch) const { return fCode == kDelimiter && fText[0] == ch; }

bool ObjectSyntaxChecker::TakeEOL() {
    if (IsChar('\n')) return true;
    if (!IsChar('\r')) return false;
    // Finding out whether a line feed follows takes one more token, which goes back when it is
    // something else. When this returns true, the current token may therefore be that later one
    // and not the line end.
    Next();
    if (!IsChar('\n')) PushBack();
    return true;
}

void ObjectSyntaxChecker::Record(int32_t code) { fErrors.Append(ObjectSyntaxError(code, fPath)); }

void ObjectSyntaxChecker::PushPath(const GBuffer& text) {
    auto node = std::make_shared<ObjectSyntaxError::PathNode>();
    node->parent = fPath;
    node->text = text;
    fPath = std::move(node);
}

// Only the checker's own hold on the node is released; errors recorded under it share the node and
// keep their full path.
void ObjectSyntaxChecker::PopPath() { fPath = fPath->parent; }
