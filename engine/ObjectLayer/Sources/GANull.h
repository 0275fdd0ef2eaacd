#pragma once
// The handle of the null object.
#include <cstdint>

#include "GAObject.h"

class GAHashingStrategy;
class GANullImp;
class GAProcessingStrategy;
class GAVisitor;

class GANull : public GAObject {
public:
    // The shared null object.
    GANull() : GAObject() {}
    // Throws GAExWrongObjectType for another type.
    explicit GANull(const GAObject& object);
    explicit GANull(GANullImp* imp);

    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const;
    int32_t Hash(GAHashingStrategy& strategy) const;
};
