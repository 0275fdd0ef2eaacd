#pragma once
// Check that reports every namespace declaration of the catalog's metadata
// packet that binds a namespace PDF/X-4 relies on to another prefix
// (identity 4411), each as a report item of its own, and the selection of
// a document that has one (identity 4413). Declarations are those on
// "rdf:Description" elements; a stream that cannot be read declares
// nothing.
#include <cstdint>
#include <functional>

#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVDefaultSelect.h"

class GODocument;

class GOVSelectPDFX4XMPPrefixes : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4413;

    GOVSelectPDFX4XMPPrefixes();
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVSelectPDFX4XMPPrefixes(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectDocument(GODocument* document) override;
};

class GOVCheckPDFX4XMPPrefixes : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4411;

    GOVCheckPDFX4XMPPrefixes();
    GOVCheckPDFX4XMPPrefixes(const GOVCheckPDFX4XMPPrefixes& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckPDFX4XMPPrefixes(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogDocument(GODocument* document) override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    // Calls `found` with the URI, the declared and the required prefix of
    // each wrong declaration, in packet order, until it answers false.
    static void FindWrongPrefixes(
        GODocument* document,
        const std::function<bool(const GBuffer& uri, const GBuffer& used, const GBuffer& required)>& found);

private:
    int32_t fHitNumber = 0;
};
