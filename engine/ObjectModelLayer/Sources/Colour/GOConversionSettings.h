#pragma once
// The settings under which one colour of an object is converted into
// another colour space: the colour conversions of the fixes and the
// rendering tools take them.
#include <cstdint>

#include "GTable.h"

class GBuffer;
class GFunction;

// How a colour is converted: what the object is, whether it is
// colour-managed, and the functions of its graphics state.
struct GOConversionSettings {
    // The object category: 1 objects in general, 3 images, 4 image masks, 6
    // shadings. Category 3 reads the images stack of the colour-management
    // context, every other the objects stack.
    int32_t category = 1;
    int32_t sourceFlag = 0;
    // Colour-managed: the managed converter is used and missing profiles
    // are errors.
    bool strict = false;
    // 1 perceptual, 2 saturation, 3 relative, 4 absolute colorimetric.
    int32_t renderingIntent = 3;
    // Borrowed; empty when not given.
    GTable<const GFunction*> transferFunctions;
    const GFunction* undercolourRemoval = nullptr;
    const GFunction* blackGeneration = nullptr;
};

// The code of a rendering intent name; a name that is none of the four
// counts as relative colorimetric (3).
int32_t RenderingIntentCode(const GBuffer& name);
