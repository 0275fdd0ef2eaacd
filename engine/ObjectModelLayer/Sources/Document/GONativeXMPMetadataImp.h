#pragma once
// XMP metadata over the native PDF object layer; it keeps no state.
#include "GOXMPMetadataImp.h"

class GONativeXMPMetadataImp : public GOXMPMetadataImp {
public:
    ~GONativeXMPMetadataImp() override;
    // The packet is stored uncompressed, as readers of metadata expect.
    void Write(const GADoc& document, const GBuffer& packet) override;
    bool Read(const GADoc& document, GBuffer& packet) override;
};
