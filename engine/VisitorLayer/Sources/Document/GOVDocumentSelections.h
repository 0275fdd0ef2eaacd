#pragma once
// The selections that the document checks run before their hook: each
// decides on the document alone, from one property of it.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GString.h"

// The base: no settings of their own; they select no other kind.
class GOVDocumentSelect : public GOVDefaultSelect {
public:
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
};

// The document whose binding (1 left, 2 right) is the code.
class GOVSelectByBinding : public GOVDocumentSelect {
public:
    explicit GOVSelectByBinding(int32_t binding) : fBinding(binding) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByBinding(*this); }
    bool SelectDocument(GODocument* document) override;

private:
    int32_t fBinding;
};

// Flag 1: the document whose needs-repair state equals the state; flag 2:
// the document whose linearized state differs from it.
class GOVSelectDocumentFlags : public GOVDocumentSelect {
public:
    GOVSelectDocumentFlags(int32_t flag, bool state) : fFlag(flag), fState(state) {}
    GOVisitorBase* Clone() const override { return new GOVSelectDocumentFlags(*this); }
    bool SelectDocument(GODocument* document) override;

private:
    int32_t fFlag;
    bool fState;
};

// The document whose file is ASCII for format 2, binary for format 1.
class GOVSelectByDocDataFormat : public GOVDocumentSelect {
public:
    explicit GOVSelectByDocDataFormat(int32_t format) : fFormat(format) { SetIdentityNumber(4224); }
    GOVisitorBase* Clone() const override { return new GOVSelectByDocDataFormat(*this); }
    int32_t GetFormat() const { return fFormat; }
    bool SelectDocument(GODocument* document) override;

private:
    int32_t fFormat;
};

// The document whose security method matches the type (for a custom
// handler also its name, when one is given) when the match equals the flag.
class GOVSelectByDocEncryption : public GOVDocumentSelect {
public:
    GOVSelectByDocEncryption(int32_t type, const GString& name, bool match)
        : fType(type), fName(name), fMatch(match) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByDocEncryption(*this); }
    bool SelectDocument(GODocument* document) override;
    // The encryption kinds (bits of the object layer's kind) of a type.
    static int32_t KindsOfType(int32_t type);

private:
    int32_t fType;
    GString fName;
    bool fMatch;
};

// The document that grants the permission when the state is false, or
// refuses it when the state is true.
class GOVSelectByDocPermissions : public GOVDocumentSelect {
public:
    GOVSelectByDocPermissions(int32_t permission, bool state) : fPermission(permission), fState(state) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByDocPermissions(*this); }
    bool SelectDocument(GODocument* document) override;
    // Whether the permission bits grant the permission of the code; codes
    // outside 1 to 9 are refused.
    static bool Grants(int32_t permissionBits, int32_t permission);

private:
    int32_t fPermission;
    bool fState;
};
