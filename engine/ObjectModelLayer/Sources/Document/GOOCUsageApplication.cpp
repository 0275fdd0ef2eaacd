/*
 * Drops a group from one entry's list; a value that is no array stays untouched.
 */
#include "GOOCUsageApplication.h"

#include "GAArray.h"
#include "GName.h"
#include "GOOCGroup.h"

void GOOCUsageApplication::RemoveGroup(const GOOCGroup* group) {
    GAObject ocgs;
    fDict.Get(ocgs, GName("OCGs"));
    if (ocgs.GetType() == kGAArray) GAArray(ocgs).Remove(group->GetDict());
}
