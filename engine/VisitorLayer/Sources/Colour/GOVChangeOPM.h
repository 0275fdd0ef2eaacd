/*
 * Declares a change with a single setting, the wanted overprint mode, applied in ChangeElement;
 * the remaining overrides store, publish, name and report that setting.
 */
#pragma once
// Fix that sets the overprint mode (0 or 1) of every element that
// overprints its fill or its stroke (identity 3232).
#include <cstdint>

#include "GOVChange.h"

class GOVChangeOPM : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3232;

    explicit GOVChangeOPM(int32_t state = 0);
    GOVChangeOPM(const GOVChangeOPM& other) = default;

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
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeElement(GOElement* element) override;

    int32_t GetState() const { return fState; }

private:
    // The "State" parameter holds this value too, so code that changes the field must call
    // UpdateParameters afterwards.
    int32_t fState;
};
