#pragma once
// Replaces a content's default spaces (DefaultCMYK, DefaultRGB, DefaultGray
// of its resources), wherever an equal space is used, by the device spaces;
// also under Separation, DeviceN, Indexed and pattern spaces.
//
// The visits of paths, text, images, shadings, forms and page contents come
// with those classes' colour accessors.
#include "GADoc.h"
#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOResourceManager;

class GOReplaceWithDeviceCS : public GOVDefault {
public:
    // For each flag set: the manager's default of that family, and a device
    // space over a new name in the manager's document.
    GOReplaceWithDeviceCS(GOResourceManager& resources, bool replaceCMYK, bool replaceRGB, bool replaceGray);

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitColorSpaceResource(GOColorSpaceResource* space) override;

    // Records the replacement of the default space that `space` is or leads
    // to; whether one was recorded.
    bool ReplaceDefaultSpace(GOColorSpaceResource* space);

private:
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    GSharedObject<GOColorSpaceResource> fDefaultCMYK;
    GSharedObject<GOColorSpaceResource> fDefaultRGB;
    GSharedObject<GOColorSpaceResource> fDefaultGray;
    GSharedObject<GOColorSpaceResource> fDeviceCMYK;
    GSharedObject<GOColorSpaceResource> fDeviceRGB;
    GSharedObject<GOColorSpaceResource> fDeviceGray;
    GADoc fTarget;
};
