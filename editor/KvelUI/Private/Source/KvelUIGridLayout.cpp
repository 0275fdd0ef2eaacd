/*
 * Lays out children in a grid of cells, plus children that span blocks of cells. The size queries
 * and the placement start from CellMinimums, which gathers the cells' minimums, raises them under
 * the spans and takes the widest cell of each column. Lines of weight 0 keep their own size, while
 * weighted lines share the remaining space in proportion. Widths are settled before heights,
 * because a cell whose height follows its width can be measured only at a known column width. A
 * line of size 0 takes no spacing.
 */
#include "KvelUIGridLayout.h"

#include <algorithm>

#include "KvelUIPaneLayout.h"

namespace KvelUI {

using LayoutMath::CeilDiv;
using LayoutMath::Clamp;
using LayoutMath::Share;

// Members are initialised in the order of their declaration, so fColumns and fRows must stay
// declared before the vectors sized from them. Columns start with weight 1 each, which makes their
// sum fColumns, and rows with weight 0: columns share the width equally and rows keep their
// contents' height. Negative counts become 0.
KvelUIGridLayout::KvelUIGridLayout(int32_t columns, int32_t rows, int32_t margin, int32_t spacing)
    : KvelUIContainingLayout(margin, spacing),
      fColumns(std::max(columns, 0)),
      fRows(std::max(rows, 0)),
      fCells(size_t(fColumns) * size_t(fRows)),
      fColumnWeights(size_t(fColumns), 1),
      fColumnWeightSum(fColumns),
      fRowWeights(size_t(fRows), 0) {}

KvelUIGridLayout::~KvelUIGridLayout() = default;

// The cell owns its layout and deletes the one it replaces; null empties it. Outside the grid
// nothing is taken over, and the layout stays the caller's.
void KvelUIGridLayout::SetLayout(int32_t column, int32_t row, KvelUILayout* layout) {
    if (!HasCell(column, row)) return;
    std::unique_ptr<KvelUILayout>& cell = fCells[Index(column, row)];
    // Resetting to the pointer already held would delete the layout and leave the cell pointing at
    // it.
    if (cell.get() == layout) return;
    cell.reset(layout);
}

void KvelUIGridLayout::SetPane(int32_t column, int32_t row, KvelUIPane* pane, int32_t horizontalPolicy,
                               int32_t verticalPolicy) {
    // The cell is tested first, so no layout is made that SetLayout would not take.
    if (HasCell(column, row)) SetLayout(column, row, new KvelUIPaneLayout(pane, horizontalPolicy, verticalPolicy));
}

void KvelUIGridLayout::AddSpanningPane(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow,
                                       KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy) {
    if (HasBlock(firstColumn, lastColumn, firstRow, lastRow))
        AddSpanningLayout(firstColumn, lastColumn, firstRow, lastRow,
                          new KvelUIPaneLayout(pane, horizontalPolicy, verticalPolicy));
}

KvelUILayout* KvelUIGridLayout::GetLayout(int32_t column, int32_t row) const {
    if (!HasCell(column, row)) return nullptr;
    return fCells[Index(column, row)].get();
}

void KvelUIGridLayout::SetColumnWeight(int32_t column, int32_t weight) {
    if (column < 0 || column >= fColumns) return;
    weight = LayoutMath::Weight(weight);
    // The sum must stay the total of all weights, so the old weight is taken out before it is
    // overwritten: with weights 1, 1, 1, a new weight of 3 gives 3 - 1 + 3 = 5.
    fColumnWeightSum = Clamp(int64_t(fColumnWeightSum) - fColumnWeights[size_t(column)] + weight);
    fColumnWeights[size_t(column)] = weight;
}

void KvelUIGridLayout::SetRowWeight(int32_t row, int32_t weight) {
    if (row < 0 || row >= fRows) return;
    weight = LayoutMath::Weight(weight);
    fRowWeightSum = Clamp(int64_t(fRowWeightSum) - fRowWeights[size_t(row)] + weight);
    fRowWeights[size_t(row)] = weight;
}

void KvelUIGridLayout::AddSpanningLayout(int32_t firstColumn, int32_t lastColumn, int32_t firstRow,
                                         int32_t lastRow, KvelUILayout* layout) {
    if (!layout || !HasBlock(firstColumn, lastColumn, firstRow, lastRow)) return;
    // CellMinimums handles spans in this order, so a later one sees the sizes that earlier ones
    // have raised.
    fSpans.push_back(Span{std::unique_ptr<KvelUILayout>(layout), firstColumn, lastColumn, firstRow, lastRow});
}

// Lines (columns or rows) first..last of a block that a spanning item of
// size `need` covers: the item's excess over their largest cells goes to
// the weighted lines in proportion, else to the last line.
template <class CellIndex>
void KvelUIGridLayout::RaiseUnderSpan(std::vector<int32_t>& sizes, const std::vector<int32_t>& weights, int32_t need,
                                      int32_t first, int32_t last, int32_t acrossFirst, int32_t acrossLast,
                                      int32_t acrossCount, CellIndex cell) {
    // Looks across the whole grid, not just the block, since the largest cell sets the line's size
    // wherever it lies.
    auto largest = [&](int32_t line) {
        int32_t most = 0;
        for (int32_t a = 0; a < acrossCount; ++a) most = std::max(most, sizes[cell(line, a)]);
        return most;
    };
    std::vector<int32_t> lineMax;
    int64_t spanSize = 0, spanWeight = 0;
    for (int32_t line = first; line <= last; ++line) {
        lineMax.push_back(largest(line));
        spanSize += lineMax.back();
        spanWeight += weights[size_t(line)];
    }
    if (need <= spanSize) return;
    int64_t deficit = need - spanSize;
    for (int32_t line = first; line <= last; ++line) {
        const int32_t weight = weights[size_t(line)];
        if (weight == 0) continue;
        // Deficit and weight shrink together, so rounding losses move on and the last weighted
        // line takes the rest: 10 over weights 1, 1, 1 gives 10 / 3 = 3, 7 / 2 = 3 and 4 / 1 = 4.
        // The divisor still includes this line's weight, so it is not zero.
        const int64_t share = int64_t(weight) * deficit / spanWeight;
        // Built on the line's largest cell: added to a smaller cell's own size, part of the share
        // would vanish without raising the line.
        for (int32_t a = acrossFirst; a <= acrossLast; ++a) sizes[cell(line, a)] = Clamp(lineMax[size_t(line - first)] + share);
        spanWeight -= weight;
        deficit -= share;
    }
    // Something is left here only when no line of the block has a weight.
    if (deficit == 0) return;
    const int32_t most = largest(last);
    for (int32_t a = acrossFirst; a <= acrossLast; ++a) sizes[cell(last, a)] = Clamp(most + deficit);
}

void KvelUIGridLayout::CellMinimums(std::vector<int32_t>& w, std::vector<int32_t>& h, std::vector<int32_t>& colW) {
    w.assign(fCells.size(), 0);
    h.assign(fCells.size(), 0);
    for (size_t i = 0; i < fCells.size(); ++i)
        if (fCells[i]) fCells[i]->MinimumSize(w[i], h[i]);
    for (const Span& span : fSpans) {
        int32_t sw = 0, sh = 0;
        span.layout->MinimumSize(sw, sh);
        // Columns, then rows of the block.
        RaiseUnderSpan(w, fColumnWeights, sw, span.firstColumn, span.lastColumn, span.firstRow, span.lastRow, fRows,
                       [this](int32_t line, int32_t across) { return Index(line, across); });
        // Here the lines are rows and the position across is a column, hence the swapped arguments
        // of Index.
        RaiseUnderSpan(h, fRowWeights, sh, span.firstRow, span.lastRow, span.firstColumn, span.lastColumn, fColumns,
                       [this](int32_t line, int32_t across) { return Index(across, line); });
    }
    colW.assign(size_t(fColumns), 0);
    for (int32_t c = 0; c < fColumns; ++c)
        for (int32_t r = 0; r < fRows; ++r) colW[size_t(c)] = std::max(colW[size_t(c)], w[Index(c, r)]);
}

std::vector<int32_t> KvelUIGridLayout::RowHeights(const std::vector<int32_t>& h, const std::vector<int32_t>& colW) {
    std::vector<int32_t> rowH(size_t(fRows), 0);
    for (int32_t r = 0; r < fRows; ++r)
        for (int32_t c = 0; c < fColumns; ++c) {
            const size_t i = Index(c, r);
            int32_t cell = h[i];
            // The minimum height of such a cell need not fit this column's width, so it is asked
            // for again at that width.
            if (fCells[i] && fCells[i]->HeightFollowsWidth()) cell = fCells[i]->EffectiveHeight(colW[size_t(c)]);
            rowH[size_t(r)] = std::max(rowH[size_t(r)], cell);
        }
    return rowH;
}

int32_t KvelUIGridLayout::WeightedExtent(const std::vector<int32_t>& sizes, const std::vector<int32_t>& weights,
                                         int32_t weightSum) {
    int64_t fixed = 0, unit = 0;
    size_t empty = 0, weighted = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (weights[i] == 0) {
            if (sizes[i] == 0) ++empty;
            else fixed += sizes[i];
        } else {
            // The unit is what one weight must be worth for every weighted line to fit. Sizes 40,
            // 30, 50 with weights 0, 1, 2 give max(30, 25) = 30; with spacing 5 and margin 10 the
            // extent is 40 + 2 * 5 + 3 * 30 + 2 * 10 = 160.
            unit = std::max<int64_t>(unit, CeilDiv(sizes[i], weights[i]));
            ++weighted;
        }
    }
    // With a unit of 0 all weighted lines are empty, so they take no spacing either.
    if (unit == 0) empty += weighted;
    const int64_t gaps = std::max<int64_t>(int64_t(sizes.size()) - int64_t(empty) - 1, 0);
    return Clamp(fixed + int64_t(fSpacing) * gaps + int64_t(weightSum) * unit + 2 * int64_t(fMargin));
}

