#pragma once
// A walk over an in-memory array: a live iterator of its table, which the
// table moves when elements are inserted or removed.
#include "GAArrayIteratorImp.h"
#include "GTable.h"

class GAArrayInlineImp;
class GAObjectImp;

class GAArrayIteratorInlineImp : public GAArrayIteratorImp {
public:
    GAArrayIteratorInlineImp(GAArrayInlineImp& array, bool backwards);
    ~GAArrayIteratorInlineImp() override;

    bool Next(GAObject& out) override;
    int32_t GetIndex() const override;

private:
    GAArrayInlineImp* fArray;  // not counted
    GTable<GAObjectImp*>::Iterator fIterator;
};
