#pragma once
// Picks form fields by partial name: mode 0 terminal fields (no "Kids"),
// 1 all, 2 fields with "Kids", any other none.
#include <cstdint>

#include "GBuffer.h"
#include "GSharedObject.h"

class GOInteractiveFormField;

class GOFormFieldNameFilter {
public:
    GOFormFieldNameFilter(const GBuffer& name, int32_t mode) : fName(name), fMode(mode) {}

    // The field's partial name compared byte for byte.
    bool Matches(GSharedObject<GOInteractiveFormField> field) const;

private:
    GBuffer fName;
    int32_t fMode;
};
