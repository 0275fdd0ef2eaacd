#pragma once
// The check whose message says that colour management is not present. It
// judges nothing itself: it only carries the failure configuration under
// which that message is recorded, and writes its report line.
#include <cstdint>
#include <string>

#include "GOVCheck.h"

class GrRecordConfiguration;

class GOVCheckICMPresent : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3166;

    GOVCheckICMPresent();
    GOVCheckICMPresent(const GOVCheckICMPresent& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }

    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    bool LogsSelectedObjectsOnly() const override { return true; }
    void PrepareRun() override;
    void SetUpMessages() override;
    void LogDocument(GODocument*) override {}
    // "Color management is not present", a warning for a record of warning
    // level and an error otherwise; whether it was a warning.
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    GrRecordConfiguration* GetFailureConfiguration() const { return fFailure; }

private:
    GrRecordConfiguration* fFailure = nullptr;
};
