#pragma once
// Check that reports each property of the document's XMP metadata whose
// value is not of the type its schema prescribes (identity 4746), once per
// top-level property, and the selection of a document that has one
// (identity 4745). A PDF/A run judges by the schemas of its part: the
// predefined ones of the XMP edition the part accepts and the extension
// schemas the packet describes; any other run by the predefined schemas of
// the 2004 edition.
#include <cstdint>
#include <functional>

#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVDefaultSelect.h"

class GODocument;

class GOVSelectInvalidMetadataType : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4745;

    GOVSelectInvalidMetadataType();
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVSelectInvalidMetadataType(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectDocument(GODocument* document) override;
};

class GOVCheckMetadataType : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4746;

    // `standardKind` is the version code of a PDF/A part (6 or 7) for a
    // PDF/A run, 0 for any other. It is not stored: the compliance run
    // that wants it makes the check anew.
    explicit GOVCheckMetadataType(int32_t standardKind = 0);
    GOVCheckMetadataType(const GOVCheckMetadataType& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckMetadataType(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override { SetMessage(4310760); }
    void LogDocument(GODocument* document) override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    // Calls `found` with the prefixed name ("dc:title") and the required
    // type of each top-level property of the wrong type, until it answers
    // false. Without XMP metadata nothing is called.
    static void FindInvalidTypes(GODocument* document,
                                 const std::function<bool(const GBuffer& property, const GBuffer& type)>& found,
                                 int32_t standardKind = 0);

private:
    int32_t fStandardKind = 0;
    // The engine-wide number of the current hit, so that two properties of
    // the same wrong type stay two report items.
    int32_t fHitNumber = 0;
};
