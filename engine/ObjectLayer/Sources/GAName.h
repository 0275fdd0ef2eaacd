#pragma once
// The handle of a name.
#include <cstdint>

#include "GAObject.h"

class GADoc;
class GAHashingStrategy;
class GANameImp;
class GAProcessingStrategy;
class GAVisitor;
class GBuffer;

class GAName : public GAObject {
public:
    // An empty handle.
    GAName() : GAObject(EmptyTag()) {}
    // Throws GAExWrongObjectType for another type.
    explicit GAName(const GAObject& object);
    explicit GAName(GANameImp* imp);
    // A new name of the bytes (no slash, no escapes) made by the document's
    // object factory.
    GAName(const GADoc& doc, const GBuffer& bytes, int32_t mode);

    void GetString(GBuffer& out) const;
    bool Equals(const GBuffer& bytes) const;
    // Compares with the C string's bytes.
    bool Equals(const char* text) const;
    bool operator!=(const GBuffer& bytes) const { return !Equals(bytes); }
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const;
    int32_t Hash(GAHashingStrategy& strategy) const;
};
