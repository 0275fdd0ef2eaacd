/*
 * Gives the filters their shared handling of the source and of output limits. A Read may produce
 * more bytes than its max allows; the surplus then waits in a pending buffer and goes out first in
 * a later Read. The static helpers keep no state between calls: pending and start belong to the
 * calling filter, which passes the same two each time.
 */
#include "GFilterInStream.h"

#include <algorithm>

namespace {
constexpr int32_t kFilterInStreamFullPiece = 1 << 20;
}  // namespace

GFilterInStream::GFilterInStream(GInStream& source) : fSource(&source), fOwnsSource(false) {}

GFilterInStream::GFilterInStream(GInStream* source) : fSource(source), fOwnsSource(true) {}

GFilterInStream::~GFilterInStream() {
    if (fOwnsSource) delete fSource;
}

void GFilterInStream::PrepareOutput(GBuffer& out, int32_t max) {
    if (!out.IsOwned()) out = GBuffer();
    out.Reserve(max);
}

void GFilterInStream::DeliverPending(GBuffer& out, int32_t max, const GBuffer& pending, int32_t& start) {
    const int32_t available = pending.Length() - start;
    const int32_t room = max - out.Length();
    const int32_t n = available < room ? available : room;
    if (n <= 0) return;
    out.Append(pending.Data() + start, n);
    start += n;
}

void GFilterInStream::DeliverOrKeep(GBuffer& out, int32_t max, const uint8_t* bytes, int32_t n, GBuffer& pending,
                                    int32_t& start) {
    const int32_t room = max - out.Length();
    const int32_t fits = n < room ? n : room;
    out.Append(bytes, fits);
    if (fits < n) {
        // Assign replaces what pending held, so earlier bytes must have been delivered by now.
        // With max 10, 8 bytes in out and n 5, two bytes go out and three wait.
        pending.Assign(bytes + fits, n - fits);
        start = 0;
    }
}

int32_t GFilterInStream::KeepSurplus(GBuffer& out, int32_t max, GBuffer& pending) {
    if (out.Length() > max) {
        // Copied before the cut below, and appended so that bytes already waiting keep their place
        // in front.
        pending.Append(out.Data() + max, out.Length() - max);
        out.SetLength(max);
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GFilterInStream::ReadAndDiscard(GInStream& stream, int64_t n, int32_t piece) {
    GBuffer scratch;
    int64_t remaining = n;
    while (remaining > 0) {
        const int32_t got = stream.Read(scratch, static_cast<int32_t>(remaining < piece ? remaining : piece));
        if (got <= 0) break;
        remaining -= got;
    }
}

int32_t GFilterInStream::ReadFull(GInStream& source, GBuffer& out, int32_t n) {
    out.Clear();
    if (n <= 0) return 0;
    int32_t got = source.Read(out, std::min(n, kFilterInStreamFullPiece));
    if (got <= 0) {
        out.Clear();
        return 0;
    }
    if (!out.IsOwned()) out.Assign(out.Data(), got);
    if (got < n) {
        GBuffer piece;
        while (out.Length() < n) {
            // Asking only for what is still missing leaves the bytes beyond n in the source for
            // its next reader.
            got = source.Read(piece, std::min(n - out.Length(), kFilterInStreamFullPiece));
            if (got <= 0) break;
            out.Append(piece.Data(), got);
        }
    }
    return out.Length();
}

int32_t GFilterInStream::ByteReader::TakeFromPiece(GBuffer& out, int32_t n) {
    const int32_t available = fPiece.Length() - fPosition;
    const int32_t take = available < n ? available : n;
    // The source is not asked here: once the piece is used up this returns 0, and Next has to
    // fetch another.
    if (take <= 0) return 0;
    out.Append(fPiece.Data() + fPosition, take);
    fPosition += take;
    return take;
}

void GFilterInStream::ByteReader::Reset() {
    fPiece.Clear();
    fPosition = 0;
}
