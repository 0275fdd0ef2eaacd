#pragma once
// Walks the elements of an array, forward or backward. The walk survives
// edits of the array. The iterator owns its implementation and must not
// outlive the array.
#include <cstdint>

class GAArray;
class GAArrayIteratorImp;
class GAObject;

class GAArrayIterator {
public:
    explicit GAArrayIterator(const GAArray& array, bool backwards = false);
    virtual ~GAArrayIterator();
    GAArrayIterator(const GAArrayIterator&) = delete;
    GAArrayIterator& operator=(const GAArrayIterator&) = delete;

    bool Next(GAObject& out);
    // The index of the element last delivered, or -1.
    int32_t GetIndex() const;

private:
    GAArrayIteratorImp* fImp;
};
