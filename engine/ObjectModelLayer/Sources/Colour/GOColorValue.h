#pragma once
// Colour values: the components of one colour in some colour space. The
// value classes hold numbers only; which space they belong to is the business
// of the colour spec that pairs them with one. Values compare with the
// engine tolerance and never equal a value of another kind, even one with
// the same numbers.
#include <cstdint>

#include "GAllocator.h"
#include "GTable.h"

class GOColorValue : public GFastAllocatable {
public:
    // The kinds of value.
    enum Kind : int32_t {
        kRGB = 0,
        kCMYK = 1,
        kTint = 2,
        kLab = 3,
        kIndexed = 4,
        kColorN = 5
    };

    virtual ~GOColorValue();
    virtual GOColorValue* Clone() const = 0;
    // Same kind, and every component equal within the engine tolerance.
    virtual bool Equals(const GOColorValue& other) const = 0;
    // Takes the components of `other`; from a value of another kind, the
    // leading entries of its components.
    virtual void Assign(const GOColorValue& other) = 0;
    virtual int32_t GetKind() const = 0;
    virtual int32_t GetComponentCount() const = 0;
    // Puts the components into `out` (see each class for whether it appends).
    virtual void AppendComponents(GTable<double>& out) const = 0;

protected:
    GOColorValue() = default;
    GOColorValue(const GOColorValue&) = default;
    GOColorValue& operator=(const GOColorValue&) = default;
};

// The engine's comparison of two components.
bool GOIsEqualComponent(double a, double b);

// Red, green and blue.
class GORGBValue : public GOColorValue {
public:
    GORGBValue() : fRed(0), fGreen(0), fBlue(0) {}
    GORGBValue(double red, double green, double blue) : fRed(red), fGreen(green), fBlue(blue) {}

    GOColorValue* Clone() const override;
    bool Equals(const GOColorValue& other) const override;
    // From an RGB value, or the first three components of an n-component one.
    void Assign(const GOColorValue& other) override;
    int32_t GetKind() const override { return kRGB; }
    int32_t GetComponentCount() const override { return 3; }
    // Appends the three components.
    void AppendComponents(GTable<double>& out) const override;
    virtual void Set(double red, double green, double blue);

    void Get(double& red, double& green, double& blue) const {
        red = fRed;
        green = fGreen;
        blue = fBlue;
    }

private:
    double fRed;
    double fGreen;
    double fBlue;
};

// Any number of components (DeviceN, ICC-based, the operands of sc/scn).
class GOColorNValue : public GOColorValue {
public:
    // n zeros (none for n below 1).
    explicit GOColorNValue(int32_t n);
    explicit GOColorNValue(const GTable<double>& components);
    GOColorNValue(const GOColorNValue& other);

    GOColorValue* Clone() const override;
    // Also the same count; compared from the last component to the first.
    bool Equals(const GOColorValue& other) const override;
    // Copies the components of another n-component value.
    void Assign(const GOColorValue& other) override;
    int32_t GetKind() const override { return kColorN; }
    int32_t GetComponentCount() const override { return fComponents.Count(); }
    // Replaces the contents of `out` by the components.
    void AppendComponents(GTable<double>& out) const override;
    virtual void SetComponents(const GTable<double>& components);

    const GTable<double>& GetComponents() const { return fComponents; }

private:
    GTable<double> fComponents;
};
