#pragma once
// The common part of the filters that read their source byte by byte and
// produce their output in steps (a group, a run) that can overrun the
// caller's max: the surplus of a step waits in a pending buffer and comes
// first at the next Read.
#include <cstdint>
#include <memory>
#include <utility>

#include "GBuffer.h"
#include "GFilterInStream.h"

class GStepFilter : public GFilterInStream {
public:
    // The pending bytes first, then steps until max bytes came or the data
    // ended. The pending bytes are dropped only once the steps have
    // returned, so that an exception of the source or of bad data loses only
    // what this Read produced. A max of 0 or less returns 0, or -1 once
    // everything has been delivered.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Rewinds the source and starts again with the first step.
    void Rewind() override;

protected:
    // The source is read in pieces of pieceSize bytes.
    GStepFilter(GInStream& source, int32_t pieceSize);
    GStepFilter(GInStream* source, int32_t pieceSize);

    // Appends the output of the next step to out; calls EndSteps at the end
    // of the data.
    virtual void Step(GBuffer& out) = 0;
    void EndSteps() { fEnded = true; }

    // The next byte of the source; false at its end.
    bool NextByte(uint8_t& b) { return fInput.Next(Source(), b); }

    // A new Filter(clone of the source, args...) in the same state (pending
    // bytes, end, the rest of the current piece); null when the source
    // cannot be cloned.
    template <class Filter, class... Args>
    GInStream* CloneWithSteps(Args&&... args) const {
        std::unique_ptr<Filter> copy(NewOverSourceClone<Filter>(std::forward<Args>(args)...));
        if (!copy) return nullptr;
        copy->fPending = fPending;
        copy->fEnded = fEnded;
        copy->fInput = fInput;
        return copy.release();
    }

    ByteReader fInput;

private:
    GBuffer fPending;  // output beyond the caller's max
    bool fEnded;
};
