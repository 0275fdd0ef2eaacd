#pragma once
// Base of the CIE-based colour spaces: their parameters live in the
// dictionary that is element 1 of the space's array and are read and written
// there each time; nothing is cached.
#include "GADict.h"
#include "GOUniformColorSpace.h"

class GOCalibratedColorSpace : public GOUniformColorSpace {
public:
    using GOUniformColorSpace::GOUniformColorSpace;

    static constexpr int32_t kKind = 61;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void GetFamilyName(GBuffer& out) override { ReadFamilyName(out); }
    bool IsEqual(GOColorSpaceResource* other) override { return IsEquivalentArray(other, GetColorSpaceType()); }

protected:
    GOCalibratedColorSpace(const GOCalibratedColorSpace& other) = default;
    GOCalibratedColorSpace(const GOCalibratedColorSpace& other, GOCloneStrategy& strategy)
        : GOUniformColorSpace(other, strategy) {}

    // The parameter dictionary (object-layer exceptions pass).
    GADict GetParameters() const;
    // The first `count` numbers of the array under `key` into `out`. When
    // the entry is no array, `fallback` is copied when given, else `errorId`
    // is raised; a short or non-numeric array raises `errorId`.
    void ReadNumbers(const char* key, double* out, int32_t count, const double* fallback, int32_t errorId) const;
    // Stores a new direct array of the numbers under `key`.
    void WriteNumbers(const char* key, const double* values, int32_t count, int32_t errorId) const;

    // The white point is required; the black point defaults to 0, 0, 0.
    void ReadWhitePoint(double& x, double& y, double& z) const;
    void WriteWhitePoint(double x, double y, double z) const;
    void ReadBlackPoint(double& x, double& y, double& z) const;
    void WriteBlackPoint(double x, double y, double z) const;
};
