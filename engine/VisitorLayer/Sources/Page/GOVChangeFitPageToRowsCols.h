#pragma once
// "Change page format": cuts a page box down to a whole number of columns
// and rows of given sizes and spacings, each within a precision, by moving
// the right and top edges of every box the page has, and scales the
// content from the former media box into the new one. A page shown turned
// by 90 or 270 degrees takes the row settings for its width. A box that
// would shrink to nothing leaves the page alone.
#include <cstdint>

#include "GOPage.h"
#include "GOVChange.h"

class GOVChangeFitPageToRowsCols : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3169;

    GOVChangeFitPageToRowsCols(bool fitToColumns, bool fitToRows, double columnWidth, double columnSpacing,
                               double rowHeight, double rowSpacing, double precision, int32_t pageBoxType);
    GOVChangeFitPageToRowsCols(const GOVChangeFitPageToRowsCols& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeFitPageToRowsCols(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;

    int32_t ChangeBeginPage(GOPage* page) override;

    // The size one dimension is fitted to: `size` itself when it is left
    // alone (flag off, no cell, a negative spacing, or within the precision
    // of whole cells).
    static double FitSize(bool fit, double size, double cell, double spacing, double precision);

    bool GetFitToColumns() const { return fFitToColumns; }
    bool GetFitToRows() const { return fFitToRows; }
    double GetColumnWidth() const { return fColumnWidth; }
    double GetColumnSpacing() const { return fColumnSpacing; }
    double GetRowHeight() const { return fRowHeight; }
    double GetRowSpacing() const { return fRowSpacing; }
    double GetPrecision() const { return fPrecision; }
    int32_t GetPageBoxType() const { return fPageBoxType; }

private:
    bool fFitToColumns;
    bool fFitToRows;
    double fColumnWidth;
    double fColumnSpacing;
    double fRowHeight;
    double fRowSpacing;
    double fPrecision;
    int32_t fPageBoxType;
};
