#pragma once
// Checks the page-box layout: kind 777 for screen viewing, 778 for press,
// with the margins given with the trim and the bleed box, the crop-box
// option (7777 crop box equal to the trim box, 7778 no crop box or one equal
// to the media box) and a box priority list or none. Declared so that
// profiles and action lists can build it; it cannot run yet (see
// GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPageBoxLayout : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3172;

    // `priorities` null passes no list.
    GOVCheckPageBoxLayout(int32_t kind, double trimMargin, double bleedMargin, int32_t option,
                          const GTable<int32_t>* priorities)
        : GOVDeclaredVisitor("GOVCheckPageBoxLayout", kFamilyCheck, kIdentity,
                             {kind, trimMargin, bleedMargin, option,
                              priorities ? GOVDeclaredArgument(*priorities) : GOVDeclaredArgument::None()}) {}
    // The PDF/X form: the layout rule set of the kind (779) for the PDF/X
    // version code.
    GOVCheckPageBoxLayout(int32_t kind, int32_t versionCode)
        : GOVDeclaredVisitor("GOVCheckPageBoxLayout", kFamilyCheck, kIdentity, {kind, versionCode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPageBoxLayout(*this); }

    int32_t GetKind() const { return GetInteger(0); }
    int32_t GetOption() const { return GetArguments().size() > 3 ? GetInteger(3) : 0; }
};
