#pragma once
// Selects annotations whose type bit is in the mask; -1 selects every type.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>

#include "GOVDeclaredVisitor.h"
#include "GOVDeclaredVisitors.h"

class GOVSelectAnnotation : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 2062;

    explicit GOVSelectAnnotation(int32_t annotationTypes)
        : GOVDeclaredVisitor("GOVSelectAnnotation", kFamilySelect, kIdentity, {annotationTypes}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectAnnotation(*this); }
    int32_t GetAnnotationTypes() const { return GetInteger(0); }
    std::string DescribeArguments() const override {
        return "(" + GOVDeclaredVisitors::DescribeFilterMask(GetAnnotationTypes()) + ")";
    }
};
