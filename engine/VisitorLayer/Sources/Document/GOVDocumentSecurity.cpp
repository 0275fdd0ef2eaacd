#include "GOVDocumentSecurity.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAString.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSelections.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

constexpr uint32_t kGOVSecurityCategory = 0x80000u;

// Description word and run word of a security type (0 when none).
struct GOVSecurityTypeRow {
    int32_t description;
    int32_t runWord;
};
GOVSecurityTypeRow GOVSecurityType(int32_t type) {
    switch (type) {
        case 0: return {472202, 0};
        case 1: return {472203, 4309416};
        case 2: return {472204, 4309417};
        case 3: return {0, 4309420};
        case 4: return {472208, 4309421};
        case 5: return {472209, 4309422};
        case 6: return {472212, 4309425};
        case 7: return {472217, 4309427};
        case 8: return {472205, 4309418};
        case 9: return {472210, 4309423};
        case 10: return {472206, 4309419};
        case 11: return {472211, 4309424};
        default: return {0, 0};
    }
}

// Permission code, identity, description, run message.
struct GOVPermissionRow {
    int32_t code, identity, description, message;
};
const GOVPermissionRow kGOVPermissionRows[] = {
    {1, 1155, 405001, 4301017}, {4, 1156, 405002, 4301018}, {5, 1157, 405003, 4301019},
    {6, 1158, 405004, 4301020}, {7, 3101, 405005, 4308401}, {8, 3102, 405006, 4308403},
    {9, 3103, 405007, 4308402}, {2, 3104, 405008, 4308400}, {3, 3105, 405009, 4308404},
};
const GOVPermissionRow* GOVPermissionOfCode(int32_t code) {
    for (const GOVPermissionRow& row : kGOVPermissionRows)
        if (row.code == code) return &row;
    return nullptr;
}
const GOVPermissionRow* GOVPermissionOfIdentity(int32_t identity) {
    for (const GOVPermissionRow& row : kGOVPermissionRows)
        if (row.identity == identity) return &row;
    return nullptr;
}

GBuffer GOVSecurityBytes(const GString& text) { return text.Converted(GUTF8Encoding::Instance()); }

}  // namespace

// --- security method

GOVCheckDocEncryption::GOVCheckDocEncryption(int32_t type, const GString& name, bool mustBe)
    : fType(type), fName(name), fMustBe(mustBe) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSecurityCategory);
    MakeSelection();
}
void GOVCheckDocEncryption::Register() { GOVRegistry::RegisterPrototype(new GOVCheckDocEncryption(0, GString(), true)); }
GOVisitorBase* GOVCheckDocEncryption::Clone() const {
    GOVCheckDocEncryption* clone = new GOVCheckDocEncryption(*this);
    clone->PublishParameters();
    return clone;
}
void GOVCheckDocEncryption::MakeSelection() { SetSelection(new GOVSelectByDocEncryption(fType, fName, !fMustBe)); }
void GOVCheckDocEncryption::GetName(GString& out) const { GStringTable::GetString(472200, out); }

void GOVCheckDocEncryption::GetDescription(GString& out) const {
    const int32_t word = GOVSecurityType(fType).description;
    out = GOVDocumentSupport::FormatText(472215, fType == 3 ? fName : word ? GStringTable::GetString(word) : GString());
}

void GOVCheckDocEncryption::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fType);
    stored.PutLong(2, -1);
    stored.PutString(3, GString());
    stored.PutString(4, fName);
    stored.PutBool(5, fMustBe);
    if (fType < 8 || fType > 11) GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVCheckDocEncryption::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version == 1) {
        GString word;
        stored.GetString(1, word);
        fName = GString();
        if (word == GStringTable::GetString(472202))
            fType = 0;
        else if (word == GStringTable::GetString(472212))
            fType = 6;
        else if (word == GStringTable::GetString(472216))
            fType = 1;
        else {
            fType = 3;
            fName = word;
        }
        fMustBe = true;
    } else if (version == 2 || version == 3) {
        GOVDocumentSupport::LoadLong(stored, 1, fType);
        GString name;
        if (stored.GetString(4, name)) fName = name;
        GOVDocumentSupport::LoadBool(stored, 5, fMustBe);
    }
    UpdateParameters();
    MakeSelection();
}

