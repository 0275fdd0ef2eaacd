#pragma once
// Hears of the changes of an optional-content group for the document model;
// made by the implementation factory and owned by the group it serves.
#include "GNonCopyable.h"

class GString;

class GOOCGroupImp : public GNonCopyable {
public:
    virtual ~GOOCGroupImp();

    virtual void NameChanged(const GString& name) = 0;
    virtual void StateChanged(bool on) = 0;
};
