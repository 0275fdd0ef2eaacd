/*
 * Cuts a byte stream into words, lines and quoted strings by reading ahead in small pieces and
 * handing the unused tail back to the source. Setup fixes the unit size, the byte swap and the
 * separator sets for one encoding, and the text methods depend on all of them. Their pieces come
 * through ReadPiece, which delivers whole units in the machine's byte order, so UnitAt and InSet
 * can compare them with the converted sets and with character constants. The position lives in the
 * source alone, so a method that stops inside a piece has to step back over the rest.
 */
#include "GBin2TextStream.h"

#include <cstring>
#include <memory>

#include "GASCIIEncoding.h"
#include "GException.h"
#include "GPlatformEncoding.h"
#include "GString.h"
#include "GUnicodeEncoding.h"

namespace {

// Pieces asked from the source: small ones for skipping, larger ones for
// collecting text. The source's read-ahead buffer makes them cheap.
constexpr int32_t kTextSkipPiece = 20;
// This sets the longest step back: 256 units are 512 bytes in UTF-16, so a larger piece asks more
// of the source's Unread.
constexpr int32_t kTextPiece = 256;

bool MachineIsLittleEndian() {
    const uint16_t probe = 1;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// The ASCII text in `encoding`.
GBuffer InEncoding(const char* ascii, const GEncoding* encoding) {
    GBuffer out;
    GString(ascii, GASCIIEncoding::Instance()).ConvertTo(out, encoding);
    return out;
}

// Reads up to n bytes, as many reads as it takes; fewer only at the end.
int32_t ReadBytes(GBufferedInStream& source, GBuffer& out, int32_t n) {
    // One read may return less than asked for, so a two-byte mark can arrive in halves.
    out.Clear();
    GBuffer part;
    while (out.Length() < n) {
        if (source.Read(part, n - out.Length()) <= 0) break;
        out.Append(part);
    }
    return out.Length();
}

}  // namespace

GBin2TextStream::GBin2TextStream(GBufferedInStream& source, const GEncoding* encoding)
    : fSource(&source), fOwnsSource(false), fEncoding(nullptr), fSwap(false), fWide(false), fUnitSize(1) {
    Setup(encoding);
}

GBin2TextStream::GBin2TextStream(GBufferedInStream* source, const GEncoding* encoding)
    : fSource(source), fOwnsSource(true), fEncoding(nullptr), fSwap(false), fWide(false), fUnitSize(1) {
    // A constructor that throws gets no destructor call, so the source taken over and an encoding
    // already held are let go here.
    try {
        Setup(encoding);
    } catch (...) {
        delete fSource;
        if (fEncoding) fEncoding->Release();
        throw;
    }
}

GBin2TextStream::~GBin2TextStream() {
    if (fOwnsSource) delete fSource;
    if (fEncoding) fEncoding->Release();
}

GInStream* GBin2TextStream::Clone() { return nullptr; }

int32_t GBin2TextStream::Read(GBuffer& out, int32_t max) { return fSource->Read(out, max); }

void GBin2TextStream::Rewind() {}

int32_t GBin2TextStream::DataError() const { return fSource->DataError(); }

int32_t GBin2TextStream::Unread(int32_t n) { return fSource->Unread(n); }

void GBin2TextStream::SetMark() { fSource->SetMark(); }

int32_t GBin2TextStream::ResetToMark() { return fSource->ResetToMark(); }

void GBin2TextStream::SetEncoding(const GEncoding* encoding) {
    if (encoding && encoding == fEncoding) return;
    Setup(encoding);
}

void GBin2TextStream::Setup(const GEncoding* encoding) {
    const bool little = MachineIsLittleEndian();
    GBuffer mark;
    const GEncoding* chosen = encoding;
    bool wide = false;
    bool swap = false;
    if (encoding) {
        // The width is found by trial: an encoding that turns one letter into two bytes is read in
        // 16-bit units.
        wide = InEncoding("A", encoding).Length() == 2;
        if (wide) {
            // A mark is consumed and settles the byte order: on a little-endian machine FF FE
            // needs no swap and FE FF does. Without a mark the bytes go back and the machine's own
            // order is assumed.
            const int32_t n = ReadBytes(*fSource, mark, 2);
            if (n == 2 && mark[0] == 0xFF && mark[1] == 0xFE)
                swap = !little;
            else if (n == 2 && mark[0] == 0xFE && mark[1] == 0xFF)
                swap = little;
            else
                StepBackBytes(n);
        }
    } else {
        const int32_t n = ReadBytes(*fSource, mark, 2);
        if (n == 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
            chosen = GUnicodeEncoding::Instance();
            wide = true;
            swap = !little;
        } else if (n == 2 && mark[0] == 0xFE && mark[1] == 0xFF) {
            chosen = GUnicodeEncoding::Instance();
            wide = true;
            swap = little;
        } else {
            StepBackBytes(n);
            chosen = GPlatformEncoding::Default();
        }
    }
    GEncoding* held = const_cast<GEncoding*>(chosen);
    // The new encoding is referenced before the old one is released, so choosing the same one
    // again cannot drop its last reference.
    held->AddRef();
    if (fEncoding) fEncoding->Release();
    fEncoding = held;
    fWide = wide;
    fSwap = swap;
    fUnitSize = wide ? 2 : 1;
    // The sets must be rebuilt whenever fEncoding changes, because InSet compares them with the
    // text unit by unit.
    fWhiteSpace = InEncoding(" \t\n\r", fEncoding);
    fBlanks = InEncoding(" \t", fEncoding);
    fLineEnds = InEncoding("\n\r", fEncoding);
    fQuote = InEncoding("\"", fEncoding);
    fCR = InEncoding("\r", fEncoding);
    fLF = InEncoding("\n", fEncoding);
}

void GBin2TextStream::StepBackBytes(int32_t n) {
    // The reader never steps back further than one piece, which every
    // buffered source can take back; a source that cannot is unusable here.
    if (n > 0 && fSource->Unread(n) != n) throw GSimpleException(2450);
}

void GBin2TextStream::StepBack(int32_t units) { StepBackBytes(units * fUnitSize); }

int32_t GBin2TextStream::ReadPiece(GBuffer& piece, int32_t units) {
    piece.Clear();
    const int32_t n = fSource->Read(piece, units * fUnitSize);
    if (n <= 0) {
        piece.Clear();
        return 0;
    }
    if (fWide && (piece.Length() & 1)) {
        // A short read may split a unit: complete it. A stray byte at the end
        // of the data is no character: it is left in the source, where every
        // later piece finds it again and ends there.
        GBuffer extra;
        if (fSource->Read(extra, 1) == 1) {
            piece.Append(extra);
        } else {
            StepBackBytes(1);
            piece.SetLength(piece.Length() - 1);
        }
    }
    // Swapping comes after the completion above, so that a unit whose halves came from two reads
    // is turned as a whole.
    if (fSwap) {
        uint8_t* d = piece.Data();
        for (int32_t i = 0; i + 1 < piece.Length(); i += 2) {
            const uint8_t t = d[i];
            d[i] = d[i + 1];
            d[i + 1] = t;
        }
    }
    return piece.Length() / fUnitSize;
}

char16_t GBin2TextStream::UnitAt(const GBuffer& piece, int32_t index) const {
    if (!fWide) return piece[index];
    // Copied rather than cast, as the bytes need not be aligned for a 16-bit read.
    char16_t unit;
    std::memcpy(&unit, piece.Data() + 2 * index, 2);
    return unit;
}

bool GBin2TextStream::InSet(const GBuffer& set, char16_t unit) const {
    const int32_t count = set.Length() / fUnitSize;
    for (int32_t i = 0; i < count; ++i)
        if (UnitAt(set, i) == unit) return true;
    return false;
}

// Counts whole pieces and then the part before the first unit outside the set. With 20 units read
// and the first foreign one at index 3, 17 go back and 3 is added to the count. An empty set
// consumes nothing.
int32_t GBin2TextStream::SkipSet(const GBuffer& set) {
    int32_t skipped = 0;
    GBuffer piece;
    for (;;) {
        const int32_t n = ReadPiece(piece, kTextSkipPiece);
        if (n == 0) return skipped;
        for (int32_t i = 0; i < n; ++i) {
            if (!InSet(set, UnitAt(piece, i))) {
                StepBack(n - i);
                return skipped + i;
            }
        }
        skipped += n;
    }
}

int32_t GBin2TextStream::SkipWhiteSpace(bool lineEnds) { return SkipSet(lineEnds ? fWhiteSpace : fBlanks); }

int32_t GBin2TextStream::SkipChars(const GString& set) {
    GBuffer converted;
    set.ConvertTo(converted, fEncoding);
    if (fWide) converted.SetLength(converted.Length() & ~1);
    return SkipSet(converted);
}

// Collects raw bytes in fWork across pieces and converts them once at the end, so a multi-byte
// character split between two pieces is still judged whole. Bytes that are not valid in the
// encoding are consumed all the same; only `out` is emptied.
bool GBin2TextStream::ReadUntil(const GBuffer& set, GString& out) {
    fWork.Clear();
    bool any = false;
    GBuffer piece;
    for (;;) {
        const int32_t n = ReadPiece(piece, kTextPiece);
        if (n == 0) break;
        any = true;
        int32_t stop = n;
        for (int32_t i = 0; i < n; ++i)
            if (InSet(set, UnitAt(piece, i))) {
                stop = i;
                break;
            }
        fWork.Append(piece.Data(), stop * fUnitSize);
        if (stop < n) {
            StepBack(n - stop);
            break;
        }
    }
    if (GIsValidInEncoding(fWork, fEncoding))
        out.Assign(fWork, fEncoding);
    else
        out.Clear();
    return any;
}

bool GBin2TextStream::ReadWord(GString& out) {
    SkipWhiteSpace(true);
    return ReadUntil(fWhiteSpace, out);
}

// ReadUntil leaves the line end unread, so one more unit is taken to consume it. After a CR a
// second unit is tried and given back unless it is LF: a CR LF b gives the lines a and b, while a
// CR CR b gives an empty line between them.
bool GBin2TextStream::ReadLine(GString& out) {
    const bool any = ReadUntil(fLineEnds, out);
    GBuffer piece;
    if (ReadPiece(piece, 1) == 1) {
        const char16_t c = UnitAt(piece, 0);
        if (c == u'\r') {
            if (ReadPiece(piece, 1) == 1 && UnitAt(piece, 0) != u'\n') StepBack(1);
        } else if (c != u'\n') {
            StepBack(1);
        }
    }
    return any;
}

bool GBin2TextStream::ReadQuotedString(GString& out) {
    out.Clear();
    GBuffer piece;
    if (ReadPiece(piece, 1) == 0) return false;
    if (UnitAt(piece, 0) != u'"') {
        StepBack(1);
        return false;
    }
    GBuffer& text = fWork2;
    text.Clear();
    auto put = [&](char16_t c) {
        if (fWide)
            text.AppendUnit(c);
        else
            text.AppendByte(static_cast<uint8_t>(c));
    };
    // Both flags outlive a piece, so a backslash that ends one piece still acts on the first
    // character of the next.
    bool complete = false;
    bool escaped = false;
    for (;;) {
        const int32_t n = ReadPiece(piece, kTextPiece);
        if (n == 0) break;
        int32_t i = 0;
        for (; i < n; ++i) {
            const char16_t c = UnitAt(piece, i);
            if (escaped) {
                escaped = false;
                switch (c) {
                    case u'"':
                    case u'\'':
                    case u'\\':
                        put(c);
                        break;
                    // Becomes the line end chosen with GBufferSetLineEnds: one character, two, or
                    // none when both are switched off.
                    case u'n':
                        if (GBufferWritesCR()) put(u'\r');
                        if (GBufferWritesLF()) put(u'\n');
                        break;
                    case u't':
                        put(u'\t');
                        break;
                    // An unknown escape keeps its backslash, so the text shows it as written.
                    default:
                        put(u'\\');
                        put(c);
                        break;
                }
            } else if (c == u'"') {
                complete = true;
                break;
            } else if (c == u'\\') {
                escaped = true;
            } else {
                put(c);
            }
        }
        if (complete) {
            // i is the closing quote, which stays consumed: with n = 256 and i = 9, the 246 units
            // after it go back.
            StepBack(n - i - 1);
            break;
        }
    }
    // A backslash cut off by the end of the data is kept.
    if (escaped) put(u'\\');
    out.Assign(text, fEncoding);
    return complete;
}
