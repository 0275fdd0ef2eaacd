#pragma once
// Writes the engine's text files: texts, quoted strings and line ends in one
// encoding. A Unicode writer puts the byte-order mark of the machine's byte
// order (FF FE here) at the start and writes UTF-16 in machine order.
#include <cstdint>

#include "GBuffer.h"
#include "GOutStream.h"

class GEncoding;
class GString;

class GText2BinStream : public GOutStream {
public:
    // Borrows the target (which must outlive the writer). A null encoding
    // writes the platform's default 8-bit encoding.
    GText2BinStream(GOutStream& target, const GEncoding* encoding);
    // Owns a heap-allocated target (deleted with the writer, also when this
    // constructor fails).
    GText2BinStream(GOutStream* target, const GEncoding* encoding);
    // Deletes an owned target without flushing it.
    ~GText2BinStream() override;

    // Forwarded to the target. Flush is not: the caller flushes the target.
    int32_t Write(const GBuffer& in) override;

    const GEncoding* Encoding() const { return fEncoding; }

    // The text converted into the stream's encoding.
    void WriteString(const GString& text);
    // An ASCII text.
    void WriteCString(const char* text);
    // The text escaped (tab as \t, each line break as \n, " as \", \ as \\)
    // and between double quotes.
    void WriteQuotedString(const GString& text);
    // CR LF.
    void WriteLineEnd();

    // The escaped, quoted form of a text as UTF-16 units (machine order).
    static GBuffer QuotedUnits(const GString& text);

private:
    void Setup();

    GEncoding* fEncoding;
    GOutStream* fTarget;
    bool fOwnsTarget;
    bool fWriteCR;
    bool fWriteLF;
    GBuffer fCR;
    GBuffer fLF;
    GBuffer fQuote;
};
