#pragma once
// Conversion of whole objects and of colour spaces into a target space,
// under the colour-management settings of the current level.
//
// An object's conversion converts what it paints: the fill and stroke
// colours of paths and text, the samples or the mask colour of images, the
// shading an sh operator paints, and everything inside a content or a
// container (a form's content). Colours already in the target stay.
//
// A colour space's conversion gives a space in which the same values paint
// the converted colours: an Indexed space over the target with its palette
// converted, a Separation or DeviceN space with the same colorants whose
// alternate is the target (its tint transform sampled from the old transform
// followed by the conversion), an uncoloured pattern space over the
// converted space. A space whose values are the colour itself (device,
// CIE-based, ICC-based) cannot be converted without its values, and a
// shading pattern only with the shading it paints: for these, and for a
// space already in the target, nothing is made.
#include <cstdint>

#include "GADoc.h"
#include "GAObject.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOFunction;
class GOObject;

// True when some colour of the object was converted.
bool ConvertObject(GOObject* object, GOColorSpaceResource* target);

// The PDF object of the converted space, written into the document that
// fixes write into (the current one, else the source's own); the null
// object when no conversion is made.
GAObject ConvertColorSpace(GOColorSpaceResource* target, GOColorSpaceResource* source);

// The sampled tint transform that takes the colorants of the Separation or
// DeviceN `space` through its own transform and alternate into `target`,
// written into `document` (256, 16, 6, 4, 3 and 3 samples per input for one
// to six colorants, 2 from seven on); `objectKind` is the conversion
// category (1 paths, 2 text, 3 images, 6 shadings). 1121016 when the sampled
// transform would be too large.
GSharedObject<GOFunction> MakeTintTransformInto(const GADoc& document, GOColorSpaceResource* space,
                                                GOColorSpaceResource* target, bool fill, int32_t objectKind);
