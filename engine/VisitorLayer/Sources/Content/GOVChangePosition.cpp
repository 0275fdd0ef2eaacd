#include "GOVChangePosition.h"

#include "GOElement.h"
#include "GOVSelectOperator.h"

GOVChangePosition::GOVChangePosition(const GPointBase<double>& offset, int32_t mode)
    : GOVChangeMatrix(MoveMatrix(offset, mode), false, GOPage::kMediaBox, GOVChangeMatrix::kMoveSelection),
      fOffset(offset),
      fMode(mode) {
    SetIdentityNumber(kIdentity);
}

GOVChangeMatrix::Matrix GOVChangePosition::MoveMatrix(const GPointBase<double>& offset, int32_t mode) {
    Matrix move;
    if (mode == kRelativeMove) {
        move.e = offset.x;
        move.f = offset.y;
    }
    return move;
}

void GOVChangePosition::MoveElement(GOElement& element, const GPointBase<double>& offset) {
    GOVSelectOperator select(GOVSelectOperator::kSelectAll);
    GOVChangePosition move(offset, kRelativeMove);
    GOVSelectOperator pop(GOVSelectOperator::kPop);
    GOVisitorBase* const steps[] = {&select, &move, &pop};
    for (GOVisitorBase* step : steps) step->PrepareRun();
    struct Finish {
        GOVisitorBase* const (&steps)[3];
        ~Finish() {
            for (GOVisitorBase* step : steps) {
                try {
                    step->FinishRun();
                } catch (...) {
                    // The element has moved or not; a finishing step has nothing left to undo.
                }
            }
        }
    } finish{steps};
    // The selection the move works on is taken off again, so the element
    // leaves as unselected as it came.
    for (GOVisitorBase* step : steps) element.Accept(*step);
}
