#pragma once
// Decodes the one page of embedded (header-less) JBIG2 data, with the
// segments of an optional globals stream, and delivers its bitmap byte by
// byte: row after row, each row (width + 7) / 8 bytes with the most
// significant bit first, every byte inverted so that the black (set) pixels
// of the page come out as 0 bits and the white ones as 1 bits. The bits past
// the last column of a row come out as 1 bits.
//
// Data errors do not raise: the page holds what could be composed, and data
// that yield no page deliver nothing. Segments that announce far more work
// than their data can describe (counts of symbols or instances beyond what
// the coded bytes can hold, more exported symbols than a dictionary has,
// halftone grids that pile their patterns up) are left out before decoding,
// like any other unusable segment. The memory the decoding may take is
// capped (at least 128 MiB, more for larger data, never more than 1 GiB);
// data that need more are refused with GSimpleException 2452. So is data
// that keeps the library in a loop beyond a work budget proportional to its
// size (counted in the library's messages, one per step of its loops); the
// decoder then refuses every later Reset too. Likewise the bitmaps that
// dictionaries and regions allocate, whose every pixel the library decodes,
// are counted against a budget proportional to the data's size: one beyond
// it is refused before any of its rows is decoded, and so is the data.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "GNonCopyable.h"
#include "JBIG2StreamInput.h"

struct JBIG2Piece;
struct _Jbig2Ctx;
struct _Jbig2GlobalCtx;
struct _Jbig2Image;

class GJBIG2PageDecoder : public GNonCopyable {
public:
    // Globals may be null. The globals are reset and read to their end here,
    // and their segments kept; the page is decoded only by Reset.
    GJBIG2PageDecoder(std::unique_ptr<JBIG2StreamInput> input, std::unique_ptr<JBIG2StreamInput> globals);
    ~GJBIG2PageDecoder();

    // Resets the input, reads it to its end and decodes the page, unless the
    // data are those of the last decoding: their page (or refusal) then
    // stands again, from its first byte. Exceptions of the input pass
    // through (no page then).
    void Reset();

    // Up to `max` next bytes of the page bitmap into `out`; 0 after its last
    // byte (at once when there is no page).
    int32_t GetBytes(uint8_t* out, int32_t max);

private:
    struct Allocator;
    // What the segments kept so far tell of the dictionaries, by segment
    // number.
    struct Dictionaries {
        std::unordered_map<uint32_t, uint32_t> patternAreas;     // of each pattern dictionary
        std::unordered_map<uint32_t, uint32_t> exportedSymbols;  // of every segment, 0 but for symbol dictionaries
    };

    // Reads the input from its first byte to its end.
    static std::vector<uint8_t> ReadAll(JBIG2StreamInput& input);
    // Also gives the pieces in which the (remaining) data are fed.
    static void DropImplausibleSegments(std::vector<uint8_t>& data, Dictionaries& dictionaries,
                                        std::vector<JBIG2Piece>& pieces);
    void DropPage();
    void SetLimit(uint64_t dataBytes);

    std::unique_ptr<JBIG2StreamInput> fInput;
    std::unique_ptr<Allocator> fAllocator;
    uint64_t fGlobalsBytes;
    _Jbig2GlobalCtx* fGlobals;         // null without globals
    Dictionaries fGlobalDictionaries;  // those of the globals
    _Jbig2Ctx* fContext;               // the context of the page, null without one
    _Jbig2Image* fPage;                // null without a page

    // Where GetBytes is in the page.
    uint32_t fRowBytes;
    uint32_t fRow;
    uint32_t fColumn;
    uint8_t fLastByteMask;  // the pixel bits of a row's last byte
    bool fExhausted = false;  // a decoding ran out of its work budget
    // The data of the last decoding and how it ended.
    enum { kLastNone, kLastDecoded, kLastRefused } fLast = kLastNone;
    std::vector<uint8_t> fLastData;
};
