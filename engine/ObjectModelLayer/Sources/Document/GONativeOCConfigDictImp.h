#pragma once
// An optional-content configuration over the native PDF object layer.
#include "GOOCConfigDictImp.h"

class GOOCConfigDict;

class GONativeOCConfigDictImp : public GOOCConfigDictImp {
public:
    explicit GONativeOCConfigDictImp(GOOCConfigDict* served) : fServed(served) {}
    ~GONativeOCConfigDictImp() override;

    GOOCConfigDict* GetServed() const { return fServed; }

    // Appends the group to "Order" and reads the tree again.
    void AddGroup(GOOCGroup* group) override;
    // Writes the tree to "Order".
    void Commit() override;

private:
    GOOCConfigDict* fServed;  // not owned: the served object owns this one
};
