#pragma once
// Reports a name tree of the given name in the document's names
// dictionary; the PDF/A-1 builder passes "EmbeddedFiles".
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVCheckNameTree : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4600;

    explicit GOVCheckNameTree(const GString& name)
        : GOVDeclaredVisitor("GOVCheckNameTree", kFamilyCheck, kIdentity, {name}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckNameTree(*this); }
    const GString& GetTreeName() const { return GetText(0); }
};
