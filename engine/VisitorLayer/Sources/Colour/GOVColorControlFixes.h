#pragma once
// Registration of the fixes of graphics-state colour controls: rendering
// intent, blending colour space, black generation, undercolour removal,
// transfer functions, halftones and the halftone phase, and varnish.
namespace GOVColorControlFixes {

void Register();

}  // namespace GOVColorControlFixes
