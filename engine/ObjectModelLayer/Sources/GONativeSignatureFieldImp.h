#pragma once
// A signature field over the native PDF object layer.
#include "GOSignatureFieldImp.h"

class GOSignatureField;

class GONativeSignatureFieldImp : public GOSignatureFieldImp {
public:
    explicit GONativeSignatureFieldImp(GOSignatureField* served) : fServed(served) {}
    ~GONativeSignatureFieldImp() override;

    GOSignatureField* GetServed() const { return fServed; }

private:
    GOSignatureField* fServed;  // not owned: the served object owns this one
};
