/*
 * Hands order changes to the served configuration; after a group is appended, the tree is re-read
 * to match.
 */
#include "GONativeOCConfigDictImp.h"

#include "GAObject.h"
#include "GOOCConfigDict.h"

GONativeOCConfigDictImp::~GONativeOCConfigDictImp() = default;

void GONativeOCConfigDictImp::AddGroup(GOOCGroup* group) {
    GAObject order;
    fServed->AppendToOrder(order, group);
    fServed->ReadOrder();
}

void GONativeOCConfigDictImp::Commit() { fServed->WriteOrder(); }
