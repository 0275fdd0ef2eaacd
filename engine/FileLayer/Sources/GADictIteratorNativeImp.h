#pragma once
// A walk over a file-backed dictionary in slot order. It keeps the
// dictionary's open-iterator count raised for its lifetime; values come out
// resolved, as Get gives them.
#include <cstdint>

#include "GADictIteratorImp.h"

class GADictNativeImp;

class GADictIteratorNativeImp : public GADictIteratorImp {
public:
    explicit GADictIteratorNativeImp(GADictNativeImp& dict);
    ~GADictIteratorNativeImp() override;

    bool NextKey(GName& out) override;
    bool NextValue(GAObject& out) override;
    bool Next(GName& key, GAObject& value) override;

private:
    // One slot on; false at the end.
    bool Advance();

    GADictNativeImp* fDict;  // not counted
    int32_t fSlot;
};
