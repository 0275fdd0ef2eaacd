#pragma once
// The optional-content properties over the native PDF object layer.
#include "GOOCPropertiesImp.h"

class GOOCProperties;

class GONativeOCPropertiesImp : public GOOCPropertiesImp {
public:
    explicit GONativeOCPropertiesImp(GOOCProperties* served) : fServed(served) {}
    ~GONativeOCPropertiesImp() override;

    GOOCProperties* GetServed() const { return fServed; }

private:
    GOOCProperties* fServed;  // not owned: the served object owns this one
};
