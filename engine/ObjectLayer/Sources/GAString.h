#pragma once
// The handle of a string.
#include <cstdint>

#include "GAObject.h"

class GADoc;
class GAHashingStrategy;
class GAProcessingStrategy;
class GAStringImp;
class GAVisitor;
class GBuffer;
class GString;

class GAString : public GAObject {
public:
    // An empty handle.
    GAString() : GAObject(EmptyTag()) {}
    // Throws GAExWrongObjectType for another type.
    explicit GAString(const GAObject& object);
    explicit GAString(GAStringImp* imp);
    // A new string of the bytes made by the document's object factory.
    GAString(const GADoc& doc, const GBuffer& bytes, int32_t mode);
    // A new text string: PDFDocEncoding when that holds the text exactly,
    // else UTF-16 behind a byte-order mark.
    GAString(const GADoc& doc, const GString& text, int32_t mode);

    void GetText(GString& out) const;
    void GetBytes(GBuffer& out) const;
    bool IsHex() const;
    // Records the change for undo.
    void SetHex(bool hex) const;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const;
    int32_t Hash(GAHashingStrategy& strategy) const;
};
