#pragma once
// A walk over a file-backed array: a live iterator of its table, which the
// table moves when elements are inserted or removed. Elements come out
// resolved, as Get gives them.
#include "GAArrayIteratorImp.h"
#include "GTable.h"

class GAArrayNativeImp;
class GAObjectImp;

class GAArrayIteratorNativeImp : public GAArrayIteratorImp {
public:
    GAArrayIteratorNativeImp(GAArrayNativeImp& array, bool reverse);
    ~GAArrayIteratorNativeImp() override;

    bool Next(GAObject& out) override;
    int32_t GetIndex() const override;

private:
    GAArrayNativeImp* fArray;  // not counted
    GTable<GAObjectImp*>::Iterator fIterator;
};
