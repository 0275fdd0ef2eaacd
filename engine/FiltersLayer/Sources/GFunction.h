#pragma once
// A function from m inputs to n outputs, as PDF functions, colour
// conversions and tint transforms need them. Domain and range hold a
// (minimum, maximum) pair per input and per output.
#include <cstdint>

#include "GTable.h"

class GFunction {
public:
    virtual ~GFunction();

    // out receives the n outputs for the m inputs in `in`.
    virtual void Evaluate(const GTable<double>& in, GTable<double>& out) const = 0;
    virtual int32_t GetInputCount() const = 0;
    virtual int32_t GetOutputCount() const = 0;
    virtual int32_t GetDomainLength() const = 0;
    virtual int32_t GetRangeLength() const = 0;
    virtual const GTable<double>& GetDomain() const = 0;
    virtual const GTable<double>& GetRange() const = 0;
};
