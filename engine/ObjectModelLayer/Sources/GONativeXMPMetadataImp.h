#pragma once
// XMP metadata over the native PDF object layer; it keeps no state.
#include "GOXMPMetadataImp.h"

class GONativeXMPMetadataImp : public GOXMPMetadataImp {
public:
    ~GONativeXMPMetadataImp() override;
};
