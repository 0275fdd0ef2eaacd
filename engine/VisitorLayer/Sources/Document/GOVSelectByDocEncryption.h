#pragma once
// Selection of the document by the kind of its encryption (identity 4232):
// with MustBeOption on, the documents whose encryption meets the required
// type; with it off, those whose encryption does not. Type 3 (another
// security handler) also asks for the handler's name when one is given.
#include <cstdint>

#include "GOVDocumentSelect.h"
#include "GBuffer.h"
#include "GString.h"

class GOVSelectByDocEncryption : public GOVDocumentSelect {
public:
    static constexpr int32_t kIdentity = 4232;

    GOVSelectByDocEncryption(int32_t type, const GString& name, bool mustBe);
    GOVSelectByDocEncryption(const GOVSelectByDocEncryption& other) = default;

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    // Key 1 the type, 2 the handler name (a PDF string), 3 MustBeOption;
    // the stored version is 1 unless the type needs version 2 (8 to 11).
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    // The encryption kinds (bits of the object layer's kind) that meet a
    // type; types outside 1 to 11 mean "not encrypted".
    static int32_t KindsOfType(int32_t type);

    int32_t GetType() const { return fType; }
    const GString& GetHandlerName() const { return fName; }
    bool GetMustBe() const { return fMatch; }

protected:
    bool Decide(GODocument& document) override;

private:
    // The handler name as published: its bytes.
    GBuffer NameBytes() const;

    int32_t fType;
    GString fName;
    bool fMatch;
};
