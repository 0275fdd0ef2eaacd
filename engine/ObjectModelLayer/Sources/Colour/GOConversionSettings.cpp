/*
 * Turns a rendering intent name into its number by comparing it with three names.
 */
#include "GOConversionSettings.h"

#include "GBuffer.h"

int32_t RenderingIntentCode(const GBuffer& name) {
    if (name == GBuffer("Perceptual")) return 1;
    if (name == GBuffer("Saturation")) return 2;
    if (name == GBuffer("AbsoluteColorimetric")) return 4;
    return 3;
}
