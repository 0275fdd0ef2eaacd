/*
 * Wraps an image's sample stream and counts the bytes it hands out, so that an end before the
 * decoded size raises an exception instead of passing for a normal end.
 */
#include "GOVImageSamples.h"

#include "GBuffer.h"
#include "GException.h"
#include "GOImageInterface.h"

GOVImageSamples* GOVImageSamples::Open(GOImageInterface& image) {
    GInStream* samples = image.GetSampleStream(false);
    return samples ? new GOVImageSamples(samples, image.GetDecodedSize()) : nullptr;
}

GOVImageSamples::GOVImageSamples(GInStream* source, int64_t expected) : fSource(source), fExpected(expected) {}

GInStream* GOVImageSamples::Clone() {
    GInStream* source = fSource->Clone();
    if (!source) return nullptr;
    GOVImageSamples* clone = new GOVImageSamples(source, fExpected);
    clone->fRead = fRead;
    return clone;
}

int32_t GOVImageSamples::Read(GBuffer& out, int32_t max) {
    const int32_t got = fSource->Read(out, max);
    if (got > 0) {
        fRead += got;
        return got;
    }
    // With 1000 bytes expected and 600 read, the end throws; a full count still throws if the
    // source reports a data error.
    if (fRead < fExpected || fSource->DataError() != 0) throw GSimpleException(2453);
    return got;
}

void GOVImageSamples::Rewind() {
    fSource->Rewind();
    // A count left from the first pass would hide a short second one.
    fRead = 0;
}
