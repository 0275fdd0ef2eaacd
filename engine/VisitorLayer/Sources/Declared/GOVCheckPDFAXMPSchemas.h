#pragma once
// Reports XMP properties whose schema the PDF/A part of the version code
// (6 or 7) does not define.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFAXMPSchemas : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4613;

    explicit GOVCheckPDFAXMPSchemas(int32_t versionCode)
        : GOVDeclaredVisitor("GOVCheckPDFAXMPSchemas", kFamilyCheck, kIdentity, {versionCode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFAXMPSchemas(*this); }
    int32_t GetVersionCode() const { return GetInteger(0); }
};
