#pragma once
// The fix that takes the /Rotate entry out of each selected page: the
// boxes and everything on the page are turned so that the page, at a
// rotation of 0, looks as it did. Every object of the page turns, whatever
// the selection, or the page would no longer look the same. A rotation
// that is no multiple of 90 degrees, which no viewer shows as such, leaves
// the page alone.
#include <cstdint>

#include "GMatrixBase.h"
#include "GOVChange.h"

class GOVChangeApplyPageRotation : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4341;

    GOVChangeApplyPageRotation();
    GOVChangeApplyPageRotation(const GOVChangeApplyPageRotation& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeApplyPageRotation(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;

    int32_t ChangeBeginPage(GOPage* page) override;

    // The matrix that turns the page's content and boxes by minus its
    // rotation, the media box keeping its lower-left corner; false when
    // the page is to be left alone.
    static bool PageMatrix(GOPage* page, GMatrixBase<double>& out);
};
