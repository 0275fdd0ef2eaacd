/*
 * Carries a new source override to the target while sameAsSource is set; switching sameAsSource on
 * later copies nothing by itself.
 */
#include "GotColorManagementCategoryDatabase.h"

GotColorManagementCategoryDatabase::~GotColorManagementCategoryDatabase() = default;

void GotColorManagementCategoryDatabase::SetOverrideSourceProfiles(int32_t value) {
    overrideSourceProfiles = value;
    if (sameAsSource) overrideTargetProfiles = value;
}
