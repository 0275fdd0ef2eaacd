/*
 * Declares a check with a single setting, which can come from the constructor, stored data or the
 * published parameter.
 */
#pragma once
// Check that reports a document of the given binding (identity 3113).
// Stored 1 for left and 2 for right.
#include <cstdint>

#include "GOVCheck.h"

class GOVCheckBinding : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3113;

    explicit GOVCheckBinding(int32_t binding = 1);
    GOVCheckBinding(const GOVCheckBinding& other) = default;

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

    // Gives the raw setting, which the constructor does not narrow to 1 or 2.
    int32_t GetBinding() const { return fBinding; }

private:
    // To be called after each change of fBinding, or the selection keeps matching the former
    // binding.
    void MakeSelection();

    int32_t fBinding;
};
