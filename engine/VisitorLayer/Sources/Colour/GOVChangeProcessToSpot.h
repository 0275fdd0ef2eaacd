#pragma once
// Fix that turns process colours into DeviceN colours (identity 4339):
// DeviceCMYK colours of paths, text, images and shadings become colours of
// [/DeviceN [/Cyan /Magenta /Yellow /Black] /DeviceCMYK f] with the same
// values, DeviceGray ones tints of a "Black" Separation (with option 1 they
// go the CMYK way too). Channels a colour leaves at zero can be named
// "None", so that an overprinting object keeps not painting them: with
// option 0 always, with option 1 only where the object overprints with
// overprint mode 1. Other option values act as 1 but leave gray shadings
// alone. Conversions run with colour management off.
#include <cstdint>

#include "GADoc.h"
#include "GOCMMOffConversions.h"
#include "GOColorSpaceResource.h"
#include "GOVChange.h"
#include "GSharedObject.h"

class GOVChangeProcessToSpot : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4339;

    explicit GOVChangeProcessToSpot(int32_t option = 0);
    GOVChangeProcessToSpot(const GOVChangeProcessToSpot& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    int32_t ChangeShadingResource(GOShadingResource* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    int32_t GetOption() const { return fOption; }
    // The "Black" Separation of the current document, made once per
    // document.
    GOColorSpaceResource* GetBlackSeparation();

private:
    template <class Element>
    bool ChangeSide(Element* element, bool stroke);

    GADoc fBlackDocument;
    GSharedObject<GOColorSpaceResource> fBlack;
    int32_t fOption;
    ProcessDeviceNConversions fProcess;
};
