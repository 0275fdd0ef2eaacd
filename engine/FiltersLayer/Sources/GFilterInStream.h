#pragma once
// The base of the filters that pull their bytes from one source stream. It
// holds the source and whether the filter owns it, and offers what the
// filters' Clone and Read share.
//
// Ownership: the borrowing constructor takes the source by reference (it must
// outlive the filter), the adopting one takes a heap-allocated source, which
// is deleted with the filter. The base is constructed first, so an adopted
// source is deleted also when the derived filter's constructor throws.
#include <cstdint>
#include <memory>
#include <utility>

#include "GBuffer.h"
#include "GInStream.h"

class GFilterInStream : public GInStream {
public:
    ~GFilterInStream() override;

    // The source's: damage below a filter is damage of what it delivers.
    int32_t DataError() const override { return fSource->DataError(); }

protected:
    explicit GFilterInStream(GInStream& source);
    explicit GFilterInStream(GInStream* source);

    GInStream& Source() const { return *fSource; }

    // Clone of the source, or null when the source cannot be cloned.
    std::unique_ptr<GInStream> CloneSource() const { return std::unique_ptr<GInStream>(fSource->Clone()); }

    // A new Filter(clone of the source, args...) that adopts the clone; null
    // when the source cannot be cloned. The clone is released only after the
    // allocation, so nothing leaks when the allocation or the constructor
    // throws.
    template <class Filter, class... Args>
    Filter* NewOverSourceClone(Args&&... args) const {
        std::unique_ptr<GInStream> source = CloneSource();
        if (!source) return nullptr;
        return new Filter(source.release(), std::forward<Args>(args)...);
    }

    // Makes out (already emptied) storage of the filter's own with room for
    // max bytes, for filters that write into it in place: a buffer that only
    // views someone else's bytes must not be written.
    static void PrepareOutput(GBuffer& out, int32_t max);
    // Appends to out the bytes of pending from start on, as many as fit
    // below max, and moves start past them.
    static void DeliverPending(GBuffer& out, int32_t max, const GBuffer& pending, int32_t& start);
    // Appends to out as many of the n bytes as fit below max; the rest
    // replaces pending, to be delivered from its first byte on.
    static void DeliverOrKeep(GBuffer& out, int32_t max, const uint8_t* bytes, int32_t n, GBuffer& pending,
                              int32_t& start);
    // The end of a Read that may have produced more than max bytes: those
    // beyond max move to the end of pending. Returns what Read returns: the
    // bytes in out, or -1 when there are none.
    static int32_t KeepSurplus(GBuffer& out, int32_t max, GBuffer& pending);
    // Reads and discards n bytes of stream (fewer when it ends first),
    // asking for at most piece bytes at a time.
    static void ReadAndDiscard(GInStream& stream, int64_t n, int32_t piece);
    // Reads up to n bytes of source into out, asking again after every short
    // count until n bytes came or the source reported its end: a short count
    // only says what one step of the source produced. Requests are at most
    // 1 MiB, so that an n far larger than the data behind it costs no more
    // memory than the data. out ends up owned by the caller (safe to change
    // in place or to keep). Returns the count, 0 when the source had nothing
    // more.
    static int32_t ReadFull(GInStream& source, GBuffer& out, int32_t n);

    // The source's bytes one at a time, read in pieces of a fixed size, for
    // the filters that work byte by byte. A value: a filter's Clone copies it
    // with the rest of the current piece.
    class ByteReader {
    public:
        explicit ByteReader(int32_t pieceSize) : fPosition(0), fPieceSize(pieceSize) {}

        // The next byte of the source; false once a Read of the source
        // returned 0 or less.
        bool Next(GInStream& source, uint8_t& b) {
            if (fPosition >= fPiece.Length()) {
                fPiece.Clear();
                fPosition = 0;
                if (source.Read(fPiece, fPieceSize) <= 0) {
                    fPiece.Clear();
                    return false;
                }
            }
            b = fPiece.Data()[fPosition++];
            return true;
        }
        // Steps back over the byte just taken (it is always in the current
        // piece).
        void StepBack() { --fPosition; }
        // Appends up to n of the bytes left in the current piece to out and
        // takes them; returns how many.
        int32_t TakeFromPiece(GBuffer& out, int32_t n);
        // Forgets the current piece.
        void Reset();

    private:
        GBuffer fPiece;     // the last piece read from the source
        int32_t fPosition;  // bytes of it already taken
        int32_t fPieceSize;
    };

private:
    GInStream* fSource;
    bool fOwnsSource;
};
