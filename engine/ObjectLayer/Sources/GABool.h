#pragma once
// The handle of a boolean.
#include <cstdint>

#include "GAObject.h"

class GABoolImp;
class GADoc;
class GAHashingStrategy;
class GAProcessingStrategy;
class GAVisitor;

class GABool : public GAObject {
public:
    // An empty handle.
    GABool() : GAObject(EmptyTag()) {}
    // Throws GAExWrongObjectType for another type.
    explicit GABool(const GAObject& object);
    explicit GABool(GABoolImp* imp);
    // A new boolean made by the document's object factory.
    GABool(const GADoc& doc, bool value, int32_t mode);

    bool GetValue() const;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const;
    int32_t Hash(GAHashingStrategy& strategy) const;
};
