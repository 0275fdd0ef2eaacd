#include "GprComponentVector.h"

#include <algorithm>
#include <cstring>

#include "GAllocator.h"
#include "GException.h"

namespace {

double* AllocateValues(int32_t capacity) {
    if (capacity < 0) throw GMemoryException();
    return static_cast<double*>(GAllocator::Instance()->Allocate(static_cast<size_t>(capacity) * sizeof(double)));
}

void FreeValues(double* data, int32_t capacity) {
    if (data) GAllocator::Instance()->Free(data, static_cast<size_t>(capacity) * sizeof(double));
}

}  // namespace

GprComponentVector::GprComponentVector()
    : fData(AllocateValues(kInitialCapacity)), fCount(0), fCapacity(kInitialCapacity) {}

GprComponentVector::GprComponentVector(const GTable<double>& values)
    : fData(AllocateValues(values.Count())), fCount(values.Count()), fCapacity(values.Count()) {
    if (fCount > 0) std::memcpy(fData, values.Data(), static_cast<size_t>(fCount) * sizeof(double));
}

GprComponentVector::GprComponentVector(const GprComponentVector& other)
    : fData(AllocateValues(other.fCapacity)), fCount(other.fCount), fCapacity(other.fCapacity) {
    if (fCount > 0) std::memcpy(fData, other.fData, static_cast<size_t>(fCount) * sizeof(double));
}

GprComponentVector& GprComponentVector::operator=(const GprComponentVector& other) {
    if (this != &other) Assign(other);
    return *this;
}

GprComponentVector::~GprComponentVector() { FreeValues(fData, fCapacity); }

void GprComponentVector::Replace(int32_t capacity, bool keep) {
    double* data = AllocateValues(capacity);
    if (keep && fCount > 0) std::memcpy(data, fData, static_cast<size_t>(fCount) * sizeof(double));
    FreeValues(fData, fCapacity);
    fData = data;
    fCapacity = capacity;
}

void GprComponentVector::Reserve(int32_t n) {
    if (fCapacity >= n) return;
    const int64_t doubled = 2 * static_cast<int64_t>(fCapacity);
    Replace(static_cast<int32_t>(std::min<int64_t>(INT32_MAX, std::max<int64_t>(n, doubled))), true);
}

void GprComponentVector::Assign(const GprComponentVector& other) {
    if (this == &other) return;
    if (fCapacity < other.fCount) {
        fCount = 0;
        Replace(other.fCount, false);
    }
    fCount = other.fCount;
    if (fCount > 0) std::memcpy(fData, other.fData, static_cast<size_t>(fCount) * sizeof(double));
}

void GprComponentVector::Fill(int32_t n, double x) {
    if (n < 0) n = 0;
    Reserve(n);
    fCount = n;
    std::fill(fData, fData + n, x);
}

void GprComponentVector::Resize(int32_t n) {
    if (n < 0) n = 0;
    Reserve(n);
    if (n > fCount) std::fill(fData + fCount, fData + n, 0.0);
    fCount = n;
}
