#pragma once
// A walk over an in-memory dictionary in slot order. The dictionary counts
// it as open while it lives.
#include <cstdint>

#include "GADictIteratorImp.h"

class GADictInlineImp;

class GADictIteratorInlineImp : public GADictIteratorImp {
public:
    explicit GADictIteratorInlineImp(GADictInlineImp& dict);
    ~GADictIteratorInlineImp() override;

    bool NextKey(GName& out) override;
    bool NextValue(GAObject& out) override;
    bool Next(GName& key, GAObject& value) override;

private:
    // Moves to the next occupied slot; false at the end.
    bool Advance();

    GADictInlineImp* fDict;  // not counted
    int32_t fSlot;
};
