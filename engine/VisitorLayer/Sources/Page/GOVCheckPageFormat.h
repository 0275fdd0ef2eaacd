#pragma once
// "Check page format": reports the pages whose width or height (of one page
// box, cut to the media box) is not a whole number of columns or rows, a
// column being its width plus the spacing for each further column. The
// test is the check's selection (GOVSelectByPageFormat), so the check sees
// exactly the pages that miss the grid.
#include <cstdint>

#include "GOVCheck.h"
#include "GOVSelectByPageFormat.h"

class GOPage;

class GOVCheckPageFormat : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3123;

    GOVCheckPageFormat(double columnWidth, double columnSpacing, double rowHeight, double rowSpacing,
                       int32_t checkWidth, int32_t checkHeight, double tolerance, int32_t box);
    GOVCheckPageFormat(const GOVCheckPageFormat& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckPageFormat(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    double GetColumnWidth() const { return fGrid.columnWidth; }
    double GetColumnSpacing() const { return fGrid.columnSpacing; }
    double GetRowHeight() const { return fGrid.rowHeight; }
    double GetRowSpacing() const { return fGrid.rowSpacing; }
    double GetTolerance() const { return fTolerance; }
    bool GetCheckHeight() const { return fGrid.checkHeight; }
    bool GetCheckWidth() const { return fGrid.checkWidth; }
    int32_t GetPageBox() const { return fGrid.pageBox; }

private:
    void MakeSelection();

    GOVSelectByPageFormat::Grid fGrid;
    double fTolerance;
};
