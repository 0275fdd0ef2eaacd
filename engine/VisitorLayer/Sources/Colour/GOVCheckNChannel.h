#pragma once
// Reports every colour painted in a DeviceN space (behind Indexed spaces and
// uncoloured tiling patterns, not behind shading patterns) whose process
// dictionary is other than plain CMYK (GODeviceNSpace::HasNonTrivialProcess):
// one hit per colour, the fill before the stroke. Every hit marks the shared
// compliance flag failed.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOColorSpaceResource;

class GOVCheckNChannel : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4337;

    GOVCheckNChannel();
    GOVCheckNChannel(const GOVCheckNChannel& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void SetUpMessages() override;
    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}

    // The whole test of one colour of the object being visited: at most one
    // hit. A space without a DeviceN space behind it, or whose chain of
    // bases comes back on itself, gives none.
    void CheckColorSpace(GOColorSpaceResource* space);
    std::string DescribeArguments() const { return "()"; }
};
