#pragma once
// A signature field ("FT" /Sig) of an interactive form, with the
// implementation that verifies its signature.
#include "GOInteractiveFormField.h"

class GOSignatureFieldImp;

class GOSignatureField : public GOInteractiveFormField {
public:
    GOSignatureField(const GADict& dict, GOInteractiveFormField* parent);
    // A new root signature field of the document; "SigFlags" of the form
    // gains bit value 1 ("AcroForm" is made when missing).
    GOSignatureField(const GADoc& doc, const GString& partialName);
    ~GOSignatureField() override;

    static constexpr int32_t kKind = 82;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();
    // "Sig", the field type of signature fields.
    static const GBuffer& GetFieldTypeName();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    GOSignatureFieldImp* GetImp() const { return fImp; }
    // Whether the signature verifies against the file.
    bool Verify() const;
    // 0 the signature does not verify (or there is no value), 1 it verifies
    // and covers the last revision, 2 it verifies but later revisions follow,
    // -1 the value is no signature yet: it has no "Contents" string, or only
    // the zeros of a placeholder that signing never filled.
    int32_t CheckCoverage() const;
    // Whether the field has a value dictionary that holds no signature yet.
    bool HasUnfilledValue() const;

protected:
    GOSignatureField() = default;

private:
    GOSignatureFieldImp* fImp = nullptr;  // owned
};
