#pragma once
// The engine's pull-model input stream. Files, memory blocks and every filter,
// predictor, codec and decrypter are input streams; a filter pulls from the
// input stream below it, so a chain of them delivers decoded bytes from the
// outermost member.
//
// The Read contract every input stream keeps:
//   - `out` is emptied first; the delivered bytes replace its contents.
//   - The result is the number of bytes placed in `out` (1 to `max`), or -1
//     when nothing more will come. A short count is not the end of the data.
//   - A `max` of 0 or less is no meaningful request.
//   - Failures of the file or codec underneath are raised as engine
//     exceptions and pass through every member of the chain unchanged.
//   - A decoder that tolerates damaged data ends early like an intact
//     stream; DataError tells the loss apart, through every member above it.
#include <cstdint>

#include "GNonCopyable.h"

class GBuffer;

class GInStream : private GNonCopyable {
public:
    virtual ~GInStream();

    // A new, independent stream (owned by the caller) that delivers the same
    // bytes as this one from its current position on, or null when this stream
    // cannot be cloned.
    virtual GInStream* Clone() = 0;
    virtual int32_t Read(GBuffer& out, int32_t max) = 0;
    // Steps over up to n bytes and returns how many it stepped over (less than
    // n when the data ended first; 0 for n of 0 or less). This body reads and
    // discards.
    virtual int64_t Skip(int64_t n);
    // Back to the first byte, with any decoding state reset.
    virtual void Rewind() = 0;
    // 0 while the data delivered so far is sound; otherwise the message id
    // of the damage that made a decoder of this stream's chain end early
    // (its end then is no end of the data). A stream that reads another
    // answers that one's error unless it has one of its own.
    virtual int32_t DataError() const;

protected:
    GInStream() = default;
};
