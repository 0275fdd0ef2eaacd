#pragma once
// An optional-content group over the native PDF object layer.
#include "GOOCGroupImp.h"

class GOOCGroup;

class GONativeOCGroupImp : public GOOCGroupImp {
public:
    explicit GONativeOCGroupImp(GOOCGroup* served) : fServed(served) {}
    ~GONativeOCGroupImp() override;

    GOOCGroup* GetServed() const { return fServed; }

private:
    GOOCGroup* fServed;  // not owned: the served object owns this one
};
