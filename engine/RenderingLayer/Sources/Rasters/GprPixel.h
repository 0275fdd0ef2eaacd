#pragma once
// One pixel's values while it is composited: process components, spot
// components, shape and alpha. Colours are not premultiplied.
#include "GprComponentVector.h"

struct GprPixel {
    GprComponentVector process;
    GprComponentVector spots;
    double shape = 0;
    double alpha = 0;
};
