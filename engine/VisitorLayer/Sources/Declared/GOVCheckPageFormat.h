#pragma once
// Reports a page whose box width (height) is not one column width (row
// height) plus a whole number of further columns (rows) with their spacing,
// within the tolerance; checkWidth and checkHeight choose what is tested.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPageFormat : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3123;

    GOVCheckPageFormat(double columnWidth, double columnSpacing, double rowHeight, double rowSpacing, int32_t checkWidth, int32_t checkHeight, double tolerance, int32_t box)
        : GOVDeclaredVisitor("GOVCheckPageFormat", kFamilyCheck, kIdentity, {columnWidth, columnSpacing, rowHeight, rowSpacing, checkWidth, checkHeight, tolerance, box}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPageFormat(*this); }
    double GetColumnWidth() const { return GetReal(0); }
    double GetColumnSpacing() const { return GetReal(1); }
    double GetRowHeight() const { return GetReal(2); }
    double GetRowSpacing() const { return GetReal(3); }
    int32_t GetCheckWidth() const { return GetInteger(4); }
    int32_t GetCheckHeight() const { return GetInteger(5); }
    double GetTolerance() const { return GetReal(6); }
    int32_t GetBox() const { return GetInteger(7); }
};
