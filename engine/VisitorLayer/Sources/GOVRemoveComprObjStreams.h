#pragma once
// Removes the document's compressed object streams.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVRemoveComprObjStreams : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3243;

    GOVRemoveComprObjStreams()
        : GOVDeclaredVisitor("GOVRemoveComprObjStreams", kFamilyChange, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVRemoveComprObjStreams(*this); }
};
