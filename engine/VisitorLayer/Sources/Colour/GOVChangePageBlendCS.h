#pragma once
// Sets or removes the blending colour space ("CS" of the transparency group)
// of pages and form XObjects: "BlendCS" 0 removes it, 1 DeviceGray, 2
// DeviceRGB, 3 and any other value DeviceCMYK. A form that paints a soft
// mask also has the mask's backdrop colour converted to the new space.
#include <cstdint>

#include "GOVChange.h"

class GOColorSpaceResource;
class GOTransparencyGroup;

class GOVChangePageBlendCS : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3145;

    explicit GOVChangePageBlendCS(int32_t code = 3);
    GOVChangePageBlendCS(const GOVChangePageBlendCS& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeBeginPage(GOPage* object) override;
    int32_t ChangeBeginForm(GOForm* object) override;

    int32_t GetCode() const { return fCode; }
    // The shared device space of the code, none for 0.
    static GOColorSpaceResource* TargetSpace(int32_t code);
    // The configuration text of the code.
    static int32_t CodeTextId(int32_t code);
    // Whether a group whose blending space is `current` needs the change.
    static bool NeedsChange(int32_t code, GOColorSpaceResource* current);

private:
    // Sets the group's space when it needs it; whether it did.
    bool ChangeGroup(GOTransparencyGroup& group);

    int32_t fCode;
};
