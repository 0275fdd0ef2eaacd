#pragma once
// Checks the bytes of one indirect object against the strict object syntax
// of archive-grade PDF: line ends around the header, "stream", "endstream"
// and "endobj", single spaces in the header, a stream "Length" that matches
// the data, well-formed hexadecimal strings, and the implementation limits
// of integers, reals, strings, names, arrays, dictionaries and DeviceN
// colorants, by the limit table of one standard. It reads the file itself,
// apart from the object parser, and records what it finds: bad syntax is
// never thrown, and the file is never changed.
//
// Use: construct, run exactly one of Check and CheckStream, read Errors.
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "GDict.h"
#include "GString.h"
#include "GTable.h"

class GADoc;
class GAPDFFile;
class GKeywordTokenizer;

// One deviation: its code (message id 1001000 + code) and where in the
// object it was found.
class ObjectSyntaxError {
public:
    // The place in the object: the entries from the outermost in, each the
    // object's offset, "/Key" or "[index]".
    struct PathNode {
        std::shared_ptr<const PathNode> parent;
        GBuffer text;
    };

    ObjectSyntaxError() : fCode(0) {}
    ObjectSyntaxError(int32_t code, std::shared_ptr<const PathNode> path) : fCode(code), fPath(std::move(path)) {}

    int32_t Code() const { return fCode; }
    int32_t MessageId() const { return kFirstMessageId + fCode; }
    // The path entries joined by single spaces, for example
    // "1234 /Resources /Font [1] /X".
    GString PathText() const;

    static constexpr int32_t kFirstMessageId = 1001000;

private:
    int32_t fCode;
    // Shared with the checker and the other errors: an error keeps the path
    // of its moment without copying it.
    std::shared_ptr<const PathNode> fPath;
};

class ObjectSyntaxChecker {
public:
    // Syntax codes.
    enum {
        kUnexpectedEnd = 0,
        kNoEOLBeforeObject = 1,
        kNoObjectNumber = 2,
        kBadTokenAfterNumber = 3,
        kNonSpaceAfterNumber = 4,
        kExtraSpaceAfterNumber = 5,
        kNoGeneration = 6,
        kBadTokenAfterGeneration = 7,
        kNonSpaceAfterGeneration = 8,
        kExtraSpaceAfterGeneration = 9,
        kNoObjKeyword = 10,
        kNoEOLAfterObj = 11,
        kBadReference = 12,
        kOddHexString = 13,
        kBadHexCharacter = 14,
        kCRWithoutLFAfterStream = 15,
        kNoEOLAfterStream = 16,
        kNoEOLBeforeEndstream = 17,
        kBadEOLCharacter = 18,
        kNoEndstream = 19,
        kJunkBeforeEndobj = 20,
        kNoEOLBeforeEndobj = 21,
        kNoEndobj = 22,
        kNoEOLAfterEndobj = 23,
        kNoStreamKeyword = 24,
        kLengthMismatch = 25,
        kIntegerTooSmall = 26,
        kIntegerTooLarge = 27,
        kArrayTooLong = 28,
        kNameTooLong = 29,
        kDictTooLong = 30,
        kStringTooLong = 31,
        // Arrays and dictionaries nested deeper than kMaxNesting: the check
        // stops there rather than exhaust the stack.
        kNestedTooDeep = 32,
        // 33 to 39 are skipped: their message ids belong to others.
        kRealTooLarge = 40,
        kStringTooLongForISO32000 = 41,
        kRealTooLargeForISO32000 = 42,
        kTooManyColorants = 43,
        kTooManyColorantsForISO32000 = 44
    };

    // The limit tables: that of PDF 1.4 (ISO 19005-1 6.1.12), and that of
    // ISO 32000-1 (ISO 19005-2 6.1.13), which has no array or dictionary
    // limit, reals up to 3.403 x 10^38, strings of 32767 bytes and 32
    // DeviceN colorants. Integers and names are limited alike in both.
    enum LimitTable { kPDF14Limits, kISO32000Limits };

