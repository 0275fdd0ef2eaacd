/*
 * Hands the LZW parameters to the stream factory and moves them to and from DecodeParms
 * dictionaries. The four predictor values go through the static helpers of GAFlateFilterImp, so
 * both filters share one format for them; only EarlyChange is handled here. The same fields feed
 * the encode and decode calls, which differ in the flag they pass.
 */
#include "GALZWFilterImp.h"

#include "GADict.h"
#include "GADocFactory.h"
#include "GAFlateFilterImp.h"
#include "GName.h"

namespace {

const GName kEarlyChange("EarlyChange");

}  // namespace

// Columns come fourth here but second in the constructor of GAFlateFilterImp; the compiler cannot
// catch a mix-up, as all are int32_t.
GALZWFilterImp::GALZWFilterImp(int32_t predictor, int32_t colors, int32_t bitsPerComponent, int32_t columns,
                               int32_t earlyChange)
    : fPredictor(predictor),
      fColors(colors),
      fBitsPerComponent(bitsPerComponent),
      fColumns(columns),
      fEarlyChange(earlyChange) {}

GInStream* GALZWFilterImp::MakeEncodeStream(GInStream& source) {
    return Factory().MakeLZWStream(source, true, fPredictor, fColors, fBitsPerComponent, fColumns, fEarlyChange);
}

GInStream* GALZWFilterImp::MakeOwningEncodeStream(GInStream* source) {
    return Factory().MakeOwningLZWStream(source, true, fPredictor, fColors, fBitsPerComponent, fColumns,
                                         fEarlyChange);
}

GInStream* GALZWFilterImp::MakeDecodeStream(GInStream& source) {
    return Factory().MakeLZWStream(source, false, fPredictor, fColors, fBitsPerComponent, fColumns, fEarlyChange);
}

GInStream* GALZWFilterImp::MakeOwningDecodeStream(GInStream* source) {
    return Factory().MakeOwningLZWStream(source, false, fPredictor, fColors, fBitsPerComponent, fColumns,
                                         fEarlyChange);
}

void GALZWFilterImp::WriteDecodeParms(const GADict& dict) const {
    // Emptying first matters for entries that are left out below, which would otherwise survive
    // from earlier contents.
    dict.Clear();
    GAFlateFilterImp::WritePredictorParms(dict, fPredictor, fColors, fBitsPerComponent, fColumns);
    // PDF takes a missing EarlyChange as 1, so only another value, such as 0, needs an entry.
    if (fEarlyChange != 1) PutNumber(dict, kEarlyChange, fEarlyChange, kGADirect);
}

void GALZWFilterImp::ReadDecodeParms(const GADict& dict) {
    GAFlateFilterImp::ReadPredictorParms(dict, fPredictor, fColors, fBitsPerComponent, fColumns);
    ReadInt(dict, kEarlyChange, fEarlyChange);
}
