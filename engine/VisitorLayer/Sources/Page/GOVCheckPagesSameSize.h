#pragma once
// "Check pages have same size": the first page gives the reference size of
// one page box (cut to the media box); every later page whose width or
// height differs from it by more than 1 point is reported.
#include <cstdint>

#include "GOVCheck.h"

class GOPage;

class GOVCheckPagesSameSize : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 1164;

    explicit GOVCheckPagesSameSize(int32_t box);
    GOVCheckPagesSameSize(const GOVCheckPagesSameSize& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckPagesSameSize(*this); }
    void GetName(GString& out) const override;
    // A missing box reads as the media box.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t GetBoxType() const { return fBoxType; }

private:
    void MakeSelection();

    int32_t fBoxType;
};
