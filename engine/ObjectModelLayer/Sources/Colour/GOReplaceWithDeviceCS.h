#pragma once
// Replaces a content's default spaces (DefaultCMYK, DefaultRGB, DefaultGray
// of its resources), wherever an equal space is used, by the device spaces;
// also under Separation, DeviceN, Indexed and pattern spaces.
#include "GOReplaceColorSpaces.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOResourceManager;

class GOReplaceWithDeviceCS : public GOReplaceColorSpaces {
public:
    // For each flag set: the manager's default of that family, and a device
    // space over a new name in the manager's document.
    GOReplaceWithDeviceCS(GOResourceManager& resources, bool replaceCMYK, bool replaceRGB, bool replaceGray);

    // Records the replacement of the default space that `space` is or leads
    // to; whether one was recorded.
    bool ReplaceDefaultSpace(GOColorSpaceResource* space);

protected:
    bool RecordReplacement(GOColorSpaceResource* space) override { return ReplaceDefaultSpace(space); }

private:
    GSharedObject<GOColorSpaceResource> fDefaultCMYK;
    GSharedObject<GOColorSpaceResource> fDefaultRGB;
    GSharedObject<GOColorSpaceResource> fDefaultGray;
    GSharedObject<GOColorSpaceResource> fDeviceCMYK;
    GSharedObject<GOColorSpaceResource> fDeviceRGB;
    GSharedObject<GOColorSpaceResource> fDeviceGray;
};
