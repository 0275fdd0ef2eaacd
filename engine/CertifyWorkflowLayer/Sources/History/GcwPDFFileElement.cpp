#include "GcwPDFFileElement.h"

#include <cstring>
#include <memory>

#include "GAPDFFile.h"
#include "GInStream.h"

namespace {

constexpr int32_t kScanBlock = 4096;

bool IsTokenBlank(uint8_t b) { return b == '\t' || b == '\n' || b == '\r' || b == ' '; }

bool IsKeyDelimiter(uint8_t b) { return std::memchr("()<>[]{}/%", b, 10) != nullptr; }

// The first place where `key` stands as a whole key in `text`: followed by
// a delimiter or by the end of the token (so "/StampChanges" holds no
// "/Stamp"); -1 when there is none.
int32_t FindKey(const GBuffer& text, const char* key) {
    const GBuffer pattern(key);
    const int32_t n = pattern.Length();
    for (int32_t at = text.Find(pattern); at >= 0; at = text.Find(pattern, at + 1)) {
        if (at + n == text.Length() || IsKeyDelimiter(text[at + n])) return at;
    }
    return -1;
}

}  // namespace

GcwPDFFileElement::GcwPDFFileElement(GAPDFFile& stream, uint64_t offset)
    : fStream(stream), fPosition(static_cast<int64_t>(offset)) {
    fStream.Seek(static_cast<int64_t>(offset));
}

GcwPDFFileElement::~GcwPDFFileElement() = default;

void GcwPDFFileElement::ReadWindow(GAPDFFile& stream, int64_t offset, int32_t count, GBuffer& out) {
    out.Clear();
    stream.Seek(offset);
    GBuffer piece;
    while (out.Length() < count && stream.Read(piece, count - out.Length()) > 0 && !piece.IsEmpty()) out.Append(piece);
}

bool GcwPDFFileElement::FindHeaderDigits(GAPDFFile& stream, int64_t& offset, int32_t& length) {
    const int64_t saved = stream.GetPosition();
    std::unique_ptr<GInStream> in(stream.OpenInputStream(0));
    int32_t major = 0, minor = 0;
    const bool found = in && FindHeaderVersion(*in, offset, length, major, minor);
    stream.Seek(saved);
    return found;
}

bool GcwPDFFileElement::NextByte(uint8_t& byte) {
    if (fCursor >= fBlock.Length()) {
        if (fAtEnd) return false;
        // Others may move the stream between two tokens (a value is read
        // or written in place); the block is read from where this scan is.
        fStream.Seek(fPosition);
        fCursor = 0;
        if (fStream.Read(fBlock, kScanBlock) <= 0 || fBlock.IsEmpty()) {
            fBlock.Clear();
            fAtEnd = true;
            return false;
        }
    }
    byte = fBlock[fCursor++];
    ++fPosition;
    return true;
}

int64_t GcwPDFFileElement::NextToken(GBuffer& text, bool* endOfLine) {
    text.Clear();
    int64_t offset = -1;
    bool eol = false;
    if (fHasPending) {
        text = fPending;
        offset = fPendingOffset;
        eol = fPendingEndOfLine;
        fHasPending = false;
        fPending.Clear();
    } else {
        uint8_t b = 0;
        bool have = NextByte(b);
        while (have && IsTokenBlank(b)) have = NextByte(b);
        if (!have) {
            if (endOfLine) *endOfLine = false;
            return -1;
        }
        offset = fPosition - 1;
        while (have && !IsTokenBlank(b)) {
            text.AppendByte(b);
            have = NextByte(b);
        }
        eol = have && (b == '\r' || b == '\n');
    }
    ApplyKeyRule(text, offset, eol);
    if (endOfLine) *endOfLine = eol;
    return offset;
}

void GcwPDFFileElement::ApplyKeyRule(GBuffer& text, int64_t offset, bool& endOfLine) {
    const int32_t stamp = FindKey(text, "/Stamp");
    const int32_t prev = FindKey(text, "/Prev");
    int32_t at = -1;
    int32_t keyLength = 0;
    if (prev >= 0 && (stamp < 0 || prev < stamp)) {
        at = prev;
        keyLength = 5;
    } else if (stamp >= 0) {
        at = stamp;
        keyLength = 6;
    }
    if (at < 0) return;
    // Cut before a key inside the token, or after a key the token starts with.
    const int32_t cut = at > 0 ? at : keyLength;
    if (cut >= text.Length()) return;
    fPending = text.Mid(cut);
    fPendingOffset = offset + cut;
    fPendingEndOfLine = endOfLine;
    fHasPending = true;
    text.SetLength(cut);
    endOfLine = false;
}
