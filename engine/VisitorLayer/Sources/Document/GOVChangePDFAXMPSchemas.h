#pragma once
// Fix that gives every XMP packet of the file (the document's, and those of
// pages, images and other objects) the PDF/A extension-schema definitions
// that its properties need (identity 4741).
#include <cstdint>

#include "GOVChange.h"

class GOVChangePDFAXMPSchemas : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4741;

    GOVChangePDFAXMPSchemas();
    GOVChangePDFAXMPSchemas(const GOVChangePDFAXMPSchemas& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

    int32_t ChangeEndDocument(GODocument* document) override;
};