void GOVCheckDocEncryption::PublishParameters() {
    SetParameter(GBuffer("ReqEncryptionType"), GValue(fType));
    SetParameter(GBuffer("ReqEncryptionName"), GValue(GOVSecurityBytes(fName)));
    SetParameter(GBuffer("MustBeOption"), GValue(fMustBe));
}
void GOVCheckDocEncryption::UpdateParameters() {
    ReplaceParameter(GBuffer("ReqEncryptionType"), GValue(fType));
    ReplaceParameter(GBuffer("ReqEncryptionName"), GValue(GOVSecurityBytes(fName)));
    ReplaceParameter(GBuffer("MustBeOption"), GValue(fMustBe));
}
void GOVCheckDocEncryption::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ReqEncryptionType", fType);
    GBuffer name;
    const GValue* value = FindParameter(GBuffer("ReqEncryptionName"));
    if (value && value->GetType() == GValueTypeOf<GBuffer>::kType) {
        value->GetValue(name);
        fName = GString(name, GUTF8Encoding::Instance());
    }
    GOVDocumentSupport::ReadParameter(*this, "MustBeOption", fMustBe);
    MakeSelection();
}

void GOVCheckDocEncryption::SetUpMessages() {
    if (fType == 0) {
        SetMessage(fMustBe ? 4308506 : 4309307);
        return;
    }
    if (fMustBe) {
        SetMessage(4308151);
        SetRecordValue(GBuffer("MustOrMustNotBe"), 4308420);
    } else {
        SetMessage(4309306);
    }
    if (const int32_t word = GOVSecurityType(fType).runWord) SetRecordValue(GBuffer("RequiredEncryptionType"), word);
}

// --- permissions

GOVCheckDocPermissions::GOVCheckDocPermissions(int32_t permission, bool state)
    : fPermission(permission), fState(state) {
    GetStrategy().AddTypes(GOTypeSet(2));
    if (IdentityOf(permission) > 0) SetIdentityNumber(IdentityOf(permission));
    PublishParameters();
    SetCertifyCategory(kGOVSecurityCategory);
    MakeSelection();
}

void GOVCheckDocPermissions::Register() {
    for (const GOVPermissionRow& row : kGOVPermissionRows)
        GOVRegistry::RegisterPrototype(new GOVCheckDocPermissions(row.code, false));
}

int32_t GOVCheckDocPermissions::IdentityOf(int32_t permission) {
    const GOVPermissionRow* row = GOVPermissionOfCode(permission);
    return row ? row->identity : -1;
}

GOVisitorBase* GOVCheckDocPermissions::Clone() const {
    GOVCheckDocPermissions* clone = new GOVCheckDocPermissions(*this);
    clone->PublishParameters();
    return clone;
}
void GOVCheckDocPermissions::MakeSelection() { SetSelection(new GOVSelectByDocPermissions(fPermission, fState)); }
void GOVCheckDocPermissions::GetName(GString& out) const { GStringTable::GetString(405000, out); }
void GOVCheckDocPermissions::GetDescription(GString& out) const {
    const GOVPermissionRow* row = GOVPermissionOfIdentity(GetIdentityCode());
    GStringTable::GetString(row ? row->description : 405000, out);
}

void GOVCheckDocPermissions::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fPermission);
    stored.PutBool(2, fState);
}

void GOVCheckDocPermissions::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version == 1 || version == 2) {
        GOVDocumentSupport::LoadLong(stored, 1, fPermission);
        GOVDocumentSupport::LoadBool(stored, 2, fState);
    }
    UpdateParameters();
    MakeSelection();
}

