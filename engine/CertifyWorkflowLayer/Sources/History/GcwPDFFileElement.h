#pragma once
// A token scanner over the raw bytes of a saved PDF file, from an object's
// offset on. Tokens are runs of bytes between blanks (tab, line feed,
// carriage return, space); the keys "/Stamp" and "/Prev" always come out as
// tokens of their own, so that a value written right after its key without
// a blank is the next token. Used to find values that the object layer has
// already written, and to patch them in place.
#include <cstdint>

#include "GBuffer.h"

class GAPDFFile;

class GcwPDFFileElement {
public:
    // Seeks the stream to `offset`; the stream must outlive the scanner.
    GcwPDFFileElement(GAPDFFile& stream, uint64_t offset);
    virtual ~GcwPDFFileElement();
    GcwPDFFileElement(const GcwPDFFileElement&) = delete;
    GcwPDFFileElement& operator=(const GcwPDFFileElement&) = delete;

    // The next token into `text` and the file offset of its first byte;
    // negative at the end of the data. `endOfLine`, when given, tells
    // whether the token ended at a carriage return or a line feed.
    int64_t NextToken(GBuffer& text, bool* endOfLine = nullptr);

    // Up to `count` bytes of the file from `offset` into `out` (fewer at
    // the end of the data); the stream is left after them.
    static void ReadWindow(GAPDFFile& stream, int64_t offset, int32_t count, GBuffer& out);
    // Where the header's version digits lie ("1.4" after "%PDF-", or after
    // " PDF-" on a "%!PS-Adobe-" header line: the file layer's own search)
    // and how many bytes they take; false when the file has no such header.
    static bool FindHeaderDigits(GAPDFFile& stream, int64_t& offset, int32_t& length);

protected:
    GAPDFFile& Stream() const { return fStream; }

private:
    // The next byte of the file; false at the end of the data.
    bool NextByte(uint8_t& byte);
    // Splits "/Stamp" or "/Prev" off the token, keeping the rest pending.
    void ApplyKeyRule(GBuffer& text, int64_t offset, bool& endOfLine);

    GAPDFFile& fStream;
    int64_t fPosition;  // offset of the next byte to be scanned
    GBuffer fBlock;
    int32_t fCursor = 0;
    bool fAtEnd = false;

    bool fHasPending = false;
    GBuffer fPending;
    int64_t fPendingOffset = 0;
    bool fPendingEndOfLine = false;
};
