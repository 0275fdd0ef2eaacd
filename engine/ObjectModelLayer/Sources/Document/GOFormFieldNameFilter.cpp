/*
 * Compares the partial name first, then lets the mode decide by the dictionary's "Kids" entry.
 */
#include "GOFormFieldNameFilter.h"

#include "GADict.h"
#include "GName.h"
#include "GOInteractiveFormField.h"

bool GOFormFieldNameFilter::Matches(GSharedObject<GOInteractiveFormField> field) const {
    if (!field || !(field->GetPartialName().Bytes() == fName)) return false;
    switch (fMode) {
        case 0:
            // Presence alone counts: an empty "Kids" array still makes the field non-terminal.
            return !field->GetDictionary().Has(GName("Kids"));
        case 1:
            return true;
        case 2:
            return field->GetDictionary().Has(GName("Kids"));
        default:
            return false;
    }
}
