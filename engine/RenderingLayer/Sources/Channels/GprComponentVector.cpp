/*
 * Stores doubles in one block from GAllocator, tracking how many are in use and how many fit. The
 * block is freed with a size computed from fCapacity, so that field must match the allocated
 * length whenever fData changes. Filling, resizing and appending get their room from Reserve,
 * while Assign and the constructors allocate for themselves. A moved-from vector holds no block
 * and zero capacity, and can still be destroyed, assigned or grown.
 */
#include "GprComponentVector.h"

#include <cstring>
#include <limits>
#include <utility>

#include "GAllocator.h"
#include "GException.h"

double* GprComponentVector::Allocate(int32_t n) {
    // Rejects counts whose byte size would wrap: with a 32-bit size_t the largest count let
    // through is 536870911.
    if (n < 0 || static_cast<size_t>(n) > std::numeric_limits<size_t>::max() / sizeof(double))
        throw GMemoryException();
    return static_cast<double*>(GAllocator::Instance()->Allocate(static_cast<size_t>(n) * sizeof(double)));
}

void GprComponentVector::Free(double* data, int32_t n) {
    if (data) GAllocator::Instance()->Free(data, static_cast<size_t>(n) * sizeof(double));
}

GprComponentVector::GprComponentVector()
    : fData(Allocate(kInitialCapacity)), fCount(0), fCapacity(kInitialCapacity) {}

GprComponentVector::GprComponentVector(const GTable<double>& values)
    : fData(Allocate(values.Count())), fCount(values.Count()), fCapacity(values.Count()) {
    if (fCount > 0) std::memcpy(fData, values.Data(), static_cast<size_t>(fCount) * sizeof(double));
}

GprComponentVector::GprComponentVector(const GprComponentVector& other)
    : fData(Allocate(other.fCapacity)), fCount(other.fCount), fCapacity(other.fCapacity) {
    if (fCount > 0) std::memcpy(fData, other.fData, static_cast<size_t>(fCount) * sizeof(double));
}

GprComponentVector::GprComponentVector(GprComponentVector&& other) noexcept
    : fData(other.fData), fCount(other.fCount), fCapacity(other.fCapacity) {
    other.fData = nullptr;
    other.fCount = 0;
    other.fCapacity = 0;
}

GprComponentVector& GprComponentVector::operator=(const GprComponentVector& other) {
    if (this != &other) Assign(other);
    return *this;
}

GprComponentVector& GprComponentVector::operator=(GprComponentVector&& other) noexcept {
    // Swapping hands the old block to the other vector, whose destructor frees it.
    if (this != &other) {
        std::swap(fData, other.fData);
        std::swap(fCount, other.fCount);
        std::swap(fCapacity, other.fCapacity);
    }
    return *this;
}

GprComponentVector::~GprComponentVector() { Free(fData, fCapacity); }

void GprComponentVector::Reserve(int32_t n) {
    if (n < 0) throw GMemoryException();
    if (fCapacity >= n) return;
    const int64_t doubled = static_cast<int64_t>(fCapacity) * 2;
    // The larger of n and twice the old capacity, capped at the int32_t maximum: from 8, a request
    // for 9 gives 16 and one for 20 gives 20.
    const int32_t capacity =
        doubled > n ? static_cast<int32_t>(doubled > std::numeric_limits<int32_t>::max()
                                               ? std::numeric_limits<int32_t>::max()
                                               : doubled)
                    : n;
    // Allocating before the old block is freed leaves the vector intact if this throws.
    double* data = Allocate(capacity);
    if (fCount > 0) std::memcpy(data, fData, static_cast<size_t>(fCount) * sizeof(double));
    Free(fData, fCapacity);
    fData = data;
    fCapacity = capacity;
}

void GprComponentVector::Assign(const GprComponentVector& other) {
    if (this == &other) return;
    // The new block is exactly as long as the other's count, not doubled.
    if (fCapacity < other.fCount) {
        double* data = Allocate(other.fCount);
        Free(fData, fCapacity);
        fData = data;
        fCapacity = other.fCount;
    }
    fCount = other.fCount;
    if (fCount > 0) std::memcpy(fData, other.fData, static_cast<size_t>(fCount) * sizeof(double));
}

void GprComponentVector::Fill(int32_t n, double x) {
    Reserve(n);
    fCount = n;
    for (int32_t i = 0; i < n; ++i) fData[i] = x;
}

void GprComponentVector::Resize(int32_t n) {
    Reserve(n);
    // Growing from 3 to 5 zeroes elements 3 and 4; shrinking skips the loop and keeps the
    // capacity.
    for (int32_t i = fCount; i < n; ++i) fData[i] = 0;
    fCount = n;
}

void GprComponentVector::Append(double x) {
    if (fCount == fCapacity) Reserve(fCount + 1);
    fData[fCount++] = x;
}

void GprComponentVector::ToTable(GTable<double>& out) const {
    out.RemoveAll();
    for (int32_t i = 0; i < fCount; ++i) out.Append(fData[i]);
}
