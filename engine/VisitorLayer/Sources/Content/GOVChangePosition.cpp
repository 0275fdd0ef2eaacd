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
    select.PrepareRun();
    move.PrepareRun();
    struct Finish {
        GOVisitorBase& select;
        GOVisitorBase& move;
        ~Finish() {
            try {
                move.FinishRun();
                select.FinishRun();
            } catch (...) {
                // The element has moved or not; a finishing step has nothing left to undo.
            }
        }
    } finish{select, move};
    element.Accept(select);
    element.Accept(move);
}