int32_t KvelUIGridLayout::FixedExtent(const std::vector<int32_t>& sizes, const std::vector<int32_t>& weights) {
    int64_t fixed = 0;
    size_t zero = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Weighted lines add no size but still count for the gaps. Sizes 40, 30, 50 with weights
        // 0, 1, 2, spacing 5 and margin 10 give 40 + 10 + 20 = 70, so a width of 160 leaves 90 to
        // share.
        if (weights[i] != 0) continue;
        if (sizes[i] == 0) ++zero;
        else fixed += sizes[i];
    }
    const int64_t gaps = std::max<int64_t>(int64_t(sizes.size()) - int64_t(zero) - 1, 0);
    return Clamp(fixed + int64_t(fSpacing) * gaps + 2 * int64_t(fMargin));
}

void KvelUIGridLayout::ShareOut(std::vector<int32_t>& sizes, const std::vector<int32_t>& weights, int32_t weightSum,
                                int64_t free) {
    int64_t rest = weightSum;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (weights[i] == 0) continue;
        int32_t share = Share(free, weights[i], rest);
        // Happens when the frame has little or nothing beyond the fixed part; at 0 the line counts
        // as empty in SetFrame and takes no spacing.
        if (share < 1) share = 0;
        sizes[i] = share;
        free -= share;
        rest -= weights[i];
    }
}

