#pragma once
// The handle of a number.
#include <cstdint>

#include "GAObject.h"

class GADoc;
class GAHashingStrategy;
class GANumberImp;
class GAProcessingStrategy;
class GAVisitor;

class GANumber : public GAObject {
public:
    // An empty handle.
    GANumber() : GAObject(EmptyTag()) {}
    // Throws GAExWrongObjectType for another type.
    explicit GANumber(const GAObject& object);
    explicit GANumber(GANumberImp* imp);
    // A new number made by the document's object factory.
    GANumber(const GADoc& doc, double value, int32_t mode);

    double GetValue() const;
    // Truncated toward zero.
    int32_t GetLong() const;
    int64_t GetInt64() const;
    bool IsInteger() const;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const;
    int32_t Hash(GAHashingStrategy& strategy) const;
};
