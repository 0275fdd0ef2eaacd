#pragma once
// The filter object of RunLength (byte run) data. It has no parameters.
#include <cstdint>

#include "GAFilterImp.h"

class GARunLengthFilterImp : public GAFilterImp {
public:
    GARunLengthFilterImp() = default;

    GInStream* MakeEncodeStream(GInStream& source) override;
    GInStream* MakeOwningEncodeStream(GInStream* source) override;
    GInStream* MakeDecodeStream(GInStream& source) override;
    GInStream* MakeOwningDecodeStream(GInStream* source) override;
    int32_t GetType() const override { return kGAFilterRunLength; }
    // Only empties the dictionary.
    void WriteDecodeParms(const GADict& dict) const override;
    void ReadDecodeParms(const GADict&) override {}
    GARunLengthFilterImp* AsRunLengthFilter() override { return this; }
};
