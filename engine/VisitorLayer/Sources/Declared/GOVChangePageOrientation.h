#pragma once
// Turns pages to the wanted orientation (567 portrait, 568 landscape, 569 the
// prevailing one) judged by the reference box. With OnlyIfPagesDiffer on it
// changes no page when all pages already have one orientation. Declared so
// that profiles and action lists can build it; it cannot run yet (see
// GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangePageOrientation : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3165;

    GOVChangePageOrientation(int32_t wantedOrientation, int32_t referenceBox)
        : GOVDeclaredVisitor("GOVChangePageOrientation", kFamilyChange, kIdentity,
                             {wantedOrientation, referenceBox}) {}
    GOVisitorBase* Clone() const override { return new GOVChangePageOrientation(*this); }

    int32_t GetWantedOrientation() const { return GetInteger(0); }
    int32_t GetReferenceBox() const { return GetInteger(1); }
    bool GetOnlyIfPagesDiffer() const { return GetOption("onlyIfPagesDiffer"); }
    void SetOnlyIfPagesDiffer(bool on) { SetOption("onlyIfPagesDiffer", on); }
};
