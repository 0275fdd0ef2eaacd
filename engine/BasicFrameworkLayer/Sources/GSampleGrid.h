#pragma once
// Walks the points of a regular grid over an m-dimensional box, first
// dimension fastest, as a function is tabulated.
#include <cstdint>

#include "GTable.h"

class GSampleGrid {
public:
    // domain holds (minimum, maximum) per dimension; every dimension gets n points.
    GSampleGrid(const GTable<double>& domain, int32_t n);
    // A number of points per dimension; sizes must hold one per dimension
    // (GSimpleException 2452 otherwise).
    GSampleGrid(const GTable<double>& domain, const GTable<int32_t>& sizes);

    // Advances to the next point and writes its m coordinates into point;
    // false once every point has been visited. A grid with a dimension of
    // fewer than one point has no points at all.
    bool Next(GTable<double>& point);

private:
    enum State : int32_t { kFresh, kWalking, kDone };

    void Init(const GTable<double>& domain);

    int32_t fDimensions;
    GTable<int32_t> fSizes;
    GTable<int32_t> fIndices;
    GTable<double> fMinima;
    GTable<double> fMaxima;
    GTable<double> fSteps;
    State fState;
};
