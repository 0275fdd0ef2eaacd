#pragma once
// Type interface of booleans.
class GAObjectImp;

class GABoolImp {
public:
    virtual ~GABoolImp() {}
    virtual bool GetValue() const = 0;
    virtual GAObjectImp* GetObjectImp() = 0;
};
