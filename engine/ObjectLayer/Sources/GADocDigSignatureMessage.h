#pragma once
// Sent around the signing of a signature field: the document, the field's
// dictionary and the signature dictionary (an empty handle in some
// messages).
#include "GADict.h"
#include "GADoc.h"

class GADocDigSignatureMessage {
public:
    GADocDigSignatureMessage(const GADoc& doc, const GADict& field, const GADict& signature)
        : fDoc(doc), fField(field), fSignature(signature) {}

    const GADoc& GetDoc() const { return fDoc; }
    const GADict& GetField() const { return fField; }
    const GADict& GetSignature() const { return fSignature; }

private:
    GADoc fDoc;
    GADict fField;
    GADict fSignature;
};
