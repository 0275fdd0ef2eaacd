#pragma once
// Reads the engine's text files: words, lines and quoted strings in a given
// or detected encoding, from a byte stream that can step back. The reader
// keeps no buffer of its own: it asks its source for small pieces and steps
// back over what it read beyond the point where it stopped, so the next
// operation starts exactly after what was consumed.
//
// The source must be able to step back over 513 bytes (a piece of 256
// characters and a byte); a source that cannot raises 2450 when the reader
// steps back.
//
// A character is one byte in 8-bit encodings and one 16-bit unit in the
// Unicode encoding. A UTF-16 text may begin with a byte-order mark (FF FE or
// FE FF), which is looked for only at construction and by SetEncoding.
#include <cstdint>

#include "GBuffer.h"
#include "GBufferedInStream.h"

class GEncoding;
class GString;

class GBin2TextStream : public GInStream {
public:
    // Borrows the source (which must outlive the reader). A null encoding
    // detects the text form from a byte-order mark: UTF-16 after one, the
    // platform's default 8-bit encoding otherwise.
    GBin2TextStream(GBufferedInStream& source, const GEncoding* encoding);
    // Owns a heap-allocated source (deleted with the reader, also when this
    // constructor fails).
    GBin2TextStream(GBufferedInStream* source, const GEncoding* encoding);
    ~GBin2TextStream() override;

    // Not clonable: null.
    GInStream* Clone() override;
    // Forwarded to the source.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Does nothing: the reader's encoding and mark belong to where it stands.
    void Rewind() override;
    // Forwarded to the source.
    int32_t DataError() const override;
    // Forwarded to the source.
    virtual int32_t Unread(int32_t n);
    virtual void SetMark();
    virtual int32_t ResetToMark();

    // Sets up the encoding again at the current position when it differs from
    // the current one (a null encoding detects it anew from the next bytes).
    void SetEncoding(const GEncoding* encoding);
    // The stream's encoding (never null once constructed).
    const GEncoding* Encoding() const { return fEncoding; }
    // 1 or 2 bytes per character.
    int32_t UnitSize() const { return fUnitSize; }

    // Skips white space (space, tab, CR, LF) or, without `lineEnds`, blanks
    // (space, tab) only; the number of characters skipped.
    int32_t SkipWhiteSpace(bool lineEnds);
    // Skips the characters of `set`; the number skipped.
    int32_t SkipChars(const GString& set);
    // Reads up to, not including, the first character of `set` (characters
    // in the stream's encoding). `out` receives the text, or is emptied when
    // the bytes are not valid in the encoding. False only when the source was
    // already at its end.
    bool ReadUntil(const GBuffer& set, GString& out);
    // Skips white space, then reads up to the next white space.
    bool ReadWord(GString& out);
    // Reads up to the next line end and consumes it (CR LF, CR or LF); false
    // only at the end of the data.
    bool ReadLine(GString& out);
    // Reads a quoted string with its escapes; true when it was complete. Not
    // at a double quote: false with nothing consumed. Cut off by the end of
    // the data: false, with what was collected in `out`.
    bool ReadQuotedString(GString& out);

    // The separator sets in the stream's encoding.
    const GBuffer& WhiteSpaceSet() const { return fWhiteSpace; }
    const GBuffer& BlankSet() const { return fBlanks; }
    const GBuffer& LineEndSet() const { return fLineEnds; }

private:
    void Setup(const GEncoding* encoding);
    // Reads up to `units` characters into `piece` (byte-swapped and cut to
    // whole units); the number of characters, 0 at the end of the data.
    int32_t ReadPiece(GBuffer& piece, int32_t units);
    // Steps back over `units` characters, or `n` bytes.
    void StepBack(int32_t units);
    void StepBackBytes(int32_t n);
    char16_t UnitAt(const GBuffer& piece, int32_t index) const;
    bool InSet(const GBuffer& set, char16_t unit) const;
    int32_t SkipSet(const GBuffer& set);

    GBuffer fWhiteSpace;
    GBuffer fBlanks;
    GBuffer fLineEnds;
    GBuffer fQuote;
    GBuffer fCR;
    GBuffer fLF;
    GBuffer fWork;
    GBuffer fWork2;
    GBufferedInStream* fSource;
    bool fOwnsSource;
    GEncoding* fEncoding;
    bool fSwap;
    bool fWide;
    int32_t fUnitSize;
};
