#pragma once
// Reports images with that many bits per channel.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckBitsPerChannel : public GOVDeclaredVisitor {
public:
    explicit GOVCheckBitsPerChannel(int32_t bitsPerChannel)
        : GOVDeclaredVisitor("GOVCheckBitsPerChannel", kFamilyCheck, -1, {bitsPerChannel}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckBitsPerChannel(*this); }
    int32_t GetBitsPerChannel() const { return GetInteger(0); }
};
