#pragma once
// L*, a* and b* of a Lab colour.
#include "GOColorValue.h"

class GOLabValue : public GOColorValue {
public:
    GOLabValue() : fL(0), fA(0), fB(0) {}
    GOLabValue(double l, double a, double b) : fL(l), fA(a), fB(b) {}

    GOColorValue* Clone() const override;
    bool Equals(const GOColorValue& other) const override;
    // From a Lab value, or the first three components of an n-component one.
    void Assign(const GOColorValue& other) override;
    int32_t GetKind() const override { return kLab; }
    int32_t GetComponentCount() const override { return 3; }
    // Appends L*, a*, b*.
    void AppendComponents(GTable<double>& out) const override;
    virtual void SetLab(double l, double a, double b);
    virtual void GetLab(double& l, double& a, double& b) const;

private:
    double fL;
    double fA;
    double fB;
};
