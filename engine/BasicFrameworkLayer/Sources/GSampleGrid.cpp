#include "GSampleGrid.h"

#include "GException.h"

GSampleGrid::GSampleGrid(const GTable<double>& domain, int32_t n)
    : fDimensions(domain.Count() / 2), fState(kFresh) {
    fSizes.SetCount(fDimensions);
    for (int32_t j = 0; j < fDimensions; ++j) fSizes[j] = n;
    Init(domain);
}

GSampleGrid::GSampleGrid(const GTable<double>& domain, const GTable<int32_t>& sizes)
    : fDimensions(domain.Count() / 2), fState(kFresh) {
    if (sizes.Count() < fDimensions) throw GSimpleException(2452);
    fSizes.AppendRange(sizes.Data(), fDimensions);
    Init(domain);
}

void GSampleGrid::Init(const GTable<double>& domain) {
    fMinima.SetCount(fDimensions);
    fMaxima.SetCount(fDimensions);
    fSteps.SetCount(fDimensions);
    for (int32_t j = 0; j < fDimensions; ++j) {
        fMinima[j] = domain[2 * j];
        fMaxima[j] = domain[2 * j + 1];
        // A single point sits on the maximum and never uses its step.
        fSteps[j] = fSizes[j] > 1 ? (fMaxima[j] - fMinima[j]) / (fSizes[j] - 1) : 0.0;
    }
}

bool GSampleGrid::Next(GTable<double>& point) {
    if (fState == kDone) return false;
    if (fState == kFresh) {
        fState = kWalking;
        for (int32_t j = 0; j < fDimensions; ++j) {
            if (fSizes[j] < 1) {
                fState = kDone;
                return false;
            }
        }
        fIndices.SetCount(fDimensions);
    } else {
        // Odometer step, first dimension fastest; a carry out of the last
        // dimension ends the walk.
        for (int32_t j = 0;; ++j) {
            if (j == fDimensions) {
                fState = kDone;
                return false;
            }
            if (++fIndices[j] < fSizes[j]) break;
            fIndices[j] = 0;
        }
    }
    point.SetCount(fDimensions);
    for (int32_t j = 0; j < fDimensions; ++j) {
        // The last point is the maximum itself, not minimum + step * (size - 1).
        const int32_t k = fIndices[j];
        point[j] = k < fSizes[j] - 1 ? fMinima[j] + fSteps[j] * k : fMaxima[j];
    }
    return true;
}
