#pragma once
// The second instrument of a repair: checks, from a given place in the
// file, that the bytes form one complete object body (a value, nested
// dictionaries and arrays included, then "endobj"; or a dictionary
// followed by "stream", data of the length its "Length" entry gives,
// "endstream" and "endobj"). It reports where the body ends, what went
// wrong, and the values of the top-level dictionary keys the repair asked
// for. Nothing is built: a small tokenizer over raw bytes and a counter of
// nesting are all it needs.
//
// Malformed content is reported through the flags, never thrown. Two
// things are thrown: the file's own failures, and 1000110 when the checks
// of one repair together have read many times more bytes than the file
// holds. The repair checks again inside objects it could not finish
// (strings and comments may hold object headers), so a file built for it
// could otherwise make the checks re-read the same bytes without end.
#include <cstdint>

#include "GBuffer.h"
#include "GDict.h"
#include "GName.h"
#include "GNonCopyable.h"
#include "GTable.h"

class GAPDFFile;

class GAObjectChecker : private GNonCopyable {
public:
    // Token kinds. Kinds with kSkippedBit are passed over by
    // NextSignificantToken; kinds with kSimpleValueBit are values that
    // need nothing after them.
    enum TokenKind : int32_t {
        kEndOfData = 0x4,
        kLineEnd = 0x101,        // CR LF, CR or LF
        kWhiteSpace = 0x102,     // a run of 00, 09, 0C, 20
        kComment = 0x103,        // "%" up to the next CR or LF
        kString = 0xC05,
        kHexString = 0xC06,
        kName = 0xC07,
        kNull = 0x40B,
        kBoolean = 0x1408,
        kInteger = 0x1609,
        kReal = 0x260A,
        kObjectHeader = 0x400C,  // number, generation, "obj"
        kReference = 0x400D,     // number, generation, "R"
        kDictBegin = 0x10014,
        kDictEnd = 0x10015,
        kArrayBegin = 0x10016,
        kArrayEnd = 0x10017,
        kStream = 0x10018,       // "stream" and its LF or CR LF
        kEndStream = 0x10019,
        kEndObj = 0x1001A,
        kOther = 0x10000020,     // any other byte, or an unfinished keyword
        kBadHexByte = 0x10000023 // ends a hex string before the byte
    };
    static constexpr int32_t kSkippedBit = 0x100;
    static constexpr int32_t kSimpleValueBit = 0x400;

    // Result flags.
    enum : int32_t {
        kInvalid = 1,         // the body is not a valid object
        kEndObjMissing = 2,   // no "endobj" after a valid value or stream
        kLengthMismatch = 4   // the stream data do not end where "Length" says
    };

    static constexpr int32_t kReadSize = 1024;

    // The value of a key of interest.
    struct Value {
        int32_t kind = 0;
        // Id of the interned name for a name value; -1 otherwise.
        int32_t name = -1;
        // An integer, or the bits of a double for a real.
        int64_t value = 0;
    };

    // Reset by every check.
    struct Result {
        int32_t firstKind = 0;
        int32_t flags = 0;
        // File position after the last token read.
        int64_t endPosition = 0;
        GDict<GName, Value> values;
    };

    // Watches "Length" from the start. The file is not owned and must
    // outlive the checker.
    explicit GAObjectChecker(GAPDFFile& file);

    // Enters a top-level dictionary key whose value the checks record.
    void AddKey(const GName& key);

    // Checks the body that begins at `cursor`, the file position
    // `position`. The bytes from the cursor to `end` are those of the
    // file there (the scanner's window); the checker reads the file
    // itself for more, and holds no pointer into them once it returns.
    const Result& Check(const uint8_t* cursor, const uint8_t* end, int64_t position);

    // The next token from the cursor.
    int32_t NextToken();
    // The next token that is not a line end, white space or a comment.
    int32_t NextSignificantToken();
    // Moves the cursor on, never past the end of the file.
    void Skip(int64_t count);
    // Reads the checker's own window at `position` (kReadSize bytes, or
    // the minimum plus kReadSize when the minimum is that large) and puts
    // the cursor there. False at or beyond the end of the file, or when
    // fewer than the minimum arrived.
    bool Fill(int64_t position, int32_t minimum);

    // File position of the cursor.
    int64_t GetPosition() const { return fPosition; }
    // Raw text of the last name token, without its "/".
    const GBuffer& GetNameText() const { return fNameText; }
    // Values of the last integer and real tokens.
    int64_t GetIntegerValue() const { return fIntegerValue; }
    double GetRealValue() const { return fRealValue; }

private:
    int At(int64_t position);
    bool Load(int64_t position);
    void FillWindow(int64_t position, int64_t count);
    int32_t ReadToken();
    int32_t ReadKeyword(const char* keyword, int32_t length, int32_t kind);
    int32_t ReadNumber();
    int32_t ReadLiteralString();
    int32_t ReadHexString();
    int32_t ReadName();
    bool CheckContainer(int32_t first);
    bool ReadValue(Value& value);
    int32_t FindKey() const;
    void CheckBody();
    void CheckStream();

    GAPDFFile& fFile;
    const GName fLengthKey;
    GTable<GName> fKeys;

    // The bytes the tokenizer reads: the caller's window during the start
    // of a check, the checker's own window afterwards.
    const uint8_t* fData = nullptr;
    int64_t fDataLength = 0;
    int64_t fDataPosition = 0;
    GBuffer fOwn;
    bool fOnOwnWindow = false;
    GBuffer fFresh;
    GBuffer fPiece;
    int64_t fPosition = 0;
    // The first position whose bytes must stay when the window slides:
    // the start of a name or number in progress.
    int64_t fKeep = 0;
    int64_t fFileLength = 0;
    int64_t fChunk = kReadSize;

    GBuffer fNameText;
    int64_t fIntegerValue = 0;
    double fRealValue = 0.0;

    // Open dictionaries (1) and arrays (0), innermost last.
    GTable<uint8_t> fOpen;
    int32_t fDepth = 0;

    Result fResult;

    // Bytes tokenized by all checks so far, and how many they may take.
    int64_t fWork = 0;
    int64_t fWorkLimit = 0;
};
