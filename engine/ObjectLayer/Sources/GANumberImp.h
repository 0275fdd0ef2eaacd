#pragma once
// Type interface of numbers.
#include <cstdint>

class GAObjectImp;

class GANumberImp {
public:
    virtual ~GANumberImp() {}
    virtual double GetValue() const = 0;
    // Truncated toward zero.
    virtual int32_t GetLong() const = 0;
    virtual int64_t GetInt64() const = 0;
    virtual bool IsInteger() const = 0;
    virtual GAObjectImp* GetObjectImp() = 0;
};
