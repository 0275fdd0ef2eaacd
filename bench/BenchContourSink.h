#pragma once
// A contour sink for the benchmarks that only counts the drawing calls.
#include <cstdint>

#include "TContourEngine.h"

class BenchCountingSink : public ADT::TIntPointContourEngine {
public:
    using ADT::TIntPointContourEngine::CurveTo;
    using ADT::TIntPointContourEngine::LineTo;
    using ADT::TIntPointContourEngine::MoveTo;
    void MoveTo(const ADT::TIntPoint&) override { ++calls; }
    void LineTo(const ADT::TIntPoint&) override { ++calls; }
    void CurveTo(const ADT::TIntPoint&, const ADT::TIntPoint&, const ADT::TIntPoint&) override { ++calls; }
    int64_t calls = 0;
};
