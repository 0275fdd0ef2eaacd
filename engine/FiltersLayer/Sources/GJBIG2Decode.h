#pragma once
// The "JBIG2Decode" filter: decodes the page of its source's embedded JBIG2
// data (with the segments of the "JBIG2Globals" stream when one is given)
// when it is made, and delivers the page bitmap row after row, (width + 7) / 8
// bytes a row, most significant bit first, with black pixels as 0 bits and
// white ones as 1 bits.
//
// Malformed data raise nothing: the filter delivers what could be composed,
// and data that yield no page read as empty. Data that need more memory than
// the decoder allows are refused with GSimpleException 2452 (by the
// constructor or Rewind). Clone is not supported (null).
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "GFilterInStream.h"
#include "GJBIG2PageDecoder.h"

class GJBIG2Decode : public GFilterInStream {
public:
    // Borrows the source, which must outlive the filter. The globals stream,
    // when given, is borrowed and read to its end here; it is not needed
    // afterwards.
    explicit GJBIG2Decode(GInStream& source, GInStream* globals = nullptr);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    explicit GJBIG2Decode(GInStream* source, GInStream* globals = nullptr);
    ~GJBIG2Decode() override;

    // Null: the decoder's state cannot be copied.
    GInStream* Clone() override;
    // Up to max bytes of the page; -1 when none is left, 0 for a max of 0 or
    // less.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Decodes the page again from the first byte of the source.
    void Rewind() override;

private:
    void Start(GInStream* globals);

    std::unique_ptr<GJBIG2PageDecoder> fDecoder;
};
