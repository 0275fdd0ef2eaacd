#pragma once
// Inflates zlib data (the PDF FlateDecode filter). The decoder streams: the
// caller's buffer is zlib's output, and the compressed input is read in
// pieces of 102,400 bytes, so no amount of output is ever held at once.
//
// Damaged data is tolerated as far as output had already come: the decoder
// then delivers what it produced and ends (-1) like an intact stream, so
// that a damaged page still shows what can be shown. Such an end is not
// silent: DataError() tells whoever reads the stream, through every filter
// stacked on it, what went wrong. Damage before any byte came raises 2455.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"

struct z_stream_s;

class GFlateDecode : public GFilterInStream {
public:
    // Borrows the source, which must outlive the decoder.
    explicit GFlateDecode(GInStream& source);
    // Adopts a heap-allocated source (deleted with the decoder, also when
    // this constructor throws).
    explicit GFlateDecode(GInStream* source);
    ~GFlateDecode() override;

    // A decoder over Clone of the source that stands at the same position
    // (it decodes and discards what this one delivered); null when the
    // source cannot be cloned.
    GInStream* Clone() override;
    // Raises 2455 for data that is not zlib data and for zlib failures.
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

    // 0 while the data read so far is sound; after the decoder ended early,
    // the message id of what ended it: 2452 (invalid data to decode) when
    // damaged data cut the output short, 2453 (unexpected end of data) when
    // the source ended before the zlib stream did. Without damage of its
    // own, the source's.
    int32_t DataError() const override;

private:
    enum State : int32_t { kNotStarted = 0, kInflating = 1, kFinished = 2 };

    // Reads the next input piece and hands it to zlib; false at the source's end.
    bool NextPiece();
    void Finish();

    int32_t fState;
    z_stream_s* fZ;
    GBuffer fInput;
    int64_t fDelivered;  // bytes delivered since the start
    int32_t fDataError;
};
