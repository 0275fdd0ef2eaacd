#pragma once
// The security checks: the security method, one permission (registered
// once per permission), and the permission dictionary with the keys of
// DocMDP signature references. They read only what the document exposes:
// no password is needed, logged or reported.
#include <cstdint>

#include "GBuffer.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GString.h"

class GrRecordConfiguration;

// Check of the security method (identity 2089): type codes 0 none, 1 to 2
// and 8, 10 the standard revisions, 3 a custom handler (by name when one
// is given), 4 to 6, 9 and 11 "none or ..." and 7 an unknown standard one.
class GOVCheckDocEncryption : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 2089;
    GOVCheckDocEncryption(int32_t type = 0, const GString& name = GString(), bool mustBe = true);
    GOVCheckDocEncryption(const GOVCheckDocEncryption& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    int32_t GetType() const { return fType; }
    const GString& GetHandlerName() const { return fName; }
    bool GetMustBe() const { return fMustBe; }

private:
    void MakeSelection();
    int32_t fType;
    GString fName;
    bool fMustBe;
};

// Check of one permission (identities 1155 to 1158 and 3101 to 3105 by the
// permission code): State false reports a document that grants it, true one
// that refuses it.
class GOVCheckDocPermissions : public GOVDefaultCheck {
public:
    GOVCheckDocPermissions(int32_t permission = 1, bool state = false);
    GOVCheckDocPermissions(const GOVCheckDocPermissions& other) = default;
    static void Register();
    // The identity of a permission code; -1 outside 1 to 9.
    static int32_t IdentityOf(int32_t permission);
    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    // A new permission code also gives the visitor that code's identity.
    void ApplyParameters() override;
    void SetUpMessages() override;
    int32_t GetPermission() const { return fPermission; }
    bool GetState() const { return fState; }

private:
    void MakeSelection();
    int32_t fPermission;
    bool fState;
};

// Check of the permission dictionary (identity 4388); its flags, stored
// under key 1 unless they are the default 13: 0x1 judge the entries, 0x2
// DocMDP allowed, 0x4 UR, 0x8 UR3, 0x10 DigestLocation, 0x20 DigestMethod,
// 0x40 DigestValue allowed in a DocMDP signature reference.
class GOVCheckAccessControl : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4388;
    explicit GOVCheckAccessControl(int32_t flags = 13);
    GOVCheckAccessControl(const GOVCheckAccessControl& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    void LogDocument(GODocument* document) override;
    int32_t GetFlags() const { return fFlags; }
    GrRecordConfiguration* GetDictionaryConfiguration() const { return fDictionary; }
    GrRecordConfiguration* GetKeyConfiguration() const { return fKey; }
    GrRecordConfiguration* GetReferenceConfiguration() const { return fReference; }

private:
    int32_t fFlags;
    GrRecordConfiguration* fDictionary = nullptr;
    GrRecordConfiguration* fKey = nullptr;
    GrRecordConfiguration* fReference = nullptr;
};
