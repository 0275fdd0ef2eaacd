#pragma once
// JPEG 2000 codestream decoding and encoding with OpenJPEG over engine
// streams. The JPX filters read and write the JP2/JPX boxes themselves and
// hand only the codestream to this class.
//
// OpenJPEG reports failures through callbacks: they record what happened
// (an engine exception raised by a stream is kept as it is) and the engine
// exception is thrown here once OpenJPEG has returned, so that no exception
// ever crosses its frames.
#include <cstdint>

#include "GNonCopyable.h"

typedef struct opj_image opj_image_t;
class GInStream;
class GOutStream;
class GJPXEncodeOptions;

class GJPXCodestreamCodec {
public:
    // Samples (of all components together) that a codestream may declare:
    // OpenJPEG holds the whole image, four bytes a sample. Up to the floor
    // any codestream may declare them; above it the codestream must hold at
    // least one byte per kSamplesPerByte samples, up to the ceiling.
    static constexpr int64_t kSampleFloor = int64_t(1) << 28;
    static constexpr int64_t kSampleCeiling = int64_t(1) << 30;
    static constexpr int64_t kSamplesPerByte = 4096;
    // Tiles times components: OpenJPEG keeps coding parameters for each.
    static constexpr int64_t kMaxTileComponents = int64_t(1) << 16;

    // An image owned for the caller; OpenJPEG's layout (opj_image_t).
    class Image : private GNonCopyable {
    public:
        Image() : fImage(nullptr) {}
        ~Image();
        opj_image_t* Get() const { return fImage; }
        // Takes ownership; the image held before is destroyed.
        void Reset(opj_image_t* image);

    private:
        opj_image_t* fImage;
    };

    // Decodes the codestream of `length` bytes that `codestream` delivers
    // from its first byte (it is rewound first, and must be able to rewind
    // and skip) into `out`. GSimpleException 2452 when the data cannot be
    // decoded or declare an image beyond the limits above; 2461 when
    // OpenJPEG cannot be set up.
    static void Decode(GInStream& codestream, int64_t length, Image& out);

    // Creates an image of unsigned components of one bit depth, with
    // zero-filled samples; 2462 when OpenJPEG refuses it.
    static void CreateImage(int32_t components, uint32_t width, uint32_t height, int32_t bitDepth,
                            const GJPXEncodeOptions& options, Image& out);

    // Encodes the image with the options and writes the codestream to
    // `target`, which must be able to rewind and skip forward when OpenJPEG
    // asks to move (at offset 0 of the codestream stands `base` bytes into
    // the target). GSimpleException 2462 when the options cannot be
    // expressed or OpenJPEG fails; 2460 when the target takes fewer bytes
    // than given. OpenJPEG transforms the samples in place: the image is
    // used up, whether the encoding succeeds or not.
    static void Encode(const Image& image, const GJPXEncodeOptions& options, GOutStream& target, int64_t base);

private:
    static void CheckDeclaredSize(GInStream& codestream, int64_t length);
};
