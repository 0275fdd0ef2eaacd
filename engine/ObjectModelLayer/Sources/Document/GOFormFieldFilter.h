#pragma once
// Picks form fields by field type and by whether they have a widget
// annotation: mode 0 those without, 1 all, 2 those with, any other none.
#include <cstdint>

#include "GADict.h"
#include "GBuffer.h"
#include "GOInteractiveFormField.h"

class GOFormFieldFilter {
public:
    GOFormFieldFilter(const GBuffer& type, int32_t annotationMode) : fType(type), fMode(annotationMode) {}

    bool Test(const GOInteractiveFormField* field) const;
    // The same with the root-field test supplied (the form manager passes a
    // set of the "Fields" elements instead of walking the array each time).
    template <class IsRoot>
    bool Test(const GOInteractiveFormField* field, IsRoot isRoot) const;

private:
    GBuffer fType;
    int32_t fMode;
};

template <class IsRoot>
bool GOFormFieldFilter::Test(const GOInteractiveFormField* field, IsRoot isRoot) const {
    if (!field || !(field->GetFieldType() == fType)) return false;
    switch (fMode) {
        case 0:
            return !field->HasAnnotation(isRoot);
        case 1:
            return true;
        case 2:
            return field->HasAnnotation(isRoot);
        default:
            return false;
    }
}
