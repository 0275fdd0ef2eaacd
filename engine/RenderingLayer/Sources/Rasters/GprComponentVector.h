#pragma once
// A run of doubles in pooled memory: a plane of a raster, the components of
// a pixel or the values of a row. Counts are 32-bit, as the raster's pixel
// indexes are; a request that does not fit raises the engine's memory
// exception instead of wrapping.
#include <cstdint>

#include "GTable.h"

class GprComponentVector {
public:
    static constexpr int32_t kInitialCapacity = 8;

    GprComponentVector();
    explicit GprComponentVector(const GTable<double>& values);
    GprComponentVector(const GprComponentVector& other);
    GprComponentVector& operator=(const GprComponentVector& other);
    ~GprComponentVector();

    int32_t Count() const { return fCount; }
    int32_t Capacity() const { return fCapacity; }
    double* Data() { return fData; }
    const double* Data() const { return fData; }
    double& operator[](int32_t i) { return fData[i]; }
    double operator[](int32_t i) const { return fData[i]; }

    // Room for n values; a grown block is at least twice the old one and
    // keeps the values in use.
    void Reserve(int32_t n);
    // The count and values of `other`; a block that is too small is replaced
    // by one of that count or a little more (old values are not kept).
    void Assign(const GprComponentVector& other);
    // n values, every one x.
    void Fill(int32_t n, double x);
    // n values: those in use stay, new ones are 0.
    void Resize(int32_t n);
    // n values: those in use stay, new ones hold whatever the block held
    // and are written by the caller before anything reads them.
    void ResizeUnwritten(int32_t n);

private:
    void Replace(int32_t capacity, bool keep);

    double* fData;
    int32_t fCount;
    int32_t fCapacity;
};
