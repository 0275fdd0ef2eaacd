#pragma once
// The filter object of ASCII85 (base-85 text) data. It has no parameters.
#include <cstdint>

#include "GAFilterImp.h"

class GAASCII85FilterImp : public GAFilterImp {
public:
    GAASCII85FilterImp() = default;

    GInStream* MakeEncodeStream(GInStream& source) override;
    GInStream* MakeOwningEncodeStream(GInStream* source) override;
    GInStream* MakeDecodeStream(GInStream& source) override;
    GInStream* MakeOwningDecodeStream(GInStream* source) override;
    int32_t GetType() const override { return kGAFilterASCII85; }
    // Only empties the dictionary.
    void WriteDecodeParms(const GADict& dict) const override;
    void ReadDecodeParms(const GADict&) override {}
    GAASCII85FilterImp* AsASCII85Filter() override { return this; }
};
