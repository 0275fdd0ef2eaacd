#pragma once
// Type interface of names: the bytes without the leading slash and without
// escapes.
class GAObjectImp;
class GBuffer;

class GANameImp {
public:
    virtual ~GANameImp() {}
    virtual void GetString(GBuffer& out) const = 0;
    virtual bool Equals(const GBuffer& bytes) const = 0;
    virtual GAObjectImp* GetObjectImp() = 0;
};
