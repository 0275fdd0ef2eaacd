#pragma once
// A growable run of doubles in the engine's pooled memory: the planes of a
// raster and the component lists of a pixel or a colour. A new vector holds
// room for 8 values; growth at least doubles the room.
#include <cstdint>

#include "GTable.h"

class GprComponentVector {
public:
    static constexpr int32_t kInitialCapacity = 8;

    GprComponentVector();
    // count = capacity = the table's count.
    explicit GprComponentVector(const GTable<double>& values);
    GprComponentVector(const GprComponentVector& other);
    GprComponentVector(GprComponentVector&& other) noexcept;
    GprComponentVector& operator=(const GprComponentVector& other);
    GprComponentVector& operator=(GprComponentVector&& other) noexcept;
    ~GprComponentVector();

    int32_t Count() const { return fCount; }
    int32_t Capacity() const { return fCapacity; }
    double* Data() { return fData; }
    const double* Data() const { return fData; }
    double& operator[](int32_t i) { return fData[i]; }
    double operator[](int32_t i) const { return fData[i]; }

    // Room for n values; the values in use are kept. A negative or an
    // impossibly large n raises GMemoryException.
    void Reserve(int32_t n);
    // The other's values; the old ones are not kept when room is made.
    void Assign(const GprComponentVector& other);
    // n values, each x.
    void Fill(int32_t n, double x);
    // n values in use; new ones are 0.
    void Resize(int32_t n);
    void Append(double x);
    void Clear() { fCount = 0; }
    void ToTable(GTable<double>& out) const;

private:
    static double* Allocate(int32_t n);
    static void Free(double* data, int32_t n);

    double* fData;
    int32_t fCount;
    int32_t fCapacity;
};
