/*
 * Declares a check with one setting, the required format, from which the selection of offending
 * files is derived.
 */
#pragma once
// Check that reports a file whose data format is not the required one: 1
// binary, 2 ASCII (identity 1167).
#include <cstdint>

#include "GOVCheck.h"

class GOVCheckDocDataFormat : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 1167;

    explicit GOVCheckDocDataFormat(int32_t format = 1);
    GOVCheckDocDataFormat(const GOVCheckDocDataFormat& other) = default;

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

    // Returns the format that files should have, not the one that gets selected.
    int32_t GetFormat() const { return fFormat; }

private:
    // Has to follow each change of fFormat, as the selection does not read the field itself.
    void MakeSelection();

    int32_t fFormat;
};
