#pragma once
// The optional-content properties over the native PDF object layer.
#include "GOOCPropertiesImp.h"

class GOOCProperties;

class GONativeOCPropertiesImp : public GOOCPropertiesImp {
public:
    explicit GONativeOCPropertiesImp(GOOCProperties* served) : GOOCPropertiesImp(served), fServed(served) {}
    ~GONativeOCPropertiesImp() override;

    GOOCProperties* GetServed() const { return fServed; }

    // GAExWrongObjectType when "OCGs" is no array.
    GOOCGroup* CreateGroup(const GString& name) override;
    GOOCGroup* AddGroup(const GADict& group, bool addToOrder) override;
    void RemoveGroup(GOOCGroup* group) override;

private:
    GOOCProperties* fServed;  // not owned: the served object owns this one
};
