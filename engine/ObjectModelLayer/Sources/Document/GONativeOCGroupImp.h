#pragma once
// An optional-content group over the native PDF object layer: the
// dictionary holds everything, so changes need no further work.
#include "GOOCGroupImp.h"

class GOOCGroup;

class GONativeOCGroupImp : public GOOCGroupImp {
public:
    explicit GONativeOCGroupImp(GOOCGroup* served) : fServed(served) {}
    ~GONativeOCGroupImp() override;

    GOOCGroup* GetServed() const { return fServed; }

    void NameChanged(const GString& name) override;
    void StateChanged(bool on) override;

private:
    GOOCGroup* fServed;  // not owned: the served object owns this one
};
