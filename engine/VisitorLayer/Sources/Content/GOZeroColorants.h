#pragma once
// The colorants an object leaves without ink, and spaces in which such
// colorants are switched off. A colorant named "None" is never painted, so an
// overprinting object whose idle colorants are renamed "None" leaves those
// plates as they were instead of knocking them out.
//
// Colorants are those of the object's space: "Cyan", "Magenta", "Yellow",
// "Black" for DeviceCMYK, "Black" for DeviceGray, the names of a Separation
// or DeviceN space. Other spaces have none to switch off.
#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOColorSpec;
class GOImageInterface;
class GOShadingResource;

// The colorants of the colour's space whose value in the colour is zero
// within the engine tolerance (white for DeviceGray), in the space's order;
// empty when every colorant is used, for a colour without value and for
// spaces of other kinds. Indexed and uncoloured pattern colours are looked
// at through the colour they stand for.
void GetZeroColorants(const GOColorSpec& color, GTable<GBuffer>& out);
// The colorants whose samples never differ from the no-ink value (1 for
// DeviceGray, 0 otherwise) in the image data, which is read in blocks; a
// stencil mask is judged by its colour; an Indexed image by its palette
// space as a whole (no colorant counts as idle).
void GetZeroColorants(GOImageInterface* image, GTable<GBuffer>& out);
// The colorants the shading's colour functions never make non-zero. Only a
// shading painted on its own ("sh", `paintedAlone`) is looked at: one that
// fills through a pattern counts every colorant as used.
void GetZeroColorants(GOShadingResource* shading, bool paintedAlone, GTable<GBuffer>& out);

// A copy of the Separation or DeviceN space in its own document with the
// listed colorants named "None"; an NChannel copy loses its NChannel
// information first. None for other spaces.
GSharedObject<GOColorSpaceResource> MakeZeroColorantsNone(GOColorSpaceResource* space, const GTable<GBuffer>& names);

// Whether the colour's components (after one step through an Indexed or
// pattern space) are all equal; a colour of one component is.
bool IsNeutral(const GOColorSpec& color);
