/*
 * Supplies the default root-field test, which searches "Fields" on each call.
 */
#include "GOFormFieldFilter.h"

#include "GOInteractiveFormManager.h"

bool GOFormFieldFilter::Test(const GOInteractiveFormField* field) const {
    return Test(field, [](const GADict& dict) { return GOInteractiveFormManager::IsRootField(dict); });
}
