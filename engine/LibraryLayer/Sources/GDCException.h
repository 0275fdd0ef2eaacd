#pragma once
// The engine library's exception: every failure of the library interface
// and its configuration is one of these, told apart by its code.
#include <cstdint>

#include "GException.h"

class GDCException : public GException {
public:
    explicit GDCException(int32_t code) : GException(code), fCode(code) {}
    GDCException(const GDCException& other) = default;
    ~GDCException() override;

    virtual int32_t GetCode() const { return fCode; }

private:
    int32_t fCode;
};
