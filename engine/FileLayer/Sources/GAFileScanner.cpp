#include "GAFileScanner.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "GAPDFFile.h"
#include "GException.h"

namespace {

inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }

inline bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// PDF white space; a vertical tab is not one.
inline bool IsWhite(int c) { return c == 0x20 || c == 0x0A || c == 0x0D || c == 0x09 || c == 0x0C || c == 0x00; }

// The digits as a decimal extraction reads them: a value too large for the
// type becomes the type's largest value.
template <class T>
T ScannedDecimal(const uint8_t* digits, const uint8_t* end) {
    const int64_t limit = std::numeric_limits<T>::max();
    int64_t value = 0;
    for (; digits < end; ++digits) {
        const int d = *digits - '0';
        if (value > (limit - d) / 10) return static_cast<T>(limit);
        value = value * 10 + d;
    }
    return static_cast<T>(value);
}

// Largest window the engine's buffer can hold, with its two spare bytes.
constexpr int64_t kMaxWindow = GBuffer::kMaxCapacity - 2;

// Appends up to `count` bytes of the file from `position` to `out`; an
// implementation may deliver them in several pieces, and only the end of
// the file stops the loop. The number of bytes appended.
int64_t AppendFromFile(GAPDFFile& file, int64_t position, int64_t count, GBuffer& out, GBuffer& piece) {
    if (count <= 0 || position < 0) return 0;
    file.Seek(position);
    int64_t got = 0;
    while (got < count) {
        const int32_t n = file.Read(piece, static_cast<int32_t>(count - got));
        if (n <= 0) break;
        out.Append(piece.Data(), n);
        got += n;
    }
    return got;
}

}  // namespace

GAFileScanner::GAFileScanner(GAPDFFile& file) : fFile(file) {
    Fill(fFile.GetHeaderOffset(), 0);
}

bool GAFileScanner::Fill(int64_t position, int32_t minimum) {
    if (position < 0) position = 0;
    if (minimum < 0) minimum = 0;
    int64_t count = kWindowSize;
    if (minimum >= kWindowSize) count = static_cast<int64_t>(minimum) + kWindowSize;
    count = std::min(count, kMaxWindow);
    fWindow.Clear();
    fWindow.Reserve(static_cast<int32_t>(std::min<int64_t>(count, kWindowSize)));
    AppendFromFile(fFile, position, count, fWindow, fPiece);
    fWindowPosition = position;
    fCursor = 0;
    fKeep = position;
    return fWindow.Length() >= minimum;
}

void GAFileScanner::SeekTo(int64_t position) {
    if (position >= fWindowPosition && position <= fWindowPosition + fWindow.Length()) {
        fCursor = static_cast<int32_t>(position - fWindowPosition);
        return;
    }
    Fill(position, 0);
}

inline int GAFileScanner::ByteAt(int64_t position) {
    const uint64_t index = static_cast<uint64_t>(position - fWindowPosition);
    if (index < static_cast<uint64_t>(fWindow.Length())) return fWindow.Data()[index];
    if (!Slide(position)) return -1;
    return fWindow.Data()[position - fWindowPosition];
}

// Brings `position` into the window, keeping the bytes from fKeep on. The
// kept bytes are moved, not read again, and at least as many new bytes as
// are kept are read, so a match of any length costs a linear amount of
// copying. False when the file has no byte at `position`.
bool GAFileScanner::Slide(int64_t position) {
    for (;;) {
        const int64_t windowEnd = fWindowPosition + fWindow.Length();
        if (position >= fWindowPosition && position < windowEnd) return true;
        const int64_t keep = std::min(fKeep, position);
        if (keep < fWindowPosition || keep > windowEnd) {
            // Nothing of the window is wanted any more.
            const int64_t need = position - keep + 1;
            if (need > kMaxWindow) throw GMemoryException();
            Fill(keep, static_cast<int32_t>(need));
            fKeep = keep;
            return position - fWindowPosition < fWindow.Length();
        }
        const int64_t kept = windowEnd - keep;
        int64_t want = std::max<int64_t>({kWindowSize, kept, position - windowEnd + 1});
        if (kept + want > kMaxWindow) {
            want = kMaxWindow - kept;
            if (want < position - windowEnd + 1) throw GMemoryException();
        }
        fPiece.Clear();
        GBuffer fresh;
        const int64_t got = AppendFromFile(fFile, windowEnd, want, fresh, fPiece);
        if (got <= 0) return false;
        const int32_t drop = static_cast<int32_t>(keep - fWindowPosition);
        if (drop > 0) fWindow.Delete(0, drop);
        fWindow.Reserve(static_cast<int32_t>(kept + got));
        fWindow.Append(fresh);
        fWindowPosition = keep;
        // Only meaningful again once NextMatch sets it.
        fCursor = 0;
    }
}

int64_t GAFileScanner::SkipDigits(int64_t position) {
    while (IsDigit(ByteAt(position))) ++position;
    return position;
}

int64_t GAFileScanner::SkipWhite(int64_t position) {
    while (IsWhite(ByteAt(position))) ++position;
    return position;
}

