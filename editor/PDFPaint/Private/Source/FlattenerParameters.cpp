/*
 * Fills a parameter list with the flattener's starting values and reports which kind of value
 * belongs to a key. The two functions are independent: one writes to the list it is given, the
 * other only searches.
 */
#include "FlattenerParameters.h"

namespace FlattenerParameters {

// Values set here replace the caller's choices for the same keys, so apply defaults first and
// overrides afterwards.
void SetDefaults(KvelSys::ParameterList& list) {
    list.Set(kFlatten, true);
    list.Set(kTrap, false);
    list.Set(kProgress, ProgressPtr(nullptr));
    list.Set(kInputFile, KvelSys::FileSpec());
    list.Set(kOutputFile, KvelSys::FileSpec());
    list.Set(kFlattenAllBlends, false);
    list.Set(kFlattenNonSeparable, false);
    list.Set(kOutputVersion, kPDF14);
    list.Set(kSplitDeviceN, true);
    list.Set(kFlattenOverprint, false);
    list.Set(kFlattenBlackOverprintText, true);
    list.Set(kAlwaysChanged, false);
    list.Set(kIncremental, false);
    list.Set(kSplitMaskImages, true);
    list.Set(kIgnoreMarked, true);
    list.Set(kAfim, false);
    list.Set(kImageResolutionMode, int32_t(2));
    list.Set(kRemoveTechnicalVarnish, false);
    list.Set(kKnockOutOpaque, false);
    // One unit of value 0: no ink separation named.
    list.Set(kInkSeparationName, Text(1, u'\0'));
    list.Set(kFlattenedCount, Unsigned(0));
    list.Set(kRemoveNonPrinting, true);
    list.Set(kRemovedLayerCount, int32_t(0));
    list.Set(kConvertedBlends, int32_t(0));
    // This resolution is passed as a double, whereas kImageResolution below is passed as a float.
    list.Set(kResolution, 300.0);
    list.Set(kResample, false);
    list.Set(kIgnoreText, false);
    list.Set(kIgnoreVarnish, false);
    list.Set(kShadingsToImages, false);
    list.Set(kConvertPSBlends, false);
    list.Set(kWriteClipInFront, false);
    list.Set(kWriteClipBehind, false);
    list.Set(kKeepZOrder, false);
    list.Set(kMergeByPaint, true);
    list.Set(kImageResolution, 300.0f);
}

// On false, kind is left untouched, so callers must test the result before reading it.
bool KindOf(uint32_t key, Kind& kind) {
    // This key and kErrorLogger are answered before the table search, so a row for either in
    // kEntries would have no effect.
    if (key == kTrue) {
        kind = Kind::kBool;
        return true;
    }
    if (key == kErrorLogger) {
        kind = Kind::kErrorLogger;
        return true;
    }
    for (const Entry& entry : kEntries) {
        if (entry.key == key) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

}  // namespace FlattenerParameters
