#pragma once
// The DCTDecode filter: pulls JPEG bytes from its source and delivers the
// decoded image as interleaved 8-bit samples, one row after another (width x
// components bytes a row, top row first). The JPEG work is libjpeg's.
//
// Colour: without an Adobe marker in the data, the ColorTransform parameter
// decides (not given: transform three components, keep any other count);
// with transform, three components are delivered as RGB from YCbCr and four
// as CMYK from YCCK; without it, the samples come out as coded. With an
// Adobe marker, the marker decides, whatever the parameter says.
//
// Truncated data is not an error: the missing part is filled in by the
// library and gDCTDataComplete is cleared. Damaged or unsupported data and
// images too large to decode raise 2456, among them a progressive or
// multi-scan image whose data is far too short to fill it (a small file
// declaring a huge image), refused before its coefficients are allocated;
// exceptions of the source pass through unchanged.
#include <atomic>
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"

struct GDCTErrorManager;
struct GDCTDecodeSourceManager;
struct jpeg_decompress_struct;

// Cleared whenever a decoder runs out of source bytes before the end of its
// JPEG data; never set here. A caller that wants to know whether a stream
// was complete sets it, decodes the stream to its end and tests it. It is one
// flag for the whole process: the test means something only while one JPEG
// stream is decoded at a time.
extern std::atomic<bool> gDCTDataComplete;

class GDCTDecode : public GFilterInStream {
public:
    // colorTransform: the ColorTransform parameter, -1 when the stream has
    // none (any other negative value counts as none), 0 for none, 1 (or more)
    // for the transform. Nothing is read until the first Read.
    // Borrows `source`, which must outlive the filter.
    GDCTDecode(GInStream& source, int32_t colorTransform);
    // Adopts a heap-allocated source (deleted with the filter).
    GDCTDecode(GInStream* source, int32_t colorTransform);
    ~GDCTDecode() override;

    // A new decoder (owning a clone of the source) that delivers the same
    // bytes from the same position. Once this decoder has pulled data, its
    // source's clone is rewound and the clone decodes from the start again
    // up to this decoder's position. Null when the source cannot be cloned
    // or this decoder failed.
    GInStream* Clone() override;
    // Up to max decoded bytes, or -1 once every row has been delivered. A
    // max of 0 or less opens the decoder and returns 0. After a library
    // failure, every Read raises 2456 again until Rewind.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Releases the library's objects and rewinds the source, so that the next
    // Read decodes from the start; nothing happens before the first Read.
    void Rewind() override;

private:
    friend struct GDCTDecodeSourceManager;

    void Open();
    // Frees the library's objects (finishing the image first when all rows
    // were read); failures are swallowed.
    void Release() noexcept;
    // After a failure: destroys the decompressor (once) and marks the decoder
    // failed.
    void Abort() noexcept;
    // Abort, then throws the recorded failure.
    [[noreturn]] void Fail();
    // The source hook's refill: false when the source raised an exception
    // (kept in the error manager).
    bool FillInput() noexcept;
    // Whether the data can fill the coefficients that a progressive or
    // multi-scan image holds whole; reads ahead into fAhead to know.
    bool CoefficientsFitData();

    bool fOpened = false;  // the library's records exist
    GBuffer fInput;
    GBuffer fAhead;              // data read ahead of the library, served first
    int32_t fAheadPosition = 0;  // bytes of fAhead handed to the library
    GBuffer fRow;
    int32_t fPendingCount = 0;
    uint8_t* fPending = nullptr;
    GDCTDecodeSourceManager* fSourceManager = nullptr;
    GDCTErrorManager* fErrorManager = nullptr;
    jpeg_decompress_struct* fDecompressor = nullptr;
    int32_t fColorTransform;
    bool fFailed = false;    // the library failed; its decompressor is destroyed
    int64_t fDelivered = 0;  // bytes delivered since the decoder opened
};
