#pragma once
// Conversions that must use the plain device formulas and a spot colour's
// alternate values exactly: they run inside a colour-management level that
// switches colour management off for objects and for images, opened before
// and closed after each conversion. And the conversions into the process
// DeviceN space [/DeviceN [/Cyan /Magenta /Yellow /Black] /DeviceCMYK f],
// through which process colours become colours whose unused channels can
// be named "None".
#include <cstdint>

#include "GADoc.h"
#include "GOColorSpaceResource.h"
#include "GOShadingResource.h"
#include "GSharedObject.h"

class GOColorSpec;
class GOElement;
class GOImageInterface;

// Opens a level with colour management off on both stacks of the
// colour-management context for its lifetime.
class GOCMMOffLevel {
public:
    GOCMMOffLevel();
    ~GOCMMOffLevel();
    GOCMMOffLevel(const GOCMMOffLevel&) = delete;
    GOCMMOffLevel& operator=(const GOCMMOffLevel&) = delete;
};

// The colour in `space` under the settings of `element` (its rendering
// intent and graphics-state functions; those of objects in general without
// one), with colour management off. False, `out` unchanged, when it cannot
// be converted.
bool ConvertColorCMMOff(GOElement* element, const GOColorSpec& color, GOColorSpaceResource* space, GOColorSpec& out);

// Converts the image into `space` with colour management off: the samples
// (an Indexed image's palette) are rewritten, a stencil mask gets its colour
// converted. False when nothing could be converted.
bool ConvertImageColorCMMOff(GOColorSpaceResource* space, GOImageInterface* image);

// A copy of the shading (in the current document) whose colours are in
// `space`, converted with colour management off; its colour functions are
// replaced by sampled ones. None when the shading has no colour functions
// to convert through (a mesh with colours per vertex) or cannot be
// converted.
GSharedObject<GOShadingResource> ConvertShadingColorCMMOff(GOColorSpaceResource* space, GOShadingResource* shading);

// The same conversions under the colour-management settings as they stand:
// the image and the shading copy in `space`; a Separation target is reached
// by comparing lightness in `lab` when it is given, else as gray.
bool ConvertImageToSpace(GOColorSpaceResource* space, GOImageInterface* image, GOColorSpaceResource* lab);
GSharedObject<GOShadingResource> ConvertShadingToSpace(GOColorSpaceResource* space, GOShadingResource* shading,
                                                       GOColorSpaceResource* lab);

// The conversions of process colours into the process DeviceN space of one
// document. The space is made once per document and kept.
class ProcessDeviceNConversions {
public:
    // The process DeviceN space of `document`.
    GOColorSpaceResource* GetProcessSpace(const GADoc& document);
    // The shared DeviceCMYK space.
    static GOColorSpaceResource* GetDeviceCMYKSpace();
    // A copy in the same document of the colour's DeviceN space whose
    // colorants the colour leaves at zero are named "None"; the colour
    // itself when it uses them all or is of another space.
    static void Reduce(GOColorSpec& color);
    // The colour's values as a colour of the process DeviceN space
    // (reduced when asked); false when the colour is not a process colour
    // that converts to DeviceCMYK.
    bool ColorToProcess(GOElement* element, const GOColorSpec& color, bool reduce, GOColorSpec& out);
    // The image converted to DeviceCMYK and then given the process DeviceN
    // space (an Indexed image as the base of its palette, a stencil mask as
    // its colour's space), reduced by the channels its data or colour leaves
    // unused when asked. False when nothing changed.
    bool ImageToProcess(GOImageInterface* image, bool reduce);
    // The image converted into the Separation.
    static bool ImageToSeparation(GOImageInterface* image, GOColorSpaceResource* separation);
    // A copy of the shading converted to DeviceCMYK and given the process
    // DeviceN space, reduced by the channels its functions never ink when
    // asked (only for a shading painted on its own, `paintedAlone`).
    GSharedObject<GOShadingResource> ShadingToProcess(GOShadingResource* shading, bool reduce, bool paintedAlone);
    // A copy of the shading whose colour space is `space`, its other entries
    // shared with the original.
    static GSharedObject<GOShadingResource> ShadingWithSpace(GOShadingResource* shading, GOColorSpaceResource* space);
    // A copy of the shading converted into the Separation.
    static GSharedObject<GOShadingResource> ShadingToSeparation(GOShadingResource* shading,
                                                              GOColorSpaceResource* separation);

private:
    GADoc fDocument;
    GSharedObject<GOColorSpaceResource> fProcessSpace;
};
