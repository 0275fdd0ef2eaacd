#pragma once
// The filter object of LZW compressed data, with the TIFF and PNG
// predictors. There is no LZW encoder: encoding makes Flate data, and
// whoever writes a filter list names Flate in place of LZW.
#include <cstdint>

#include "GAFilterImp.h"

class GALZWFilterImp : public GAFilterImp {
public:
    GALZWFilterImp(int32_t predictor, int32_t colors, int32_t bitsPerComponent, int32_t columns,
                   int32_t earlyChange);

    // Flate data, whatever the parameters.
    GInStream* MakeEncodeStream(GInStream& source) override;
    GInStream* MakeOwningEncodeStream(GInStream* source) override;
    // A Predictor other than 1, 2 and 10 to 15 gives no stream (null).
    GInStream* MakeDecodeStream(GInStream& source) override;
    GInStream* MakeOwningDecodeStream(GInStream* source) override;
    int32_t GetType() const override { return kGAFilterLZW; }
    void WriteDecodeParms(const GADict& dict) const override;
    void ReadDecodeParms(const GADict& dict) override;
    GALZWFilterImp* AsLZWFilter() override { return this; }

    int32_t GetPredictor() const { return fPredictor; }
    int32_t GetColors() const { return fColors; }
    int32_t GetBitsPerComponent() const { return fBitsPerComponent; }
    int32_t GetColumns() const { return fColumns; }
    int32_t GetEarlyChange() const { return fEarlyChange; }

private:
    int32_t fPredictor;
    int32_t fColors;
    int32_t fBitsPerComponent;
    int32_t fColumns;
    int32_t fEarlyChange;
};