bool GAFileScanner::Keyword(int64_t position, const char* keyword, int32_t length) {
    for (int32_t i = 0; i < length; ++i) {
        if (ByteAt(position + i) != static_cast<uint8_t>(keyword[i])) return false;
    }
    return true;
}

int32_t GAFileScanner::Report(int32_t code, int64_t start, int64_t cursor, Match& match) {
    match.start = static_cast<int32_t>(start - fWindowPosition);
    match.position = start;
    fCursor = static_cast<int32_t>(cursor - fWindowPosition);
    return code;
}

// An object header candidate from the digit at `position`. On a match the
// cursor is set; otherwise `position` becomes the first byte not yet
// passed over. A failed candidate is never re-read from its start: when
// its second number can begin a header of its own, the candidate moves on
// to it, which is what restarting one byte further would find.
bool GAFileScanner::ScanHeader(int64_t& position, Match& match) {
    int64_t numberStart = position;
    int64_t numberEnd = SkipDigits(position);
    int c = ByteAt(numberEnd);
    if (c == '.') {
        // A real: its digits begin no header.
        fKeep = numberEnd;
        position = SkipDigits(numberEnd + 1);
        return false;
    }
    if (!IsWhite(c)) {
        // The end of the file, a letter or another byte directly after
        // the digits: not a number of a header.
        position = numberEnd;
        return false;
    }
    int64_t next = SkipWhite(numberEnd);
    for (;;) {
        // numberStart..numberEnd: digits followed by white space up to next.
        c = ByteAt(next);
        if (!IsDigit(c)) {
            position = next;
            return false;
        }
        const int64_t generationStart = next;
        const int64_t generationEnd = SkipDigits(next);
        c = ByteAt(generationEnd);
        if (c == '.') {
            fKeep = generationEnd;
            position = SkipDigits(generationEnd + 1);
            return false;
        }
        if (!IsWhite(c)) {
            position = generationEnd;
            return false;
        }
        next = SkipWhite(generationEnd);
        if (Keyword(next, "obj", 3)) {
            const uint8_t* window = fWindow.Data() - fWindowPosition;
            match.number = ScannedDecimal<int32_t>(window + numberStart, window + numberEnd);
            match.generation = ScannedDecimal<int16_t>(window + generationStart, window + generationEnd);
            Report(kObjectHeader, numberStart, next + 3, match);
            return true;
        }
        if (!IsDigit(ByteAt(next))) {
            // "o" or "ob" cannot begin another anchor; the byte that
            // broke the keyword is looked at afresh.
            position = next;
            return false;
        }
        // Three numbers in a row: the last two may still make a header.
        numberStart = generationStart;
        numberEnd = generationEnd;
        fKeep = numberStart;
    }
}

int32_t GAFileScanner::NextMatch(Match& match) {
    int64_t p = GetPosition();
    for (;;) {
        fKeep = p;
        const int c = ByteAt(p);
        if (c < 0) {
            fCursor = static_cast<int32_t>(std::min<int64_t>(p - fWindowPosition, fWindow.Length()));
            return kEndOfFile;
        }
        if (IsDigit(c)) {
            if (ScanHeader(p, match)) return kObjectHeader;
            continue;
        }
        switch (c) {
            case '/':
                // A name that begins with a letter hides the anchors its
                // letters may spell.
                ++p;
                while (IsLetter(ByteAt(p))) fKeep = ++p;
                break;
            case '.':
                // A real without an integer part.
                ++p;
                if (IsDigit(ByteAt(p))) {
                    fKeep = p;
                    p = SkipDigits(p);
                }
                break;
            case 's':
                if (Keyword(p, "startxref", 9)) {
                    const int64_t digits = SkipWhite(p + 9);
                    if (IsDigit(ByteAt(digits))) {
                        const int64_t end = SkipDigits(digits);
                        const uint8_t* window = fWindow.Data() - fWindowPosition;
                        match.startXRef = ScannedDecimal<int64_t>(window + digits, window + end);
                        return Report(kStartXRef, p, end, match);
                    }
                    // The "xref" inside the keyword fails on the same byte.
                    p = digits;
                } else {
                    ++p;
                }
                break;
            case 't':
                if (Keyword(p, "trailer", 7)) return Report(kTrailer, p, p + 7, match);
                ++p;
                break;
            case 'x':
                if (Keyword(p, "xref", 4)) {
                    const int64_t first = SkipWhite(p + 4);
                    if (!IsDigit(ByteAt(first))) {
                        p = first;
                        break;
                    }
                    const int64_t firstEnd = SkipDigits(first);
                    const int d = ByteAt(firstEnd);
                    if (!IsWhite(d)) {
                        // What a header from the first number would find.
                        if (d == '.') {
                            fKeep = firstEnd;
                            p = SkipDigits(firstEnd + 1);
                        } else {
                            p = firstEnd;
                        }
                        break;
                    }
                    const int64_t second = SkipWhite(firstEnd);
                    if (IsDigit(ByteAt(second))) return Report(kXRefTable, p, SkipDigits(second), match);
                    p = second;
                } else {
                    ++p;
                }
                break;
            default:
                ++p;
                break;
        }
    }
}
