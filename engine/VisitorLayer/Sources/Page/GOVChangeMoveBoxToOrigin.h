#pragma once
// The fix that moves a whole page, its content and every box it has, so
// that the lower-left corner of one box (the media box by default) lands on
// a given point (the origin by default). A corner already there within
// 0.001 leaves the page alone and unreported.
#include <cstdint>

#include "GOPage.h"
#include "GOVChange.h"
#include "GPointBase.h"

class GOVChangeMoveBoxToOrigin : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2056;

    GOVChangeMoveBoxToOrigin();
    GOVChangeMoveBoxToOrigin(const GOVChangeMoveBoxToOrigin& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeMoveBoxToOrigin(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeBeginPage(GOPage* page) override;

    int32_t GetBox() const { return fBox; }
    const GPointBase<double>& GetNewOrigin() const { return fNewOrigin; }
    void SetBox(int32_t box);
    void SetNewOrigin(const GPointBase<double>& origin);

private:
    int32_t fBox = GOPage::kMediaBox;
    GPointBase<double> fNewOrigin;
};
