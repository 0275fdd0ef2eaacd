/*
 * Forwards each conversion to one process-wide function pointer, which starts null and is swapped
 * through GOSetColorConversion.
 */
#include "GOConvertColor.h"

namespace {

GOColorConversionFunction gGOConvertColorFunction = nullptr;

}  // namespace

GOColorSpec* GOConvertColor(const GOColorSpec& color, GOColorSpaceResource* target, int32_t renderingMode,
                            int32_t fill, int32_t manipulation, void* reserved) {
    // Without an installed function or a target the answer is null, so callers must check the
    // result.
    if (!gGOConvertColorFunction || !target) return nullptr;
    return gGOConvertColorFunction(color, target, renderingMode, fill, manipulation, reserved);
}

GOColorConversionFunction GOSetColorConversion(GOColorConversionFunction function) {
    const GOColorConversionFunction previous = gGOConvertColorFunction;
    gGOConvertColorFunction = function;
    return previous;
}
