#include "GANativeStreamEnd.h"

#include <algorithm>
#include <cstring>

#include "GBuffer.h"
#include "GInStream.h"
#include "ObjectSyntaxChecker.h"

namespace {

const char kEndStream[] = "endstream";
const char kEndObj[] = "endobj";
const int32_t kEndStreamLength = 9;
const int32_t kEndObjLength = 6;

// White space a Length may leave between the data and "endstream": more
// than a line end, as writers pad, but not without bound.
const int32_t kTrailingWhite = 32;

// The scan reads this much at a time and keeps the last kKeep bytes of the
// previous piece: enough for a keyword cut by a piece's end, and for an
// object header before "obj" (two numbers and the spaces between).
const int32_t kPiece = 65536;
const int32_t kKeep = 40;

bool IsWhite(uint8_t c) { return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsDelimiter(uint8_t c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}

// Whether the declared Length ends the data: white space, then "endstream".
bool DeclaredLengthHolds(GInStream& data, int64_t declared) {
    if (data.Skip(declared) != declared) return false;
    GBuffer tail;
    GBuffer piece;
    const int32_t wanted = kTrailingWhite + kEndStreamLength;
    while (tail.Length() < wanted && data.Read(piece, wanted - tail.Length()) > 0) tail.Append(piece);
    int32_t p = 0;
    while (p < tail.Length() && p < kTrailingWhite && IsWhite(tail[p])) ++p;
    return tail.Length() - p >= kEndStreamLength && std::memcmp(tail.Data() + p, kEndStream, kEndStreamLength) == 0;
}

// Where the object header whose "obj" stands at `at` begins: two numbers
// separated and followed by white space, and nothing of a token before
// them. -1 when the bytes before "obj" are no header. `from` is the first
// byte that may be looked at; `atStart` whether it is the first byte of the
// data.
int64_t HeaderStart(const uint8_t* bytes, int64_t from, int64_t at, bool atStart) {
    int64_t p = at;
    const auto skip = [&](bool (*match)(uint8_t)) {
        const int64_t before = p;
        while (p > from && match(bytes[p - 1])) --p;
        return p < before;
    };
    if (!skip(IsWhite) || !skip(IsDigit) || !skip(IsWhite) || !skip(IsDigit)) return -1;
    const int64_t start = p;
    if (p > from) return IsWhite(bytes[p - 1]) || IsDelimiter(bytes[p - 1]) ? start : -1;
    return atStart ? start : -1;
}

}  // namespace

GANativeStreamEnd FindStreamDataEnd(GInStream& data, int64_t declared) {
    GANativeStreamEnd result;
    data.Rewind();
    if (declared >= 0) {
        if (DeclaredLengthHolds(data, declared)) {
            result.length = declared;
            return result;
        }
        data.Rewind();
    }

    // `window` holds the bytes from file position `base` of the data on;
    // bytes before `next` have been looked at.
    GBuffer window;
    GBuffer piece;
    int64_t base = 0;
    int64_t next = 0;
    bool ended = false;
    int64_t end = -1;
    bool foundEndStream = false;
    while (end < 0) {
        if (!ended) {
            if (data.Read(piece, kPiece) > 0) {
                window.Append(piece);
            } else {
                ended = true;
            }
        }
        const uint8_t* bytes = window.Data();
        const int64_t size = window.Length();
        // Near the window's end a keyword may go on in the next piece.
        const int64_t limit = ended ? size : size - kEndStreamLength;
        for (int64_t i = next - base; i < limit; ++i) {
            const uint8_t c = bytes[i];
            if (c != 'e' && c != 'o') continue;
            const int64_t left = size - i;
            if (c == 'e') {
                if (left >= kEndStreamLength && std::memcmp(bytes + i, kEndStream, kEndStreamLength) == 0) {
                    end = base + i;
                    foundEndStream = true;
                    break;
                }
                if (left >= kEndObjLength && std::memcmp(bytes + i, kEndObj, kEndObjLength) == 0) {
                    end = base + i;
                    break;
                }
                continue;
            }
            // "obj" that is no longer word and not the end of "endobj".
            if (left < 3 || bytes[i + 1] != 'b' || bytes[i + 2] != 'j') continue;
            if (left > 3 && !IsWhite(bytes[i + 3]) && !IsDelimiter(bytes[i + 3])) continue;
            const int64_t header = HeaderStart(bytes, 0, i, base == 0);
            if (header >= 0) {
                end = base + header;
                break;
            }
        }
        if (end >= 0) break;
        if (ended) {
            // No bound before the end of the file: the data run to it.
            result.length = base + size;
            result.problem = ObjectSyntaxChecker::kNoEndstream;
            return result;
        }
        next = base + (limit > 0 ? limit : 0);
        // Keep what a keyword or header in the next piece may need.
        const int64_t keepFrom = std::max<int64_t>(0, std::min<int64_t>(next - base, size) - kKeep);
        if (keepFrom > 0) {
            GBuffer kept;
            kept.Assign(bytes + keepFrom, static_cast<int32_t>(size - keepFrom));
            window.Swap(kept);
            base += keepFrom;
        }
    }

    // The line end before the keyword belongs to it, not to the data.
    const uint8_t* bytes = window.Data();
    int64_t e = end;
    if (e > base && bytes[e - 1 - base] == '\n') --e;
    if (e > base && bytes[e - 1 - base] == '\r') --e;
    result.length = e;
    result.problem = foundEndStream ? ObjectSyntaxChecker::kLengthMismatch : ObjectSyntaxChecker::kNoEndstream;
    return result;
}
