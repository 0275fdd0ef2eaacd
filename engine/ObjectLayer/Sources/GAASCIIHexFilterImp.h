#pragma once
// The filter object of ASCIIHex (hexadecimal text) data. It has no parameters.
#include <cstdint>

#include "GAFilterImp.h"

class GAASCIIHexFilterImp : public GAFilterImp {
public:
    GAASCIIHexFilterImp() = default;

    GInStream* MakeEncodeStream(GInStream& source) override;
    GInStream* MakeOwningEncodeStream(GInStream* source) override;
    GInStream* MakeDecodeStream(GInStream& source) override;
    GInStream* MakeOwningDecodeStream(GInStream* source) override;
    int32_t GetType() const override { return kGAFilterASCIIHex; }
    // Only empties the dictionary.
    void WriteDecodeParms(const GADict& dict) const override;
    void ReadDecodeParms(const GADict&) override {}
    GAASCIIHexFilterImp* AsASCIIHexFilter() override { return this; }
};