    // Implementation limits.
    static constexpr int64_t kMinInteger = -2147483647LL - 1;
    static constexpr int64_t kMaxInteger = 2147483647LL;
    static constexpr int32_t kMaxNameLength = 127;
    static constexpr int32_t kMaxArrayLength = 8191;
    static constexpr int32_t kMaxDictLength = 4095;
    static constexpr int32_t kMaxNesting = 256;
    static constexpr int64_t kMaxStringLength = 65535;
    static constexpr double kMaxReal = 32767;
    static constexpr int32_t kMaxColorants = 8;
    static constexpr int64_t kMaxStringLengthISO32000 = 32767;
    static constexpr double kMaxRealISO32000 = 3.403e38;
    static constexpr int32_t kMaxColorantsISO32000 = 32;

    // Results.
    static constexpr int32_t kStreamChecked = 11;
    static constexpr int32_t kObjectChecked = 15;

    // `offset` is the position of the object's number in the file.
    ObjectSyntaxChecker(GAPDFFile& file, int64_t offset, LimitTable limits = kPDF14Limits);
    ~ObjectSyntaxChecker();
    ObjectSyntaxChecker(const ObjectSyntaxChecker&) = delete;
    ObjectSyntaxChecker& operator=(const ObjectSyntaxChecker&) = delete;

    // An object that is not a stream: kObjectChecked when "endobj" was
    // reached, else 0.
    int32_t Check();
    // A stream whose "Length" is `length`: kStreamChecked when the object
    // was read down to "endobj", else 0.
    int32_t CheckStream(int64_t length);
    // Check or CheckStream, as the document reads object `number`: a stream
    // against its "Length" (-1 when that is no number), an object the
    // parser refuses as a plain one.
    int32_t CheckAsRead(const GADoc& doc, uint32_t number);

    const GTable<ObjectSyntaxError>& Errors() const { return fErrors; }

private:
    // Value kinds of ParseValue.
    enum {
        kKindFailed = 0,
        kKindArrayEnd = 2,
        kKindDictEnd = 3,
        kKindBool = 4,
        kKindInteger = 5,
        kKindReal = 6,
        kKindName = 7,
        kKindLiteralString = 8,
        kKindHexString = 9,
        kKindDict = 10,
        kKindArray = 13,
        kKindReference = 14,
        kKindNull = 16
    };

    int32_t Run(bool stream);
    void CheckEOLBefore();
    bool CheckHeader();
    bool CheckStreamData();
    bool CheckEndObj();

    // `depth` is the number of arrays and dictionaries around the value.
    int32_t ParseValue(int32_t depth);
    int32_t ParseDict(int32_t depth);
    int32_t ParseArray(int32_t depth);
    int32_t ParseLiteralString();
    int32_t ParseHexString();
    void ParseName();
    void CheckIntegerRange();
    void CheckRealRange();
    void CheckStringLength(int64_t bytes);

    // The next token, the pushed-back one first.
    int32_t Next();
    // Gives the current token back to be read again.
    void PushBack();
    void PushBack(int32_t code, const GBuffer& text);
    // The next token that is neither white space nor a comment.
    int32_t NextSignificant();
    // Whether the current token is one white-space character.
    bool IsWhiteToken() const;
    bool IsChar(uint8_t ch) const;
    // Whether the current token begins an end-of-line; a carriage return
    // takes a following line feed with it.
    bool TakeEOL();

    void Record(int32_t code);
    void PushPath(const GBuffer& text);
    void PopPath();

    GAPDFFile& fFile;
    int64_t fOffset;
    LimitTable fLimits;
    int64_t fExpectedLength;
    std::unique_ptr<GKeywordTokenizer> fTokenizer;
    GDict<GBuffer, int32_t> fKeywords;

    int32_t fCode;
    GBuffer fText;
    bool fHasPushBack;
    int32_t fPushCode;
    GBuffer fPushText;

    std::shared_ptr<const ObjectSyntaxError::PathNode> fPath;
    GTable<ObjectSyntaxError> fErrors;
    int32_t fIntegerRun;
    bool fEOLBefore;
    // White space skipped by the last NextSignificant: whether there was
    // any, and its last byte.
    bool fSawWhite;
    uint8_t fLastWhite;
    // The last name read, in escaped form.
    GBuffer fName;
    // The elements of the last array read.
    int32_t fArrayCount = 0;
};
