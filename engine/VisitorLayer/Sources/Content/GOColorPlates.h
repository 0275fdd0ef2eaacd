#pragma once
// Which printing plates a colour, a colour space, a shading or an image
// paints. A plate is named by its colorant: "Cyan", "Magenta", "Yellow",
// "Black" for the process plates, the colorant name for a spot plate ("All"
// and "None" are colorants as written, for the callers to count or not).
//
// "All" asks for every plate the colour can paint; without it only the
// plates that receive ink are given (a component that is not zero within
// the engine tolerance; for DeviceGray a value that is not white). Names
// are added once (AddUnique) unless `append` is asked for.
#include "GBuffer.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOImageInterface;
class GOShading;
class GOShadingResource;

// The plates of a space: a shading pattern's shading, a Separation's or a
// DeviceN's colorants, the four process plates of DeviceCMYK, "Black" for
// DeviceGray, what the cell of a coloured tiling pattern paints, and the
// four process plates for any other space; Indexed and pattern spaces are
// looked at through their base.
void GOGetColorPlatesOfColorSpace(GOColorSpaceResource* space, GTable<GBuffer>& plates, bool append = false,
                                  bool all = true);
// The plates of a colour: without a value those of its space; otherwise
// those its resolved value inks.
void GOGetColorPlatesOfColor(const GOColorSpec& color, GTable<GBuffer>& plates, bool all);
// The plates of a shading: of its space, or, without `all`, of the
// components its functions can ink.
void GOGetColorPlatesOfShadingSpace(GOShadingResource* shading, GTable<GBuffer>& plates, bool append, bool all,
                                    bool withBackground = true);
// The plates of the shading an sh operator paints.
void GOGetColorPlatesOfShading(GOShading* shading, GTable<GBuffer>& plates, bool all);
// The plates of an image: a stencil mask's colour; for Separation, DeviceN,
// DeviceCMYK and DeviceGray images only the plates some sample inks (the
// samples are read until every plate is found); else those of its space.
void GOGetColorPlatesOfImage(GOImageInterface* image, GTable<GBuffer>& plates, bool all);
