/*
 * Holds the predictor and row layout of a Flate filter, hands them to the factory for each stream,
 * and converts them to and from DecodeParms entries. Encoding and decoding use the same factory
 * calls and differ in one flag. The two static helpers work on plain values instead of the
 * object's fields, and they treat the layout as meaningful only when a predictor is in use.
 */
#include "GAFlateFilterImp.h"

#include "GADict.h"
#include "GADocFactory.h"
#include "GName.h"

namespace {

const GName kPredictor("Predictor");
const GName kFlateColors("Colors");
const GName kFlateBitsPerComponent("BitsPerComponent");
const GName kFlateColumns("Columns");

}  // namespace

// Columns come second here but last in the factory calls and the helpers. The four values share
// one type, so a swapped pair would still compile.
GAFlateFilterImp::GAFlateFilterImp(int32_t predictor, int32_t columns, int32_t colors, int32_t bitsPerComponent)
    : fPredictor(predictor), fColors(colors), fBitsPerComponent(bitsPerComponent), fColumns(columns) {}

GInStream* GAFlateFilterImp::MakeEncodeStream(GInStream& source) {
    return Factory().MakeFlateStream(source, true, fPredictor, fColors, fBitsPerComponent, fColumns);
}

GInStream* GAFlateFilterImp::MakeOwningEncodeStream(GInStream* source) {
    return Factory().MakeOwningFlateStream(source, true, fPredictor, fColors, fBitsPerComponent, fColumns);
}

GInStream* GAFlateFilterImp::MakeDecodeStream(GInStream& source) {
    return Factory().MakeFlateStream(source, false, fPredictor, fColors, fBitsPerComponent, fColumns);
}

GInStream* GAFlateFilterImp::MakeOwningDecodeStream(GInStream* source) {
    return Factory().MakeOwningFlateStream(source, false, fPredictor, fColors, fBitsPerComponent, fColumns);
}

void GAFlateFilterImp::WriteDecodeParms(const GADict& dict) const {
    // Removes entries left from earlier parameters; WritePredictorParms adds entries but deletes
    // none.
    dict.Clear();
    WritePredictorParms(dict, fPredictor, fColors, fBitsPerComponent, fColumns);
}

void GAFlateFilterImp::ReadDecodeParms(const GADict& dict) {
    ReadPredictorParms(dict, fPredictor, fColors, fBitsPerComponent, fColumns);
}

void GAFlateFilterImp::WritePredictorParms(const GADict& dict, int32_t predictor, int32_t colors,
                                           int32_t bitsPerComponent, int32_t columns) {
    // Predictor 1 writes nothing, not even a layout that differs from the defaults. Predictor 12
    // with 3 colours, 8 bits and 100 columns writes Predictor, Colors and Columns and omits the
    // default BitsPerComponent.
    if (predictor == 1) return;
    PutNumber(dict, kPredictor, predictor, kGADirect);
    if (colors != 1) PutNumber(dict, kFlateColors, colors, kGADirect);
    if (bitsPerComponent != 8) PutNumber(dict, kFlateBitsPerComponent, bitsPerComponent, kGADirect);
    if (columns != 1) PutNumber(dict, kFlateColumns, columns, kGADirect);
}

// The references carry the current values in and the new ones out, so the caller must set them
// beforehand.
void GAFlateFilterImp::ReadPredictorParms(const GADict& dict, int32_t& predictor, int32_t& colors,
                                          int32_t& bitsPerComponent, int32_t& columns) {
    // If the entry is absent, the predictor passed in stays and decides whether the layout is
    // read.
    ReadInt(dict, kPredictor, predictor);
    // Without a predictor the row layout means nothing.
    if (predictor <= 1) return;
    // Each entry is optional on its own: starting from 1 colour, 8 bits and 1 column, a dictionary
    // with Predictor 12 and Columns 5 changes just the predictor and the columns.
    ReadInt(dict, kFlateColors, colors);
    ReadInt(dict, kFlateBitsPerComponent, bitsPerComponent);
    ReadInt(dict, kFlateColumns, columns);
}
