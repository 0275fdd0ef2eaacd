#pragma once
// Reports documents that contain the item: 0 form fields, 1 thumbnails, 2
// bookmarks, 3 article threads, 4 marked content.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMetaData : public GOVDeclaredVisitor {
public:
    explicit GOVCheckMetaData(int32_t item)
        : GOVDeclaredVisitor("GOVCheckMetaData", kFamilyCheck, IdentityOf(item), {item}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckMetaData(*this); }
    int32_t GetItem() const { return GetInteger(0); }

    // 3150 to 3153 for the items 0 to 3, 3155 for marked content; -1 otherwise.
    static int32_t IdentityOf(int32_t item) {
        if (item >= 0 && item <= 3) return 3150 + item;
        return item == 4 ? 3155 : -1;
    }
};
