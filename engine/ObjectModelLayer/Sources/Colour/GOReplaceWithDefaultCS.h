#pragma once
// Replaces the device colour spaces of a content by its default spaces
// (DefaultCMYK, DefaultRGB, DefaultGray), also where a device space sits
// under another space: the alternate of a Separation or DeviceN space, the
// base of an Indexed or pattern space. Each space is visited once per walk;
// the replacement made for it serves every later use.
#include "GADoc.h"
#include "GOReplaceColorSpaces.h"
#include "GSharedObject.h"

class GOColorSpaceResource;

class GOReplaceWithDefaultCS : public GOReplaceColorSpaces {
public:
    // A default whose component count is not 4, 3 or 1 is dropped. The
    // copies made for replaced spaces live in `target`.
    GOReplaceWithDefaultCS(GOColorSpaceResource* cmyk, GOColorSpaceResource* rgb, GOColorSpaceResource* gray,
                           const GADoc& target);

    // Records the replacement of the device space that `space` leads to
    // (through alternates and bases); whether one was recorded.
    bool ReplaceDeviceSpace(GOColorSpaceResource* space);

protected:
    bool RecordReplacement(GOColorSpaceResource* space) override { return ReplaceDeviceSpace(space); }

private:
    GSharedObject<GOColorSpaceResource> fCMYK;
    GSharedObject<GOColorSpaceResource> fRGB;
    GSharedObject<GOColorSpaceResource> fGray;
};
