#pragma once
// Type interface of the null object.
class GAObjectImp;

class GANullImp {
public:
    virtual ~GANullImp() {}
    virtual GAObjectImp* GetObjectImp() = 0;
};
