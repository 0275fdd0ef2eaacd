#pragma once
// Gathers the colour-retouch layers of the pages for the report: one entry
// per continuous-tone (CT) or line-work (LW) layer with its version,
// resolution and the facts of its kind; a layer of another kind gets an
// entry of its kind alone. The walk enters page contents only to reach
// the layers.
#include <cstdint>

#include "GOVInform.h"

class GOVRegistrationBlock;
class GrRecordConfiguration;

class GOVInformColorRetouch : public GOVDefaultInform {
public:
    static constexpr int32_t kIdentity = 1211;

    GOVInformColorRetouch();
    static GOVRegistrationBlock* MakeRegistration();
    GOVisitorBase* Clone() const override { return new GOVInformColorRetouch(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t GetCategory() const override { return 8; }
    void SetUpMessages() override;
    void InformBeginMarkedContainer(GOMarkedContainer* object) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    enum Configuration : int32_t { kCTLayer = 0, kLWLayer = 1, kOtherLayer = 2 };
    GrRecordConfiguration* GetLayerConfiguration(int32_t which) const {
        return which >= 0 && which < 3 ? fConfigurations[which] : nullptr;
    }
    // The word of a colour-space type code.
    static int32_t ColorTypeText(int32_t code);

private:
    GrRecordConfiguration* fConfigurations[3] = {nullptr, nullptr, nullptr};
};
