#pragma once
// "Check if page scaling factor is used": reports the pages that carry a
// /UserUnit (read as a whole number: 2.5 counts as 2); with CheckFactor
// only those whose factor equals Factor (CheckEqual) or differs from it.
// With CheckIsUsed off it reports the pages without one. A hit fails the
// PDF/X check it is linked to.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckScalingFactor : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3306;

    GOVCheckScalingFactor(int32_t factor = 1, bool checkEqual = false, bool checkIsUsed = true,
                          bool checkFactor = false);
    GOVCheckScalingFactor(const GOVCheckScalingFactor& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckScalingFactor(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Key 1 the factor, 2 CheckEqual, 3 CheckIsUsed, 4 CheckFactor.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogPage(GOPage* page) override;
    // Its hits are pages: the selected document itself is never one.
    void LogDocument(GODocument*) override {}

    // Whether a page with or without a factor of `value` is a hit.
    bool IsHit(bool has, long value) const;

    int32_t GetFactor() const { return fFactor; }
    bool GetCheckEqual() const { return fCheckEqual; }
    bool GetCheckIsUsed() const { return fCheckIsUsed; }
    bool GetCheckFactor() const { return fCheckFactor; }
    std::string DescribeArguments() const;

private:
    // The message (or report line, with `line`) of the settings.
    int32_t TextOfSettings(bool line) const;

    int32_t fFactor;
    bool fCheckEqual;
    bool fCheckIsUsed;
    bool fCheckFactor;
};
