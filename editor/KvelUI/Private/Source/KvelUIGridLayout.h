#pragma once
// A table of cells (columns × rows, fixed at construction) with column and
// row weights, and items spanning blocks of cells. By default the columns
// share extra width equally (weight 1) and the rows keep their natural
// heights (weight 0).
#include <memory>
#include <vector>

#include "KvelUILayout.h"

namespace KvelUI {

class KvelUIPane;

class KvelUIGridLayout : public KvelUIContainingLayout {
public:
    KvelUIGridLayout(int32_t columns, int32_t rows, int32_t margin, int32_t spacing);
    ~KvelUIGridLayout() override;

    // Owned when the cell exists (the previous occupant is deleted); a
    // layout for a cell outside the grid is not taken.
    void SetLayout(int32_t column, int32_t row, KvelUILayout* layout);
    // The pane in a new pane leaf, discarded for a cell outside the grid.
    void SetPane(int32_t column, int32_t row, KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy);
    // Weights below 0 count as 0; indexes outside the grid are ignored.
    void SetColumnWeight(int32_t column, int32_t weight);
    void SetRowWeight(int32_t row, int32_t weight);
    // Owned when the block lies inside the grid, else not taken.
    void AddSpanningLayout(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow,
                           KvelUILayout* layout);
    void AddSpanningPane(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow, KvelUIPane* pane,
                         int32_t horizontalPolicy, int32_t verticalPolicy);

    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    bool HasHeightForWidth() override;
    int32_t GetHeightForWidth(int32_t width) override;

    KvelUILayout* GetLayout(int32_t column, int32_t row) const;

private:
    struct Span {
        std::unique_ptr<KvelUILayout> layout;
        int32_t firstColumn, lastColumn, firstRow, lastRow;
    };
    // Cell minimums (W, H by cell index) raised under the spanning items,
    // and the column widths.
    void CellMinimums(std::vector<int32_t>& w, std::vector<int32_t>& h, std::vector<int32_t>& colW);
    template <class CellIndex>
    void RaiseUnderSpan(std::vector<int32_t>& sizes, const std::vector<int32_t>& weights, int32_t need, int32_t first,
                        int32_t last, int32_t acrossFirst, int32_t acrossLast, int32_t acrossCount, CellIndex cell);
    std::vector<int32_t> RowHeights(const std::vector<int32_t>& h, const std::vector<int32_t>& colW);
    // An extent over weights: weight-0 entries fixed, weighted ones in units.
    int32_t WeightedExtent(const std::vector<int32_t>& sizes, const std::vector<int32_t>& weights,
                           int32_t weightSum);
    int32_t FixedExtent(const std::vector<int32_t>& sizes, const std::vector<int32_t>& weights);
    // Shares free room among the weighted entries; shares below 1 become 0.
    void ShareOut(std::vector<int32_t>& sizes, const std::vector<int32_t>& weights, int32_t weightSum,
                  int64_t free);
    bool HasCell(int32_t column, int32_t row) const {
        return column >= 0 && column < fColumns && row >= 0 && row < fRows;
    }
    bool HasBlock(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow) const {
        return firstColumn >= 0 && firstColumn <= lastColumn && lastColumn < fColumns && firstRow >= 0 &&
               firstRow <= lastRow && lastRow < fRows;
    }
    // The cells of the column whose height follows their width, at that
    // width, into their places of the heights.
    void CellHeightsAtWidth(int32_t column, int32_t width, std::vector<int32_t>& heights);
    // The tallest cell of each row.
    std::vector<int32_t> RowHeights(const std::vector<int32_t>& heights) const;
    size_t Index(int32_t column, int32_t row) const { return size_t(column) + size_t(row) * size_t(fColumns); }

    int32_t fColumns;
    int32_t fRows;
    std::vector<std::unique_ptr<KvelUILayout>> fCells;
    std::vector<int32_t> fColumnWeights;
    int32_t fColumnWeightSum;
    std::vector<int32_t> fRowWeights;
    int32_t fRowWeightSum = 0;
    std::vector<Span> fSpans;
};

}  // namespace KvelUI
