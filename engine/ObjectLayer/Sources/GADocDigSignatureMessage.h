#pragma once
// The message of the signature-field signals: the document, the field
// dictionary and, for some ids, a signature dictionary (else an empty handle).
#include "GADict.h"
#include "GADoc.h"

class GADocDigSignatureMessage {
public:
    GADocDigSignatureMessage(const GADoc& doc, const GADict& field, const GADict& signature = GADict())
        : fDoc(doc), fField(field), fSignature(signature) {}

    const GADoc& GetDoc() const { return fDoc; }
    const GADict& GetField() const { return fField; }
    const GADict& GetSignature() const { return fSignature; }

private:
    GADoc fDoc;
    GADict fField;
    GADict fSignature;
};
