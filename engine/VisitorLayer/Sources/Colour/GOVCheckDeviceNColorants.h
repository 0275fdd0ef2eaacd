#pragma once
// Reports the objects that its GOVSelectDeviceNColorants picks: DeviceN
// colours with a spot colorant that the space's "Colorants" dictionary does
// not define. Every hit marks the shared compliance flag failed.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckDeviceNColorants : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4370;

    GOVCheckDeviceNColorants();
    GOVCheckDeviceNColorants(const GOVCheckDeviceNColorants& other);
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


private:
    void Hit();
};
