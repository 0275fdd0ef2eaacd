#pragma once
// Whether the from side of a colour-remap rule takes a colour of an element:
// by its colour space (following Indexed and pattern spaces to their base),
// as one specific colour, as a colour range, as the gray or black made of
// RGB or CMYK, as any colour, or by one channel of a process or spot colour.
// Colour values are compared with a tolerance of 0.01 while a rule is
// judged; the engine's tolerance is back afterwards, whatever happens.
#include "GBuffer.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOContentObject;
class GOVColorRemapData;

// `colour` is the element's fill colour when `fill`, else its stroke colour;
// images and shadings are judged as fill.
bool RuleMatches(const GOVColorRemapData& rule, GOContentObject* element, const GOColorSpec& colour, bool fill);
// A space with a true spot colorant always passes; one of "None", "All" and
// process names only passes the allowances of the rule. No space passes.
bool SpotNamesAllowed(const GOVColorRemapData& rule, GOColorSpaceResource* space);
// A Separation or DeviceN space: whether a colorant has the name; any other
// space: whether it is DeviceCMYK.
bool HasProcessColorant(GOColorSpaceResource* space, const GBuffer& name);
// A Separation space equal to the separation, or a DeviceN space with a
// colorant of the separation's name.
bool HasRuleSpot(GOColorSpaceResource* space, GOColorSpaceResource* separation);
// The colour (through Indexed and pattern spaces) is RGB with equal
// components, or CMYK with equal non-zero cyan, magenta and yellow; with
// `black`, RGB black or CMYK black (full CMY, or full K with a trace of
// CMY). ICC-based colours count by an RGB or CMYK alternate when asked.
bool IsRGBOrCMYKGrayOrBlack(bool black, const GOColorSpec& colour, bool includeICCBased);
// The colour type of a rule for a space (0 for none): its kind, with the
// intermediate step of uncoloured patterns counting as a pattern.
int32_t RemapColorTypeOf(GOColorSpaceResource* space);
