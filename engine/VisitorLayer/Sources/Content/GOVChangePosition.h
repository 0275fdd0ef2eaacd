#pragma once
// The fix that moves the selected content to another position. Mode 2
// moves it by an offset in page space, relative to where it stands; the
// move is carried out by the matrix change, so forms, annotations and
// patterns follow as they do for every displacing fix. Other modes leave
// the content where it is.
#include <cstdint>

#include "GOVChangeMatrix.h"
#include "GPointBase.h"

class GOElement;

class GOVChangePosition : public GOVChangeMatrix {
public:
    static constexpr int32_t kIdentity = 2003;
    static constexpr int32_t kRelativeMove = 2;

    GOVChangePosition(const GPointBase<double>& offset, int32_t mode);
    GOVChangePosition(const GOVChangePosition& other) = default;

    GOVisitorBase* Clone() const override { return new GOVChangePosition(*this); }

    const GPointBase<double>& GetOffset() const { return fOffset; }
    int32_t GetMode() const { return fMode; }

    // Moves one element that stands on no page, selecting it (and what it
    // holds) for the time of the move.
    static void MoveElement(GOElement& element, const GPointBase<double>& offset);

private:
    static Matrix MoveMatrix(const GPointBase<double>& offset, int32_t mode);

    GPointBase<double> fOffset;
    int32_t fMode;
};
