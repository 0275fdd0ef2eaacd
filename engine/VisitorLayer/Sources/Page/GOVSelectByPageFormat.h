#pragma once
// Selects the pages whose width or height (of one page box, cut to the
// media box) is not a whole number of grid columns or rows: a length fits
// when it is within the tolerance of c + k (c + s) for a whole k >= 0, c
// the column width (row height) and s the spacing. On a page shown turned
// by a quarter the column settings go with the box height and the row
// settings with its width, so they apply to the page as displayed. The
// page's answer reaches every object of the page.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOPage;
class GOVisitorBase;

class GOVSelectByPageFormat : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4223;

    // The grid settings, which the page format check carries too: their
    // named parameters and their stored form (keys 1 to 4 the lengths, 5
    // the height check, 6 the width check, 7 the box).
    struct Grid {
        double columnWidth;
        double columnSpacing;
        double rowHeight;
        double rowSpacing;
        bool checkHeight;
        bool checkWidth;
        int32_t pageBox;

        // Sets the named parameters, or replaces them.
        void Publish(GOVisitorBase& visitor, bool replace) const;
        // Takes each named parameter that has the member's type.
        void Apply(GOVisitorBase& visitor);
        void Save(GOValueDict& stored) const;
        void Load(const GOValueDict& stored);
    };

    GOVSelectByPageFormat(double columnWidth, double columnSpacing, double rowHeight, double rowSpacing,
                          bool checkWidth, bool checkHeight, double gridTolerance, int32_t boxType);
    GOVSelectByPageFormat(const GOVSelectByPageFormat& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVSelectByPageFormat(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectBeginPage(GOPage* page) override;
    bool SelectObject(GOObject* object) override;
    bool SelectDocument(GODocument* document) override;
    bool SelectEndDocument(GODocument* document) override;

    // Whether the page misses the grid.
    bool Meets(GOPage* page) const;
    // Whether a length misses a grid of cells `cell` wide and `spacing`
    // apart within `tolerance`; a cell width that is not positive or a
    // negative spacing tests nothing.
    static bool MissesGrid(double length, double cell, double spacing, double tolerance);

    const Grid& GetGrid() const { return fGrid; }
    double GetColumnWidth() const { return fGrid.columnWidth; }
    double GetColumnSpacing() const { return fGrid.columnSpacing; }
    double GetRowHeight() const { return fGrid.rowHeight; }
    double GetRowSpacing() const { return fGrid.rowSpacing; }
    double GetGridTolerance() const { return fGridTolerance; }
    bool GetCheckHeight() const { return fGrid.checkHeight; }
    bool GetCheckWidth() const { return fGrid.checkWidth; }
    int32_t GetPageBox() const { return fGrid.pageBox; }

private:
    Grid fGrid;
    double fGridTolerance;
    bool fLastResult = false;
};
