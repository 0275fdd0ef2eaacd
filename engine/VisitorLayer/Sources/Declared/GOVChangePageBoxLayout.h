#pragma once
// Makes the page boxes conform to a layout: the first four values of
// GOVCheckPageBoxLayout, the box priority list (copied; the first box
// present on a page gives the size), then two integers and four numbers.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangePageBoxLayout : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3178;

    GOVChangePageBoxLayout(int32_t kind, double trimMargin, double bleedMargin, int32_t option,
                           const GTable<int32_t>& priorities, int32_t first, int32_t second, double a, double b,
                           double c, double d)
        : GOVDeclaredVisitor("GOVChangePageBoxLayout", kFamilyChange, kIdentity,
                             {kind, trimMargin, bleedMargin, option, GOVDeclaredArgument(priorities), first, second,
                              a, b, c, d}) {}
    // The PDF/X form: the layout rule set of the kind (779) for the PDF/X
    // version code, a flag and four numbers.
    GOVChangePageBoxLayout(int32_t kind, int32_t versionCode, bool flag, double a, double b, double c, double d)
        : GOVDeclaredVisitor("GOVChangePageBoxLayout", kFamilyChange, kIdentity,
                             {kind, versionCode, flag ? 1 : 0, a, b, c, d}) {}
    GOVisitorBase* Clone() const override { return new GOVChangePageBoxLayout(*this); }

    int32_t GetKind() const { return GetInteger(0); }
    const std::vector<int32_t>& GetPriorities() const { return GetArguments()[4].GetList(); }
};
