#pragma once
// The first instrument of a repair: one forward pass over a PDF file, from
// its header to its end, that stops at the places a rebuilt
// cross-reference can be made from: object headers ("12 0 obj"),
// cross-reference table starts ("xref" and a subsection header), the
// keyword "trailer" and "startxref" with its number.
//
// The scanner knows nothing of strings, comments or stream data, so it
// also stops at such anchors inside them; the object checker tells the
// real ones from the false ones, and the repair moves the scanner past
// every object the checker found complete.
//
// It reads the file through a window of 1 MiB. Every byte is looked at a
// bounded number of times whatever the file holds: a partial anchor that
// fails is not re-read from its start, and a match that runs past the
// window end keeps its bytes and reads only what follows them. All
// positions are absolute file positions (not counted from the header).
#include <cstdint>

#include "GBuffer.h"
#include "GNonCopyable.h"

class GAPDFFile;

class GAFileScanner : private GNonCopyable {
public:
    // Codes of NextMatch.
    enum : int32_t {
        kStartXRef = 1,     // "startxref" and its number
        kXRefTable = 2,     // "xref" followed by two numbers
        kTrailer = 3,       // "trailer"
        kObjectHeader = 4,  // number, generation, "obj"
        kEndOfFile = 101
    };

    static constexpr int32_t kWindowSize = 1048576;

    struct Match {
        // Index of the match's first byte in the window.
        int32_t start = 0;
        // File position of the match's first byte.
        int64_t position = 0;
        // Object header: number and generation, read as a decimal
        // extraction reads them (a value too large for the type becomes
        // its largest value).
        int32_t number = 0;
        int16_t generation = 0;
        // "startxref": the number after the keyword.
        int64_t startXRef = 0;
    };

    // Starts at the file's header offset (which throws when the file has
    // no header) with a full window. The file is not owned and must
    // outlive the scanner.
    explicit GAFileScanner(GAPDFFile& file);

    // The next anchor from the cursor; the cursor is left right after it
    // (after the second number of a table start, after "trailer", after
    // the number of "startxref", after "obj"). kEndOfFile when no more
    // bytes can be read, and again on every later call.
    int32_t NextMatch(Match& match);

    // A position inside the window (its end included) only moves the
    // cursor; any other refills the window from there.
    void SeekTo(int64_t position);

    // Reads the window from `position`: kWindowSize bytes, or `minimum`
    // plus kWindowSize when the minimum is that large; the cursor is the
    // window start. True when at least the minimum arrived.
    bool Fill(int64_t position, int32_t minimum);

    // The window and the cursor in it, for the object checker to start on.
    const GBuffer& GetWindow() const { return fWindow; }
    int32_t GetCursor() const { return fCursor; }
    // File position of the cursor.
    int64_t GetPosition() const { return fWindowPosition + fCursor; }

private:
    int ByteAt(int64_t position);
    bool Slide(int64_t position);
    int64_t SkipDigits(int64_t position);
    int64_t SkipWhite(int64_t position);
    bool Keyword(int64_t position, const char* keyword, int32_t length);
    bool ScanHeader(int64_t& position, Match& match);
    int32_t Report(int32_t code, int64_t start, int64_t cursor, Match& match);

    GAPDFFile& fFile;
    GBuffer fWindow;
    GBuffer fPiece;
    int32_t fCursor = 0;
    int64_t fWindowPosition = 0;
    // While matching: the first position whose bytes must stay in the
    // window when it slides (the start of the match in progress).
    int64_t fKeep = 0;
};
