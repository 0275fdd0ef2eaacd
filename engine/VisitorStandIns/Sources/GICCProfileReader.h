#pragma once
// An ICC profile read from a stream, or no profile. The stream is kept, and
// deleted with the reader when it was handed over owned; the profile's bytes
// are read on first question only.
#include <cstdint>

#include "GBuffer.h"

class GInStream;
class GOICCProfileReader;

class GICCProfileReader {
public:
    // `stream` may be null: a reader without profile.
    GICCProfileReader(GInStream* stream, bool owned);
    ~GICCProfileReader();
    GICCProfileReader(const GICCProfileReader&) = delete;
    GICCProfileReader& operator=(const GICCProfileReader&) = delete;

    bool HasProfile() const { return fStream != nullptr; }
    GInStream* GetStream() const { return fStream; }
    // The four bytes of the header's data colour space ("CMYK", "RGB ",
    // "GRAY", "Lab " ...); empty without profile or with a short header.
    GBuffer GetColorSpaceSignature();

private:
    GInStream* fStream;
    bool fOwned;
    GOICCProfileReader* fReader;
};
