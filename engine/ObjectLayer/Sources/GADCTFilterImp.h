#pragma once
// The filter object of DCT (JPEG) coded images. Besides the ColorTransform
// decode parameter it keeps what an encoder needs: the image's size, its
// component count and the encoding quality.
#include <cstdint>

#include "GAFilterImp.h"

class GADCTFilterImp : public GAFilterImp {
public:
    // colorTransform: -1 when not given, else 0 or 1. quality: 1 to 100.
    GADCTFilterImp(int32_t colorTransform, int32_t columns, int32_t rows, int32_t colors, int32_t quality);

    GInStream* MakeEncodeStream(GInStream& source) override;
    GInStream* MakeOwningEncodeStream(GInStream* source) override;
    GInStream* MakeDecodeStream(GInStream& source) override;
    GInStream* MakeOwningDecodeStream(GInStream* source) override;
    int32_t GetType() const override { return kGAFilterDCT; }
    // ColorTransform, when it differs from what the component count
    // implies: always for other than three components (0 when not given),
    // for three only when given.
    void WriteDecodeParms(const GADict& dict) const override;
    // Colors, Rows, Columns and QFactor, the scaling of the quantisation
    // tables that the quality stands for.
    void WriteEncodeParms(const GADict& dict) const override;
    // ColorTransform: 0 or 1; anything else, or none, means not given.
    void ReadDecodeParms(const GADict& dict) override;
    GADCTFilterImp* AsDCTFilter() override { return this; }

    int32_t GetColorTransform() const { return fColorTransform; }
    int32_t GetColors() const { return fColors; }
    void SetColors(int32_t colors) { fColors = colors; }
    int32_t GetColumns() const { return fColumns; }
    int32_t GetRows() const { return fRows; }
    void SetSize(int32_t columns, int32_t rows) {
        fColumns = columns;
        fRows = rows;
    }
    int32_t GetQuality() const { return fQuality; }

private:
    int32_t fColorTransform;
    int32_t fColors;
    int32_t fColumns;
    int32_t fRows;
    int32_t fQuality;
};
