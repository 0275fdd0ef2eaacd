#pragma once
// Fix that writes configured ICC-based colour spaces as the default colour
// spaces ("DefaultGray", "DefaultRGB", "DefaultCMYK") of resources (identity
// 3200): run over a page or a form it writes them into the page's or the
// form's resources; the PDF/X-3 device-colour fix runs it over the
// resources it chose. An empty space leaves its entry as it is. The spaces
// must belong to the document of the resources.
#include <cstdint>

#include "GOColorSpaceResource.h"
#include "GOVChange.h"
#include "GSharedObject.h"

class GOResourceManager;

class GOVChangeDefaultColors : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3200;

    GOVChangeDefaultColors(GOColorSpaceResource* gray = nullptr, GOColorSpaceResource* rgb = nullptr,
                           GOColorSpaceResource* cmyk = nullptr);
    GOVisitorBase* Clone() const override { return new GOVChangeDefaultColors(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    // Writes the configured spaces into the resources; 3 when one of them
    // was not there yet, else 0.
    int32_t ChangeResources(GOResourceManager& resources);

    int32_t ChangeBeginPage(GOPage* page) override;
    int32_t ChangeBeginFormContent(GOFormContent* content) override;

    // 0 DeviceGray, 1 DeviceRGB, 2 DeviceCMYK; none when that default
    // space is removed.
    GOColorSpaceResource* GetSpace(int32_t which) const {
        return (which == 0 ? fGray : which == 1 ? fRGB : fCMYK).Get();
    }

private:
    GSharedObject<GOColorSpaceResource> fGray;
    GSharedObject<GOColorSpaceResource> fRGB;
    GSharedObject<GOColorSpaceResource> fCMYK;
};
