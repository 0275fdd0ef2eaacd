#pragma once
// The page scaling factor (/UserUnit) fixes: "Remove page scaling factor"
// (identity 3307) drops the entry; "Apply page scaling factor" (3309)
// scales the page's content and boxes by it first, when the scaled page
// still fits the 32767-unit range, and otherwise keeps the entry and
// reports the failure.
#include <cstdint>
#include <string>

#include "GOVChange.h"

class GrRecordConfiguration;

class GOVRemoveScalingFactor : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentityRemove = 3307;
    static constexpr int32_t kIdentityApply = 3309;
    // Record field of the applied and failed records' flag.
    static constexpr int32_t kFieldApplied = 17;

    explicit GOVRemoveScalingFactor(int32_t apply = 0);
    GOVRemoveScalingFactor(const GOVRemoveScalingFactor& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVRemoveScalingFactor(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeBeginPage(GOPage* page) override;

    bool GetScale() const { return fScale; }
    // "(apply)".
    std::string DescribeArguments() const { return fScale ? "(1)" : "(0)"; }

    // Whether a page scaled by `unit` stays within -32767 .. 32767: its
    // content's box united with the MediaBox, every coordinate scaled.
    static bool Fits(GOPage* page, double unit);

private:
    void SetIdentityFromScale();

    bool fScale;
    GrRecordConfiguration* fFailed = nullptr;
};
