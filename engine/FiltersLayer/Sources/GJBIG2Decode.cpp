/*
 * Hands the source to a page decoder that composes the whole page up front; Read then only copies
 * bytes out of the finished bitmap.
 */
#include "GJBIG2Decode.h"

#include <utility>

#include "GJBIG2StreamInput.h"

GJBIG2Decode::GJBIG2Decode(GInStream& source, GInStream* globals) : GFilterInStream(source) { Start(globals); }

GJBIG2Decode::GJBIG2Decode(GInStream* source, GInStream* globals) : GFilterInStream(source) { Start(globals); }

GJBIG2Decode::~GJBIG2Decode() = default;

void GJBIG2Decode::Start(GInStream* globals) {
    std::unique_ptr<JBIG2StreamInput> input(new GJBIG2StreamInput(&Source()));
    std::unique_ptr<JBIG2StreamInput> globalsInput(globals ? new GJBIG2StreamInput(globals) : nullptr);
    fDecoder.reset(new GJBIG2PageDecoder(std::move(input), std::move(globalsInput)));
    // The decoder's constructor takes in only the globals; the page is decoded here.
    fDecoder->Reset();
}

GInStream* GJBIG2Decode::Clone() { return nullptr; }

int32_t GJBIG2Decode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (!fDecoder) return -1;
    if (max <= 0) return 0;
    uint8_t first = 0;
    // One byte is fetched first, so that the end is known before out grows to max.
    if (fDecoder->GetBytes(&first, 1) == 0) return -1;
    PrepareOutput(out, max);
    out.SetLength(max);
    uint8_t* p = out.Data();
    p[0] = first;
    const int32_t n = 1 + fDecoder->GetBytes(p + 1, max - 1);
    out.SetLength(n);
    return n;
}

void GJBIG2Decode::Rewind() {
    // If the source yields the same bytes again, Reset keeps the bitmap and only returns to its
    // first row.
    if (fDecoder) fDecoder->Reset();
}
