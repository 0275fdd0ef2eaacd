#pragma once
// Makes the page box fit a whole number of columns or rows, within the
// precision in points.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeFitPageToRowsCols : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3169;

    GOVChangeFitPageToRowsCols(int32_t fitToColumns, int32_t fitToRows, double columnWidth, double columnSpacing, double rowHeight, double rowSpacing, double precision, int32_t box)
        : GOVDeclaredVisitor("GOVChangeFitPageToRowsCols", kFamilyChange, kIdentity, {fitToColumns, fitToRows, columnWidth, columnSpacing, rowHeight, rowSpacing, precision, box}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeFitPageToRowsCols(*this); }
    int32_t GetFitToColumns() const { return GetInteger(0); }
    int32_t GetFitToRows() const { return GetInteger(1); }
    double GetColumnWidth() const { return GetReal(2); }
    double GetColumnSpacing() const { return GetReal(3); }
    double GetRowHeight() const { return GetReal(4); }
    double GetRowSpacing() const { return GetReal(5); }
    double GetPrecision() const { return GetReal(6); }
    int32_t GetBox() const { return GetInteger(7); }
};
