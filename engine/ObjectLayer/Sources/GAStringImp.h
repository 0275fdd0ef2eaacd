#pragma once
// Type interface of strings.
class GAObjectImp;
class GBuffer;
class GString;

class GAStringImp {
public:
    virtual ~GAStringImp() {}
    // The bytes decoded as text.
    virtual void GetText(GString& out) const = 0;
    virtual void GetBytes(GBuffer& out) const = 0;
    // Whether the string is written in hexadecimal form.
    virtual void SetHex(bool hex) = 0;
    virtual bool IsHex() const = 0;
    virtual GAObjectImp* GetObjectImp() = 0;
};
