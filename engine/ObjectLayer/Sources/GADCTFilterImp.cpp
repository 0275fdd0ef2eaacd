#include "GADCTFilterImp.h"

#include "GADict.h"
#include "GADocFactory.h"
#include "GName.h"

namespace {

const GName kColorTransform("ColorTransform");
const GName kColors("Colors");
const GName kDCTRows("Rows");
const GName kDCTColumns("Columns");
const GName kQFactor("QFactor");

}  // namespace

GADCTFilterImp::GADCTFilterImp(int32_t colorTransform, int32_t columns, int32_t rows, int32_t colors,
                               int32_t quality)
    : fColorTransform(colorTransform), fColors(colors), fColumns(columns), fRows(rows), fQuality(quality) {}

GInStream* GADCTFilterImp::MakeEncodeStream(GInStream& source) {
    return Factory().MakeDCTStream(source, true, fColorTransform, fColumns, fRows, fColors, fQuality);
}

GInStream* GADCTFilterImp::MakeOwningEncodeStream(GInStream* source) {
    return Factory().MakeOwningDCTStream(source, true, fColorTransform, fColumns, fRows, fColors, fQuality);
}

GInStream* GADCTFilterImp::MakeDecodeStream(GInStream& source) {
    return Factory().MakeDCTStream(source, false, fColorTransform, fColumns, fRows, fColors, fQuality);
}

GInStream* GADCTFilterImp::MakeOwningDecodeStream(GInStream* source) {
    return Factory().MakeOwningDCTStream(source, false, fColorTransform, fColumns, fRows, fColors, fQuality);
}

void GADCTFilterImp::WriteDecodeParms(const GADict& dict) const {
    dict.Clear();
    const int32_t mode = ModeFor(dict);
    // For three components a missing entry is what "not given" means; any
    // other count states its transform, 0 when not given.
    if (fColors != 3)
        PutNumber(dict, kColorTransform, fColorTransform == -1 ? 0 : fColorTransform, mode);
    else if (fColorTransform != -1)
        PutNumber(dict, kColorTransform, fColorTransform, mode);
}

void GADCTFilterImp::WriteEncodeParms(const GADict& dict) const {
    dict.Clear();
    const int32_t mode = ModeFor(dict);
    PutNumber(dict, kColors, fColors, mode);
    PutNumber(dict, kDCTRows, fRows, mode);
    PutNumber(dict, kDCTColumns, fColumns, mode);
    // The JPEG library's quality scaling (5000 / q percent below 50, 200 -
    // 2q percent above) as a fraction.
    const int32_t quality = fQuality < 1 ? 1 : fQuality > 100 ? 100 : fQuality;
    const double factor = quality < 50 ? 50.0 / quality : 2.0 - 0.02 * quality;
    PutNumber(dict, kQFactor, factor, mode);
}

void GADCTFilterImp::ReadDecodeParms(const GADict& dict) {
    int32_t value = -1;
    if (!ReadInt(dict, kColorTransform, value) || (value != 0 && value != 1)) value = -1;
    fColorTransform = value;
}
