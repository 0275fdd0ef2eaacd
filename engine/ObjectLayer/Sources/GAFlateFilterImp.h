#pragma once
// The filter object of Flate (zlib) compressed data, with the TIFF and PNG
// predictors.
#include <cstdint>

#include "GAFilterImp.h"

class GAFlateFilterImp : public GAFilterImp {
public:
    GAFlateFilterImp(int32_t predictor, int32_t columns, int32_t colors, int32_t bitsPerComponent);

    // Predictor 15 (a PNG filter chosen per row) encodes without a
    // predictor and sets the Predictor to 1, so that the filter describes
    // what was written. A Predictor other than 1, 2 and 10 to 15 gives no
    // stream (null).
    GInStream* MakeEncodeStream(GInStream& source) override;
    GInStream* MakeOwningEncodeStream(GInStream* source) override;
    GInStream* MakeDecodeStream(GInStream& source) override;
    GInStream* MakeOwningDecodeStream(GInStream* source) override;
    int32_t GetType() const override { return kGAFilterFlate; }
    void WriteDecodeParms(const GADict& dict) const override;
    // Predictor first; the row layout only when there is a predictor.
    void ReadDecodeParms(const GADict& dict) override;
    GAFlateFilterImp* AsFlateFilter() override { return this; }

    int32_t GetPredictor() const { return fPredictor; }
    int32_t GetColors() const { return fColors; }
    void SetColors(int32_t colors) { fColors = colors; }
    int32_t GetBitsPerComponent() const { return fBitsPerComponent; }
    void SetBitsPerComponent(int32_t bitsPerComponent) { fBitsPerComponent = bitsPerComponent; }
    int32_t GetColumns() const { return fColumns; }
    void SetColumns(int32_t columns) { fColumns = columns; }

    // The Predictor, Colors, BitsPerComponent and Columns entries shared
    // with the LZW filter: the last three only with a predictor.
    static void WritePredictorParms(const GADict& dict, int32_t predictor, int32_t colors, int32_t bitsPerComponent,
                                    int32_t columns);
    static void ReadPredictorParms(const GADict& dict, int32_t& predictor, int32_t& colors,
                                   int32_t& bitsPerComponent, int32_t& columns);

private:
    int32_t fPredictor;
    int32_t fColors;
    int32_t fBitsPerComponent;
    int32_t fColumns;
};
