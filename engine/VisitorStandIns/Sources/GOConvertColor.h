#pragma once
// Conversion of one colour into another colour space through the engine's
// colour management. No colour engine is installed yet: until one is, every
// conversion answers no colour. A colour engine (or a test) installs its
// conversion through GOSetColorConversion.
#include <cstdint>

class GOColorSpec;
class GOColorSpaceResource;

// (colour, target space, rendering mode, fill flag, colour-manipulation
// flag, reserved) -> a new colour in the target space, owned by the caller,
// or null when the colour cannot be converted.
typedef GOColorSpec* (*GOColorConversionFunction)(const GOColorSpec& color, GOColorSpaceResource* target,
                                                  int32_t renderingMode, int32_t fill, int32_t manipulation,
                                                  void* reserved);

GOColorSpec* GOConvertColor(const GOColorSpec& color, GOColorSpaceResource* target, int32_t renderingMode,
                            int32_t fill, int32_t manipulation, void* reserved = nullptr);

// Installs `function` (null: the engine without colour management, which
// converts nothing) and answers the one it replaces.
GOColorConversionFunction GOSetColorConversion(GOColorConversionFunction function);