void KvelUIGridLayout::CellHeightsAtWidth(int32_t column, int32_t width, std::vector<int32_t>& heights) {
    for (int32_t r = 0; r < fRows; ++r) {
        const size_t i = Index(column, r);
        // The other cells keep their height, including what a span has added to it.
        if (fCells[i] && fCells[i]->HeightFollowsWidth()) heights[i] = fCells[i]->EffectiveHeight(width);
    }
}

// For heights that CellHeightsAtWidth has already brought up to date, so only the largest of each
// row is needed.
std::vector<int32_t> KvelUIGridLayout::RowHeights(const std::vector<int32_t>& heights) const {
    std::vector<int32_t> rows(size_t(fRows), 0);
    for (int32_t r = 0; r < fRows; ++r)
        for (int32_t c = 0; c < fColumns; ++c) rows[size_t(r)] = std::max(rows[size_t(r)], heights[Index(c, r)]);
    return rows;
}

void KvelUIGridLayout::GetMinimumSize(int32_t& width, int32_t& height) {
    Pass pass;
    std::vector<int32_t> w, h, colW;
    CellMinimums(w, h, colW);
    int64_t unit = 0;
    for (int32_t c = 0; c < fColumns; ++c)
        if (fColumnWeights[size_t(c)] != 0)
            unit = std::max<int64_t>(unit, CeilDiv(colW[size_t(c)], fColumnWeights[size_t(c)]));
    for (int32_t c = 0; c < fColumns; ++c) {
        const int32_t weight = fColumnWeights[size_t(c)];
        // The width this column has in a grid of minimum width. Widths 30 and 50 with weight 1
        // each give a unit of 50, so both columns are measured at 50.
        const int32_t at = weight != 0 ? Clamp(int64_t(weight) * unit) : colW[size_t(c)];
        CellHeightsAtWidth(c, at, h);
    }
    const std::vector<int32_t> rowH = RowHeights(h);
    width = WeightedExtent(colW, fColumnWeights, fColumnWeightSum);
    height = WeightedExtent(rowH, fRowWeights, fRowWeightSum);
}

