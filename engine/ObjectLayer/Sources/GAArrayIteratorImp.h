#pragma once
// A walk over the elements of an array.
#include <cstdint>

class GAObject;

class GAArrayIteratorImp {
public:
    virtual ~GAArrayIteratorImp() {}
    virtual bool Next(GAObject& out) = 0;
    // The index of the element last delivered; -1 before the first Next,
    // after the end, or when that element has been removed since.
    virtual int32_t GetIndex() const = 0;
};
