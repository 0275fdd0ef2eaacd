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
#include <cstdint>

#include "GADoc.h"
#include "GBuffer.h"
#include "GOCMMOffConversions.h"
#include "GOColorSpaceResource.h"
#include "GOShadingResource.h"
#include "GSharedObject.h"
#include "GTable.h"

class GOColorSpec;
class GOImageInterface;
class GOObject;
class GOShading;

// The plate operations are static; an instance keeps the four-colour
// DeviceN space of the document it last converted for, so that one
// document gets one such space however many objects are converted.
class GOColorPlates {
public:
    // The plates of a space: a shading pattern's shading, a Separation's or
    // a DeviceN's colorants, the four process plates of DeviceCMYK, "Black"
    // for DeviceGray, what the cell of a coloured tiling pattern paints (a
    // pattern met again inside its own cell adds nothing), and the four
    // process plates for any other space; Indexed and pattern spaces are
    // looked at through their base.
    static void OfColorSpace(GOColorSpaceResource* space, GTable<GBuffer>& plates, bool append = false,
                             bool all = true);
    // The plates of a colour: without a value those of its space; otherwise
    // those its resolved value inks.
    static void OfColor(const GOColorSpec& color, GTable<GBuffer>& plates, bool all);
    // The plates of a shading: of its space, or, without `all`, of the
    // components its functions can ink (`option` 1 counts the Background
    // entry too, 0 only the functions).
    static void OfShading(GOShadingResource* shading, GTable<GBuffer>& plates, bool append, bool all,
                          int32_t option = 1);
    // The plates of the shading an sh operator paints.
    static void OfShadingObject(GOShading* shading, GTable<GBuffer>& plates, bool all);
    // The plates of an image: a stencil mask's colour; for Separation,
    // DeviceN, DeviceCMYK and DeviceGray images only the plates some sample
    // inks (the samples are read a block at a time until every plate is
    // found); else those of its space.
    static void OfImage(GOImageInterface* image, GTable<GBuffer>& plates, bool all);

    // The plates of the space that receive no ink, in the space's order
    // (the list is emptied first).
    static void IdleOfColor(const GOColorSpec& color, GTable<GBuffer>& plates);
    static void IdleOfImage(GOImageInterface* image, GTable<GBuffer>& plates);
    // `option` 0 counts every plate of a shading that fills through a
    // pattern as used; 1 asks its functions.
    static void IdleOfShading(GOShadingResource* shading, GTable<GBuffer>& plates, int32_t option);
    // A copy of the Separation or DeviceN space in its own document with the
    // listed plates named "None"; none for other spaces. The space itself
    // stays as it is.
    static GSharedObject<GOColorSpaceResource> SwitchOff(GOColorSpaceResource* space, const GTable<GBuffer>& plates);
    // Whether the colour (one step through Indexed or pattern spaces) has at
    // most one component or all its components equal.
    static bool HasEqualComponents(const GOColorSpec& color);

    // The conversions below run in a colour-management level of their own
    // (the settings in force stay, conversion option 2 is on), closed on
    // every way out.
    //
    // The colours of the object converted into `target`: fill and stroke of
    // paths and text, images, the shading an sh paints, and what a content
    // or a form holds. True when something changed.
    static bool ConvertObject(GOColorSpaceResource* target, GOObject* object);
    // The space in which the values of `source` paint their colours
    // converted into `target` (an Indexed palette converted, a spot colour's
    // alternate replaced, an uncoloured pattern over such a space); none
    // when no such space is made, as for a space already in the target or
    // one whose values are the colour itself.
    static GSharedObject<GOColorSpaceResource> ConvertColorSpace(GOColorSpaceResource* target,
                                                                 GOColorSpaceResource* source);

    // The four-colour DeviceN space of the document, one per document.
    GOColorSpaceResource* ProcessDeviceNSpace(const GADoc& document);
    static GOColorSpaceResource* DeviceCMYKSpace();
    // The shading converted to DeviceCMYK and given the document's
    // four-colour DeviceN space, its idle plates switched off when asked.
    GSharedObject<GOShadingResource> ShadingToProcess(GOShadingResource* shading, bool switchOff);
    // The image converted in place the same way; false when nothing changed.
    bool ImageToProcess(GOImageInterface* image, bool switchOff);

private:
    ProcessDeviceNConversions fProcess;
};
