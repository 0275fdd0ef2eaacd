#pragma once
// Cyan, magenta, yellow and black; a new value is black. No range check and
// no conversion happen here.
#include "GOColorValue.h"

class GOCMYKValue : public GOColorValue {
public:
    GOCMYKValue() : fCyan(0), fMagenta(0), fYellow(0), fBlack(1) {}
    GOCMYKValue(double c, double m, double y, double k) : fCyan(c), fMagenta(m), fYellow(y), fBlack(k) {}

    GOColorValue* Clone() const override;
    bool Equals(const GOColorValue& other) const override;
    // From a CMYK value, or the first four components of another one.
    void Assign(const GOColorValue& other) override;
    int32_t GetKind() const override { return kCMYK; }
    int32_t GetComponentCount() const override { return 4; }
    // Appends the four components.
    void AppendComponents(GTable<double>& out) const override;
    virtual void Set(double c, double m, double y, double k);
    virtual void Get(double& c, double& m, double& y, double& k) const;

private:
    double fCyan;
    double fMagenta;
    double fYellow;
    double fBlack;
};