void KvelUIGridLayout::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    Pass pass;
    std::vector<int32_t> w, h, colW;
    CellMinimums(w, h, colW);
    const int32_t fixedWidth = FixedExtent(colW, fColumnWeights);
    const int32_t fixedHeight = FixedExtent(RowHeights(h, colW), fRowWeights);
    ShareOut(colW, fColumnWeights, fColumnWeightSum, int64_t(width) - fixedWidth);
    // Measured at the widths the columns have just been given; ShareOut then replaces the entries
    // of the weighted rows.
    std::vector<int32_t> rowH = RowHeights(h, colW);
    ShareOut(rowH, fRowWeights, fRowWeightSum, int64_t(height) - fixedHeight);

    // Left edges of the columns and top edges of the rows; empty ones take
    // no spacing.
    std::vector<int64_t> left(size_t(fColumns) + 1), top(size_t(fRows) + 1);
    // With x 0, margin 10, spacing 5 and widths 40, 0, 60 the edges are 10, 55, 55 and 120: the
    // empty column shares its edge with the next.
    left[0] = int64_t(x) + fMargin;
    for (int32_t c = 0; c < fColumns; ++c)
        left[size_t(c) + 1] = left[size_t(c)] + (colW[size_t(c)] != 0 ? int64_t(colW[size_t(c)]) + fSpacing : 0);
    top[0] = int64_t(y) + fMargin;
    for (int32_t r = 0; r < fRows; ++r)
        top[size_t(r) + 1] = top[size_t(r)] + (rowH[size_t(r)] != 0 ? int64_t(rowH[size_t(r)]) + fSpacing : 0);

    for (int32_t r = 0; r < fRows; ++r)
        for (int32_t c = 0; c < fColumns; ++c) {
            KvelUILayout* cell = fCells[Index(c, r)].get();
            if (!cell) continue;
            const int64_t x0 = left[size_t(c)], y0 = top[size_t(r)];
            cell->PlaceIn(Clamp(x0), Clamp(y0), Clamp(x0 + colW[size_t(c)]), Clamp(y0 + rowH[size_t(r)]));
        }
    for (const Span& span : fSpans) {
        const int64_t l = left[size_t(span.firstColumn)];
        // Summed up rather than read from the next edge, which lies one spacing too far: widths
        // 40, 0, 60 from edge 10 with spacing 5 end at 10 + 40 + 5 + 60 = 115, not at 120.
        int64_t rgt = l;
        bool first = true;
        for (int32_t c = span.firstColumn; c <= span.lastColumn; ++c) {
            if (colW[size_t(c)] == 0) continue;
            if (!first) rgt += fSpacing;
            rgt += colW[size_t(c)];
            first = false;
        }
        const int64_t t = top[size_t(span.firstRow)];
        int64_t bottom = t;
        first = true;
        for (int32_t r = span.firstRow; r <= span.lastRow; ++r) {
            if (rowH[size_t(r)] == 0) continue;
            if (!first) bottom += fSpacing;
            bottom += rowH[size_t(r)];
            first = false;
        }
        span.layout->PlaceIn(Clamp(l), Clamp(t), Clamp(rgt), Clamp(bottom));
    }
}

bool KvelUIGridLayout::HasHeightForWidth() {
    Pass pass;
    for (int32_t c = 0; c < fColumns; ++c) {
        // A column without weight keeps its minimum width whatever the grid's width, so the
        // heights in it do not depend on that width.
        if (fColumnWeights[size_t(c)] == 0) continue;
        for (int32_t r = 0; r < fRows; ++r) {
            KvelUILayout* cell = fCells[Index(c, r)].get();
            if (cell && cell->HeightFollowsWidth()) return true;
        }
    }
    return false;
}

int32_t KvelUIGridLayout::GetHeightForWidth(int32_t width) {
    Pass pass;
    std::vector<int32_t> w, h, colW;
    CellMinimums(w, h, colW);
    int64_t free = int64_t(width) - FixedExtent(colW, fColumnWeights);
    int64_t rest = fColumnWeightSum;
    for (int32_t c = 0; c < fColumns; ++c) {
        const int32_t weight = fColumnWeights[size_t(c)];
        int32_t at = colW[size_t(c)];
        // Only `at` takes the shared width; colW keeps the minimums. Each column is measured as
        // soon as its width is known.
        if (weight != 0) {
            const int32_t share = Share(free, weight, rest);
            at = std::max(share, 0);
            free -= share;
            rest -= weight;
        }
        CellHeightsAtWidth(c, at, h);
    }
    const std::vector<int32_t> rowH = RowHeights(h);
    // Weighted rows count by their common unit, so the height has room for the neediest of them
    // with the proportions kept.
    return WeightedExtent(rowH, fRowWeights, fRowWeightSum);
}

}  // namespace KvelUI
