#pragma once
// DCT encoding: pulls raw rows of interleaved 8-bit samples from its source
// (width x components bytes a row, each gathered whole however the source
// cuts its data) and delivers a
// baseline JPEG stream made by libjpeg.
//
// Colour: with transform (the default for three components), three
// components are taken as RGB and stored as YCbCr, four as CMYK and stored
// with an Adobe marker; without it, or for any other count, the samples are
// stored as given.
//
// The encoder runs once: it cannot be cloned and Rewind does nothing. A
// source that ends before the last row raises 2453; dimensions or a
// component count that the library cannot encode raise 2456.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"

struct GDCTErrorManager;
struct GDCTEncodeDestinationManager;
struct jpeg_compress_struct;

class GDCTEncode : public GFilterInStream {
public:
    // colorTransform: -1 (or any negative value) for the default, 0 for none,
    // 1 (or more) for the transform. quality: libjpeg's quality, clamped to
    // 0..95. Nothing is read until the first Read.
    // Borrows `source`, which must outlive the filter.
    GDCTEncode(GInStream& source, int32_t width, int32_t height, int32_t components,
               int32_t colorTransform, int32_t quality);
    // Adopts a heap-allocated source (deleted with the filter).
    GDCTEncode(GInStream* source, int32_t width, int32_t height, int32_t components,
               int32_t colorTransform, int32_t quality);
    ~GDCTEncode() override;

    // Always null.
    GInStream* Clone() override;
    // Up to max bytes of the JPEG stream, or -1 when all has been delivered.
    // A max of 0 or less opens the encoder and returns 0. After a library
    // failure, every Read raises 2456 again.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Does nothing.
    void Rewind() override;

private:
    friend struct GDCTEncodeDestinationManager;

    void Open();
    // The destination hooks' work; false when the engine raised an exception
    // (kept in the error manager).
    bool StartOutput() noexcept;
    bool FlushOutput(int32_t count) noexcept;
    // Hands the whole work block to the library again.
    void EmptyWork() noexcept;
    // Runs a library step; after a failure the encoder is failed for good
    // and the failure is thrown.
    void CallOrFail(void (*step)(void*), void* arg);

    bool fOpened = false;  // the library's records exist
    GBuffer fWork;
    GBuffer fOutput;
    GDCTEncodeDestinationManager* fDestinationManager = nullptr;
    GDCTErrorManager* fErrorManager = nullptr;
    jpeg_compress_struct* fCompressor = nullptr;
    int32_t fWidth;
    int32_t fHeight;
    int32_t fComponents;
    int32_t fColorTransform;
    int32_t fQuality;
    GBuffer fRow;
    bool fFinished = false;  // jpeg_finish_compress has run
    bool fFailed = false;    // the library failed; only destruction is left
};
