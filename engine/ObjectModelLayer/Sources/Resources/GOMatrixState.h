#pragma once
// The CTM of a graphics state, shared by every element painted under it and
// copied by a holder before it changes it.
#include "GAllocator.h"
#include "GMatrixBase.h"
#include "GRefCount.h"

class GOMatrixState : public GRefCount, public GFastAllocatable {
public:
    GOMatrixState() = default;
    explicit GOMatrixState(const GMatrixBase<double>& matrix) : fMatrix(matrix) {}
    ~GOMatrixState() override;

    // A new state with the same matrix and no holder.
    virtual GOMatrixState* Clone() const;

    const GMatrixBase<double>& GetMatrix() const { return fMatrix; }
    GMatrixBase<double>& GetMatrix() { return fMatrix; }
    void SetMatrix(const GMatrixBase<double>& matrix) { fMatrix = matrix; }

private:
    GMatrixBase<double> fMatrix;
};
