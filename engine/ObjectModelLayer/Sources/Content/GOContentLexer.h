#pragma once
// The byte side of the content-stream tokenizer and its interface. A page or
// form may split its content over several streams; the lexer reads their
// decoded bytes as one sequence, with one space between two streams so that
// a token never runs from one stream into the next.
//
// Bytes come through two 64 KB buffers used in turn, so that the tokenizer
// can always step back one byte, also over the boundary between two blocks,
// and no byte is ever read twice from a stream. NextByte answers 0 at the
// end of the data; a 0 byte inside the data is answered as 0 too, and
// IsAtEnd tells the two apart.
//
// A stream that cannot be opened or decoded to its end gives no more bytes
// and reading goes on with the next one; the loss is recorded as warning
// kGOLexWarnStreamUnreadable, so that the parser can tell a content that
// lost data from a complete one and never write it back as complete.
#include <cstdint>
#include <memory>

#include "GAStream.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GInStream.h"
#include "GNonCopyable.h"
#include "GTable.h"

// Token codes of NextToken; the parser switches on these numbers.
enum GOContentToken : int32_t {
    kGOTokName = 0,
    kGOTokString = 1,
    kGOTokArrayBegin = 2,
    kGOTokArrayEnd = 3,
    kGOTokDictBegin = 4,
    kGOTokDictEnd = 5,
    kGOTokReal = 6,
    kGOTokInteger = 7,
    kGOTokQ = 8,            // Q
    kGOTokq = 9,            // q
    kGOTokcm = 10,
    kGOTokgs = 11,
    kGOToki = 12,
    kGOTokJ = 13,
    kGOTokd = 14,
    kGOTokj = 15,
    kGOTokw = 16,
    kGOTokM = 17,
    kGOTokk = 18,
    kGOTokK = 19,
    kGOToksc = 20,
    kGOTokSC = 21,
    kGOTokcs = 22,
    kGOTokCS = 23,
    kGOTokg = 24,
    kGOTokG = 25,
    kGOTokrg = 26,
    kGOTokRG = 27,
    kGOTokri = 28,
    kGOTokscn = 29,
    kGOTokSCN = 30,
    kGOTokc = 31,
    kGOTokv = 32,
    kGOToky = 33,
    kGOTokh = 34,
    kGOTokl = 35,
    kGOTokm = 36,
    kGOTokre = 37,
    kGOToks = 38,
    kGOTokbStar = 39,       // b*
    kGOTokb = 40,
    kGOTokn = 41,
    kGOTokfStar = 42,       // f*
    kGOTokf = 43,           // f and F
    kGOTokS = 44,
    kGOTokBStar = 45,       // B*
    kGOTokB = 46,
    kGOTokWStar = 47,       // W*
    kGOTokW = 48,
    kGOTokBT = 49,
    kGOTokET = 50,
    kGOTokTStar = 51,       // T*
    kGOTokTc = 52,
    kGOTokTd = 53,
    kGOTokTD = 54,
    kGOTokTf = 55,
    kGOTokTj = 56,
    kGOTokTJ = 57,
    kGOTokTL = 58,
    kGOTokTm = 59,
    kGOTokTr = 60,
    kGOTokTs = 61,
    kGOTokTw = 62,
    kGOTokTz = 63,
    kGOTokQuote = 64,       // '
    kGOTokDoubleQuote = 65, // "
    kGOTokDo = 66,
    kGOTokBI = 67,
    kGOTokID = 68,
    kGOTokEI = 69,
    kGOTokPS = 70,
    kGOTokTrue = 71,
    kGOTokFalse = 72,
    kGOTokNull = 73,
    kGOTokMP = 74,
    kGOTokDP = 75,
    kGOTokBMC = 76,
    kGOTokBDC = 77,
    kGOTokEMC = 78,
    kGOTokBX = 79,
    kGOTokEX = 80,
    kGOToksh = 81,
    kGOTokd0 = 82,
    kGOTokd1 = 83,
    kGOTokUnknown = 84,     // an unrecognised operator or character
    kGOTokEnd = 86          // no data left; every later call answers it again
};

