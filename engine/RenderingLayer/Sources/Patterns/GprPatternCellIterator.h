#pragma once
// The cell positions of a tiling pattern that can touch a device area, and
// the device region of each cell's bounding box, for painting the cell once
// per position.
#include <cstdint>

#include "GMatrixBase.h"
#include "GRectBase.h"
#include "RessImpl.h"

class GOTilingColorSpace;

class GprPatternCellIterator {
public:
    // At most this many cell positions are enumerated for one area; a
    // pattern whose steps would need more raises VOZOrivu::Exception.
    static constexpr int64_t kMaxCells = 1 << 22;

    // The pattern must outlive the iterator. An absent area gives no
    // positions. A step of 0 or one that is not finite, or more positions
    // than kMaxCells, raise VOZOrivu::Exception.
    GprPatternCellIterator(GOTilingColorSpace& pattern, const VOZOrivu::Private::RessHandle& area,
                           const GMatrixBase<double>& ctm);
    // The same from the pattern's values: its steps, BBox and Matrix.
    GprPatternCellIterator(double xStep, double yStep, const GRectBase<double>& bbox,
                           const GMatrixBase<double>& patternMatrix, const VOZOrivu::Private::RessHandle& area,
                           const GMatrixBase<double>& ctm);

    // The next position (the first call gives i first, j first); false when
    // every position has been given.
    bool Next();
    // The device region of the current cell's bounding box.
    VOZOrivu::Private::RessHandle CellRegion() const;

    int32_t CurrentI() const { return fI; }
    int32_t CurrentJ() const { return fJ; }
    int32_t FirstI() const { return fFirstI; }
    int32_t EndI() const { return fEndI; }
    int32_t FirstJ() const { return fFirstJ; }
    int32_t EndJ() const { return fEndJ; }

private:
    void Init(const VOZOrivu::Private::RessHandle& area);

    double fXStep;
    double fYStep;
    GRectBase<double> fBBox;
    GMatrixBase<double> fMatrix;  // pattern space to device: the pattern's Matrix, then the CTM
    int32_t fFirstI = 0, fEndI = 0, fFirstJ = 0, fEndJ = 0;
    int32_t fI = 0, fJ = 0;
};
