#include "GOContentLexer.h"

#include <algorithm>
#include <utility>

#include "GException.h"

GOContentLexer::GOContentLexer(const GTable<GAStream>& streams)
    : fStreams(&streams),
      fStreamIndex(0),
      fReaderDone(true),
      fCurrent(&fBufferB),
      fOther(&fBufferA),
      fSteppedBack(false),
      fPosition(nullptr),
      fStart(nullptr),
      fEnd(nullptr) {
    fBufferA.Reserve(kBlockSize);
    fBufferB.Reserve(kBlockSize);
    OpenReader();
    Refill();
}

GOContentLexer::~GOContentLexer() = default;

void GOContentLexer::SetBounds() {
    fStart = fCurrent->Data();
    fPosition = fStart;
    fEnd = fStart + fCurrent->Length();
}

bool GOContentLexer::Refill() {
    std::swap(fCurrent, fOther);
    bool available;
    if (fSteppedBack) {
        // The block now current still holds the bytes that followed the
        // one stepped back into.
        fSteppedBack = false;
        available = fCurrent->Length() > 0;
    } else {
        available = FillBuffer(kBlockSize) > 0;
    }
    SetBounds();
    return available;
}

uint8_t GOContentLexer::NextByteOfNextBlock() {
    // At the end already: the blocks keep what they hold, so that a step
    // back still finds the last bytes however often the end is read.
    if (!fSteppedBack && fCurrent->Length() == 0 && fStreamIndex >= fStreams->Count()) return 0;
    if (!Refill()) return 0;
    return *fPosition++;
}

void GOContentLexer::StepBack() {
    if (fPosition > fStart) {
        --fPosition;
        return;
    }
    // Across the boundary into the block read before: possible once, and
    // only when there is such a block.
    if (fSteppedBack || fOther->Length() == 0) return;
    const bool atEnd = fCurrent->Length() == 0 && fStreamIndex >= fStreams->Count();
    std::swap(fCurrent, fOther);
    fSteppedBack = true;
    fStart = fCurrent->Data();
    fEnd = fStart + fCurrent->Length();
    // The read that found the end consumed no byte: stepping back over it
    // leaves the last byte read.
    fPosition = atEnd ? fEnd : fEnd - 1;
}

int32_t GOContentLexer::FillBuffer(int32_t n) {
    GBuffer& block = *fCurrent;
    block.Clear();
    if (fStreamIndex >= fStreams->Count() || n <= 0) return 0;
    ReadInto(block, n);
    while (block.Length() < n) {
        ++fStreamIndex;
        if (fStreamIndex >= fStreams->Count()) {
            fReader.reset();
            fReaderDone = true;
            break;
        }
        OpenReader();
        block.AppendByte(32);
        if (block.Length() >= n) break;
        ReadInto(block, n - block.Length());
    }
    return block.Length();
}

void GOContentLexer::OpenReader() {
    fReader.reset();
    fReaderDone = true;
    if (fStreamIndex >= fStreams->Count()) return;
    const GAStream& stream = (*fStreams)[fStreamIndex];
    if (!stream.IsValid()) {
        ReaderFailed();
        return;
    }
    try {
        fReader.reset(stream.GetInStream(true));
    } catch (const GMemoryException&) {
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        fReader.reset();
    }
    if (!fReader) {
        ReaderFailed();
        return;
    }
    fReaderDone = false;
}

void GOContentLexer::ReadInto(GBuffer& out, int32_t n) {
    while (n > 0 && !fReaderDone) {
        int32_t got;
        try {
            got = fReader->Read(fPiece, n);
        } catch (const GMemoryException&) {
            throw;
        } catch (const GAbortException&) {
            throw;
        } catch (const GException&) {
            ReaderFailed();
            return;
        }
        // A short read is not the end of the data: only the end stops the
        // reading of this stream. A decoder that met damage ends as if the
        // data were complete; its error tells the loss.
        if (got <= 0) {
            if (fReader->DataError() != 0)
                ReaderFailed();
            else
                fReaderDone = true;
            return;
        }
        got = std::min(std::min(got, fPiece.Length()), n);
        out.Append(fPiece.Data(), got);
        n -= got;
    }
}

void GOContentLexer::ReaderFailed() {
    fReader.reset();
    fReaderDone = true;
    RecordWarning(kGOLexWarnStreamUnreadable);
}