// Irregularities met while reading, each recorded once.
enum GOContentLexerWarning : int32_t {
    kGOLexWarnUnterminatedString = 0,  // the data ended inside a literal string
    kGOLexWarnIntegerOverflow = 1,     // an integer beyond 2147483647 in magnitude, delivered as a real
    kGOLexWarnLongString = 3,          // a string longer than 32767 bytes
    kGOLexWarnLongName = 4,            // a name longer than 128 bytes
    // Codes 5 to 8 and from 13 on are the parser's own: the content keeps
    // both kinds in one set, and its readers tell them apart by the code.
    kGOLexWarnLargeReal = 9,           // a real beyond 32767 in magnitude
    kGOLexWarnHugeReal = 10,           // a real beyond 3.403 x 10^38 in magnitude
    kGOLexWarnVeryLongString = 11,     // a string longer than 65535 bytes
    kGOLexWarnStreamUnreadable = 12    // a stream could not be opened or decoded to its end
};

// A set of warning codes (the values carry nothing).
typedef GDict<int32_t, bool> GOContentLexerWarnings;

class GOContentLexer : private GNonCopyable {
public:
    static constexpr int32_t kBlockSize = 65536;

    virtual ~GOContentLexer();

    // The tokenizer, supplied by the concrete lexer.
    virtual int32_t NextToken() = 0;
    // The value of the last kGOTokInteger.
    virtual int32_t GetInteger() const = 0;
    // The value of the last kGOTokReal.
    virtual double GetReal() const = 0;
    // The bytes of the last name (without the slash) or string; valid until
    // the next NextToken.
    virtual const GBuffer& GetName() const = 0;
    virtual const GBuffer& GetString() const = 0;
    // Whether the last string was written in hexadecimal form.
    virtual bool IsHexString() const = 0;
    virtual const GOContentLexerWarnings& GetWarnings() const = 0;

    // The byte at the read position, which then moves on by one; 0 at the
    // end of the data.
    uint8_t NextByte() { return fPosition < fEnd ? *fPosition++ : NextByteOfNextBlock(); }
    // Moves the read position back by one byte, also into the block read
    // before; once per block boundary. A step back after the end of the
    // data undoes the read that found the end, which consumed no byte.
    void StepBack();
    // Whether the data has ended: nothing stepped back, the current block
    // read to its end and no stream left.
    bool IsAtEnd() const {
        return !fSteppedBack && fPosition == fEnd && fStreamIndex >= fStreams->Count();
    }
    // Makes the other block current: the one stepped back from, or the
    // streams' next bytes. Whether bytes are available.
    bool Refill();
    // Reads up to n bytes of the streams into the current block (replacing
    // it), going on into the next stream with a space between; the number
    // of bytes placed, 0 once every stream has been read.
    int32_t FillBuffer(int32_t n);

protected:
    // `streams` is not owned and must outlive the lexer. Opens the first
    // stream and reads the first block.
    explicit GOContentLexer(const GTable<GAStream>& streams);

    void RecordWarning(int32_t code) {
        if (!fWarnings.Contains(code)) fWarnings.Set(code, true);
    }

    GOContentLexerWarnings fWarnings;

private:
    uint8_t NextByteOfNextBlock();
    // The decoded data of the stream at the stream index, or none (and the
    // failure recorded) when it cannot be opened.
    void OpenReader();
    // Appends up to n bytes of the current stream to `out`; less only when
    // the stream has ended or failed.
    void ReadInto(GBuffer& out, int32_t n);
    void ReaderFailed();
    void SetBounds();

    const GTable<GAStream>* fStreams;
    int32_t fStreamIndex;
    std::unique_ptr<GInStream> fReader;
    bool fReaderDone;  // the reader has delivered its last byte, or failed
    GBuffer fBufferA;
    GBuffer fBufferB;
    GBuffer* fCurrent;
    GBuffer* fOther;
    GBuffer fPiece;    // what one read of a stream delivers
    bool fSteppedBack;
    const uint8_t* fPosition;
    const uint8_t* fStart;
    const uint8_t* fEnd;
};
