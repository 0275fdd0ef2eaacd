#pragma once
// Sets the rendering intent (graphics-state "RI", image "Intent") of every
// element to one intent, or removes it when the name is empty. The name
// fixes the identity: 1018 changes, 3190 removes.
//
// Its intent numbers are its own (stored values and report texts): 1
// AbsoluteColorimetric, 2 RelativeColorimetric, 3 Perceptual, 4
// Saturation, 20 any other name; the colour conversions number intents
// differently.
#include <cstdint>

#include "GBuffer.h"
#include "GOVChange.h"

class GString;

class GOVChangeRenderingIntent : public GOVDefaultChange {
public:
    static constexpr int32_t kChangeIdentity = 1018;
    static constexpr int32_t kRemoveIdentity = 3190;
    static constexpr int32_t kUnknownIntent = 20;

    explicit GOVChangeRenderingIntent(const GString& newRenderingIntent);
    GOVChangeRenderingIntent(const GOVChangeRenderingIntent& other) = default;

    // Files the prototypes "AbsoluteColorimetric" and the empty name.
    static void Register();

    // The intent table of this fix.
    static int32_t IntentNumber(const GBuffer& name);
    // The name of 1 to 4; `name` is left as it was for any other number.
    static void IntentName(int32_t number, GBuffer& name);
    // The configuration text of a name: 4300502 + its number.
    static int32_t IntentTextId(const GBuffer& name) { return kIntentTextBase + IntentNumber(name); }

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeElement(GOElement* element) override;

    const GBuffer& GetNewRenderingIntent() const { return fName; }

private:
    static constexpr int32_t kIntentTextBase = 4300502;
    bool IsRemove() const { return fName.IsEmpty(); }

    GBuffer fName;
};
