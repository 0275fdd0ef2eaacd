#pragma once
// Replaces the device colour spaces of a content by its default spaces
// (DefaultCMYK, DefaultRGB, DefaultGray), also where a device space sits
// under another space: the alternate of a Separation or DeviceN space, the
// base of an Indexed or pattern space. Each space is visited once per walk;
// the replacement made for it serves every later use.
//
// The visits of paths, text, images, shadings, forms and page contents,
// which hand their colour spaces to this visitor and take the replacements,
// come with those classes' colour accessors.
#include "GADoc.h"
#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GSharedObject.h"

class GOColorSpaceResource;

class GOReplaceWithDefaultCS : public GOVDefault {
public:
    // A default whose component count is not 4, 3 or 1 is dropped. The
    // copies made for replaced spaces live in `target`.
    GOReplaceWithDefaultCS(GOColorSpaceResource* cmyk, GOColorSpaceResource* rgb, GOColorSpaceResource* gray,
                           const GADoc& target);

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Records the space's replacement when a device space under it has one.
    void VisitColorSpaceResource(GOColorSpaceResource* space) override;

    // Records the replacement of the device space that `space` leads to
    // (through alternates and bases); whether one was recorded.
    bool ReplaceDeviceSpace(GOColorSpaceResource* space);

private:
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    GSharedObject<GOColorSpaceResource> fCMYK;
    GSharedObject<GOColorSpaceResource> fRGB;
    GSharedObject<GOColorSpaceResource> fGray;
    GADoc fTarget;
};

// The space that replaces `space` under the recorded replacements: the
// recorded one when the space itself is replaced, otherwise a copy in
// `target` whose references to replaced objects are swapped, entered in
// `replacements` so that later uses get the same copy. Null when the
// factory makes no space of it. (The visitors' share of copying resources
// with replacements.)
GOColorSpaceResource* GOMakeReplacedColorSpace(GOColorSpaceResource* space, GAObjectMap& replacements,
                                               const GADoc& target);
