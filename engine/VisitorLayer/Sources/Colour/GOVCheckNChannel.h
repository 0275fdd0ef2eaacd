#pragma once
// Reports every colour painted in a DeviceN space (behind Indexed spaces and
// uncoloured tiling patterns, not behind shading patterns) whose process
// dictionary is other than plain CMYK (GODeviceNSpace::HasNonTrivialProcess):
// one hit per colour, the fill before the stroke. Every hit marks the shared
// compliance flag failed.
#include <cstdint>
#include <string>

#include "GOVDeviceNSpaceCheck.h"

class GOColorSpaceResource;

class GOVCheckNChannel : public GOVDeviceNSpaceCheck {
public:
    static constexpr int32_t kIdentity = 4337;

    GOVCheckNChannel();
    GOVCheckNChannel(const GOVCheckNChannel& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;

    void SetUpMessages() override;

    // The whole test of one colour of the object being visited: at most one
    // hit. A space without a DeviceN space behind it, or whose chain of
    // bases comes back on itself, gives none.
    void CheckColorSpace(GOColorSpaceResource* space) override;
};