void GOVCheckDocPermissions::PublishParameters() {
    SetParameter(GBuffer("PermissionFlag"), GValue(fPermission));
    SetParameter(GBuffer("State"), GValue(fState));
}
void GOVCheckDocPermissions::UpdateParameters() {
    ReplaceParameter(GBuffer("PermissionFlag"), GValue(fPermission));
    ReplaceParameter(GBuffer("State"), GValue(fState));
}
void GOVCheckDocPermissions::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PermissionFlag", fPermission);
    GOVDocumentSupport::ReadParameter(*this, "State", fState);
    if (IdentityOf(fPermission) > 0) SetIdentityNumber(IdentityOf(fPermission));
    MakeSelection();
}

void GOVCheckDocPermissions::SetUpMessages() {
    if (const GOVPermissionRow* row = GOVPermissionOfIdentity(GetIdentityCode())) SetMessage(row->message);
    SetRecordValue(GBuffer("AllowsOrNot"), fState ? 4309479 : 4309478);
}

// --- access control

GOVCheckAccessControl::GOVCheckAccessControl(int32_t flags) : fFlags(flags) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSecurityCategory);
}
void GOVCheckAccessControl::Register() { GOVRegistry::RegisterPrototype(new GOVCheckAccessControl(13)); }
GOVisitorBase* GOVCheckAccessControl::Clone() const {
    GOVCheckAccessControl* clone = new GOVCheckAccessControl(*this);
    clone->PublishParameters();
    return clone;
}
void GOVCheckAccessControl::GetName(GString& out) const { GStringTable::GetString(494456, out); }

void GOVCheckAccessControl::SaveParameters(GOValueDict& stored) {
    if (fFlags == 13) {
        GOVDocumentSupport::StoreVersion(stored, 1);
        return;
    }
    stored.PutLong(1, fFlags);
    GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVCheckAccessControl::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version == 1) fFlags = 13;
    if (version == 2) GOVDocumentSupport::LoadLong(stored, 1, fFlags);
}

void GOVCheckAccessControl::SetUpMessages() {
    fDictionary = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fDictionary, 4310186);
    fKey = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fKey, 4310185);
    fReference = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fReference, 4310187);
}

void GOVCheckAccessControl::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GAObject perms;
    catalog.Get(perms, GName("Perms"));
    if (perms.GetType() != kGADict) return;
    if (!(fFlags & 0x1)) {
        LogConfiguration(fDictionary);
        SetFailed();
        return;
    }
    GADictIterator entries{GADict(perms)};
    GName key("");
    GAObject value;
    while (entries.Next(key, value)) {
        const bool docMDP = key == GName("DocMDP");
        const bool allowed = (docMDP && (fFlags & 0x2)) || (key == GName("UR") && (fFlags & 0x4)) ||
                             (key == GName("UR3") && (fFlags & 0x8));
        if (!allowed) {
            LogConfigurationWithText(fKey, GBuffer("Key"), GString(key.GetText().CString()));
            SetFailed();
        }
        if (!docMDP || !(fFlags & 0x2) || value.GetType() != kGADict) continue;
        GAObject references;
        GADict(value).Get(references, GName("Reference"));
        if (references.GetType() != kGAArray) continue;
        const GAArray list(references);
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            GAObject reference;
            list.Get(reference, i);
            if (reference.GetType() != kGADict) continue;
            GADictIterator fields{GADict(reference)};
            GName field("");
            GAObject fieldValue;
            while (fields.Next(field, fieldValue)) {
                int32_t needed = 0;
                if (field == GName("DigestLocation")) needed = 0x10;
                if (field == GName("DigestMethod")) needed = 0x20;
                if (field == GName("DigestValue")) needed = 0x40;
                if (needed == 0 || (fFlags & needed)) continue;
                LogConfigurationWithText(fReference, GBuffer("Key"), GString(field.GetText().CString()));
                SetFailed();
            }
        }
    }
}
